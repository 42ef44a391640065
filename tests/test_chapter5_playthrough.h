#pragma once
// The fifth chapter played from the title menu to the end of the game in the real application,
// on the generated data, by the driver, with or without a window: four chapters already
// complete, the fifth tile, the five markers, every collectible, the mushroom ring and the fern
// given their sets, the jigsaw pieced together, the night view watched, the ring lock solved one
// press at a time, the door risen, and the bug led right through every gate and out; then the
// fade, the title menu again with all five chapters open and the progress file holding five.
// Every aim is read from the running state. Waits pass five ticks a frame.

#include "h/cstategame5.h"
#include "h/cstatemenu.h"

#include "chapter_play.h"
#include "game_driver.h"
#include "ring_lock_solver.h"
#include "test_chapter1_fixture.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

class chapter5_playthrough : public chapter_playthrough_base
{
protected:
    void play(bool windowed)
    {
        chapter1::link_game_data(windowed);
        write_user_file("data.xml", "<persistent_data install_id=\"1\" chapters_complete=\"4\"/>");
        c_game_driver driver(windowed);
        start_game(driver);
        testing::internal::CaptureStdout();

        // The chapter 5 tile.
        c_state_game_5* chapter = nullptr;
        ASSERT_NO_FATAL_FAILURE(enter_chapter(driver, vec3(600, -100, 0), chapter));
        const c_scene_camera& camera = chapter->scene.camera;
        driver.frames(120, fast);
        ASSERT_EQ(chapter->fill_overlay.m_colour.a, 0);

        // The five markers; once their icons are in the bar, every collectible.
        for (const c_object_puzzle* marker :
             {chapter->marker_0, chapter->marker_1, chapter->marker_2, chapter->marker_4, chapter->marker_7}) {
            driver.tap_world(camera, marker->get_position());
            ASSERT_EQ(marker->visited, 1) << marker->puzzle_index;
        }
        ASSERT_TRUE(driver.run_until([&] { return chapter->puzzles.size() == 5; }, 20));
        std::vector<vec3> items;
        for (const c_object_collectible* c : chapter->scene.collectibles)
            items.push_back(c->get_position());
        ASSERT_EQ(items.size(), 10u);
        for (const vec3& p : items)
            driver.tap_world(camera, p);
        EXPECT_TRUE(chapter->scene.collectibles.empty());
        ASSERT_TRUE(driver.run_until([&] { return chapter->collectables.empty(); }, 200, fast));
        look("the scene", driver);

        // The mushroom ring, then the fern.
        give_set(driver, chapter, 0);
        EXPECT_EQ(chapter->mushroom_path->enabled, 1);
        give_set(driver, chapter, 2);
        EXPECT_EQ(chapter->fern_path->enabled, 1);

        // The moth carving: every piece dragged home.
        give_set(driver, chapter, 1);
        ASSERT_TRUE(enter_puzzle(driver, chapter));
        for (const c_game_puzzle_c5_p1::c_jigsaw_piece* piece : chapter->jigsaw_puzzle.pieces) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            const vec3 from = piece->loose->transform.position;
            world_to_pixel(driver.platform, chapter->jigsaw_puzzle.scene.camera, from.x, from.y, x0, y0);
            world_to_pixel(driver.platform, chapter->jigsaw_puzzle.scene.camera, piece->home.x, piece->home.y, x1, y1);
            driver.drag(x0, y0, x1, y1, 8);
            ASSERT_EQ(piece->placed, 1);
        }
        ASSERT_TRUE(back_in_scene(driver, chapter));
        EXPECT_EQ(chapter->moth_path->enabled, 1);
        for (const c_state_game_5::c_moth_node* m : chapter->moths)
            EXPECT_EQ(m->flying, 1);

        // The night view: only waiting.
        give_set(driver, chapter, 4);
        ASSERT_TRUE(enter_puzzle(driver, chapter));
        look("the night view", driver);
        ASSERT_TRUE(back_in_scene(driver, chapter));

        // The ring lock.
        give_set(driver, chapter, 7);
        ASSERT_TRUE(enter_puzzle(driver, chapter));
        look("the ring lock", driver);
        solve_lock(driver, chapter->ring_puzzle);
        ASSERT_TRUE(back_in_scene(driver, chapter));
        EXPECT_EQ(chapter->door_path->enabled, 1);
        ASSERT_TRUE(driver.run_until([&] { return chapter->door_counter == 0; }, 100, fast));

        // The bug, led with the pointer 800 units ahead of it, through every gate and out.
        c_scene_character* bug = chapter->scene.character.get();
        ASSERT_NE(bug, nullptr);
        int x = 0, y = 0;
        world_to_pixel(driver.platform, camera, bug->get_position().x, bug->get_position().y, x, y);
        driver.move_to(x, y);
        driver.press();
        const bool out = driver.run_until(
            [&] {
                const vec3 ahead = bug->get_position() + vec3(800, 0, 0);
                world_to_pixel(driver.platform, camera, ahead.x, ahead.y, driver.pointer_x, driver.pointer_y);
                return chapter->ending == 1;
            },
            1500, 2);
        driver.release();
        ASSERT_TRUE(out);
        EXPECT_EQ(bug->path, chapter->exit_path);

        // The fade, the chapter recorded, the title menu with every chapter open.
        ASSERT_TRUE(driver.run_until([&] { return driver.state<c_state_menu>() != nullptr; }, 400, fast));
        expect_chapters_complete(driver, 5);
        driver.finish_loading();
        driver.frames(20, fast);
        c_state_menu* menu = driver.state<c_state_menu>();
        ASSERT_NE(menu, nullptr);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(menu->chapter_buttons[k]->m_id, k + 2) << k;
        EXPECT_EQ(testing::internal::GetCapturedStdout().find("ERROR"), std::string::npos);
        driver.stop();
    }

    // Once the icon of the set rests in the bar, a tap on it picks the set up; a tap on its
    // marker drops it there.
    static void give_set(c_game_driver& driver, c_state_game_5* chapter, uint16_t set)
    {
        ASSERT_NO_FATAL_FAILURE(pick_set(driver, chapter, set));
        driver.tap_world(chapter->scene.camera, chapter->marker_of(set)->get_position());
        EXPECT_EQ(chapter->puzzles.count(set), 0u);
    }

    static bool enter_puzzle(c_game_driver& driver, c_state_game_5* chapter)
    {
        return driver.run_until([&] { return chapter->sub_state == c_state_game::sub_puzzle; }, 100, fast);
    }

    static bool back_in_scene(c_game_driver& driver, c_state_game_5* chapter)
    {
        return driver.run_until([&] { return chapter->sub_state == c_state_game::sub_scene; }, 300, fast);
    }

    // Press by press towards the nearest solved arrangement.
    static void solve_lock(c_game_driver& driver, c_game_puzzle_c5_p7& lock)
    {
        static const c_ring_lock_solver solver;
        const int distance = solver.distance(lock);
        EXPECT_LE(distance, 16);
        for (int k = 0; k < distance; ++k) {
            vec3 at = lock.swap_spot;
            switch (solver.next_move(lock)) {
            case c_ring_lock_solver::turn_outer:
                at = lock.centre - vec3(0, 1030, 0);
                break;
            case c_ring_lock_solver::turn_middle:
                at = lock.centre - vec3(0, 780, 0);
                break;
            case c_ring_lock_solver::turn_inner:
                at = lock.centre - vec3(0, 350, 0);
                break;
            default:
                break;
            }
            driver.tap_world(lock.scene.camera, at);
        }
        EXPECT_TRUE(lock.solved());
    }
};
