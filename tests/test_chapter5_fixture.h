#pragma once
// What the fifth chapter's tests share: the chapter entered on the generated game data (linked
// into a temporary working folder, so a test may replace a document), its sets dropped on their
// markers and its puzzles started.

#include "h/cstategame5.h"

#include "test_chapter1_fixture.h"
#include "test_game_fakes.h"

#include "kiln2/kiln_debug_heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class chapter5_fixture : public chapter_state_fixture<c_state_game_5>
{
protected:
    // How many times the moth sound was played since the last look.
    int moth_sounds()
    {
        int n = 0;
        for (const std::string& line : engine.take_log())
            if (line.rfind("play sounds/effects/moth.wav", 0) == 0)
                ++n;
        return n;
    }

    // The set dropped just inside the radius of its marker.
    bool drop_on_marker(uint16_t set)
    {
        const c_object_puzzle* marker = chapter->marker_of(set);
        const vec3 at = marker->get_position() + vec3(marker->click_radius - 1.0f, 0, 0);
        return chapter->use_set(platform, data, set, at.x, at.y, at.z);
    }

    // The opening wait and fade in over: the script is free for what comes next.
    void finish_opening() { ASSERT_GE(ticks_until([&] { return chapter->events.empty(); }, 700), 0); }

    // From a set dropped on its marker, once the opening is over, through the fade into its
    // puzzle.
    void start_puzzle(uint16_t set)
    {
        finish_opening();
        ASSERT_TRUE(drop_on_marker(set));
        ASSERT_GT(ticks_until([&] { return chapter->sub_state == c_state_game::sub_puzzle; }, 200), 0);
    }
};
