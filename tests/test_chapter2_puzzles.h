#pragma once
// What the tests of the second chapter's two puzzles share: a puzzle loaded from the generated
// game data (linked into a temporary working folder, so a test may replace its document) on a
// platform without a window at 800 by 600, with the recording sound engine and the game's sound
// table. Presses go to the puzzle at the window pixel of a world point.

#include "game_driver.h"
#include "test_chapter_data.h"
#include "test_game_fakes.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

template <typename P> class chapter2_puzzle : public game_folders
{
protected:
    c_platform platform; // never started
    i_platform_state_machine machine;
    c_recording_sound_engine engine;
    c_application_data data;
    P puzzle;

    void SetUp() override
    {
        game_folders::SetUp();
        test_chapter::link_entries(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere", ".");
        platform.set_screen_size(machine, 800, 600, platform);
        platform.m_p_sound_engine = &engine;
        data.build_sound_table();
    }

    void TearDown() override
    {
        data.stop_sounds(platform);
        game_folders::TearDown();
    }

    void load()
    {
        puzzle.load(platform);
        engine.take_log();
    }

    // The puzzle's document replaced by the generated one with only its first `keep` graphics,
    // or with copies of the last one added up to that many.
    void write_with_graphics(std::size_t keep)
    {
        const std::string name = P::level_file;
        c_scene scene;
        scene.load(nullptr, name);
        while (scene.graphics.size() > keep)
            scene.graphics.erase(std::prev(scene.graphics.end()));
        while (scene.graphics.size() < keep) {
            const c_scene_graphic* last = scene.graphics.back();
            scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, last->transform.position.x + 900.0f,
                                                        last->transform.position.y, last->half_width,
                                                        last->half_height, "extra", last->file_name, last->level_name));
        }
        c_xml_document document;
        c_xml_serializer s(&document, c_xml_serializer::mode_write);
        scene.serialize(nullptr, s, &document);
        std::filesystem::remove(name);
        ASSERT_TRUE(write_xml_document(document, name));
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            puzzle.update(platform, data);
    }

    void press(const vec3& world, uint8_t phase = pointer_press)
    {
        int x = 0, y = 0;
        world_to_pixel(platform, puzzle.scene.camera, world.x, world.y, x, y);
        platform.m_previous.x = static_cast<int16_t>(x);
        platform.m_previous.y = static_cast<int16_t>(y);
        puzzle.pointer(platform, phase, 0, 0, data);
    }

    // The sounds played since the last look, as "glowworms/4" or "effects/error".
    std::vector<std::string> sounds()
    {
        std::vector<std::string> out;
        for (const std::string& line : engine.take_log()) {
            const size_t folder = line.find("sounds/");
            const size_t dot = line.find(".wav");
            if (line.rfind("play ", 0) == 0 && folder != std::string::npos && dot != std::string::npos)
                out.push_back(line.substr(folder + 7, dot - folder - 7));
        }
        return out;
    }
};
