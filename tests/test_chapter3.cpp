// The third chapter on the generated data, without a window: what enter sets up, the bar's icons
// by puzzle, the sets at their markers, the seed pods, the dragonfly's flight, the falling
// petals, the bee's glow, the ending, a level without the cricket, and damaged levels.

#include "h/cstategame3.h"

#include "chapter_state_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Names a material by its texture so the bar's icons compare as strings; a null material reads as
// "none".
std::string texture_of(const c_material* m) { return m ? m->m_p_texture->m_name : "none"; }

// Chapter 3 tests on the shared chapter-state fixture, with helpers to rewrite the level, reach
// the cricket, stand it on a path and find a seed pod by its animation file.
struct chapter3_fixture : chapter_state_fixture<c_state_game_3>
{
    // Rewrites c3.xml with `edit` applied through game_data::write_changed_level; tests call it
    // before enter() so the chapter loads the edited document.
    static void change_level(const std::function<void(c_scene&)>& edit) { game_data::write_changed_level("c3.xml", edit); }

    // The scene's character is the cricket; it is null when the level lacks what the cricket
    // needs, as the tests without "character_level" or without paths from "start" expect.
    c_scene_character* cricket() const { return chapter->scene.character.get(); }

    // The cricket stood t of the way along the path from node `from` to node `to`; placed on the
    // next tick.
    void stand(const char* from, const char* to, float t)
    {
        c_scene_character* c = cricket();
        c->node = node(from);
        c->path = chapter->scene.find_path(from, to);
        c->path_t = t;
        // Checked after the assignments so a route that does not exist fails the test here, not as
        // a null path on the next tick.
        ASSERT_NE(c->path, nullptr);
    }

    // Picks a pod by its animation file, or null when none matches; the callers dereference the
    // result, so the file names must be those of the generated level.
    c_state_game_3::seed_pod* pod(const char* file) const
    {
        for (c_state_game_3::seed_pod* p : chapter->seed_pods)
            if (p->anim->anim_file_name == file)
                return p;
        // No pod uses that file.
        return nullptr;
    }

    // Plays the opening script out: the fade-in is over.
    void finish_opening() { ASSERT_GE(ticks_until([&] { return chapter->events.empty(); }, 700), 0); }
};
}

