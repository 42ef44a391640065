#pragma once
// The fourth chapter played from the title menu to its end in the real application, on the
// generated data, by the driver, with or without a window: the chapter's tile with three chapters
// complete; the markers in view and the sets lying in the open; the bee walked to each poppy and
// tapped to blow its petals away; the stag's throw; the peg board won; the mask on the bee and
// the stag's retreat; the lantern flower, marker 5 and the jigsaw; the stick, the maggot and the
// beetle; and the way out. Every aim is read from the running state. Waits pass five ticks a
// frame, so a window draws fewer frames for the same game.

#include "h/cstategame4.h"
#include "h/cstatemenu.h"

#include "chapter_play.h"
#include "chapter_state_fixture.h"
#include "game_driver.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class chapter4_playthrough : public chapter_playthrough_base
{
protected:
    c_game_driver* driver = nullptr;
    c_state_game_4* chapter = nullptr;

    void play(bool windowed)
    {
        game_data::link_game_data(windowed);
        c_game_driver d(windowed);
        driver = &d;
        start_game(d);
        // Headless, the loading screen's own pictures cannot be read at start; from here on
        // nothing may fail.
        testing::internal::CaptureStdout();

        // Three chapters complete: the title menu again, with the fourth tile open.
        d.application.m_data.persistent.chapters_complete = 3;
        d.application.m_data.switch_requested = 1;
        d.application.m_data.next_state = c_application_data::state_menu;
        d.frames(2);
        d.finish_loading();
        ASSERT_NO_FATAL_FAILURE(enter_chapter(d, vec3(300, -100, 0), chapter));
        d.frames(600 / fast, fast);
        EXPECT_EQ(chapter->fill_overlay.m_colour.a, 0);
        look("the opening", d);

        // The markers in view and the sets lying in the open.
        for (uint16_t index : {1, 2, 3, 4, 6, 7})
            tap_marker(index);
        for (uint16_t set : {1, 4, 6, 7})
            for (const vec3& p : positions_of(set))
                tap(p);
        ASSERT_TRUE(d.run_until([&] { return chapter->collectables.empty(); }, 200, fast));

        // Each poppy: the bee walked up to it and tapped, the petals blown off, the poppy picked.
        const std::vector<vec3> poppies = positions_of(3);
        ASSERT_EQ(poppies.size(), 3u);
        for (const vec3& poppy : poppies) {
            walk([&] { return bee().get_position().x > poppy.x - 250.0f; });
            ASSERT_TRUE(d.run_until([&] { return bee().state == c_scene_character::state_idle; }, 100));
            tap(bee().get_position() + vec3(0, 150, 0));
            d.frames(201 / fast + 1, fast);
            ASSERT_TRUE(d.run_until([&] { return visible_at(poppy); }, 5)) << poppy.x;
            tap(poppy);
        }
        ASSERT_TRUE(d.run_until([&] { return chapter->collectables.empty(); }, 200, fast));
        EXPECT_EQ(chapter->puzzles.at(3)->remaining, 0);

        // On to the stag at "26", which throws the bee back to "10".
        walk([&] { return bee().path == chapter->jump_path; });
        ASSERT_TRUE(d.run_until([&] { return bee().path != chapter->jump_path; }, 100, 2));
        EXPECT_LT(std::fabs(bee().get_position().x - node("10")->transform.position.x), 10.0f);

        // Set 3 on the poppy bed: the peg board, won in eleven moves.
        use_set(3, chapter->marker_3->get_position());
        ASSERT_TRUE(d.run_until([&] { return chapter->sub_state == c_state_game::sub_puzzle; }, 100, fast));
        look("the peg board", d);
        win_peg_board();
        ASSERT_TRUE(d.run_until([&] { return chapter->sub_state == c_state_game::sub_scene; }, 100, fast));

        // The mask, picked and dropped on the bee; the stag lets it pass.
        ASSERT_EQ(chapter->mask_collectible->visible, 1);
        tap(chapter->mask_collectible->get_position());
        ASSERT_TRUE(d.run_until([&] { return chapter->collectables.empty(); }, 200, fast));
        use_set(2, bee().get_position() + vec3(0, 150, 0));
        ASSERT_EQ(chapter->mask_worn, 1);
        walk([&] { return bee().path->target == node("14"); });
        EXPECT_EQ(chapter->stag_retreated, 1);

        // The lantern flower lit: marker 5 by the beetle, and one of its dew drops.
        use_set(7, chapter->marker_7->get_position());
        ASSERT_EQ(chapter->marker_5->active, 1);
        tap_marker(5);
        const std::vector<vec3> dew = positions_of(5);
        ASSERT_EQ(dew.size(), 2u);
        tap(dew[0]);

        // Set 6 on the broken carving: the jigsaw, every piece dragged home.
        use_set(6, chapter->marker_6->get_position());
        ASSERT_TRUE(d.run_until([&] { return chapter->sub_state == c_state_game::sub_puzzle; }, 100, fast));
        look("the jigsaw", d);
        solve_jigsaw();
        ASSERT_TRUE(d.run_until([&] { return chapter->sub_state == c_state_game::sub_scene; }, 100, fast));
        ASSERT_EQ(chapter->puzzles.count(5), 1u);
        tap(dew[1]);
        ASSERT_TRUE(d.run_until([&] { return chapter->collectables.empty(); }, 200, fast));

        // The stick laid across the ditch, the maggot curled away, the beetle awake; the way out.
        use_set(1, chapter->marker_1->get_position());
        use_set(4, chapter->marker_4->get_position());
        use_set(5, chapter->marker_5->get_position());
        EXPECT_TRUE(chapter->puzzles.empty());
        walk([&] { return chapter->ending == 1; });
        look("the way out", d);
        ASSERT_TRUE(d.run_until([&] { return d.state<c_state_menu>() != nullptr; }, 400, fast));
        expect_chapters_complete(d, 4);
        d.finish_loading();
        d.frames(10);
        d.stop();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    }

    c_scene_character& bee() { return *chapter->scene.character.get(); }
    c_scene_path_node* node(const char* name) const { return chapter->scene.find_path_node(name); }

    void tap(const vec3& world) { driver->tap_world(chapter->scene.camera, world); }

    // A marker found: its icon is in the bar once the event has run.
    void tap_marker(uint16_t index)
    {
        c_object_puzzle* marker = chapter->scene.find_puzzle(index);
        ASSERT_NE(marker, nullptr);
        tap(marker->get_position());
        ASSERT_EQ(marker->visited, 1) << index;
        ASSERT_TRUE(driver->run_until([&] { return chapter->puzzles.count(index) == 1; }, 10)) << index;
    }

    std::vector<vec3> positions_of(uint16_t set) const
    {
        std::vector<vec3> out;
        for (const c_object_collectible* c : chapter->scene.collectibles)
            if (c->puzzle_index == set)
                out.push_back(c->get_position());
        return out;
    }

    bool visible_at(const vec3& p) const
    {
        for (const c_object_collectible* c : chapter->scene.collectibles)
            if (c->get_position() == p)
                return c->visible == 1;
        return false;
    }

    // The bee dragged with the pointer 800 units ahead to the right until done holds.
    void walk(const std::function<bool()>& done)
    {
        int x = 0, y = 0;
        world_to_pixel(driver->platform, chapter->scene.camera, bee().get_position().x, bee().get_position().y + 150.0f, x, y);
        driver->move_to(x, y);
        driver->press();
        const bool arrived = driver->run_until(
            [&] {
                const vec3 ahead = bee().get_position() + vec3(800, 150, 0);
                world_to_pixel(driver->platform, chapter->scene.camera, ahead.x, ahead.y, driver->pointer_x, driver->pointer_y);
                return done();
            },
            1500, 2);
        driver->release();
        ASSERT_TRUE(arrived);
    }

    // Once the icon of the set rests in the bar, a tap on it picks the set up; a tap drops it.
    void use_set(uint16_t set, const vec3& at)
    {
        ASSERT_EQ(chapter->puzzles.count(set), 1u) << set;
        c_ui_puzzle* icon = chapter->puzzles.at(set);
        ASSERT_TRUE(driver->run_until([&] { return chapter->collectables.empty(); }, 200, fast));
        ASSERT_EQ(icon->remaining, 0) << set;
        ASSERT_TRUE(driver->run_until(
            [&] { return icon->expand == 0 && std::fabs(icon->offset.x - icon->target.x) < 1.0f; }, 400, 2));
        driver->tap_ui(icon->centre());
        ASSERT_EQ(chapter->set_dragging, 1);
        ASSERT_EQ(chapter->dragged_set, set);
        tap(at);
        ASSERT_EQ(chapter->puzzles.count(set), 0u) << set;
    }

    // A press on one place and a release on another, in a puzzle's view.
    void press_and_release(const c_scene_camera& camera, const vec3& from, const vec3& to)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        world_to_pixel(driver->platform, camera, from.x, from.y, x0, y0);
        world_to_pixel(driver->platform, camera, to.x, to.y, x1, y1);
        driver->drag(x0, y0, x1, y1, 8);
    }

    void win_peg_board()
    {
        c_game_puzzle_c4_p3& board = chapter->peg_puzzle;
        const std::pair<int, int> moves[][2] = {
            {{0, 2}, {2, 2}}, {{2, 0}, {0, 2}}, {{3, 1}, {1, 1}}, {{0, 2}, {2, 0}}, {{1, 3}, {3, 1}}, {{2, 4}, {2, 2}},
            {{3, 1}, {1, 3}}, {{4, 2}, {2, 2}}, {{1, 3}, {3, 1}}, {{2, 0}, {4, 2}}, {{4, 2}, {2, 4}},
        };
        for (const auto& m : moves) {
            const c_game_puzzle_c4_p3::piece_slot* from = board.grid[m[0].first][m[0].second];
            const c_game_puzzle_c4_p3::piece_slot* to = board.grid[m[1].first][m[1].second];
            press_and_release(board.scene.camera, from->position, to->position);
            ASSERT_EQ(to->occupied, 1);
        }
        driver->frames(8);
        EXPECT_EQ(board.completed, 1);
    }

    void solve_jigsaw()
    {
        c_game_puzzle_c4_p5& jigsaw = chapter->jigsaw_puzzle;
        for (const c_game_puzzle_c4_p5::c_jigsaw_piece* piece : jigsaw.pieces) {
            press_and_release(jigsaw.scene.camera, piece->start, piece->home);
            ASSERT_EQ(piece->placed, 1);
        }
        driver->frames(2);
        EXPECT_EQ(jigsaw.completed, 1);
    }
};
