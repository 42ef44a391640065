#pragma once
// What the tests of a chapter on the generated data share: the chapter entered on the game data
// (linked into a temporary working folder, so a test may replace a document) on a platform
// without a window at 800 by 600, with the recording sound engine and the game's sound table.
// Pointer events go to the state as the platform would deliver them, at window pixels.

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

namespace game_data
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

// Replaces a level document in the working folder by the generated one changed by edit, written
// through the scene's own serializer.
inline void write_changed_level(const std::string& file_name, const std::function<void(c_scene&)>& edit)
{
    c_scene scene;
    scene.load(nullptr, file_name);
    edit(scene);
    scene.store_path_indices(); // the edit may have removed nodes
    c_xml_document document;
    c_xml_serializer s(&document, c_xml_serializer::mode_write);
    scene.serialize(nullptr, s, &document);
    std::filesystem::remove(file_name);
    ASSERT_TRUE(write_xml_document(document, file_name));
}
}

template <typename T> class chapter_state_fixture : public game_folders
{
protected:
    c_platform platform; // never started
    i_platform_state_machine machine;
    c_recording_sound_engine engine;
    c_application_data data;
    c_ptr_holder<T> holder;
    T* chapter = nullptr;

    void SetUp() override
    {
        game_folders::SetUp();
        game_data::link_game_data(false);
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
        chapter = KILN_NEW T();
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

    // Pointer events at window pixels; a drag or a release carries the move since the last one.
    void event(uint8_t phase, int x, int y) { send_pointer(platform, *chapter, data, phase, x, y); }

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
    std::vector<std::string> sounds() { return engine.take_played(true); }

    c_scene_path_node* node(const char* name) const { return chapter->scene.find_path_node(name); }
};
