// The first chapter on the generated data, without a window: what enter sets up, the hoverfly's
// timeline with its sprouts, the sets, the thread, the grub's glow, the automatic hint, the
// arrivals, a level without the grub, and damaged levels.

#include "test_chapter1_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
const vec3& position_of(const c_scene_graphic* g) { return g->transform.position; }

template <typename T> bool listed(const std::vector<T*>& list, const T* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}
}

TEST_F(chapter1_fixture, EnterSetsUpTheSceneTheGrubTheSproutsTheCocoonsAndTheOpening)
{
    enter();
    EXPECT_EQ(data.music_current, &data.sfx_music_1);
    EXPECT_EQ(chapter->current_puzzle, &chapter->seed_puzzle);
    EXPECT_EQ(chapter->sub_state, c_state_game::sub_scene);
    EXPECT_EQ(chapter->hover, chapter->scene.find_anim("anims/1hover.xml"));
    EXPECT_EQ(chapter->hover_target, 0);
    EXPECT_EQ(chapter->unplayable, 0);

    const c_object_puzzle* markers[3] = {chapter->marker0, chapter->marker1, chapter->marker2};
    for (uint16_t i = 0; i < 3; ++i) {
        ASSERT_NE(markers[i], nullptr);
        EXPECT_EQ(markers[i]->puzzle_index, i);
        EXPECT_EQ(markers[i]->active, 0);
        EXPECT_EQ(markers[i]->visited, 0);
    }

    // Six sprouts in scene order, invisible, small, with their start times.
    std::vector<c_object_collectible*> of_set_1;
    for (c_object_collectible* c : chapter->scene.collectibles)
        if (c->puzzle_index == 1)
            of_set_1.push_back(c);
    ASSERT_EQ(of_set_1.size(), 6u);
    const uint16_t times[6] = {49500, 38300, 42600, 8000, 34300, 11600};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const c_state_game_1::sprout& s = chapter->sprouts[k];
        EXPECT_EQ(s.collectible, of_set_1[static_cast<size_t>(k)]);
        EXPECT_EQ(s.collectible->visible, 0);
        EXPECT_EQ(s.start_time, times[k]);
        EXPECT_EQ(s.started, 0);
        EXPECT_EQ(s.size, 50.0f);
        EXPECT_EQ(s.target_size, 50.0f);
        const vec3* corners = s.collectible->quad.m_quad.m_p_positions;
        EXPECT_EQ(corners[0], vec3(-50, 100, 0));
        EXPECT_EQ(corners[2], vec3(50, -100, 0));
    }

    // Cocoon A stands at the first frame of "build"; cocoon B builds itself at 16.
    c_scene_anim* a = chapter->cocoon_a;
    c_scene_anim* b = chapter->cocoon_b;
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->current_graph, nullptr);
    EXPECT_EQ(a->play_once_graph, a->anim_set.find_graph("build"));
    EXPECT_EQ(a->loop_graph, a->anim_set.find_graph("idle"));
    EXPECT_EQ(a->state, c_scene_anim::state_free);
    EXPECT_EQ(a->anim_speed, 0);
    EXPECT_EQ(a->play_once_speed, 48);
    EXPECT_EQ(a->loop_speed, 512);
    EXPECT_EQ(b->current_graph, b->anim_set.find_graph("build"));
    EXPECT_NE(b->current_graph, nullptr);
    EXPECT_EQ(b->loop_graph, b->anim_set.find_graph("idle"));
    EXPECT_EQ(b->state, c_scene_anim::state_play_once);
    EXPECT_EQ(b->anim_position, 0);
    EXPECT_EQ(b->play_once_speed, 16);
    EXPECT_EQ(b->loop_speed, 512);

    // Lights, thread, pollen and the grub with its two emitters, each in the scene and its level.
    c_scene& scene = chapter->scene;
    const c_scene_level* focus0 = scene.find_level("focus_0");
    const c_scene_level* focus1 = scene.find_level("focus_1");
    const c_scene_level* focus3 = scene.find_level("focus_3");
    ASSERT_TRUE(focus0 && focus1 && focus3);
    for (c_scene_graphic* g : {chapter->light0, chapter->thread, chapter->thread_head}) {
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(listed(focus1->graphics, g)) << g->name;
        EXPECT_EQ(scene.find_graphic(g->name), g);
        EXPECT_EQ(position_of(g), vec3());
    }
    ASSERT_NE(chapter->light1, nullptr);
    EXPECT_TRUE(listed(focus3->graphics, chapter->light1));
    EXPECT_EQ(chapter->light0->half_width, 5000.0f);
    EXPECT_EQ(chapter->light0->quad.m_quad.m_p_colours[0], rgba(255, 255, 255, 32));
    EXPECT_EQ(chapter->thread->quad.m_quad.m_p_colours[0].a, 0);
    EXPECT_EQ(chapter->thread_head->quad.m_quad.m_p_colours[0].a, 0);
    EXPECT_EQ(chapter->thread->half_width, 8.0f);
    ASSERT_NE(chapter->pollen, nullptr);
    EXPECT_TRUE(listed(focus3->particles, chapter->pollen));
    EXPECT_EQ(chapter->pollen->particles.size(), 256u);

    c_scene_character_c1* grub = chapter->character;
    ASSERT_NE(grub, nullptr);
    EXPECT_EQ(scene.character.get(), grub);
    EXPECT_TRUE(listed(focus0->characters, static_cast<c_scene_character*>(grub)));
    EXPECT_EQ(grub->node, node("4"));
    EXPECT_EQ(grub->path, node("4")->paths.front());
    EXPECT_EQ(grub->goal, node("end")->transform.position);
    ASSERT_TRUE(chapter->path_particle_emitter && chapter->sparkles);
    EXPECT_EQ(chapter->path_particle_emitter->colour, rgba(0, 255, 96, 255));
    EXPECT_EQ(chapter->sparkles->colour, rgba(255, 255, 255, 255));
    for (c_scene_particle* e : {static_cast<c_scene_particle*>(chapter->path_particle_emitter),
                                static_cast<c_scene_particle*>(chapter->sparkles)})
        EXPECT_TRUE(listed(focus0->particles, e));

    // The opening: black for six ticks, a fade of about 500, then the drag hand.
    EXPECT_EQ(chapter->fill_overlay.m_colour.a, 255);
    ticks(6);
    EXPECT_EQ(chapter->fill_overlay.m_colour.a, 255);
    ticks(1);
    EXPECT_EQ(chapter->fill_overlay.m_colour.a, 254);
    EXPECT_EQ(chapter->tutorials.find(chapter->drag_hint), nullptr);
    const int hand = ticks_until([&] { return chapter->tutorials.find(chapter->drag_hint) != nullptr; }, 600);
    EXPECT_NEAR(hand, 500, 2);
    EXPECT_EQ(chapter->fill_overlay.m_colour.a, 0);
    EXPECT_NE(dynamic_cast<c_game_tutorial_drag_character*>(chapter->tutorials.find(chapter->drag_hint)), nullptr);
}

