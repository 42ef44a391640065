#pragma once
// What the fifth chapter's tests share: the chapter entered on the generated game data (linked
// into a temporary working folder, so a test may replace a document) on a platform without a
// window at 800 by 600, with the recording sound engine and the game's sound table.

#include "h/cstategame5.h"

#include "test_chapter1_fixture.h"
#include "test_game_fakes.h"

#include "kiln2/kiln_debug_heap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class chapter5_fixture : public game_folders
{
protected:
    c_platform platform; // never started
    i_platform_state_machine machine;
    c_recording_sound_engine engine;
    c_application_data data;
    c_ptr_holder<c_state_game_5> holder;
    c_state_game_5* chapter = nullptr;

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
        chapter = KILN_NEW c_state_game_5();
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
