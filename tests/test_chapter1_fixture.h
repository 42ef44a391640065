#pragma once
// What the first chapter's tests share: the chapter entered on the generated game data (linked
// into a temporary working folder, so a test may replace a document) on a platform without a
// window at 800 by 600, with the recording sound engine and the game's sound table. Pointer
// events go to the state as the platform would deliver them, at window pixels.

#include "h/cstategame1.h"

#include "game_driver.h"
#include "test_chapter_data.h"
#include "test_game_fakes.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace chapter1
{
// The generated game data linked into the working folder. Without a window the pictures in the
// top folder of "textures" are left out: the application's loading screen reads its own at
// start, which only a window can take. The chapters' pictures are in sub-folders, so their
// sizes (a collectible's comes from its bitmap) are read as in the game.
inline void link_game_data(bool windowed)
{
    namespace fs = std::filesystem;
    const fs::path generated = fs::path(KILN_TEST_DATA_DIR) / "hollowmere";
    for (const fs::directory_entry& entry : fs::directory_iterator(generated))
        if (entry.path().filename() != "textures" && !fs::exists(entry.path().filename()))
            fs::create_symlink(entry.path(), entry.path().filename());
    if (windowed) {
        test_chapter::link_entries(generated / "textures", "textures");
        return;
    }
    fs::create_directories("textures");
    for (const fs::directory_entry& entry : fs::directory_iterator(generated / "textures"))
        if (entry.is_directory() && !fs::exists(fs::path("textures") / entry.path().filename()))
            fs::create_symlink(entry.path(), fs::path("textures") / entry.path().filename());
}

// Replaces a level document ("c1.xml" unless named) in the working folder by the generated one
// changed by edit, written through the scene's own serializer.
inline void write_changed_level(const std::function<void(c_scene&)>& edit, const std::string& file = "c1.xml")
{
    c_scene scene;
    scene.load(nullptr, file);
    edit(scene);
    c_xml_document document;
    c_xml_serializer s(&document, c_xml_serializer::mode_write);
    scene.serialize(nullptr, s, &document);
    std::filesystem::remove(file);
    ASSERT_TRUE(write_xml_document(document, file));
}
}

// A chapter entered on the generated game data on a platform without a window at 800 by 600,
// with the recording sound engine and the game's sound table.
template <typename Chapter> class generated_chapter_fixture : public game_folders
{
protected:
    c_platform platform; // never started
    i_platform_state_machine machine;
    c_recording_sound_engine engine;
    c_application_data data;
    c_ptr_holder<Chapter> holder;
    Chapter* chapter = nullptr;

    void SetUp() override
    {
        game_folders::SetUp();
        chapter1::link_game_data(false);
        platform.set_screen_size(machine, 800, 600, platform);
        platform.m_p_sound_engine = &engine;
        data.build_sound_table();
        data.persistent.set_report_hosts("", "", 80);
    }

    void TearDown() override
    {
        holder.reset(nullptr);
        data.stop_sounds(platform);
        game_folders::TearDown();
    }

    // A fresh chapter, entered; the sounds so far are forgotten.
    void enter()
    {
        holder.reset(nullptr);
        chapter = KILN_NEW Chapter();
        holder.reset(chapter);
        chapter->enter(platform, data);
        chapter->resize(platform, data);
        engine.take_log();
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            chapter->update(platform, data);
    }

    // Updates until done() holds, at most max; the number of updates it took, or -1.
    int ticks_until(const std::function<bool()>& done, int max)
    {
        for (int i = 0; i <= max; ++i) {
            if (done())
                return i;
            chapter->update(platform, data);
        }
        return -1;
    }
};

class chapter1_fixture : public generated_chapter_fixture<c_state_game_1>
{
protected:
    // Pointer events at window pixels; a drag or a release carries the move since the last one.
    void event(uint8_t phase, int x, int y)
    {
        const auto dx = static_cast<uint16_t>(x - platform.m_previous.x);
        const auto dy = static_cast<uint16_t>(y - platform.m_previous.y);
        platform.m_previous.x = static_cast<int16_t>(x);
        platform.m_previous.y = static_cast<int16_t>(y);
        chapter->pointer(platform, phase, phase == pointer_press ? 0 : dx, phase == pointer_press ? 0 : dy, data);
    }

    void pixel_of(const vec3& world, int& x, int& y) const
    {
        world_to_pixel(platform, chapter->scene.camera, world.x, world.y, x, y);
    }

    void press_world(const vec3& world)
    {
        int x = 0, y = 0;
        pixel_of(world, x, y);
        event(pointer_press, x, y);
    }

    void tap_world(const vec3& world)
    {
        int x = 0, y = 0;
        pixel_of(world, x, y);
        event(pointer_press, x, y);
        event(pointer_release, x, y);
    }

    void tap_ui(const vec3& ui)
    {
        int x = 0, y = 0;
        ui_to_pixel(platform, ui.x, ui.y, x, y);
        event(pointer_press, x, y);
        event(pointer_release, x, y);
    }

    // The effects played since the last look, by file name without folder and extension.
    std::vector<std::string> sounds()
    {
        std::vector<std::string> out;
        for (const std::string& line : engine.take_log()) {
            const size_t slash = line.rfind('/');
            const size_t dot = line.find(".wav");
            if (line.rfind("play ", 0) == 0 && slash != std::string::npos && dot != std::string::npos)
                out.push_back(line.substr(slash + 1, dot - slash - 1));
        }
        return out;
    }

    c_scene_path_node* node(const char* name) const { return chapter->scene.find_path_node(name); }

    // The grub put at the end of its way, as if walked there; it hangs some 520 updates later.
    void bring_grub_to_its_end()
    {
        c_scene_character_c1* grub = chapter->character;
        c_scene_path_node* end = node("end");
        for (c_scene_path_node* n : chapter->scene.path_nodes)
            for (c_scene_path_node::path* p : n->paths)
                if (p->target == end) {
                    grub->node = n;
                    grub->path = p;
                }
        grub->path_t = 1.0f;
    }

    void hang_grub()
    {
        bring_grub_to_its_end();
        ASSERT_GT(ticks_until([&] { return chapter->character->phase == c_scene_character_c1::phase_hanging; }, 700), 0);
        ticks(1);
    }

    // The hanging grub tapped through marker 1.
    void start_thread()
    {
        hang_grub();
        ASSERT_EQ(chapter->marker1->active, 1);
        tap_world(chapter->marker1->get_position());
        ASSERT_EQ(chapter->marker1->visited, 1);
    }

    // The icon of a puzzle added as the add-puzzle event does.
    c_ui_puzzle* add_icon(uint16_t index, uint16_t remaining)
    {
        c_ui_puzzle* icon = chapter->puzzle_bar->add_puzzle(
            platform, chapter->icon_materials[index], chapter->hint_materials[index], chapter->glow_material,
            chapter->circle_material, chapter->font, remaining, static_cast<uint16_t>(index + c_state_game::first_set_id));
        chapter->puzzles.emplace(index, icon);
        return icon;
    }

    // How many hands of each kind are alive.
    template <typename T> int hands() const
    {
        int n = 0;
        for (const auto& entry : chapter->tutorials.tutorials)
            if (dynamic_cast<const T*>(entry.second))
                ++n;
        return n;
    }
};