// From the tap on marker 1: sprouts 3 and 5 start on flight ticks 400 and 580 and can be picked
// 43 updates later; the hoverfly waits at 23000 (tick 1150) with marker 2 and a hand; after
// the puzzle it flies to 65000 in 2100 ticks without a marker or a hand, starting the rest.
TEST_F(chapter1_fixture, TheHoverflysFlightGrowsTheSproutsAndWaitsAtMarker2)
{
    enter();
    start_thread();
    EXPECT_EQ(sounds(), std::vector<std::string>{"puzzle_discovery"});
    EXPECT_EQ(chapter->thread_started, 1);
    EXPECT_EQ(chapter->thread_active, 1);
    EXPECT_EQ(chapter->hover_target, 23000);
    EXPECT_EQ(chapter->thread->quad.m_quad.m_p_colours[0].a, 255);

    int started[6] = {0, 0, 0, 0, 0, 0};
    int pickable[6] = {0, 0, 0, 0, 0, 0};
    int marker2_at = 0;
    for (int flight = 1; flight <= 1200; ++flight) {
        ticks(1);
        for (int k = 0; k < 6; ++k) {
            if (chapter->sprouts[k].started && !started[k])
                started[k] = flight;
            if (started[k] && !pickable[k] && !chapter->sprouts[k].collectible)
                pickable[k] = flight;
        }
        if (chapter->marker2->active && !marker2_at) {
            marker2_at = flight;
            EXPECT_EQ(chapter->hover->route_time, 23000);
            EXPECT_NE(dynamic_cast<c_game_tutorial_click_scene*>(chapter->tutorials.find(chapter->hover_hint)), nullptr);
        }
        if (flight == 1) {
            EXPECT_EQ(sounds(), std::vector<std::string>{"fly_loop"});
        }
    }
    EXPECT_EQ(started[3], 400);
    EXPECT_EQ(started[5], 580);
    EXPECT_EQ(pickable[3], 443);
    EXPECT_EQ(pickable[5], 623);
    for (int k : {0, 1, 2, 4})
        EXPECT_EQ(started[k], 0) << k;
    EXPECT_EQ(marker2_at, 1150);
    EXPECT_EQ(chapter->hover->route_time, 23000);
    EXPECT_EQ(chapter->fly_sound_on, 0);
    EXPECT_TRUE(sounds().empty()); // its stop is a one-shot's: nothing to stop
    EXPECT_NE(chapter->tutorials.find(chapter->sprout3_hint), nullptr);
    EXPECT_NE(chapter->tutorials.find(chapter->sprout5_hint), nullptr);

    // Full grown: pickable, at full size.
    c_object_collectible* sprout3 = nullptr;
    for (c_object_collectible* c : chapter->scene.collectibles)
        if (c == chapter->sprout3_collectible)
            sprout3 = c;
    ASSERT_NE(sprout3, nullptr);
    EXPECT_EQ(sprout3->visible, 1);
    EXPECT_GT(sprout3->quad.m_quad.m_p_positions[2].x, 127.0f);
    // Picked, its hand goes.
    tap_world(sprout3->get_position());
    EXPECT_EQ(chapter->sprout3_hint.id, 0);
    EXPECT_NE(chapter->sprout5_hint.id, 0);

    // Marker 2, then the solved puzzle sends it on.
    tap_world(chapter->marker2->get_position());
    ASSERT_EQ(chapter->marker2->visited, 1);
    chapter->auto_hint_off = 1; // the automatic hint has its own test
    ticks(1);
    const uint16_t hands_made = chapter->tutorials.counter;
    chapter->on_puzzle_completed(platform, data, 2);
    EXPECT_EQ(chapter->hover_target, 65000);
    int arrived = 0;
    for (int t = 1; t <= 2200 && !arrived; ++t) {
        ticks(1);
        if (chapter->hover->route_time == 65000)
            arrived = t;
    }
    EXPECT_EQ(arrived, 2100);
    ticks(100);
    EXPECT_EQ(chapter->tutorials.counter, hands_made);
    EXPECT_EQ(chapter->marker0->active, 0);
    for (const c_state_game_1::sprout& s : chapter->sprouts) {
        EXPECT_EQ(s.started, 1);
        EXPECT_EQ(s.collectible, nullptr);
    }
}

