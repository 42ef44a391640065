// The fifth chapter on the generated data, without a window: its set-up, its sets, the mushroom
// steps, the moths, the door, the ending, a damaged level, and what its documents promise.

#include "test_chapter5_fixture.h"

#include "h/capplicationdata.h"

#include "kiln2/kiln_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The four gate paths, each named by its from and to node; the walk at 415 treats only these as
// barriers between "start" and "end".
const char* const gates[4][2] = {{"1g", "1h"}, {"1n", "1o"}, {"2b", "2n"}, {"4d", "4e"}};

// A quad drawn as the rectangle -w..w by h..-h.
void expect_rect(const c_scene_graphic& g, float w, float h)
{
    // Only corners 0 and 2 are compared, as the top-left and bottom-right; with w and h both zero
    // this checks that the quad has collapsed to the origin, which is how an ungrown mushroom is
    // drawn.
    const vec3* p = g.quad.m_quad.m_p_positions;
    EXPECT_FLOAT_EQ(p[0].x, -w);
    EXPECT_FLOAT_EQ(p[0].y, h);
    EXPECT_FLOAT_EQ(p[2].x, w);
    EXPECT_FLOAT_EQ(p[2].y, -h);
}
}

TEST_F(chapter5_fixture, EnterSetsUpTheGatesTheMushroomsTheMothsAndTheBug)
{
    // Seeds the random source before enter, so the moth countdowns and velocities it draws are the
    // same each run; the checks below test only their ranges.
    kiln::srand(5);
    enter();
    // An assert, not an expect: everything after this depends on a complete set-up.
    ASSERT_EQ(chapter->unplayable, 0);
    EXPECT_EQ(chapter->quit, 0);
    // The ring lock is the current puzzle straight after entering, before any set is dropped.
    EXPECT_EQ(chapter->current_puzzle, &chapter->ring_puzzle);
    for (const c_object_puzzle* marker :
         {chapter->marker_0, chapter->marker_1, chapter->marker_2, chapter->marker_4, chapter->marker_7}) {
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->active, 1);
    }
    // Each gate must exist and start disabled; SCOPED_TRACE labels a failure with the gate's first
    // node.
    for (const auto& gate : gates) {
        SCOPED_TRACE(gate[0]);
        const c_scene_path_node::path* p = chapter->scene.find_path(gate[0], gate[1]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->enabled, 0);
    }
    // The chapter keeps the very path objects it will open, so they are compared by address with
    // what the scene finds.
    EXPECT_EQ(chapter->mushroom_path, chapter->scene.find_path("1g", "1h"));
    EXPECT_EQ(chapter->door_path, chapter->scene.find_path("4d", "4e"));
    // Unlike the gates, the exit path is open from the start; the walk in the scene test shows it
    // can only be reached through every gate.
    ASSERT_NE(chapter->exit_path, nullptr);
    EXPECT_EQ(chapter->exit_path->enabled, 1);

    // Three mushrooms, each with a positive half width, none growing and each drawn at zero size
    // until set 0 is given.
    ASSERT_EQ(chapter->mushrooms.size(), 3u);
    for (const c_state_game_5::c_mushroom_node* m : chapter->mushrooms) {
        EXPECT_GT(m->half_width, 0.0f);
        EXPECT_EQ(m->growing, 0);
        expect_rect(*m->graphic, 0.0f, 0.0f);
    }
    // Two moths, each resting, with a countdown in 100..199 and a velocity pointing left (x in
    // -7..-3) and up (y in 3..7).
    ASSERT_EQ(chapter->moths.size(), 2u);
    for (const c_state_game_5::c_moth_node* m : chapter->moths) {
        EXPECT_GE(m->countdown, 100);
        EXPECT_LE(m->countdown, 199);
        EXPECT_EQ(m->flying, 0);
        EXPECT_TRUE(m->velocity.x >= -7.0f && m->velocity.x <= -3.0f) << m->velocity.x;
        EXPECT_TRUE(m->velocity.y >= 3.0f && m->velocity.y <= 7.0f) << m->velocity.y;
    }

    // The bug is held by the scene's character pointer, loaded from 5bug.xml, placed on the
    // "start" node, with speed 7 and animation step 1600.
    const c_scene_character* bug = chapter->scene.character.get();
    ASSERT_NE(bug, nullptr);
    EXPECT_EQ(bug->anim_file_name, "anims/5bug.xml");
    EXPECT_EQ(bug->node, chapter->scene.find_path_node("start"));
    EXPECT_EQ(bug->speed, 7.0f);
    EXPECT_EQ(bug->anim_step, 1600);
    ASSERT_NE(chapter->path_particle_emitter, nullptr);
    ASSERT_NE(chapter->light0, nullptr);
    ASSERT_NE(chapter->light1, nullptr);
    ASSERT_NE(chapter->pollen, nullptr);

    // The opening: 50 ticks of black, then the fade in.
    EXPECT_EQ(chapter->fill_overlay.m_colour.a, 255);
    // The overlay must stay opaque for more than 50 ticks and reach full transparency within 600.
    ASSERT_GT(ticks_until([&] { return chapter->fill_overlay.m_colour.a == 0; }, 600), 50);
}