TEST_F(chapter3_fixture, EnterSetsUpTheSceneTheCricketThePodsAndTheOpening)
{
    enter();
    // Entering starts the chapter's own music.
    EXPECT_EQ(data.music_current, &data.sfx_music_3);
    EXPECT_EQ(chapter->unplayable, 0);
    EXPECT_EQ(chapter->current_puzzle, &chapter->pairs_puzzle);
    EXPECT_EQ(chapter->sub_state, c_state_game::sub_scene);
    // Twelve leaves make up the pairs puzzle's board.
    EXPECT_EQ(chapter->pairs_puzzle.leaves.size(), 12u);

    const c_object_puzzle* markers[5] = {chapter->marker_0, chapter->marker_1, chapter->marker_2, chapter->marker_3,
                                         chapter->marker_4};
    for (uint16_t i = 0; i < 5; ++i) {
        ASSERT_NE(markers[i], nullptr);
        EXPECT_EQ(markers[i]->puzzle_index, i);
        // Markers 0 to 3 are live from the start; marker 4 only once set 3 has been given, as the
        // set test shows.
        EXPECT_EQ(markers[i]->active, i < 4 ? 1 : 0) << i;
    }
    EXPECT_EQ(chapter->antenna->visible, 0);
    EXPECT_EQ(chapter->leg3b->visible, 0);
    int hidden_in_pods = 0;
    for (const c_object_collectible* c : chapter->scene.collectibles) {
        if (c->puzzle_index == 0)
            EXPECT_EQ(c->visible, 0) << c->texture_file_name;
        hidden_in_pods += c->visible ? 0 : 1;
    }
    // Six collectibles start hidden in all, and every one belonging to set 0 is among them.
    EXPECT_EQ(hidden_in_pods, 2 + 2 + 2); // seeds, two legs in pods, leg3b and the antenna

    ASSERT_EQ(chapter->seed_pods.size(), 2u);
    EXPECT_EQ(pod("anims/3poda.xml")->collectibles.size(), 3u);
    // Pod A holds three collectibles and pod B one; none shows until its pod opens.
    EXPECT_EQ(pod("anims/3podb.xml")->collectibles.size(), 1u);
    for (const c_state_game_3::seed_pod* p : chapter->seed_pods)
        EXPECT_EQ(p->opened, 0);

    // The dragonfly waits at route time 6200 until set 1 makes it fly.
    EXPECT_EQ(chapter->dragonfly->route_time, 6200);
    EXPECT_EQ(chapter->dragonfly_flying, 0);
    ASSERT_NE(chapter->dragonfly_path, nullptr);
    EXPECT_EQ(chapter->dragonfly_path->enabled, 0);
    EXPECT_EQ(chapter->bee_path->enabled, 0);
    EXPECT_EQ(chapter->exit_path->enabled, 1);
    EXPECT_EQ(chapter->bee_before->visible, 1);
    EXPECT_EQ(chapter->bee_after->visible, 0);
    // The glow starts fully transparent, so nothing shows before set 4.
    EXPECT_EQ(chapter->bee_glow->quad.m_quad.m_p_colours[0], rgba(0, 255, 96, 0));
    EXPECT_EQ(chapter->bee_glow->quad.m_quad.m_p_positions[0], vec3(-1800, 1800, 0));
    EXPECT_GE(chapter->fallable_leaves.size(), 4u);
    EXPECT_EQ(chapter->balance, chapter->scene.find_anim("anims/3balance.xml"));

    // The cricket at "start" on its first path, its trail, the lights and the pollen.
    ASSERT_NE(cricket(), nullptr);
    EXPECT_EQ(cricket()->node, node("start"));
    EXPECT_EQ(cricket()->path, node("start")->paths.front());
    EXPECT_EQ(cricket()->speed, 7.0f);
    // Speed 7 and an animation step of 2048 are the values enter gives the cricket.
    EXPECT_EQ(cricket()->anim_step, 2048);
    EXPECT_EQ(cricket()->level_name, "character_level");
    ASSERT_NE(chapter->path_particle_emitter, nullptr);
    EXPECT_EQ(chapter->path_particle_emitter->level_name, "character_level");
    ASSERT_TRUE(chapter->light0 && chapter->light1 && chapter->pollen);
    EXPECT_EQ(chapter->light0->level_name, "focus_1");
    EXPECT_EQ(chapter->light1->level_name, "focus_3");
    EXPECT_EQ(chapter->pollen->level_name, "focus_3");

    // 50 ticks of black, then the fade-in.
    EXPECT_EQ(chapter->events.size(), 2u);
    // Two ticks past the 50 of black, so the fade-in has begun and the overlay is no longer
    // opaque.
    ticks(52);
    EXPECT_LT(chapter->fill_overlay.m_colour.a, 255);
}

TEST_F(chapter3_fixture, EachMarkerPutsItsIconAndHintInTheBar)
{
    enter();
    struct row
    {
        uint16_t index;
        const char* icon;
        const char* hint;
    };
    const row rows[] = {{0, "c3/p0/icon.bmp", "c3/p0/hint.bmp"},
                        {1, "c3/p1/icon.bmp", "c3/p1/hint.bmp"},
                        {2, "c3/p2/icon.bmp", "c3/p2/hint.bmp"},
                        {3, "c3/p3/icon.bmp", "c3/p3/hint.bmp"},
                        {4, "c1/p0/icon.bmp", "c3/p4/hint.bmp"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.index);
        chapter->on_puzzle_found(r.index);
        // The event just queued is the last one; the cast yields null if it is not an add-puzzle
        // event.
        auto* add = dynamic_cast<c_game_event_add_puzzle*>(chapter->events.back());
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->index, r.index);
        EXPECT_EQ(texture_of(add->icon), r.icon);
        EXPECT_EQ(texture_of(add->hint), r.hint);
        EXPECT_EQ(add->glow, chapter->glow);
        EXPECT_EQ(texture_of(add->glow), "glow.bmp");
        EXPECT_EQ(add->circle, chapter->circle_material);
        EXPECT_EQ(add->font, chapter->font);
        // The bar's ids start at 3: puzzle 0 gets 3, puzzle 4 gets 7.
        EXPECT_EQ(add->ui_id, r.index + 3);
    }
    // There is no puzzle 5; the call must end the process, and the regex "0" is matched against
    // its error output.
    EXPECT_DEATH(chapter->on_puzzle_found(5), "0");
}

