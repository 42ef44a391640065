#pragma once
// The third chapter played from the title menu to its end in the real application, on the
// generated data, by the driver, with or without a window: the chapter 3 tile (two chapters
// already complete), markers 0 to 3, the wings and leaves in view, the cricket chirping under
// each seed pod and the seeds and legs they drop, the seeds on the balance and the leg under it,
// the wings to the dragonfly, which clears the way, the leaves on their heap and the pairs
// solved, the antenna under the fallen petals, legs and antenna to the bee, marker 4 and the
// pollen, the pollen to the bee; then the walk into the hole, the fade and the title menu again.
// Every aim is read from the running state. Waits pass five ticks a frame, so a window draws
// fewer frames for the same game.

#include "h/cstategame3.h"
#include "h/cstatemenu.h"

#include "chapter_state_fixture.h"
#include "chapter_play.h"
#include "game_driver.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

class chapter3_playthrough : public chapter_playthrough_base
{
protected:
    void play(bool windowed)
    {
        game_data::link_game_data(windowed);
        {
            c_platform unused;
            c_persistent_data progress;
            progress.chapters_complete = 2;
            ASSERT_TRUE(progress.save(unused));
        }
        c_game_driver driver(windowed);
        start_game(driver);

        // The chapter 3 tile.
        c_state_game_3* chapter = nullptr;
        ASSERT_NO_FATAL_FAILURE(enter_chapter(driver, vec3(0, -100, 0), chapter));
        const c_scene_camera& camera = chapter->scene.camera;
        c_scene_character* cricket = chapter->scene.character.get();
        ASSERT_NE(cricket, nullptr);
        auto tap = [&](const vec3& p) { driver.tap_world(camera, p); };
        auto pick = [&](const char* file) {
            const c_object_collectible* c = chapter->scene.find_collectible(file);
            ASSERT_NE(c, nullptr) << file;
            ASSERT_EQ(c->visible, 1) << file;
            tap(c->get_position());
            ASSERT_EQ(chapter->scene.find_collectible(file), nullptr) << file;
        };
        auto arrived = [&] { ASSERT_TRUE(driver.run_until([&] { return chapter->collectables.empty(); }, 200, fast)); };

        driver.frames(600 / fast, fast);
        EXPECT_EQ(chapter->fill_overlay.m_colour.a, 0);
        look("the meadow", driver);

        for (c_object_puzzle* marker : {chapter->marker_0, chapter->marker_1, chapter->marker_2, chapter->marker_3}) {
            tap(marker->get_position());
            ASSERT_EQ(marker->visited, 1) << marker->puzzle_index;
        }
        ASSERT_TRUE(driver.run_until([&] { return chapter->puzzles.size() == 4; }, 20));
        for (const char* file : {"c3/p1/wing1.bmp", "c3/p1/wing2.bmp", "c3/p2/leaf1.bmp", "c3/p2/leaf2.bmp"})
            pick(file);
        arrived();

        // Pod A over the start: a chirp, and 90 ticks later it drops two seeds and a leg.
        chirp(driver, chapter);
        for (const char* file : {"c3/p0/seed1.bmp", "c3/p0/seed2.bmp", "c3/p3/leg2a.bmp"})
            pick(file);

        // On to pod B: the dragonfly keeps the cricket at "ak".
        walk_right(driver, chapter, [&] { return cricket->get_position().x >= -1.0f; }, 160);
        driver.frames(12, fast);
        EXPECT_NEAR(cricket->get_position().x, 0.0f, 1.0f);
        chirp(driver, chapter);
        pick("c3/p3/leg3a.bmp");
        arrived();

        // The seeds on the balance free the leg beneath it.
        drop_set(driver, chapter, 0);
        EXPECT_EQ(chapter->balance->state, c_scene_anim::state_play_once);
        pick("c3/p3/leg3b.bmp");

        // The wings to the dragonfly: it flies off and the cricket passes on to the bee.
        drop_set(driver, chapter, 1);
        EXPECT_EQ(chapter->dragonfly_flying, 1);
        const float bee_stop = chapter->scene.find_path_node("az")->transform.position.x;
        walk_right(driver, chapter, [&] { return cricket->get_position().x >= bee_stop - 1.0f; }, 240);
        driver.frames(12, fast);
        EXPECT_NEAR(cricket->get_position().x, bee_stop, 1.0f);

        // The leaves on their heap: the pairs, solved from what each leaf hides.
        drop_set(driver, chapter, 2);
        ASSERT_TRUE(driver.run_until([&] { return chapter->sub_state == c_state_game::sub_puzzle; }, 100, fast));
        look("the leaves", driver);
        solve_pairs(driver, chapter->pairs_puzzle);
        ASSERT_TRUE(driver.run_until([&] { return chapter->sub_state == c_state_game::sub_scene; }, 100, fast));
        EXPECT_EQ(chapter->leaves_falling, 1);
        pick("c3/p3/antennaa.bmp");
        arrived();

        // Legs and antenna to the bee; then its pollen.
        drop_set(driver, chapter, 3);
        EXPECT_EQ(chapter->bee_after->visible, 1);
        ASSERT_EQ(chapter->marker_4->active, 1);
        tap(chapter->marker_4->get_position());
        ASSERT_EQ(chapter->marker_4->visited, 1);
        ASSERT_TRUE(driver.run_until([&] { return chapter->puzzles.count(4) == 1; }, 20));
        for (const char* file : {"c3/p4/pollen1.bmp", "c3/p4/pollen2.bmp"})
            pick(file);
        arrived();
        drop_set(driver, chapter, 4);
        EXPECT_EQ(chapter->bee_glowing, 1);

        // Into the hole: the fade, the chapter complete, the title menu.
        walk_right(driver, chapter, [&] { return chapter->ending == 1; }, 160);
        ASSERT_TRUE(driver.run_until([&] { return chapter->fill_overlay.m_colour.a >= 240; }, 400, fast));
        ASSERT_TRUE(driver.run_until([&] { return chapter->fill_overlay.m_colour.a == 255; }, 100));
        look("the end of the fade", driver);
        ASSERT_TRUE(driver.run_until([&] { return driver.state<c_state_menu>() != nullptr; }, 100));
        expect_chapters_complete(driver, 3);
        driver.finish_loading();
        driver.stop();
    }