// What each set does where it is dropped, through the base's drop.
TEST_F(chapter1_fixture, SetsDroppedOnTheScene)
{
    struct row
    {
        const char* what;
        uint16_t set;
        float thread;  // the thread's length, the grub hanging at its end
        vec3 offset;   // from the grub, or from marker 2 for set 2
        bool taken;
    };
    const row rows[] = {
        {"set 0 too early", 0, 1600, vec3(0, 0, 0), false},
        {"set 0 beside the grub", 0, 1660, vec3(520, 0, 0), false},
        {"set 1 beside the grub", 1, 300, vec3(0, 600, 0), false},
        {"set 1 on the grub", 1, 300, vec3(100, -200, 0), true},
        {"set 2 outside marker 2", 2, 300, vec3(0, 520, 0), false},
        {"set 2 inside marker 2", 2, 300, vec3(-300, 300, 0), true},
        {"set 3", 3, 300, vec3(0, 0, 0), false},
        {"set 0 on the grub", 0, 1660, vec3(0, -250, 0), true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        enter();
        start_thread();
        ticks(2);
        chapter->thread_active = 0;
        chapter->thread_length = r.thread;
        chapter->thread_update(r.thread);
        sounds();
        const vec3 at = (r.set == 2 ? chapter->marker2->get_position() : chapter->character->get_position()) + r.offset;
        EXPECT_EQ(chapter->drop_set(platform, data, at.x, at.y, 0.0f, r.set), r.taken);
        EXPECT_EQ(sounds(), std::vector<std::string>{r.taken ? "puzzle_complete" : "error"});
        EXPECT_EQ(chapter->sub_state, r.taken && r.set == 2 ? c_state_game::sub_fade_to_puzzle : c_state_game::sub_scene);
        EXPECT_EQ(chapter->thread_target, r.taken && r.set == 1 ? 1700.0f : 0.0f);
        EXPECT_EQ(chapter->marker0->active, r.taken && r.set == 1 ? 1 : 0);
        const bool building = r.taken && r.set == 0;
        EXPECT_EQ(chapter->cocoon_a->state, building ? c_scene_anim::state_play_once : c_scene_anim::state_free);
        EXPECT_EQ(chapter->cocoon_a->current_graph, building ? chapter->cocoon_a->play_once_graph : nullptr);
    }

    // The last row: the cocoon builds; 1000 ticks later the screen fades out over about 667
    // ticks, the chapter counts as complete and the title menu is asked for.
    const int done = ticks_until([&] { return data.persistent.chapters_complete == 1; }, 2000);
    EXPECT_NEAR(done, 1001 + 667 + 1, 2);
    EXPECT_EQ(chapter->fill_overlay.m_colour.a, 255);
    EXPECT_EQ(chapter->cocoon_a->state, c_scene_anim::state_loop); // built, swaying
    EXPECT_EQ(data.switch_requested, 0);
    ticks(1);
    EXPECT_EQ(data.switch_requested, 1);
    EXPECT_EQ(data.next_state, c_application_data::state_menu);
}

// The anchor turned by pi hangs the grub straight down.
TEST_F(chapter1_fixture, TheThreadHangsTheGrubFromItsAnchor)
{
    enter();
    chapter->thread_anchor = transform();
    chapter->thread_anchor.position = vec3(100, 1000, 0);
    chapter->thread_anchor.set_rotation(3.14159265f);
    chapter->thread_update(96.0f);
    const transform& placement = chapter->character->anim_set.m_base_transform;
    EXPECT_NEAR(placement.position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(placement.position.y, 904.0f, 1e-3f);
    EXPECT_FLOAT_EQ(placement.rotation, 3.14159265f);
    const vec3* corners = chapter->thread->quad.m_quad.m_p_positions;
    EXPECT_EQ(corners[0], vec3(-8, 0, 0));
    EXPECT_EQ(corners[2], vec3(8, 96, 0));
}

// A tap on nothing makes the grub glow for 64 ticks, brightest (224) halfway; a tap during the
// pulse does not restart it. Once the grub has been dragged only the hanging grub glows.
TEST_F(chapter1_fixture, ATapOnNothingMakesTheGrubGlow)
{
    enter();
    ticks(510);
    const vec3 nothing(2000, 1700, 0);
    tap_world(nothing);
    EXPECT_EQ(chapter->glow_countdown, 64);
    std::vector<int> alphas;
    for (int t = 1; t <= 70; ++t) {
        ticks(1);
        alphas.push_back(chapter->character->glow.m_quad.m_p_colours[0].a);
        if (t == 10) {
            tap_world(nothing);
            EXPECT_EQ(chapter->glow_countdown, 54);
        }
    }
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 224);
    EXPECT_EQ(alphas[31], 224); // countdown 32
    EXPECT_EQ(alphas[0], 100);
    EXPECT_EQ(alphas[63], 96);
    EXPECT_EQ(alphas[69], 96);
    EXPECT_EQ(chapter->glow_countdown, 0);

    chapter->grub_dragged = 1;
    tap_world(nothing);
    EXPECT_EQ(chapter->glow_countdown, 0);
    hang_grub();
    tap_world(nothing);
    EXPECT_EQ(chapter->glow_countdown, 64);
}

// Exactly 600 ticks after marker 2, a hand points at the first pickable collectible in view
// whose icon is in the bar (here sprout 3, left unpicked), once; not when a seed head has
// already come in.
TEST_F(chapter1_fixture, TheAutomaticHintComesOnceSixHundredTicksAfterMarker2)
{
    for (bool arrival_first : {false, true}) {
        SCOPED_TRACE(arrival_first);
        enter();
        start_thread();
        ASSERT_GT(ticks_until([&] { return chapter->marker2->active == 1; }, 1200), 0);
        tap_world(chapter->marker2->get_position());
        ASSERT_EQ(chapter->marker2->visited, 1);
        sounds();
        if (arrival_first)
            chapter->on_collectable_arrived(platform, 2);
        ticks(599);
        EXPECT_EQ(hands<c_game_tutorial_click_collectible_scene>(), 0);
        EXPECT_TRUE(sounds().empty());
        const uint16_t before = chapter->tutorials.counter;
        ticks(1);
        EXPECT_EQ(chapter->marker2_ticks, 600);
        EXPECT_EQ(hands<c_game_tutorial_click_collectible_scene>(), arrival_first ? 0 : 1);
        EXPECT_EQ(sounds(), arrival_first ? std::vector<std::string>{} : std::vector<std::string>{"puzzle_discovery"});
        const c_game_tutorial_click_collectible_scene* hand = nullptr;
        for (const auto& entry : chapter->tutorials.tutorials)
            if (auto* h = dynamic_cast<const c_game_tutorial_click_collectible_scene*>(entry.second))
                hand = h;
        if (!arrival_first) {
            ASSERT_NE(hand, nullptr);
            EXPECT_EQ(hand->collectible, chapter->sprout3_collectible);
        }
        // Never again: the count stays at 600 (a 16-bit count going on would come round to it).
        const uint16_t after = chapter->tutorials.counter;
        EXPECT_EQ(after, before + (arrival_first ? 0 : 1));
        ticks(70000);
        EXPECT_EQ(chapter->tutorials.counter, after);
        EXPECT_EQ(chapter->marker2_ticks, 600);
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(chapter1_fixture, ArrivalsLowerTheGrubAndACompleteSet2PointsAtItsIcon)
{
    enter();
    ticks(510);
    chapter->on_collectable_arrived(platform, 1);
    chapter->on_collectable_arrived(platform, 1);
    EXPECT_EQ(chapter->thread_target, 192.0f);

    c_ui_puzzle* icon = add_icon(2, 1);
    chapter->on_collectable_arrived(platform, 2);
    EXPECT_EQ(chapter->auto_hint_off, 1);
    EXPECT_EQ(chapter->tutorials.find(chapter->set2_hint), nullptr);
    icon->remaining = 0;
    chapter->on_collectable_arrived(platform, 2);
    auto* hand = dynamic_cast<c_game_tutorial_click_puzzle_ui*>(chapter->tutorials.find(chapter->set2_hint));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->icon, icon);
    EXPECT_EQ(hand->anchor, chapter->marker2->get_position() + vec3(200, -240, 0));
}

// A level without "focus_0" has no grub: the script runs on, every hook that would read it
// passes it by.
TEST_F(chapter1_fixture, WithoutTheGrubsLevelTheScriptRunsOn)
{
    chapter1::write_changed_level([](c_scene& scene) {
        for (auto it = scene.levels.begin(); it != scene.levels.end(); ++it)
            if ((*it)->name == "focus_0") {
                scene.levels.erase(it);
                break;
            }
    });
    enter();
    EXPECT_EQ(chapter->character, nullptr);
    EXPECT_EQ(chapter->sparkles, nullptr);
    EXPECT_EQ(chapter->path_particle_emitter, nullptr);
    EXPECT_EQ(chapter->unplayable, 0);
    ticks(600);
    EXPECT_EQ(chapter->drag_hint.id, 0);
    tap_world(vec3(2000, 1700, 0));
    // Marker 1 by hand: the thread starts without anyone on it, and the hoverfly flies.
    chapter->marker1->active = 1;
    tap_world(chapter->marker1->get_position());
    EXPECT_EQ(chapter->hover_target, 23000);
    for (int t = 0; t < 5000; ++t) {
        ticks(1);
        if (chapter->marker2->active && !chapter->marker2->visited)
            tap_world(chapter->marker2->get_position());
    }
    EXPECT_EQ(chapter->marker2->visited, 1);
    for (uint16_t set : {uint16_t(0), uint16_t(1)})
        EXPECT_FALSE(chapter->use_set(platform, data, set, 0, 0, 0));
    chapter->on_character_tapped(platform, data);
    EXPECT_EQ(data.switch_requested, 0);
}

// A level without something the script uses: one line, and back to the title menu.
TEST_F(chapter1_fixture, ADamagedLevelIsReportedAndLeadsBackToTheMenu)
{
    auto remove_marker = [](uint16_t i) { return [i](c_scene& s) { s.remove_puzzle(s.find_puzzle(i)); }; };
    auto remove_anim = [](const char* name) { return [name](c_scene& s) { s.remove_anim(s.find_anim(name)); }; };
    struct row
    {
        std::function<void(c_scene&)> edit; // null: no level at all
        const char* missing;
    };
    const row rows[] = {
        {remove_marker(0), "marker 0"},
        {remove_marker(1), "marker 1"},
        {remove_marker(2), "marker 2"},
        {remove_anim("anims/1hover.xml"), "anims/1hover.xml"},
        {remove_anim("anims/cacoona.xml"), "anims/cacoona.xml"},
        {remove_anim("anims/cacoonb.xml"), "anims/cacoonb.xml"},
        {[](c_scene& s) { s.find_path_node("4")->paths.clear(); }, "path of node 4"},
        {nullptr, "marker 0"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.missing);
        std::filesystem::remove("c1.xml");
        chapter1::link_game_data(false);
        if (r.edit)
            chapter1::write_changed_level(r.edit);
        else
            std::filesystem::remove("c1.xml");
        data.switch_requested = 0;
        data.next_state = 0;
        testing::internal::CaptureStdout();
        enter();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("ERROR : level : c1.xml : missing ") + r.missing + "\n");
        EXPECT_EQ(chapter->unplayable, 1);
        ticks(1);
        EXPECT_EQ(data.switch_requested, 1);
        EXPECT_EQ(data.next_state, c_application_data::state_menu);
        EXPECT_EQ(data.persistent.chapters_complete, 0);
        // Pointer events and drawing-free ticks change nothing.
        tap_world(vec3(0, 0, 0));
        ticks(3);
    }
}

TEST_F(chapter1_fixture, OnlyMarkers0To2AreFound)
{
    enter();
    EXPECT_DEATH(chapter->on_puzzle_found(3), "index <= 2");
}