TEST_F(chapter5_fixture, ASetIsTakenOnlyInsideTheRadiusOfItsMarker)
{
    enter();
    // A drop exactly at click_radius from its marker is refused, so the radius bound is exclusive;
    // drop_on_marker uses radius minus one to land inside. A refused drop leaves the chapter in
    // the scene.
    for (uint16_t set : {0, 1, 2, 4, 7}) {
        SCOPED_TRACE(set);
        const c_object_puzzle* marker = chapter->marker_of(set);
        const vec3 edge = marker->get_position() + vec3(0, marker->click_radius, 0);
        EXPECT_FALSE(chapter->use_set(platform, data, set, edge.x, edge.y, 0.0f));
        EXPECT_EQ(chapter->sub_state, c_state_game::sub_scene);
    }
    // The refused drops changed nothing: the mushroom and fern paths are still closed.
    EXPECT_EQ(chapter->mushroom_path->enabled, 0);
    EXPECT_EQ(chapter->fern_path->enabled, 0);
    // Set 3 has no marker; set 7 is no good on marker 4.
    const vec3 m4 = chapter->marker_4->get_position();
    // Set 3 has no marker, so even a drop on marker 4's centre fails; set 7 fails there as well,
    // because each set is taken only at its own marker.
    EXPECT_FALSE(chapter->use_set(platform, data, 3, m4.x, m4.y, 0.0f));
    EXPECT_FALSE(chapter->use_set(platform, data, 7, m4.x, m4.y, 0.0f));

    // Set 0 opens the mushroom path and starts every mushroom growing.
    EXPECT_TRUE(drop_on_marker(0));
    EXPECT_EQ(chapter->mushroom_path->enabled, 1);
    for (const c_state_game_5::c_mushroom_node* m : chapter->mushrooms)
        EXPECT_EQ(m->growing, 1);

    // Set 2 opens the fern path and plays "unroll" once at speed 64 before looping
    // "idle_unrolled".
    EXPECT_TRUE(drop_on_marker(2));
    EXPECT_EQ(chapter->fern_path->enabled, 1);
    ASSERT_NE(chapter->fern->play_once_graph, nullptr);
    EXPECT_EQ(chapter->fern->current_graph, chapter->fern->play_once_graph);
    EXPECT_EQ(chapter->fern->play_once_graph->m_name, "unroll");
    EXPECT_EQ(chapter->fern->loop_graph->m_name, "idle_unrolled");
    EXPECT_EQ(chapter->fern->play_once_speed, 64);

    // Sets 1, 4 and 7 each choose a puzzle. Drops are still taken while a fade to a puzzle is
    // under way, with no tick between them, and the last one decides current_puzzle.
    EXPECT_TRUE(drop_on_marker(1));
    EXPECT_EQ(chapter->current_puzzle, &chapter->jigsaw_puzzle);
    EXPECT_TRUE(drop_on_marker(4));
    EXPECT_EQ(chapter->current_puzzle, &chapter->countdown_puzzle);
    EXPECT_EQ(chapter->sub_state, c_state_game::sub_fade_to_puzzle);
    EXPECT_TRUE(drop_on_marker(7));
    EXPECT_EQ(chapter->current_puzzle, &chapter->ring_puzzle);
}

