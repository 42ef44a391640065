#pragma once
// The first chapter played from the title menu to its end in the real application, on the
// generated data, by the driver, with or without a window: the chapter tile, the grub dragged
// along its branch, marker 1 on the hanging grub, the first sprouts, marker 2 by the hoverfly,
// the seed heads, the seed wheel solved by undoing its scramble, the late sprouts, set 1 on the
// grub, marker 0, the silk tufts and set 0 on the lowered grub; then the cocoon, the fade and
// the title menu again, with chapter 2 open. Every aim is read from the running state. Waits
// pass five ticks a frame, so a window draws fewer frames for the same game.

#include "h/cstategame1.h"
#include "h/cstategame2.h"
#include "h/cstatemenu.h"

#include "chapter_play.h"
#include "game_driver.h"
#include "test_chapter1_fixture.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

class chapter1_playthrough : public chapter_playthrough_base
{
protected:
    void play(bool windowed)
    {
        chapter1::link_game_data(windowed);
        c_game_driver driver(windowed);
        start_game(driver);

        // The chapter 1 tile.
        c_state_game_1* chapter = nullptr;
        ASSERT_NO_FATAL_FAILURE(enter_chapter(driver, vec3(-600, -100, 0), chapter));
        const c_scene_camera& camera = chapter->scene.camera;
        auto pixel = [&](const vec3& world, int& x, int& y) { world_to_pixel(driver.platform, camera, world.x, world.y, x, y); };

        // Where the collectibles lie, by set, in scene order (a picked one no longer exists).
        std::vector<vec3> sets[3];
        for (const c_object_collectible* c : chapter->scene.collectibles)
            sets[c->puzzle_index].push_back(c->get_position());
        ASSERT_EQ(sets[1].size(), 6u);
        ASSERT_EQ(sets[2].size(), 3u);
        ASSERT_EQ(sets[0].size(), 2u);

        ASSERT_TRUE(driver.run_until([&] { return chapter->tutorials.find(chapter->drag_hint) != nullptr; }, 200, fast));
        EXPECT_EQ(chapter->fill_overlay.m_colour.a, 0);

        // The grub, dragged along its branch with the pointer 800 units ahead, to its end.
        c_scene_character_c1* grub = chapter->character;
        ASSERT_NE(grub, nullptr);
        int x = 0, y = 0;
        pixel(grub->get_position(), x, y);
        driver.move_to(x, y);
        driver.press();
        const bool walked = driver.run_until(
            [&] {
                pixel(grub->get_position() + vec3(800, 0, 0), driver.pointer_x, driver.pointer_y);
                return grub->phase != c_scene_character_c1::phase_walking;
            },
            1000, 2);
        driver.release();
        ASSERT_TRUE(walked);
        EXPECT_EQ(chapter->grub_dragged, 1);
        EXPECT_EQ(grub->node->paths.front()->target, chapter->scene.find_path_node("end"));
        ASSERT_TRUE(driver.run_until([&] { return chapter->marker1->active == 1; }, 200, fast));

        // Marker 1, on the hanging grub: the thread starts and the hoverfly flies.
        driver.tap_world(camera, chapter->marker1->get_position());
        ASSERT_EQ(chapter->marker1->visited, 1);
        EXPECT_EQ(grub->hung_touched, 1);
        for (int k : {3, 5}) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(driver.run_until(
                [&] { return chapter->sprouts[k].started && !chapter->sprouts[k].collectible; }, 200, fast));
            driver.tap_world(camera, sets[1][static_cast<size_t>(k)]);
        }
        EXPECT_EQ(chapter->collectables.size(), 2u);
        look("the first sprouts", driver);

        // Marker 2 by the waiting hoverfly, then its three seed heads.
        ASSERT_TRUE(driver.run_until([&] { return chapter->marker2->active == 1; }, 200, fast));
        driver.tap_world(camera, chapter->marker2->get_position());
        ASSERT_EQ(chapter->marker2->visited, 1);
        ASSERT_TRUE(driver.run_until([&] { return chapter->puzzles.count(2) == 1; }, 5));
        for (const vec3& p : sets[2])
            driver.tap_world(camera, p);
        ASSERT_TRUE(driver.run_until([&] { return chapter->collectables.empty(); }, 200, fast));
        EXPECT_EQ(chapter->thread_target, 2 * 96.0f);
        c_ui_puzzle* icon2 = chapter->puzzles.at(2);
        EXPECT_EQ(icon2->remaining, 0);
        EXPECT_NE(chapter->tutorials.find(chapter->set2_hint), nullptr);

