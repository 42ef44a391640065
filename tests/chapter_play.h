#pragma once
// Steps the chapter play-throughs share, on the driver.

#include "h/cstategame.h"
#include "h/cstatemenu.h"

#include "game_driver.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

// Once the icon of the set rests in the bar, a tap on it picks the set up.
inline void pick_set(c_game_driver& driver, c_state_game* chapter, uint16_t set)
{
    c_ui_puzzle* icon = chapter->puzzles.at(set);
    ASSERT_EQ(icon->remaining, 0);
    ASSERT_TRUE(driver.run_until([&] { return icon->expand == 0 && std::fabs(icon->offset.x - icon->target.x) < 1.0f; },
                                 400, 2));
    driver.tap_ui(icon->centre());
    ASSERT_EQ(chapter->set_dragging, 1);
    ASSERT_EQ(chapter->dragged_set, set);
}

// What every chapter's play-through from the title menu shares.
class chapter_playthrough_base : public game_folders
{
protected:
    static constexpr int fast = 5; // ticks a frame while nothing is done

    // Reads the screen in a window; the default does nothing.
    std::function<void(const char* moment, c_game_driver&)> look = [](const char*, c_game_driver&) {};

    // The game started and loaded; whatever the build's report hosts, nothing is sent anywhere.
    static void start_game(c_game_driver& driver)
    {
        driver.application.m_data.persistent.set_report_hosts("", "", 80);
        driver.start();
        driver.finish_loading();
    }

    // A press on the chapter's tile in the title menu; the chapter loaded and playable.
    template <class chapter_state>
    static void enter_chapter(c_game_driver& driver, const vec3& tile, chapter_state*& chapter)
    {
        ASSERT_NE(driver.state<c_state_menu>(), nullptr);
        driver.tap_ui(tile);
        driver.finish_loading();
        chapter = driver.state<chapter_state>();
        ASSERT_NE(chapter, nullptr);
        ASSERT_EQ(chapter->unplayable, 0);
    }

    // The progress held in memory and written to the progress file.
    void expect_chapters_complete(c_game_driver& driver, int chapters) const
    {
        EXPECT_EQ(driver.application.m_data.persistent.chapters_complete, chapters);
        EXPECT_NE(read_user_file("data.xml").find("chapters_complete=\"" + std::to_string(chapters) + "\""),
                  std::string::npos);
    }
};