TEST_F(chapter5_fixture, TheMushroomStepsGrowOnceToTheirFullSize)
{
    enter();
    // Fifty ticks without set 0 leave the mushrooms at zero size, so growth waits for the set and
    // not for time.
    ticks(50);
    for (const c_state_game_5::c_mushroom_node* m : chapter->mushrooms)
        expect_rect(*m->graphic, 0.0f, 0.0f);
    ASSERT_TRUE(drop_on_marker(0));
    ticks(1);
    const c_state_game_5::c_mushroom_node* first = chapter->mushrooms.front();
    // One tick after the drop the scale is 0.005, one two-hundredth of full. The half extents are
    // the scale times the mushroom's half sizes: a half_width of 100 gives corners at ±0.5.
    EXPECT_FLOAT_EQ(first->scale, 0.005f);
    expect_rect(*first->graphic, 0.005f * first->half_width, 0.005f * first->half_height);
    ticks(199);
    // Two hundred float steps of 0.005 add up to about 1 but may fall just short. A single further
    // tick then adds one more step, which is why the bound is 1 + 0.005 plus slack.
    EXPECT_NEAR(first->scale, 1.0f, 1e-5f); // full after 200 ticks, but for rounding
    ticks(1);
    const float full = first->scale; // one step more at most, where rounding left it short
    EXPECT_GE(full, 1.0f);
    EXPECT_LE(full, 1.006f);
    // Twenty more ticks leave the scale exactly equal: once full, it never grows again.
    ticks(20);
    EXPECT_EQ(first->scale, full);
    for (const c_state_game_5::c_mushroom_node* m : chapter->mushrooms)
        expect_rect(*m->graphic, full * m->half_width, full * m->half_height);
}

TEST_F(chapter5_fixture, MothsFlutterNowAndThenOnlyInFreePlayAndAreHeardOnlyInView)
{
    enter();
    // The far moth is moved to x 9000, outside the view, so its flutter should not be heard; both
    // countdowns are set to 3 so a flutter is due soon.
    c_state_game_5::c_moth_node* near = chapter->moths.front();
    c_state_game_5::c_moth_node* far = chapter->moths.back();
    far->anim->anim_set.m_base_transform.position = vec3(9000, 0, 0); // out of the view
    near->countdown = 3;
    far->countdown = 3;

    // Frozen while a puzzle fades in, is played and fades out.
    chapter->sub_state = c_state_game::sub_puzzle;
    chapter->current_puzzle = &chapter->countdown_puzzle;
    // Steps through every sub-state from the fade to the puzzle to the fade back into the scene.
    // sub_state is set again after each update because the fades advance it; the moth countdown
    // must not move in any of them.
    for (uint8_t s = c_state_game::sub_fade_to_puzzle; s <= c_state_game::sub_fade_into_scene; ++s) {
        chapter->sub_state = s;
        chapter->update(platform, data);
        chapter->sub_state = s; // the fades move on by themselves
    }
    EXPECT_EQ(near->countdown, 3);
    chapter->sub_state = c_state_game::sub_scene;

    // Three scene ticks take the countdown from 3 to 0 without a flutter. The flutter comes on the
    // following tick, which draws a new countdown in 400..999 and plays "flutter" once before
    // looping "idle".
    ticks(3);
    EXPECT_EQ(near->countdown, 0);
    EXPECT_EQ(moth_sounds(), 0);
    ticks(1);
    EXPECT_GE(near->countdown, 400);
    EXPECT_LE(near->countdown, 999);
    EXPECT_GE(far->countdown, 400);
    EXPECT_EQ(near->anim->current_graph, near->anim->anim_set.find_graph("flutter"));
    EXPECT_EQ(far->anim->current_graph, far->anim->anim_set.find_graph("flutter"));
    EXPECT_EQ(near->anim->loop_graph, near->anim->anim_set.find_graph("idle"));
    // Only the moth in view is heard. moth_sounds counts log lines since the last take_log and
    // empties the log.
    EXPECT_EQ(moth_sounds(), 1); // the one in view

    // Another flutter, as long as the count after it.
    const int wait = near->countdown;
    ticks(wait);
    EXPECT_EQ(near->countdown, 0);
    ticks(1);
    EXPECT_GE(near->countdown, 400);
}

