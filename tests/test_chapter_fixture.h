#pragma once
// What the chapter tests share: the test chapter entered on a platform without a window at 800 by
// 600, with the recording sound engine, the game's sound table, and reports built for hosts on
// loopback (nothing is sent: the tests read the queues). Pointer events go to the state as the
// platform would deliver them, at window pixels.

#include "game_driver.h"
#include "test_chapter_state.h"
#include "test_game_fakes.h"

#include "kiln2/kiln_debug_heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class chapter_fixture : public game_folders
{
protected:
    c_platform platform; // never started
    i_platform_state_machine machine;
    c_recording_sound_engine engine;
    c_application_data data;
    test_chapter::chapter_record record;
    c_ptr_holder<test_chapter::c_state_game_test> holder;
    test_chapter::c_state_game_test* chapter = nullptr;

    void SetUp() override
    {
        game_folders::SetUp();
        test_chapter::write_files(std::string(KILN_TEST_DATA_DIR) + "/hollowmere", false);
        platform.set_screen_size(machine, 800, 600, platform);
        platform.m_p_sound_engine = &engine;
        data.build_sound_table();
        data.persistent.set_report_hosts("127.0.0.1", "127.0.0.1", 80);
        enter();
    }

    void TearDown() override
    {
        holder.reset(nullptr);
        data.stop_sounds(platform);
        game_folders::TearDown();
    }

    // A fresh chapter, entered; the reports and sounds so far are forgotten.
    void enter(uint16_t chapter_number = 1)
    {
        holder.reset(nullptr);
        chapter = KILN_NEW test_chapter::c_state_game_test(&record, chapter_number);
        holder.reset(chapter);
        chapter->enter(platform, data);
        chapter->resize(platform, data);
        forget();
    }

    void forget()
    {
        engine.take_log();
        data.persistent.event_reports.clear();
        data.persistent.analytics_hits.clear();
        record.hooks.clear();
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            chapter->update(platform, data);
    }

    // Pointer events at window pixels; a drag or a release carries the move since the last one.
    void event(uint8_t phase, int x, int y) { send_pointer(platform, *chapter, data, phase, x, y); }
    void press(int x, int y) { event(pointer_press, x, y); }
    void drag(int x, int y) { event(pointer_drag, x, y); }
    void release(int x, int y) { event(pointer_release, x, y); }

    void pixel_of(const vec3& world, int& x, int& y) const
    {
        world_to_pixel(platform, chapter->scene.camera, world.x, world.y, x, y);
    }

    void tap_world(const vec3& world)
    {
        int x = 0, y = 0;
        pixel_of(world, x, y);
        press(x, y);
        release(x, y);
    }

    void tap_ui(const vec3& ui)
    {
        int x = 0, y = 0;
        ui_to_pixel(platform, ui.x, ui.y, x, y);
        press(x, y);
        release(x, y);
    }

    // An icon of the puzzle in the bar, as the add-puzzle event makes it.
    c_ui_puzzle* add_icon(uint16_t index, uint16_t remaining)
    {
        c_ui_puzzle* icon = chapter->puzzle_bar->add_puzzle(platform, chapter->icon_material, chapter->hint_material,
                                                            chapter->glow_material, chapter->circle_material,
                                                            chapter->font, remaining,
                                                            static_cast<uint16_t>(index + c_state_game::first_set_id));
        chapter->puzzles.emplace(index, icon);
        return icon;
    }

    // The sounds played since the last look, by slot file name without folder and extension.
    std::vector<std::string> sounds() { return engine.take_played(false); }

    static std::string param(const c_http_message& m, const std::string& name)
    {
        for (const c_http_message::param* p : m.params)
            if (p->name == name)
                return p->value;
        return "(none)";
    }

    // The queued event reports since the last look, as "event chapter puzzles".
    std::vector<std::string> reports()
    {
        std::vector<std::string> out;
        for (const c_http_message* m : data.persistent.event_reports)
            out.push_back(param(*m, "event") + " " + param(*m, "current_chapter") + " " + param(*m, "current_puzzles"));
        data.persistent.event_reports.clear();
        return out;
    }

    // The queued analytics hits since the last look, as "t cd" or "t ec ea el ev".
    std::vector<std::string> hits()
    {
        std::vector<std::string> out;
        for (const c_http_message* m : data.persistent.analytics_hits) {
            const std::string t = param(*m, "t");
            out.push_back(t == "event" ? t + " " + param(*m, "ec") + " " + param(*m, "ea") + " " + param(*m, "el") + " " +
                                             param(*m, "ev")
                                       : t + " " + param(*m, "cd"));
        }
        data.persistent.analytics_hits.clear();
        return out;
    }

    std::vector<std::string> hooks()
    {
        std::vector<std::string> out;
        out.swap(record.hooks);
        return out;
    }
};