// Strictly inside the marker's radius, and only the marker of the set's own number.
TEST_F(chapter3_fixture, SetsAreTakenStrictlyInsideTheirMarkersRadius)
{
    enter();
    for (uint16_t set = 0; set < 5; ++set) {
        SCOPED_TRACE(set);
        const c_object_puzzle* marker = chapter->marker_of(set);
        const vec3 at = marker->get_position();
        // Exactly on the radius, to the right or below, is refused: the test is strictly inside.
        EXPECT_FALSE(chapter->use_set(platform, data, set, at.x + marker->click_radius, at.y, 0));
        EXPECT_FALSE(chapter->use_set(platform, data, set, at.x, at.y - marker->click_radius, 0));
    }
    // Nothing changed.
    EXPECT_EQ(chapter->leg3b->visible, 0);
    EXPECT_EQ(chapter->dragonfly_flying, 0);
    EXPECT_EQ(chapter->sub_state, c_state_game::sub_scene);
    EXPECT_EQ(chapter->marker_4->active, 0);
    EXPECT_EQ(chapter->bee_glowing, 0);
    // There is no set 5, so it is refused wherever it is used.
    EXPECT_FALSE(chapter->use_set(platform, data, 5, 0, 0, 0));
    // Set 1 at marker 0 is refused too.
    const vec3 m0 = chapter->marker_0->get_position();
    // Checked only when marker 1 lies over 512 units away, so that a refusal here comes from the
    // wrong marker and not from standing near set 1's own.
    if (distance_squared_2d(m0, chapter->marker_1->get_position()) > 512.0f * 512.0f)
        EXPECT_FALSE(chapter->use_set(platform, data, 1, m0.x, m0.y, 0));
    // Drops the sounds heard so far, so the check after set 1 sees only what that set plays.
    sounds();

    auto accept = [&](uint16_t set) {
        const c_object_puzzle* marker = chapter->marker_of(set);
        const vec3 at = marker->get_position();
        // One unit inside the radius is enough.
        EXPECT_TRUE(chapter->use_set(platform, data, set, at.x + marker->click_radius - 1.0f, at.y, 0)) << set;
    };

    accept(0);
    c_scene_anim* balance = chapter->balance;
    EXPECT_EQ(balance->current_graph, balance->anim_set.find_graph("tilt"));
    EXPECT_EQ(balance->loop_graph, balance->anim_set.find_graph("tilt_idle"));
    EXPECT_NE(balance->loop_graph, nullptr);
    EXPECT_EQ(balance->state, c_scene_anim::state_play_once);
    EXPECT_EQ(balance->play_once_speed, 128);
    // The balance plays "tilt" once at speed 128, then loops "tilt_idle" at the same speed.
    EXPECT_EQ(balance->loop_speed, 128);
    EXPECT_EQ(chapter->leg3b->visible, 1);

    accept(1);
    EXPECT_EQ(chapter->dragonfly_flying, 1);
    EXPECT_EQ(chapter->dragonfly_path->enabled, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"dragonfly"});

    // Set 3 must come before set 4: it is what makes marker 4 active.
    accept(3);
    EXPECT_EQ(chapter->bee_after->visible, 1);
    EXPECT_EQ(chapter->bee_before->visible, 0);
    EXPECT_EQ(chapter->marker_4->active, 1);

    accept(4);
    EXPECT_EQ(chapter->bee_glowing, 1);
    EXPECT_EQ(chapter->bee_path->enabled, 1);

    // Given last because it leaves the scene: the state becomes the fade into the pairs puzzle.
    accept(2);
    EXPECT_EQ(chapter->current_puzzle, &chapter->pairs_puzzle);
    EXPECT_EQ(chapter->sub_state, c_state_game::sub_fade_to_puzzle);
}