TEST_F(chapter5_fixture, TheCountdownRunsThroughTheFadeInAndChangesNothingInTheScene)
{
    enter();
    // The opening is finished first. The door's position is recorded so the test can check that
    // the countdown puzzle leaves it where it was.
    finish_opening();
    c_scene_graphic* door = chapter->door;
    const vec3 door_at = door->transform.position;
    ASSERT_TRUE(drop_on_marker(4));
    int puzzle_updates = 0;
    // Updates until the fade from the puzzle begins, capped at 2000, and counts every update in
    // which the countdown moved or the puzzle reported completion. The exact 501 fixes how many
    // updates the puzzle gets, the fade in included.
    for (int k = 0; k < 2000 && chapter->sub_state != c_state_game::sub_fade_from_puzzle; ++k) {
        const uint16_t before = chapter->countdown_puzzle.countdown;
        chapter->update(platform, data);
        if (chapter->countdown_puzzle.countdown != before || chapter->countdown_puzzle.completed)
            ++puzzle_updates;
    }
    EXPECT_EQ(puzzle_updates, 501);
    // Back in the scene, no gate is open, the door has not moved and door_counter is still 0: the
    // countdown puzzle affects nothing.
    ASSERT_GT(ticks_until([&] { return chapter->sub_state == c_state_game::sub_scene; }, 200), 0);
    for (const auto& gate : gates)
        EXPECT_EQ(chapter->scene.find_path(gate[0], gate[1])->enabled, 0);
    EXPECT_EQ(door->transform.position, door_at);
    EXPECT_EQ(chapter->door_counter, 0);
}

TEST_F(chapter5_fixture, TheSolvedRingLockOpensTheDoorWhichRisesTwoUnitsATickFor300Ticks)
{
    enter();
    start_puzzle(7);
    c_game_puzzle_c5_p7& rings = chapter->ring_puzzle;
    // Putting each tile in its own slot is the solved arrangement, and the next tick detects it.
    for (int k = 0; k < c_game_puzzle_c5_p7::slot_count; ++k)
        rings.ring_slots[k] = &rings.tiles[k];
    const float y = chapter->door->transform.position.y;
    ticks(1);
    EXPECT_EQ(chapter->sub_state, c_state_game::sub_fade_from_puzzle);
    EXPECT_EQ(chapter->door_path->enabled, 1);
    // In that same tick the door path opens and the first step is taken: 299 steps left, y up 2.
    // After 150 ticks the door is up 300, after 300 ticks up 600 with the counter at 0, and later
    // ticks leave it there.
    EXPECT_EQ(chapter->door_counter, 299); // the first step in the same tick
    EXPECT_FLOAT_EQ(chapter->door->transform.position.y, y + 2.0f);
    ticks(149);
    EXPECT_FLOAT_EQ(chapter->door->transform.position.y, y + 300.0f);
    ticks(150);
    EXPECT_FLOAT_EQ(chapter->door->transform.position.y, y + 600.0f);
    EXPECT_EQ(chapter->door_counter, 0);
    ticks(10);
    EXPECT_FLOAT_EQ(chapter->door->transform.position.y, y + 600.0f);
}

