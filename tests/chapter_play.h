#pragma once
// Steps the chapter play-throughs share, on the driver.

#include "h/cstategame.h"

#include "game_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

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