// A second chirp during the countdown starts it again; the pod opens 90 ticks after the last.
TEST_F(chapter3_fixture, APodOpens90TicksAfterTheLastChirp)
{
    enter();
    c_state_game_3::seed_pod* a = pod("anims/3poda.xml");
    chapter->on_character_tapped(platform, data);
    EXPECT_EQ(sounds(), std::vector<std::string>{"cricket"});
    // A chirp sets a 90-tick countdown and lays the trail.
    EXPECT_EQ(chapter->pod_countdown, 90);
    EXPECT_FALSE(chapter->path_particles.nodes.empty());
    ticks(50);
    // A second chirp 50 ticks in restarts the countdown at 90, so the pod opens 140 ticks after
    // the first chirp, not 90.
    chapter->on_character_tapped(platform, data);
    ticks(89);
    EXPECT_EQ(a->opened, 0);
    for (const c_object_collectible* c : a->collectibles)
        EXPECT_EQ(c->visible, 0);
    ticks(1);
    EXPECT_EQ(a->opened, 1);
    EXPECT_EQ(chapter->pod_countdown, 0);
    for (const c_object_collectible* c : a->collectibles)
        EXPECT_EQ(c->visible, 1);
    EXPECT_EQ(a->anim->current_graph, a->anim->anim_set.find_graph("open"));
    // The pod plays "open" once at speed 1024 and then holds "blank" at loop speed 0.
    EXPECT_EQ(a->anim->play_once_speed, 1024);
    EXPECT_EQ(a->anim->loop_graph, a->anim->anim_set.find_graph("blank"));
    EXPECT_EQ(a->anim->loop_speed, 0);
    // Only the nearer pod opens; pod B stays shut.
    EXPECT_EQ(pod("anims/3podb.xml")->opened, 0);
}

TEST_F(chapter3_fixture, OnlyTheNearestPodWithinReachOpens)
{
    enter();
    c_state_game_3::seed_pod* a = pod("anims/3poda.xml");
    c_state_game_3::seed_pod* b = pod("anims/3podb.xml");
    // Stands the cricket, lets one tick place it, chirps and waits out the 90-tick countdown.
    auto chirp_at = [&](const char* from, const char* to, float t) {
        stand(from, to, t);
        ticks(1);
        chapter->on_character_tapped(platform, data);
        ticks(90);
    };

    // Far right, both pods out of reach.
    chirp_at("bb", "bc", 0.0f);
    EXPECT_EQ(a->opened + b->opened, 0);

    // Between "aa" and "ab" both lie within reach and pod A is the nearer: already open, it
    // opens nothing, and pod B is not tried.
    float d = 0.0f;
    stand("aa", "ab", 0.5f);
    ticks(1);
    // A point 100 units below the cricket, used to ask which pod is nearest from there.
    const vec3 probe = cricket()->get_position() - vec3(0, 100, 0);
    EXPECT_EQ(chapter->find_nearest_pod(probe, d), a);
    // 4.0e6 is 2000 squared: pod B is within 2000 units of the probe, so it would count if the
    // search went past pod A.
    ASSERT_LT(distance_squared_2d(b->anim->anim_set.m_base_transform.position, probe), 4.0e6f);
    // Pod A is made already open, so the chirp finds it nearest and opens nothing.
    a->opened = 1;
    chirp_at("aa", "ab", 0.5f);
    EXPECT_EQ(b->opened, 0);
    for (const c_object_collectible* c : b->collectibles)
        EXPECT_EQ(c->visible, 0);

    // Under pod B, it opens.
    chirp_at("ak", "al", 0.0f);
    EXPECT_EQ(b->opened, 1);

    // With no pods at all the search finds nothing, at the largest distance.
    chapter->seed_pods.clear();
    EXPECT_EQ(chapter->find_nearest_pod(probe, d), nullptr);
    // With no pods the distance is left at the largest float.
    EXPECT_EQ(d, std::numeric_limits<float>::max());
}