TEST_F(chapter5_fixture, TheSolvedJigsawSendsTheMothsOffForGood)
{
    enter();
    start_puzzle(1);
    EXPECT_EQ(chapter->current_puzzle, &chapter->jigsaw_puzzle);
    // Marking all six pieces placed solves the jigsaw. take_log then empties the log so that
    // moth_sounds counts only the takeoff.
    ASSERT_EQ(chapter->jigsaw_puzzle.pieces.size(), 6u);
    for (c_game_puzzle_c5_p1::c_jigsaw_piece* piece : chapter->jigsaw_puzzle.pieces)
        piece->placed = 1;
    engine.take_log();
    ticks(1);
    EXPECT_EQ(chapter->sub_state, c_state_game::sub_fade_from_puzzle);
    // Both moths sound at takeoff, the moth path opens, and each moth plays "takeoff" once at 1600
    // before looping "fly" at 2048.
    EXPECT_EQ(moth_sounds(), 2);
    EXPECT_EQ(chapter->moth_path->enabled, 1);
    for (const c_state_game_5::c_moth_node* m : chapter->moths) {
        EXPECT_EQ(m->flying, 1);
        EXPECT_EQ(m->anim->current_graph, m->anim->anim_set.find_graph("takeoff"));
        EXPECT_EQ(m->anim->loop_graph, m->anim->anim_set.find_graph("fly"));
        EXPECT_EQ(m->anim->play_once_speed, 1600);
        EXPECT_EQ(m->anim->loop_speed, 2048);
    }

    // Back in the scene they fly off by their velocity, turning upright, and are never removed.
    ASSERT_GT(ticks_until([&] { return chapter->sub_state == c_state_game::sub_scene; }, 300), 0);
    c_state_game_5::c_moth_node* m = chapter->moths.front();
    const transform before = m->anim->anim_set.m_base_transform;
    // A rotation above 0.02 leaves room to see a step. Each scene tick adds the velocity to the
    // position and takes 0.01 off the rotation.
    ASSERT_GT(before.rotation, 0.02f);
    ticks(1);
    const transform& after = m->anim->anim_set.m_base_transform;
    EXPECT_EQ(after.position, before.position + m->velocity);
    EXPECT_FLOAT_EQ(after.rotation, before.rotation - 0.01f);
    // After 2000 more ticks both moths are still listed, each rotation is within one step of
    // upright, and no more moth sounds have played.
    ticks(2000);
    EXPECT_EQ(chapter->moths.size(), 2u);
    EXPECT_LT(std::fabs(m->anim->anim_set.m_base_transform.rotation), 0.011f);
    EXPECT_EQ(moth_sounds(), 0);
}

TEST_F(chapter5_fixture, WalkingOntoTheWayOutEndsTheChapterAndTheGameOnce)
{
    enter();
    c_scene_character* bug = chapter->scene.character.get();
    // Puts the bug on node 4g, already 0.1 along the exit path, so one tick carries it on and sets
    // ending.
    bug->node = chapter->scene.find_path_node("4g");
    bug->path = chapter->exit_path;
    bug->path_t = 0.1f;
    ticks(1);
    EXPECT_EQ(chapter->ending, 1);
    // The events queued for the ending do not grow on the next tick, so the ending is started only
    // once.
    const size_t queued = chapter->events.size();
    ticks(1);
    EXPECT_LE(chapter->events.size(), queued);
    // chapters_complete reaches 5 only after more than 200 ticks. The tick after that requests the
    // switch to the menu, ending stays 1 and the event queue is drained.
    ASSERT_GT(ticks_until([&] { return data.persistent.chapters_complete == 5; }, 2000), 200);
    ticks(1);
    EXPECT_EQ(data.switch_requested, 1);
    EXPECT_EQ(data.next_state, c_application_data::state_menu);
    EXPECT_EQ(chapter->ending, 1);
    EXPECT_TRUE(chapter->events.empty());
}

TEST_F(chapter5_fixture, ATappedBugSendsLightsBothWaysAlongItsPath)
{
    enter();
    // Tapping the bug makes two path particle nodes, one for each way; the empty log shows that
    // nothing was played.
    chapter->on_character_tapped(platform, data);
    EXPECT_EQ(chapter->path_particles.nodes.size(), 2u);
    EXPECT_TRUE(engine.take_log().empty());
}

