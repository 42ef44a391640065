#pragma once
// The test chapter played through in the real application by the driver, with or without a
// window: a marker found, its icon in the bar, two collectibles flown in, the complete icon
// tapped, the set dropped on the marker, the fake puzzle solved, the chapter completed and the
// title menu asked for. Every aim is read from the running state.

#include "h/cstatemenu.h"

#include "game_driver.h"
#include "test_chapter_state.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

class chapter_playthrough : public game_folders
{
protected:
    test_chapter::chapter_record record;

    // The sounds played, by file name without folder and extension.
    static std::vector<std::string> effects(c_recording_sound_engine& engine)
    {
        std::vector<std::string> out;
        for (const std::string& line : engine.take_log()) {
            const size_t slash = line.rfind('/');
            const size_t dot = line.find(".wav");
            if (line.rfind("play sounds/", 0) == 0 && line.find(" 0 ") != std::string::npos && dot != std::string::npos)
                out.push_back(line.substr(slash + 1, dot - slash - 1));
        }
        return out;
    }

    void play(bool windowed)
    {
        test_chapter::write_files(std::string(KILN_TEST_DATA_DIR) + "/hollowmere", windowed);
        c_game_driver driver(windowed);
        // Whatever the build's report hosts, nothing is sent anywhere.
        driver.application.m_data.persistent.set_report_hosts("", "", 80);
        driver.start();
        driver.finish_loading();

        auto* chapter = KILN_NEW test_chapter::c_state_game_test(&record, 1);
        chapter->opening_fade = 1;
        driver.application.change_state(driver.platform, chapter);
        driver.finish_loading();
        ASSERT_EQ(driver.state<test_chapter::c_state_game_test>(), chapter);
        ASSERT_EQ(driver.platform.m_width, 800);
        ASSERT_TRUE(driver.run_until([&] { return chapter->fill_overlay.m_colour.a == 0; }, 60));
        driver.sounds.take_log();
        const c_scene_camera& camera = chapter->scene.camera;

        // Marker 0: its icon comes into the bar the tick after.
        driver.tap_world(camera, test_chapter::marker_positions[0]);
        ASSERT_TRUE(driver.run_until([&] { return chapter->puzzles.count(0) == 1; }, 5));
        c_ui_puzzle* icon = chapter->puzzles.at(0);
        EXPECT_EQ(icon->remaining, 2);

        // Its two collectibles fly in.
        driver.tap_world(camera, test_chapter::items[0].position);
        driver.tap_world(camera, test_chapter::items[1].position);
        EXPECT_EQ(chapter->collectables.size(), 2u);
        ASSERT_TRUE(driver.run_until([&] { return chapter->collectables.empty(); }, 600));
        EXPECT_EQ(icon->remaining, 0);

        // Once the icon rests in the bar, tap it to pick up the set, and drop it on the marker.
        ASSERT_TRUE(driver.run_until(
            [&] { return icon->expand == 0 && std::fabs(icon->offset.x - icon->target.x) < 1.0f; }, 600));
        driver.tap_ui(icon->centre());
        ASSERT_EQ(chapter->set_dragging, 1);
        EXPECT_EQ(chapter->dragged_set, 0);
        driver.tap_world(camera, test_chapter::marker_positions[0]);
        EXPECT_EQ(chapter->current_puzzle, &chapter->puzzle);
        EXPECT_TRUE(chapter->puzzles.empty());

        // The fades into the puzzle; a tap there solves it; the fades back.
        ASSERT_TRUE(driver.run_until([&] { return chapter->sub_state == c_state_game::sub_puzzle; }, 200));
        driver.tap(400, 300);
        ASSERT_TRUE(driver.run_until([&] { return chapter->sub_state == c_state_game::sub_scene; }, 200));
        EXPECT_EQ(chapter->puzzle.phases, (std::vector<uint8_t>{pointer_press, pointer_release}));

        // The chapter's end: completed, and the title menu asked for.
        EXPECT_EQ(record.hooks, (std::vector<std::string>{"found 0", "picked 0 at -1500", "picked 0 at 0", "arrived 0",
                                                          "arrived 0", "use set 0", "completed 0"}));
        EXPECT_EQ(effects(driver.sounds),
                  (std::vector<std::string>{"puzzle_discovery", "item_found", "item_found", "puzzle_complete"}));
        ASSERT_TRUE(driver.run_until([&] { return record.menu_requests > 0; }, 60));
        // The switch: the chapter is gone and the title menu is current.
        EXPECT_NE(driver.state<c_state_menu>(), nullptr);
        EXPECT_EQ(driver.state<test_chapter::c_state_game_test>(), nullptr);
        driver.finish_loading();
        driver.frames(10);
        EXPECT_NE(driver.state<c_state_menu>(), nullptr);
        EXPECT_EQ(driver.application.m_data.persistent.chapters_complete, 1);
        EXPECT_NE(read_user_file("data.xml").find("chapters_complete=\"1\""), std::string::npos);
        driver.stop();
    }
};