TEST_F(chapter3_fixture, TheDragonflyFliesOffAt48ATickAndStopsPast60000)
{
    enter();
    c_scene_anim* dragonfly = chapter->dragonfly;
    const vec3 perch = dragonfly->anim_set.m_base_transform.position;
    ticks(10);
    EXPECT_EQ(dragonfly->route_time, 6200);
    chapter->dragonfly_flying = 1;
    ticks(1);
    // Once flying, route time grows by 48 each tick: 6200 becomes 6248, where the change to "fly"
    // is set.
    EXPECT_EQ(dragonfly->route_time, 6248);
    // The change at 6248 fired: it flies.
    EXPECT_EQ(dragonfly->current_graph, dragonfly->anim_set.find_graph("fly"));
    EXPECT_EQ(dragonfly->state, c_scene_anim::state_play_once);
    ticks(1);
    EXPECT_EQ(dragonfly->route_time, 6296);
    EXPECT_LT(dragonfly->anim_set.m_base_transform.position.x, perch.x);

    const int more = ticks_until([&] { return dragonfly->route_time >= 60000; }, 1200);
    // Ticks needed from 6296 to reach 60000, rounded up: (53704 + 47) / 48 = 1119, ending at
    // 60008, which still fits the 16-bit route time.
    EXPECT_EQ(more, (60000 - 6296 + 47) / 48);
    const uint16_t last = dragonfly->route_time;
    ticks(20);
    // Past 60000 the route time no longer advances.
    EXPECT_EQ(dragonfly->route_time, last);
    // Off the left edge of the view.
    EXPECT_LT(dragonfly->anim_set.m_base_transform.position.x, -4096.0f - 500.0f);
}

// Once the pairs puzzle is solved the petals let go one by one, fall, drift left and turn; far
// below the view they are forgotten, their pictures left where they are.
TEST_F(chapter3_fixture, PetalsFallOnceThePairsAreFound)
{
    enter();
    const size_t petals = chapter->fallable_leaves.size();
    ticks(100);
    for (const c_state_game_3::fallable_leaf* f : chapter->fallable_leaves)
        EXPECT_EQ(f->falling, 0);
    EXPECT_EQ(chapter->antenna->visible, 0);
    // Completing puzzle 1 starts no petals; only puzzle 2 does.
    chapter->on_puzzle_completed(platform, data, 1);
    EXPECT_EQ(chapter->leaves_falling, 0);

    // Seeded before the completion so the same petal lets go first on every run.
    kiln::srand(11);
    chapter->on_puzzle_completed(platform, data, 2);
    EXPECT_EQ(chapter->leaves_falling, 1);
    EXPECT_EQ(chapter->antenna->visible, 1);
    c_scene_graphic* first = nullptr;
    ticks(1);
    for (c_state_game_3::fallable_leaf* f : chapter->fallable_leaves)
        if (f->falling)
            first = f->graphic;
    ASSERT_NE(first, nullptr);
    const transform before = first->transform;
    ticks(30);
    EXPECT_LT(first->transform.position.y, before.position.y);
    EXPECT_LT(first->transform.position.x, before.position.x);
    // Over 30 ticks the petal turns by 0.3, that is 0.01 a tick.
    EXPECT_NEAR(first->transform.rotation, before.rotation + 0.3f, 0.01f);

    ASSERT_GT(ticks_until([&] { return chapter->fallable_leaves.empty(); }, 3000), 0);
    int petal_graphics = 0;
    for (const c_scene_graphic* g : chapter->scene.graphics)
        if (g->name == "petal") {
            ++petal_graphics;
            EXPECT_LT(g->transform.position.y, -5000.0f);
        }
    // Forgotten petals keep their pictures: the count of "petal" graphics is unchanged.
    EXPECT_EQ(static_cast<size_t>(petal_graphics), petals);
    // A few ticks more with the list empty must run without petals.
    ticks(10);
}