TEST_F(chapter5_fixture, WithoutTheBugTheChapterRunsOn)
{
    // With "start" renamed, there is no node for the bug: no character and no emitter. The level
    // still counts as playable, and after 1000 ticks no switch has been requested.
    game_data::write_changed_level("c5.xml", [](c_scene& scene) { scene.find_path_node("start")->name = "begin"; });
    enter();
    EXPECT_EQ(chapter->scene.character.get(), nullptr);
    EXPECT_EQ(chapter->path_particle_emitter, nullptr);
    EXPECT_EQ(chapter->unplayable, 0);
    ticks(1000);
    EXPECT_EQ(data.switch_requested, 0);
}

TEST_F(chapter5_fixture, ADamagedLevelIsReportedAndLeadsBackToTheMenu)
{
    // Each case pairs the text the error names with the edit that removes that thing.
    struct damage
    {
        const char* missing;
        std::function<void(c_scene&)> edit;
    };
    const damage cases[] = {
        {"marker 7", [](c_scene& s) { s.remove_puzzle(s.find_puzzle(7)); }},
        {"path 2b-2n", [](c_scene& s) { s.find_path_node("2n")->name = "2x"; }},
        {"anims/fern.xml", [](c_scene& s) { s.remove_anim(s.find_anim("anims/fern.xml")); }},
        {"door", [](c_scene& s) { s.find_graphic("door")->name = "gate"; }},
    };
    for (const damage& d : cases) {
        SCOPED_TRACE(d.missing);
        // c5.xml is linked afresh to the generated level before each edit, so one case's damage
        // does not carry into the next.
        std::filesystem::remove("c5.xml");
        std::filesystem::create_symlink(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere/c5.xml", "c5.xml");
        game_data::write_changed_level("c5.xml", d.edit);
        testing::internal::CaptureStdout();
        enter();
        // Output must be exactly one error line naming what is missing. switch_requested is
        // cleared so the check below sees a new request, and within three ticks that request leads
        // to the menu.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("ERROR : level : c5.xml : missing ") + d.missing + "\n");
        data.switch_requested = 0;
        ticks(3);
        EXPECT_EQ(data.switch_requested, 1);
        EXPECT_EQ(data.next_state, c_application_data::state_menu);
    }
}

// A level being left for what it lacks takes no set, not even at its own marker: the fern a set
// would unroll, or the ring lock a set would open, may be what is missing.
TEST_F(chapter5_fixture, ALevelBeingLeftTakesNoSet)
{
    // The two damages are the fern animation taken out of c5.xml and every level taken out of the
    // ring lock's c5p7.xml; both files are relinked before each one.
    const std::function<void()> damages[] = {
        [] { game_data::write_changed_level("c5.xml", [](c_scene& s) { s.remove_anim(s.find_anim("anims/fern.xml")); }); },
        [] { game_data::write_changed_level("c5p7.xml", [](c_scene& s) { s.levels.clear(); }); },
    };
    for (const std::function<void()>& damage : damages) {
        for (const char* file : {"c5.xml", "c5p7.xml"}) {
            std::filesystem::remove(file);
            std::filesystem::create_symlink(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere" / file, file);
        }
        damage();
        testing::internal::CaptureStdout();
        enter();
        // The captured error text is discarded; only the unplayable flag matters here.
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(chapter->unplayable, 1);
        // Every set is refused, even at its marker's centre. No fade starts and the fern path
        // stays closed.
        for (uint16_t set : {0, 1, 2, 4, 7}) {
            const c_object_puzzle* marker = chapter->marker_of(set);
            ASSERT_NE(marker, nullptr);
            EXPECT_FALSE(chapter->use_set(platform, data, set, marker->get_position().x, marker->get_position().y, 0.0f))
                << set;
        }
        EXPECT_EQ(chapter->sub_state, c_state_game::sub_scene);
        EXPECT_EQ(chapter->fern_path->enabled, 0);
    }
}

TEST_F(chapter5_fixture, ARingLockWithoutItsTileLevelLeadsBackToTheMenu)
{
    // Without its levels, the ring lock reports focus_3 as missing, and within two ticks the
    // chapter asks for the menu.
    game_data::write_changed_level("c5p7.xml", [](c_scene& scene) { scene.levels.clear(); });
    testing::internal::CaptureStdout();
    enter();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR : level : c5p7.xml : missing focus_3\n");
    ticks(2);
    EXPECT_EQ(data.switch_requested, 1);
}

TEST_F(chapter5_fixture, EachMarkerAddsItsOwnIconAndId)
{
    enter();
    const uint16_t indexes[] = {0, 1, 2, 4, 7};
    finish_opening();
    // Five ticks after each index is found, each has its own icon keyed by index, with ui_id index
    // + 3, textures under c5/p<index>/ and 2 remaining, one for each collectible of that marker.
    for (uint16_t index : indexes)
        chapter->on_puzzle_found(index);
    ticks(5);
    ASSERT_EQ(chapter->puzzles.size(), 5u);
    for (uint16_t index : indexes) {
        SCOPED_TRACE(index);
        const c_ui_puzzle* icon = chapter->puzzles.at(index);
        EXPECT_EQ(icon->ui_id, index + 3);
        EXPECT_EQ(icon->icon_quad.m_p_material->m_p_texture->m_name, "c5/p" + std::to_string(index) + "/icon.bmp");
        EXPECT_EQ(icon->hint_quad.m_p_material->m_p_texture->m_name, "c5/p" + std::to_string(index) + "/hint.bmp");
        EXPECT_EQ(icon->remaining, 2);
    }
}

// What the generated documents promise the chapter and its puzzles.

TEST_F(chapter5_fixture, TheSceneHoldsWhatTheChapterUses)
{
    c_scene scene;
    // Loaded with a null platform, so only the document itself is checked.
    ASSERT_TRUE(scene.load(nullptr, "c5.xml"));
    ASSERT_EQ(scene.cameras.size(), 1u);
    const c_scene_camera_node& camera = *scene.cameras.front();
    EXPECT_EQ(camera.name, "camera1");
    EXPECT_EQ(camera.position, vec3());
    // One camera at the origin, 4096 wide, and every path node must lie in its area.
    EXPECT_EQ(camera.scene_width, 4096.0f);
    for (const c_scene_path_node* node : scene.path_nodes)
        EXPECT_EQ(find_camera_area(node->transform.position, scene.cameras), &camera) << node->name;

    // Left to right, each gate one way; the exit only through all four gates.
    for (const auto& gate : gates) {
        EXPECT_NE(scene.find_path(gate[0], gate[1]), nullptr);
        EXPECT_EQ(scene.find_path(gate[1], gate[0]), nullptr);
    }
    // A breadth-first walk from "start" that never crosses a gate. If it never reaches "end", and
    // "end" has no paths of its own, then the way out needs all four gates.
    std::vector<const c_scene_path_node*> reached{scene.find_path_node("start")};
    for (size_t k = 0; k < reached.size(); ++k)
        for (const c_scene_path_node::path* p : reached[k]->paths) {
            bool gate = false;
            for (const auto& g : gates)
                gate = gate || (reached[k]->name == g[0] && p->target->name == g[1]);
            if (!gate && std::find(reached.begin(), reached.end(), p->target) == reached.end())
                reached.push_back(p->target);
        }
    for (const c_scene_path_node* node : reached)
        EXPECT_NE(node->name, "end");
    EXPECT_TRUE(scene.find_path_node("end")->paths.empty());

    for (const char* name : {"door", "mushroom1", "mushroom2", "mushroom3"})
        EXPECT_NE(scene.find_graphic(name), nullptr) << name;
    for (const char* name : {"anims/fern.xml", "anims/moth1.xml", "anims/moth2.xml"})
        EXPECT_NE(scene.find_anim(name), nullptr) << name;
    for (uint16_t index : {0, 1, 2, 4, 7}) {
        const c_object_puzzle* marker = scene.find_puzzle(index);
        ASSERT_NE(marker, nullptr);
        // Each marker has a 512 radius and lies at least 800 in from the left edge at -4096. Every
        // collectible lies at least 600 from every marker, beyond that radius, and each marker has
        // exactly two.
        EXPECT_EQ(marker->click_radius, 512.0f);
        EXPECT_GE(marker->get_position().x, -4096.0f + 800.0f);
        int items = 0;
        for (const c_object_collectible* c : scene.collectibles) {
            items += c->puzzle_index == index;
            EXPECT_GE(std::sqrt(distance_squared_2d(c->get_position(), marker->get_position())), 600.0f);
            EXPECT_GE(c->get_position().x, -4096.0f + 800.0f);
        }
        EXPECT_EQ(items, 2);
    }
}

TEST_F(chapter5_fixture, TheRingLockSceneHoldsEveryTileInItsBand)
{
    c_game_puzzle_c5_p7 rings;
    // The ring lock is loaded through its own load with the platform, not as a bare scene.
    ASSERT_TRUE(rings.load(platform));
    EXPECT_EQ(rings.scene.camera.position, vec3());
    EXPECT_EQ(rings.scene.camera.width, 4096.0f);
    // Every corner of every tile, at every quarter and at the spares.
    const float top = rings.centre.y + 2356.0f, bottom = rings.centre.y - 1256.0f;
    EXPECT_LE(top, 2048.0f);
    EXPECT_GE(bottom, -2048.0f);
    for (int k = 0; k < c_game_puzzle_c5_p7::slot_count; ++k) {
        rings.ring_slots[k] = &rings.tiles[k];
        // Passes 0..3 turn each tile by a quarter more about the centre; pass 4 puts it unturned
        // at the spare offset. All four corners must stay in the band, with 0.01 of slack.
        for (int g = 0; g < 5; ++g) {
            transform at;
            at.position = g < 4 ? rings.centre : rings.centre + vec3(0, rings.spare_offset, 0);
            at.set_rotation(g < 4 ? static_cast<float>(g) * c_game_puzzle_c5_p7::pi / 2.0f : 0.0f);
            for (int v = 0; v < 4; ++v) {
                // Each corner is turned by the transform's matrix, then moved by its position.
                const vec3 p = at.position + at.matrix * rings.tiles[k].graphic->quad.m_quad.m_p_positions[v];
                EXPECT_GE(p.y, bottom - 0.01f);
                EXPECT_LE(p.y, top + 0.01f);
            }
        }
    }
}

TEST_F(chapter5_fixture, TheJigsawSceneHoldsSixPiecesEachTwice)
{
    c_scene scene;
    ASSERT_TRUE(scene.load(nullptr, "c5p1.xml"));
    ASSERT_EQ(scene.cameras.size(), 1u);
    EXPECT_EQ(scene.cameras.front()->name, "camera1");
    EXPECT_EQ(scene.cameras.front()->scene_width, 3000.0f);
    // Twelve graphics: the first six are the home pieces piece1..piece6, and the last six are the
    // loose starts of the same pieces in the same order.
    ASSERT_EQ(scene.graphics.size(), 12u);
    std::vector<const c_scene_graphic*> graphics(scene.graphics.begin(), scene.graphics.end());
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const c_scene_graphic* home = graphics[static_cast<size_t>(k)];
        const c_scene_graphic* start = graphics[static_cast<size_t>(k + 6)];
        EXPECT_EQ(home->file_name, "c5/p1/piece" + std::to_string(k + 1) + ".bmp");
        EXPECT_EQ(start->file_name, home->file_name);
        // Each loose start lies at least 300 from every home position, its own included.
        for (int j = 0; j < 6; ++j)
            EXPECT_GE(std::sqrt(distance_squared_2d(start->transform.position,
                                                    graphics[static_cast<size_t>(j)]->transform.position)),
                      300.0f);
    }
    // The jigsaw scene must also hold at least one layer.
    EXPECT_FALSE(scene.layers.empty());
}
