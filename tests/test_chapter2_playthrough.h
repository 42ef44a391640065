#pragma once
// The second chapter played from the title menu to its end in the real application, on the
// generated data, by the driver, with or without a window: the chapter 2 tile (chapter 1 done),
// markers 0 to 3, the dew on the glow-worm log and the three rounds of chimes, the aphid led to
// the dead end and tapped there, the tubes freed from the jelly and the picture tiles turned,
// the weevil's flick at the gate, the berries that send it away, the three legs for the
// cricket, marker 5 and its spores, and the walk out through the gate; then the fade and the
// title menu again, with two chapters complete. Every aim is read from the running state.

#include "h/cstategame2.h"
#include "h/cstatemenu.h"

#include "chapter_play.h"
#include "game_driver.h"
#include "test_chapter1_fixture.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

class chapter2_playthrough : public chapter_playthrough_base
{
protected:
    void play(bool windowed)
    {
        chapter1::link_game_data(windowed);
        write_user_file("data.xml", "<persistent_data chapters_complete=\"1\"/>");
        c_game_driver driver(windowed);
        start_game(driver);

        c_state_game_2* chapter = nullptr;
        ASSERT_NO_FATAL_FAILURE(enter_chapter(driver, vec3(-300, -100, 0), chapter));
        c_scene_character* aphid = chapter->aphid;
        ASSERT_NE(aphid, nullptr);
        const c_scene_camera& camera = chapter->scene.camera;

        // Where the collectibles lie, by set, in scene order (a picked one no longer exists).
        std::vector<vec3> sets[6];
        for (const c_object_collectible* c : chapter->scene.collectibles)
            sets[c->puzzle_index].push_back(c->get_position());
        ASSERT_TRUE(driver.run_until([&] { return chapter->fill_overlay.m_colour.a == 0; }, 200, fast));
        look("the opening", driver);

        // Markers 0 to 3.
        for (c_object_puzzle* marker : {chapter->marker0, chapter->marker1, chapter->marker2, chapter->marker3}) {
            driver.tap_world(camera, marker->get_position());
            ASSERT_EQ(marker->visited, 1) << marker->puzzle_index;
        }
        ASSERT_TRUE(driver.run_until([&] { return chapter->puzzles.size() == 4; }, 100, fast));

        // The dew, set 1 on the glow-worm log, and the chimes repeated round by round.
        gather(driver, chapter, sets[1]);
        pick_set(driver, chapter, 1);
        driver.tap_world(camera, chapter->marker1->get_position());
        ASSERT_EQ(chapter->current_puzzle, &chapter->chime_puzzle);
        ASSERT_TRUE(driver.run_until([&] { return chapter->sub_state == c_state_game::sub_puzzle; }, 100, fast));
        c_game_puzzle_c2_p1& chimes = chapter->chime_puzzle;
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(driver.run_until([&] { return chimes.mode == c_game_puzzle_c2_p1::mode_repeat; }, 200, fast));
            if (round == 2)
                look("the glow-worms", driver);
            const std::vector<uint16_t> sequence(std::begin(c_game_puzzle_c2_p1::rounds[round]),
                                                 std::begin(c_game_puzzle_c2_p1::rounds[round]) +
                                                     c_game_puzzle_c2_p1::round_lengths[round]);
            for (uint16_t n : sequence)
                driver.tap_world(chimes.scene.camera, chimes.nodes[n]->position);
        }
        ASSERT_TRUE(driver.run_until([&] { return chapter->sub_state == c_state_game::sub_scene; }, 100, fast));
        EXPECT_EQ(chapter->leg_a->visible, 1);

        // The aphid led to the dead end as a person does it: pressed, dragged to the mushroom at
        // the branch's end and let go right there, not beyond. It stops a little short, left to
        // stand, and tapped: the jelly drains and frees the tubes.
        lead_to_pixel_of(driver, chapter, "d");
        ASSERT_TRUE(driver.run_until([&] { return aphid->state == c_scene_character::state_idle; }, 100));
        driver.tap_world(camera, aphid->get_position());
        for (const c_state_game_2::c_liquid_drop* drop : chapter->drops)
            EXPECT_EQ(drop->draining, 1);
        look("the drops", driver);
        gather(driver, chapter, sets[3]);

        // Set 3 on the picture stone, and the tiles turned right.
        pick_set(driver, chapter, 3);
        driver.tap_world(camera, chapter->marker3->get_position());
        ASSERT_EQ(chapter->current_puzzle, &chapter->tile_puzzle);
        ASSERT_TRUE(driver.run_until([&] { return chapter->sub_state == c_state_game::sub_puzzle; }, 100, fast));
        c_game_puzzle_c2_p3& tiles = chapter->tile_puzzle;
        for (const c_game_puzzle_c2_p3::node* n : tiles.nodes)
            while (!c_game_puzzle_c2_p3::right(*n))
                driver.tap_world(tiles.scene.camera, n->position);
        look("the tiles", driver);
        ASSERT_TRUE(driver.run_until([&] { return chapter->sub_state == c_state_game::sub_scene; }, 100, fast));
        EXPECT_EQ(chapter->leg_b->visible, 1);