        // Set 2 on marker 2: the seed wheel.
        pick_set(driver, chapter, 2);
        driver.tap_world(camera, chapter->marker2->get_position());
        EXPECT_EQ(chapter->current_puzzle, &chapter->seed_puzzle);
        ASSERT_TRUE(driver.run_until([&] { return chapter->sub_state == c_state_game::sub_puzzle; }, 100, fast));
        look("the seed wheel", driver);
        solve_wheel(driver, chapter->seed_puzzle);
        ASSERT_TRUE(driver.run_until([&] { return chapter->sub_state == c_state_game::sub_scene; }, 100, fast));
        EXPECT_EQ(chapter->hover_target, 65000);

        // The late sprouts as they grow, and set 1 on the grub.
        for (int k : {4, 1, 2, 0}) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(driver.run_until(
                [&] { return chapter->sprouts[k].started && !chapter->sprouts[k].collectible; }, 400, fast));
            driver.tap_world(camera, sets[1][static_cast<size_t>(k)]);
        }
        ASSERT_TRUE(driver.run_until([&] { return chapter->collectables.empty(); }, 200, fast));
        EXPECT_EQ(chapter->thread_target, 6 * 96.0f);
        EXPECT_EQ(chapter->puzzles.at(1)->remaining, 0);
        pick_set(driver, chapter, 1);
        driver.tap_world(camera, grub->get_position() - vec3(0, 200, 0));
        EXPECT_EQ(chapter->thread_target, 1700.0f);
        ASSERT_EQ(chapter->marker0->active, 1);

        // Marker 0 where the grub is going, its silk tufts, and set 0 once the thread is long.
        driver.tap_world(camera, chapter->marker0->get_position());
        ASSERT_EQ(chapter->marker0->visited, 1);
        ASSERT_TRUE(driver.run_until([&] { return chapter->puzzles.count(0) == 1; }, 5));
        for (const vec3& p : sets[0])
            driver.tap_world(camera, p);
        ASSERT_TRUE(driver.run_until([&] { return chapter->collectables.empty(); }, 200, fast));
        ASSERT_TRUE(driver.run_until([&] { return chapter->thread_length > 1650.0f; }, 400, fast));
        pick_set(driver, chapter, 0);
        driver.tap_world(camera, grub->get_position() - vec3(0, 200, 0));
        EXPECT_EQ(chapter->cocoon_a->state, c_scene_anim::state_play_once);
        look("the cocoon", driver);

        // The fade to black (its end one tick at a time: two ticks later the chapter is gone), the
        // chapter complete, the title menu.
        ASSERT_TRUE(driver.run_until([&] { return chapter->fill_overlay.m_colour.a >= 240; }, 400, fast));
        ASSERT_TRUE(driver.run_until([&] { return chapter->fill_overlay.m_colour.a == 255; }, 100));
        look("the end of the fade", driver);
        ASSERT_TRUE(driver.run_until([&] { return driver.state<c_state_menu>() != nullptr; }, 100));
        expect_chapters_complete(driver, 1);
        driver.finish_loading();
        driver.frames(120, fast);
        c_state_menu* menu = driver.state<c_state_menu>();
        ASSERT_NE(menu, nullptr);

        // Chapter 2's tile is open: a press starts it and writes the progress file.
        std::filesystem::remove(user_path("data.xml"));
        driver.tap_ui(vec3(-300, -100, 0));
        driver.frames(2);
        EXPECT_TRUE(user_file_exists("data.xml"));
        EXPECT_NE(driver.state<c_state_game_2>(), nullptr);
        driver.stop();
    }

    // The scramble's swaps undone from the last: a press on one place, a release on the other.
    static void solve_wheel(c_game_driver& driver, c_game_puzzle_c1_p2& wheel)
    {
        std::vector<c_game_puzzle_c1_p2::swapper*> taken;
        kiln::srand(c_game_puzzle_c1_p2::scramble_seed);
        for (int k = 0; k < c_game_puzzle_c1_p2::scramble_swaps; ++k)
            taken.push_back(wheel.swappers[static_cast<size_t>(kiln::rand()) % wheel.swappers.size()]);
        EXPECT_FALSE(wheel.solved());
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            const vec3& a = (*it)->slot_a->placement.position;
            const vec3& b = (*it)->slot_b->placement.position;
            world_to_pixel(driver.platform, wheel.scene.camera, a.x, a.y, x0, y0);
            world_to_pixel(driver.platform, wheel.scene.camera, b.x, b.y, x1, y1);
            driver.move_to(x0, y0);
            driver.press();
            driver.move_to(x1, y1);
            driver.release();
        }
        EXPECT_TRUE(wheel.solved());
        // The seeds glide home while the screen is still on the wheel.
        driver.frames(8);
    }
};