    // A tap on the cricket once it stands idle; 90 ticks later the pod over it is open.
    static void chirp(c_game_driver& driver, c_state_game_3* chapter)
    {
        c_scene_character* cricket = chapter->scene.character.get();
        ASSERT_TRUE(driver.run_until([&] { return cricket->state == c_scene_character::state_idle; }, 60, fast));
        driver.tap_world(chapter->scene.camera, cricket->get_position() + vec3(0, 150, 0));
        ASSERT_GT(chapter->pod_countdown, 0);
        ASSERT_TRUE(driver.run_until([&] { return chapter->pod_countdown == 0; }, 19, fast));
    }

    // The cricket led right, the pointer 800 units ahead of it, until done() holds.
    static void walk_right(c_game_driver& driver, c_state_game_3* chapter, const std::function<bool()>& done, int max)
    {
        c_scene_character* cricket = chapter->scene.character.get();
        const c_scene_camera& camera = chapter->scene.camera;
        ASSERT_TRUE(driver.run_until([&] { return cricket->state == c_scene_character::state_idle; }, 60, fast));
        world_to_pixel(driver.platform, camera, cricket->get_position().x, cricket->get_position().y + 150.0f,
                       driver.pointer_x, driver.pointer_y);
        driver.press();
        const bool walked = driver.run_until(
            [&] {
                const vec3 ahead = cricket->get_position() + vec3(800, 150, 0);
                world_to_pixel(driver.platform, camera, ahead.x, ahead.y, driver.pointer_x, driver.pointer_y);
                return done();
            },
            max, fast);
        driver.release();
        ASSERT_TRUE(walked);
    }

    // The complete set picked up from its icon at rest in the bar and dropped on its marker.
    static void drop_set(c_game_driver& driver, c_state_game_3* chapter, uint16_t set)
    {
        ASSERT_EQ(chapter->puzzles.count(set), 1u) << set;
        ASSERT_NO_FATAL_FAILURE(pick_set(driver, chapter, set)) << set;
        driver.tap_world(chapter->scene.camera, chapter->marker_of(set)->get_position());
        ASSERT_EQ(chapter->set_dragging, 0) << set;
        ASSERT_EQ(chapter->puzzles.count(set), 0u) << set;
    }

    // Pair by pair, as the leaves' pair numbers tell; each taken pair goes 160 ticks later.
    static void solve_pairs(c_game_driver& driver, c_game_puzzle_c3_p2& puzzle)
    {
        while (!puzzle.leaves.empty()) {
            const size_t before = puzzle.leaves.size();
            const c_game_puzzle_c3_p2::leaf* first = puzzle.leaves.front();
            const c_game_puzzle_c3_p2::leaf* second = nullptr;
            for (const c_game_puzzle_c3_p2::leaf* l : puzzle.leaves)
                if (l != first && l->pair == first->pair)
                    second = l;
            ASSERT_NE(second, nullptr);
            for (const c_game_puzzle_c3_p2::leaf* l : {first, second}) {
                int x = 0, y = 0;
                world_to_pixel(driver.platform, puzzle.scene.camera, l->transform.position.x, l->transform.position.y,
                               x, y);
                driver.tap(x, y);
            }
            ASSERT_EQ(puzzle.m_p_selection_1, second);
            ASSERT_TRUE(driver.run_until([&] { return puzzle.leaves.size() == before - 2; }, 40, fast));
        }
    }
};