        // Up to the gate: the weevil flicks the aphid down to "e".
        walk(driver, chapter, {"p", "as", "ax", "h", "e", "w", "weavel_gate"}, [&] {
            return aphid->path == chapter->drop_path;
        });
        EXPECT_EQ(aphid->state, c_scene_character::state_auto_path);
        EXPECT_EQ(chapter->weevil->current_graph->m_name, "tongue");
        const c_scene_path_node* e = chapter->scene.find_path_node("e");
        const int flight = driver.frames_run;
        ASSERT_TRUE(driver.run_until([&] { return aphid->path != chapter->drop_path; }, 60));
        EXPECT_NEAR(static_cast<int>(driver.frames_run) - flight, 41, 2);
        EXPECT_EQ(aphid->node, e);

        // The berries send the weevil away from the gate.
        gather(driver, chapter, sets[2]);
        pick_set(driver, chapter, 2);
        driver.tap_world(camera, chapter->marker2->get_position());
        EXPECT_EQ(chapter->gate_path->enabled, 1);

        // The three legs for the cricket, then marker 5 and its spores.
        gather(driver, chapter, sets[0]);
        pick_set(driver, chapter, 0);
        driver.tap_world(camera, chapter->marker0->get_position());
        ASSERT_EQ(chapter->marker5->active, 1);
        EXPECT_EQ(chapter->cricket_after->visible, 1);
        driver.tap_world(camera, chapter->marker5->get_position());
        ASSERT_EQ(chapter->marker5->visited, 1);
        ASSERT_TRUE(driver.run_until([&] { return chapter->puzzles.count(5) == 1; }, 100, fast));
        gather(driver, chapter, sets[5]);
        pick_set(driver, chapter, 5);
        driver.tap_world(camera, chapter->marker5->get_position());
        EXPECT_EQ(chapter->cricket_glowing, 1);
        look("the cricket", driver);

        // Through the gate and out of the wood.
        walk(driver, chapter, {"w", "weavel_gate", "g", "k", "meta1"}, [&] { return aphid->path == chapter->exit_path; });
        EXPECT_EQ(chapter->ending_started, 1);
        ASSERT_TRUE(driver.run_until([&] { return chapter->fill_overlay.m_colour.a >= 240; }, 400, fast));
        ASSERT_TRUE(driver.run_until([&] { return driver.state<c_state_menu>() != nullptr; }, 100));
        expect_chapters_complete(driver, 2);
        driver.stop();
    }

    // Taps each point (a collectible there flies to the bar) and waits until all have arrived.
    static void gather(c_game_driver& driver, c_state_game_2* chapter, const std::vector<vec3>& points)
    {
        for (const vec3& p : points)
            driver.tap_world(chapter->scene.camera, p);
        ASSERT_TRUE(driver.run_until([&] { return chapter->collectables.empty(); }, 200, fast));
    }

    // Presses on the aphid, drags to where the node shows, holds there until the aphid stands
    // still, and lets go on that pixel.
    static void lead_to_pixel_of(c_game_driver& driver, c_state_game_2* chapter, const char* node)
    {
        c_scene_character* aphid = chapter->aphid;
        const c_scene_camera& camera = chapter->scene.camera;
        const vec3 from = aphid->get_position();
        const vec3 to = chapter->scene.find_path_node(node)->transform.position;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        world_to_pixel(driver.platform, camera, from.x, from.y, x0, y0);
        world_to_pixel(driver.platform, camera, to.x, to.y, x1, y1);
        driver.move_to(x0, y0);
        driver.press();
        for (int i = 1; i <= 10; ++i) {
            driver.pointer_x = x0 + (x1 - x0) * i / 10;
            driver.pointer_y = y0 + (y1 - y0) * i / 10;
            driver.frame();
        }
        // Still for half a second while it could walk: it has gone as far as it goes.
        vec3 last = aphid->get_position();
        int still_frames = 0;
        const bool still = driver.run_until(
            [&] {
                const vec3 now = aphid->get_position();
                still_frames = now == last && aphid->state == c_scene_character::state_walk ? still_frames + 1 : 0;
                last = now;
                return still_frames >= 30;
            },
            600);
        driver.release();
        ASSERT_TRUE(still) << "still walking";
    }

    // Drags the aphid from node to node of the route, the pointer 900 units ahead of it towards
    // the next one, until it stands on the last (or, given, until `done` holds); lets go then.
    static void walk(c_game_driver& driver, c_state_game_2* chapter, const std::vector<const char*>& route,
                     const std::function<bool()>& done = nullptr)
    {
        c_scene_character* aphid = chapter->aphid;
        const c_scene_camera& camera = chapter->scene.camera;
        std::size_t next = 0;
        auto target = [&] { return chapter->scene.find_path_node(route[next])->transform.position; };
        int x = 0, y = 0;
        world_to_pixel(driver.platform, camera, aphid->get_position().x, aphid->get_position().y, x, y);
        driver.move_to(x, y);
        driver.press();
        const bool arrived = driver.run_until(
            [&] {
                while (next + 1 < route.size() && distance_squared_2d(aphid->get_position(), target()) < 30.0f * 30.0f)
                    ++next;
                if (done ? done() : distance_squared_2d(aphid->get_position(), target()) < 1.0f)
                    return true;
                vec3 ahead = target() - aphid->get_position();
                ahead = ahead * (900.0f / std::sqrt(ahead.x * ahead.x + ahead.y * ahead.y));
                const vec3 aim = aphid->get_position() + ahead;
                world_to_pixel(driver.platform, camera, aim.x, aim.y, driver.pointer_x, driver.pointer_y);
                return false;
            },
            1000, fast);
        driver.release();
        ASSERT_TRUE(arrived) << "short of " << route[next];
    }
};