TEST_F(chapter3_fixture, TheBeeGlowPulsesOnceSet4IsGiven)
{
    enter();
    ticks(20);
    EXPECT_EQ(chapter->bee_glow->quad.m_quad.m_p_colours[0].a, 0);
    // Marker 4 is made active directly, skipping set 3.
    chapter->marker_4->active = 1;
    const vec3 at = chapter->marker_4->get_position();
    ASSERT_TRUE(chapter->use_set(platform, data, 4, at.x, at.y, 0));
    int low = 255, high = 0;
    for (int t = 0; t < 400; ++t) {
        ticks(1);
        const int a = chapter->bee_glow->quad.m_quad.m_p_colours[0].a;
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_GE(low, 96);
    EXPECT_LE(high, 224);
    // Over 400 ticks the alpha stays within 96 to 224 and swings by more than 40, so it pulses
    // rather than sitting at one value.
    EXPECT_GT(high - low, 40);
}

// Setting out on the last path queues the ending once; it completes chapter 3 and goes back to
// the title menu.
TEST_F(chapter3_fixture, TheLastPathEndsTheChapterOnce)
{
    // With two chapters done, finishing this one must raise the count to three.
    data.persistent.chapters_complete = 2;
    enter();
    // The opening's events are gone, so the ending's events can be counted alone.
    finish_opening();
    stand("bb", "bc", 0.1f);
    ticks(1);
    EXPECT_EQ(chapter->ending, 1);
    EXPECT_EQ(chapter->events.size(), 3u);
    ticks(1);
    // A second tick on the last path queues nothing more: the ending is queued only once.
    EXPECT_EQ(chapter->events.size(), 3u);
    // A negative result means the menu switch never came within 900 ticks.
    const int took = ticks_until([&] { return data.switch_requested == 1; }, 900);
    ASSERT_GE(took, 0);
    EXPECT_GE(data.persistent.chapters_complete, 3);
    EXPECT_EQ(data.next_state, c_application_data::state_menu);
    // The switch comes with the overlay fully black.
    EXPECT_EQ(chapter->fill_overlay.m_colour.a, 255);
}

// A level without "character_level": no cricket and no trail; every step that reads the cricket
// passes it by.
TEST_F(chapter3_fixture, WithoutTheCricketsLevelTheChapterRunsOn)
{
    change_level([](c_scene& scene) {
        for (auto it = scene.levels.begin(); it != scene.levels.end(); ++it)
            if ((*it)->name == "character_level") {
                // Only the first level with that name is removed.
                scene.levels.erase(it);
                break;
            }
    });
    enter();
    EXPECT_EQ(cricket(), nullptr);
    EXPECT_EQ(chapter->path_particle_emitter, nullptr);
    EXPECT_EQ(chapter->unplayable, 0);
    chapter->on_character_tapped(platform, data);
    // Seeded so the petals started by puzzle 2 fall the same way each run.
    kiln::srand(3);
    chapter->on_puzzle_completed(platform, data, 2);
    ticks(1000);
    // A tap without a cricket chirps nothing, so no countdown runs, and without the cricket the
    // ending never starts.
    EXPECT_EQ(chapter->pod_countdown, 0);
    EXPECT_EQ(chapter->ending, 0);
    EXPECT_EQ(data.switch_requested, 0);
}

// Node "start" without paths, and no lights' levels: no cricket, no lights, no pollen.
TEST_F(chapter3_fixture, WithoutAWayOrLightLevelsThereIsNoCricketAndNoLight)
{
    change_level([](c_scene& scene) {
        scene.find_path_node("start")->paths.clear();
        for (auto it = scene.levels.begin(); it != scene.levels.end();)
            it = (*it)->name == "focus_3" ? scene.levels.erase(it) : std::next(it);
    });
    enter();
    EXPECT_EQ(cricket(), nullptr);
    EXPECT_EQ(chapter->light1, nullptr);
    EXPECT_EQ(chapter->pollen, nullptr);
    // Light 0 sits on "focus_1", which is kept, so it still appears.
    EXPECT_NE(chapter->light0, nullptr);
    ticks(200);
    EXPECT_EQ(data.switch_requested, 0);
}

// A level without something the chapter uses unasked: one line, and back to the title menu.
TEST_F(chapter3_fixture, ADamagedLevelIsReportedAndLeadsBackToTheMenu)
{
    // Each factory returns an edit that removes one named object, so a row reads as an edit and
    // the name it should report.
    auto remove_marker = [](uint16_t i) { return [i](c_scene& s) { s.remove_puzzle(s.find_puzzle(i)); }; };
    auto remove_anim = [](const char* name) { return [name](c_scene& s) { s.remove_anim(s.find_anim(name)); }; };
    auto remove_path = [](const char* from, const char* to) {
        return [from, to](c_scene& s) { s.find_path_node(from)->remove_paths_to(s.find_path_node(to)); };
    };
    struct row
    {
        // With no document at all the expected report still names "bee_glow".
        std::function<void(c_scene&)> edit; // null: no level at all
        const char* missing;
    };
    const row rows[] = {
        {[](c_scene& s) { s.remove_graphic(s.find_graphic("bee_glow")); }, "bee_glow"},
        {remove_marker(0), "marker 0"},
        {remove_marker(4), "marker 4"},
        {[](c_scene& s) { s.remove_collectible(s.find_collectible("c3/p3/antennaa.bmp")); }, "c3/p3/antennaa.bmp"},
        {[](c_scene& s) { s.remove_collectible(s.find_collectible("c3/p3/leg3b.bmp")); }, "c3/p3/leg3b.bmp"},
        // The legs the pods hold.
        {[](c_scene& s) { s.remove_collectible(s.find_collectible("c3/p3/leg2a.bmp")); }, "c3/p3/leg2a.bmp"},
        {[](c_scene& s) { s.remove_collectible(s.find_collectible("c3/p3/leg3a.bmp")); }, "c3/p3/leg3a.bmp"},
        {remove_anim("anims/3dragonfly.xml"), "anims/3dragonfly.xml"},
        {remove_anim("anims/3balance.xml"), "anims/3balance.xml"},
        {remove_anim("anims/3bee.xml"), "anims/3bee.xml"},
        {remove_anim("anims/3beea.xml"), "anims/3beea.xml"},
        {remove_path("az", "ba"), "path az ba"},
        {remove_path("bb", "bc"), "path bb bc"},
        {nullptr, "bee_glow"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.missing);
        std::filesystem::remove("c3.xml");
        // The previous row's c3.xml is removed and the data linked again, so each row starts from
        // the generated level with only its own change.
        game_data::link_game_data(false);
        if (r.edit)
            change_level(r.edit);
        else
            std::filesystem::remove("c3.xml");
        data.switch_requested = 0;
        // Reset so the switch checked below is this row's own.
        data.next_state = 0;
        testing::internal::CaptureStdout();
        enter();
        // The whole output must be that single line.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("ERROR : level : c3.xml : missing ") + r.missing + "\n");
        EXPECT_EQ(chapter->unplayable, 1);
        ticks(1);
        EXPECT_EQ(data.switch_requested, 1);
        EXPECT_EQ(data.next_state, c_application_data::state_menu);
        // The left-behind chapter must still take a tap and a few ticks.
        tap_world(vec3(0, 0, 0));
        ticks(3);
    }
}

// A level being left for what it lacks takes no set, not even at its own marker: the objects the
// set would change may be the missing ones.
TEST_F(chapter3_fixture, ALevelBeingLeftTakesNoSet)
{
    change_level([](c_scene& s) { s.remove_anim(s.find_anim("anims/3balance.xml")); });
    testing::internal::CaptureStdout();
    enter();
    // The report is discarded; only the refusal of sets is checked here.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(chapter->unplayable, 1);
    for (uint16_t set = 0; set < 5; ++set) {
        const c_object_puzzle* marker = chapter->marker_of(set);
        ASSERT_NE(marker, nullptr);
        // Even at a marker's centre the set is refused while the level is unplayable.
        EXPECT_FALSE(chapter->use_set(platform, data, set, marker->get_position().x, marker->get_position().y, 0.0f))
            << set;
    }
    EXPECT_EQ(chapter->leg3b->visible, 0);
    EXPECT_EQ(chapter->dragonfly_flying, 0);
    // No set had any effect: the leg is hidden, the dragonfly waits and no puzzle opens.
    EXPECT_EQ(chapter->sub_state, c_state_game::sub_scene);
}
