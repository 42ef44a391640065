// The chapter state base without a window, on the test chapter: what enter builds, taps and
// drags, markers and collectibles, sets dropped on the scene, the sub-states of a puzzle, the
// hint button, the UI ids and the usage reports.

#include "test_chapter_fixture.h"

#include "h/cscenecharacter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using test_chapter::items;
using test_chapter::marker_positions;

struct chapter_state : chapter_fixture
{
    // Pixels of a world point in the test chapter's view.
    int px(const vec3& p)
    {
        int x = 0, y = 0;
        pixel_of(p, x, y);
        return x;
    }
    int py(const vec3& p)
    {
        int x = 0, y = 0;
        pixel_of(p, x, y);
        return y;
    }

    c_object_puzzle* marker(int i)
    {
        auto it = chapter->scene.puzzles.begin();
        std::advance(it, i);
        return *it;
    }

    c_object_collectible* item(int i)
    {
        auto it = chapter->scene.collectibles.begin();
        std::advance(it, i);
        return *it;
    }

    // Arms a complete set as a tap on its icon and the next tick do.
    void arm(c_ui_puzzle* icon)
    {
        tap_ui(icon->centre());
        ticks(1);
    }
};
}

TEST_F(chapter_state, EnterBuildsThePlayAndPauseScreensAndReports)
{
    enter(3);
    EXPECT_EQ(hits(), std::vector<std::string>{});
    chapter->leave(platform, data);
    EXPECT_EQ(reports(), std::vector<std::string>{"leave_chapter 3 "});

    // Made again, this time reading its reports.
    holder.reset(nullptr);
    chapter = KILN_NEW test_chapter::c_state_game_test(&record, 2);
    holder.reset(chapter);
    chapter->c_state_game::enter(platform, data);
    EXPECT_EQ(hits(), std::vector<std::string>{"appview chapter_2"});
    EXPECT_EQ(reports(), std::vector<std::string>{"start_chapter 2 "});
    EXPECT_EQ(chapter->sub_state, 0);
    EXPECT_EQ(chapter->quit, 0);
    EXPECT_EQ(chapter->current_puzzle, nullptr);
    EXPECT_EQ(chapter->hint_meter, 0.0f);
    EXPECT_EQ(chapter->ui.m_p_active_screen, chapter->game_screen);
    EXPECT_EQ(chapter->glow_material->m_p_texture->m_name, "glow.bmp");
    EXPECT_EQ(chapter->circle_material->m_p_texture->m_name, "circle.bmp");
    EXPECT_EQ(chapter->fill_overlay.m_p_material->m_p_texture->m_name, "blank.bmp");
    EXPECT_EQ(chapter->scene.letterbox.material->m_p_texture->m_name, "blank.bmp");
    // Black until the chapter's script fades it in.
    EXPECT_EQ(chapter->fill_overlay.m_colour.a, 255);

    struct element
    {
        const char* texture;
        float x, y;
        uint8_t anchor;
        float half;
        int id; // -1: a graphic
    };
    const element play[] = {{"hand.bmp", 0, 0, 3, 80, -1},
                            {"home.bmp", -896, 896, 0, 128, 13},
                            {"question_mark.bmp", 896, 896, 2, 128, 12},
                            {"question_mark_fill.bmp", 896, 896, 2, 128, -1},
                            {"question_mark_highlight.bmp", 896, 896, 2, 128, -1}};
    const element pause[] = {{"blank.bmp", 0, 0, 4, 4000, -1}, {"home.bmp", -400, 0, 4, 128, 15}, {"resume_1.bmp", 400, 0, 4, 128, 14}};
    auto check = [](const c_ui_screen* screen, const element* expected, size_t count, size_t first) {
        ASSERT_EQ(screen->m_elements.size(), count + first);
        auto it = screen->m_elements.begin();
        std::advance(it, first);
        for (size_t i = 0; i < count; ++i, ++it) {
            const element& e = expected[i];
            SCOPED_TRACE(e.texture);
            if (e.id < 0) {
                auto* g = dynamic_cast<c_ui_element_graphic*>(*it);
                ASSERT_NE(g, nullptr);
                EXPECT_EQ(g->m_quad.m_p_material->m_p_texture->m_name, e.texture);
                EXPECT_EQ(g->m_position.m_x, e.x);
                EXPECT_EQ(g->m_position.m_y, e.y);
                EXPECT_EQ(g->m_position.m_anchor, e.anchor);
                EXPECT_EQ(g->m_quad.m_quad.m_p_positions[1].x, e.half);
            } else {
                auto* b = dynamic_cast<c_ui_element_button_push*>(*it);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->m_quad.m_p_material->m_p_texture->m_name, e.texture);
                EXPECT_EQ(b->m_position.m_x, e.x);
                EXPECT_EQ(b->m_position.m_y, e.y);
                EXPECT_EQ(b->m_position.m_anchor, e.anchor);
                EXPECT_EQ(b->m_half_width, e.half);
                EXPECT_EQ(b->m_id, e.id);
                EXPECT_EQ(b->m_caption.m_text, "");
            }
        }
    };
    EXPECT_EQ(chapter->game_screen->m_elements.front(), chapter->puzzle_bar);
    check(chapter->game_screen, play, 5, 1);
    check(chapter->pause_screen, pause, 3, 0);
    EXPECT_EQ(chapter->hand->m_quad.m_quad.m_p_colours[0].a, 0);
    EXPECT_EQ(dynamic_cast<c_ui_element_graphic*>(chapter->pause_screen->m_elements.front())->m_quad.m_quad.m_p_colours[2],
              rgba(0, 0, 0, 180));
    // The meter starts empty: no fill, no highlight.
    EXPECT_EQ(chapter->hint_highlight->m_quad.m_quad.m_p_colours[0].a, 0);
    EXPECT_EQ(chapter->hint_fill->m_quad.m_quad.m_p_positions[0].y, -128.0f);
}

// Taps and drags over empty ground (nothing within reach of the world's origin), with room to
// pan. The distance from the press is added up at every drag: from 16 the view pans, from 32
// the release is no tap.
TEST_F(chapter_state, GesturesTapPanOrBoth)
{
    struct gesture
    {
        const char* name;
        std::vector<std::pair<int, int>> drags; // pixel offsets from the press point
        bool tap, pans;
    };
    const gesture gestures[] = {
        {"still", {}, true, false},
        {"three drags 5 from the press", {{5, 0}, {0, 5}, {-5, 0}}, true, false},
        {"a sum of 16 pans and still taps", {{5, 0}, {0, 5}, {6, 0}}, true, true},
        {"a sum of 31 taps", {{8, 0}, {0, 8}, {-8, 0}, {0, -7}}, true, true},
        {"a sum of 32 is no tap", {{8, 0}, {0, 8}, {-8, 0}, {0, -8}}, false, true},
        {"away and partly back", {{40, 0}, {10, 0}}, false, true},
    };
    for (const gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        chapter->scene.camera.width = chapter->scene.camera.target_width = 2048.0f;
        chapter->scene.camera.pan_offset = vec3();
        forget();
        press(400, 300);
        for (const auto& d : g.drags)
            drag(400 + d.first, 300 + d.second);
        release(platform.m_previous.x, platform.m_previous.y);
        EXPECT_EQ(hooks(), g.tap ? std::vector<std::string>{"tap nothing"} : std::vector<std::string>{});
        EXPECT_EQ(chapter->scene.camera.pan_offset != vec3(), g.pans);
    }
}

TEST_F(chapter_state, OnlyAPressThisStateRecordedEndsInATap)
{
    c_object_puzzle* m = marker(1);
    const int mx = px(m->get_position()), my = py(m->get_position());

    // The release of the click that entered the chapter.
    release(mx, my);
    EXPECT_TRUE(hooks().empty());
    EXPECT_EQ(m->visited, 0);

    // A press the hint button took, released over an active marker.
    int bx = 0, by = 0;
    ui_to_pixel(platform, 896.0f + 1024.0f / 3.0f, 896.0f, bx, by);
    press(bx, by);
    EXPECT_EQ(std::vector<uint16_t>(chapter->m_events.begin(), chapter->m_events.end()), std::vector<uint16_t>{12});
    release(mx, my);
    EXPECT_TRUE(hooks().empty());
    EXPECT_EQ(m->visited, 0);

    // A press while the screen fades to a puzzle is nobody's; its release after the fades is no
    // tap either.
    chapter->current_puzzle = &chapter->puzzle;
    chapter->sub_state = c_state_game::sub_fade_to_puzzle;
    press(mx, my);
    chapter->sub_state = c_state_game::sub_scene;
    release(mx, my);
    EXPECT_TRUE(hooks().empty());

    // A long drag: 93 drags 700 pixels from the press and one 440 from it add up to 65,540,
    // which the sum holds at its largest value instead of wrapping round to 4 and tapping.
    press(50, 300);
    for (int i = 0; i < 93; ++i)
        drag(750, 300);
    drag(490, 300);
    EXPECT_EQ(chapter->drag_distance, 65535);
    release(490, 300);
    EXPECT_TRUE(hooks().empty());

    // And an ordinary tap on it still finds it.
    tap_world(m->get_position());
    EXPECT_EQ(hooks(), std::vector<std::string>{"found 1"});
}

// A tap at the origin with two markers placed around it.
TEST_F(chapter_state, MarkersTheNearestActiveUnvisitedWithinItsRadius)
{
    struct row
    {
        const char* name;
        vec3 a, b;
        uint8_t a_active, a_visited, b_active;
        float a_radius;
        int found; // -1: none
    };
    const row rows[] = {
        {"the nearer wins", vec3(-300, 0, 0), vec3(200, 0, 0), 1, 0, 1, 512, 1},
        {"equal distances: the earlier", vec3(-300, 0, 0), vec3(0, 300, 0), 1, 0, 1, 512, 0},
        {"a visited one never", vec3(-10, 0, 0), vec3(400, 0, 0), 1, 1, 1, 512, 1},
        {"an inactive one never", vec3(-10, 0, 0), vec3(0, 600, 0), 0, 0, 1, 512, -1},
        {"on the radius is outside", vec3(0, 512, 0), vec3(0, -513, 0), 1, 0, 1, 512, -1},
        {"a radius of the document's own", vec3(0, 600, 0), vec3(3000, 0, 0), 1, 0, 1, 700, 0},
        {"inactive and nearer, the other within", vec3(0, 0, 0), vec3(0, -500, 0), 0, 0, 1, 512, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        c_object_puzzle* a = marker(0);
        c_object_puzzle* b = marker(1);
        a->anim_set.m_base_transform.position = r.a;
        b->anim_set.m_base_transform.position = r.b;
        a->active = r.a_active;
        a->visited = r.a_visited;
        a->click_radius = r.a_radius;
        b->active = r.b_active;
        b->visited = 0;
        marker(2)->anim_set.m_base_transform.position = vec3(3000, 1500, 0);
        forget();
        tap_world(vec3(0, 0, 0));
        if (r.found < 0) {
            EXPECT_EQ(hooks(), std::vector<std::string>{"tap nothing"});
            EXPECT_TRUE(sounds().empty());
        } else {
            EXPECT_EQ(hooks(), std::vector<std::string>{"found " + std::to_string(r.found)});
            EXPECT_EQ(sounds(), std::vector<std::string>{"puzzle_discovery"});
            EXPECT_EQ((r.found == 0 ? a : b)->visited, 1);
        }
        EXPECT_EQ(b->visited, r.found == 1 ? 1 : 0);
    }
}

TEST_F(chapter_state, ACollectibleIsPickedNearItIntoAFlyingCopy)
{
    c_ui_puzzle* icon = add_icon(0, 2);
    ASSERT_EQ(item(0)->half_width, 80.0f); // 40 pixels wide
    // A tap 150 beside it: its rectangle is widened to 200.
    tap_world(items[0].position + vec3(150, 0, 0));
    EXPECT_EQ(hooks(), std::vector<std::string>{"picked 0 at -1500"});
    EXPECT_EQ(sounds(), std::vector<std::string>{"item_found"});
    EXPECT_EQ(chapter->scene.collectibles.size(), 2u);
    EXPECT_EQ(chapter->scene.find_level("focus_0")->collectibles.size(), 2u);
    ASSERT_EQ(chapter->collectables.size(), 1u);
    c_ui_collectable* flying = chapter->collectables.front();
    EXPECT_EQ(chapter->game_screen->m_elements.back(), flying);
    EXPECT_EQ(flying->target, icon);
    EXPECT_EQ(flying->puzzle_index, 0);
    // Half extents from world units to UI units: 2048 over the view's width of 4096.
    EXPECT_EQ(flying->half_width, 40.0f);
    EXPECT_EQ(flying->m_quad.m_quad.m_p_positions[1].x, 40.0f);
    EXPECT_EQ(flying->m_quad.m_p_material->m_p_texture->m_name, test_chapter::item_texture);
    float u = 0, v = 0;
    chapter->scene.camera.world_to_ui(platform, items[0].position.x, items[0].position.y, u, v);
    EXPECT_FLOAT_EQ(flying->m_transform.position.x, u);
    EXPECT_FLOAT_EQ(flying->m_transform.position.y, v);

    // It flies into its icon and counts it down; the hook hears of it once it has arrived.
    bool arrived = false;
    for (int tick = 0; tick < 600 && !arrived; ++tick) {
        ticks(1);
        arrived = chapter->collectables.empty();
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(hooks(), std::vector<std::string>{"arrived 0"});
    EXPECT_EQ(icon->remaining, 1);
    EXPECT_EQ(chapter->game_screen->m_elements.size(), 6u);

    // A closer view makes a bigger copy.
    chapter->scene.camera.width = 2048.0f;
    tap_world(items[1].position);
    ASSERT_EQ(chapter->collectables.size(), 1u);
    EXPECT_EQ(chapter->collectables.front()->half_width, 80.0f);
}

TEST_F(chapter_state, CollectiblesWithoutAnIconOrBehindANearerOneAreNotPicked)
{
    // Puzzle 1 has no icon: its collectible is not pickable.
    tap_world(items[2].position);
    EXPECT_EQ(hooks(), std::vector<std::string>{"tap nothing"});
    EXPECT_EQ(chapter->scene.collectibles.size(), 3u);

    // Not pickable once its flag is down either.
    add_icon(1, 1);
    item(2)->visible = 0;
    tap_world(items[2].position);
    EXPECT_EQ(hooks(), std::vector<std::string>{"tap nothing"});

    // Only the nearest candidate is tested: inside a farther, larger one, outside the nearest.
    add_icon(0, 2);
    c_object_collectible* nearer = item(1);  // at (0, -800)
    c_object_collectible* farther = item(0); // moved to (700, -800), made large
    farther->transform.position = vec3(700, -800, 0);
    farther->half_width = farther->half_height = 600.0f;
    tap_world(vec3(300, -500, 0)); // 424 from the nearer, 500 from the farther
    EXPECT_EQ(hooks(), std::vector<std::string>{"tap nothing"});
    EXPECT_EQ(chapter->scene.collectibles.size(), 3u);
    // Taken out of the running, the nearer one leaves the farther one to be picked.
    nearer->visible = 0;
    tap_world(vec3(300, -500, 0));
    EXPECT_EQ(hooks(), std::vector<std::string>{"picked 0 at 700"});
}

// A view without width (a camera node of scene_width 0) has no scale: the copy keeps its size
// and a place on the screen.
TEST_F(chapter_state, AViewWithoutWidthMakesAFiniteCopy)
{
    c_ui_puzzle* icon = add_icon(0, 2);
    item(0)->transform.position = vec3();
    chapter->scene.camera.width = chapter->scene.camera.target_width = 0.0f;
    press(400, 300); // every pixel shows the camera's centre
    release(400, 300);
    ASSERT_EQ(chapter->collectables.size(), 1u);
    c_ui_collectable* flying = chapter->collectables.front();
    EXPECT_EQ(flying->half_width, 80.0f);
    EXPECT_TRUE(std::isfinite(flying->m_transform.position.x));
    EXPECT_TRUE(std::isfinite(flying->m_transform.position.y));
    for (int tick = 0; tick < 600 && !chapter->collectables.empty(); ++tick)
        ticks(1);
    EXPECT_TRUE(chapter->collectables.empty());
    EXPECT_EQ(icon->remaining, 1);
}

TEST_F(chapter_state, ACompleteSetDroppedOnTheSceneIsUsedOrRefused)
{
    chapter->start_set = 2;
    c_ui_puzzle* kept = add_icon(0, 1);
    c_ui_puzzle* icon = add_icon(2, 0);
    arm(icon);
    EXPECT_EQ(chapter->set_dragging, 1);
    EXPECT_EQ(chapter->dragged_set, 2);
    EXPECT_EQ(icon->dragging, 1);
    forget();

    // Refused: the error, the drag ends, and the press goes on as an ordinary one: its release
    // taps the marker under it.
    chapter->accept_sets = 0;
    const vec3 m1 = marker_positions[1];
    press(px(m1), py(m1));
    EXPECT_EQ(chapter->set_dragging, 0);
    EXPECT_EQ(icon->dragging, 0);
    EXPECT_EQ(chapter->press_x, px(m1));
    EXPECT_EQ(chapter->drag_distance, 0);
    release(px(m1), py(m1));
    EXPECT_EQ(hooks(), (std::vector<std::string>{"use set 2", "found 1"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"error", "puzzle_discovery"}));
    EXPECT_TRUE(reports().empty());

    // Used, changing the scene: the sound, the icon closes and leaves the map, the reports, and
    // the release of that press taps nothing (marker 0, active, lies under it).
    chapter->accept_sets = 1;
    chapter->start_puzzle_on_use = 0;
    arm(icon);
    forget();
    const vec3 m0 = marker_positions[0];
    press(px(m0), py(m0));
    EXPECT_EQ(sounds(), std::vector<std::string>{"puzzle_complete"});
    EXPECT_EQ(icon->closed, 1);
    EXPECT_EQ(chapter->puzzles.count(2), 0u);
    EXPECT_EQ(chapter->puzzles.at(0), kept);
    EXPECT_EQ(chapter->set_dragging, 0);
    EXPECT_EQ(icon->dragging, 0);
    EXPECT_EQ(hits(), std::vector<std::string>{"event gameplay complete_collectibles puzzle_name c1_p2"});
    // Marker 1, found above, added its icon meanwhile.
    EXPECT_EQ(reports(), std::vector<std::string>{"complete_collectibles 1 p0r1p1r1"});
    release(px(m0), py(m0));
    EXPECT_EQ(hooks(), std::vector<std::string>{"use set 2"});
    EXPECT_EQ(marker(0)->visited, 0);

    // Its icon takes no press while it slides out: the set cannot be used twice.
    tap_ui(icon->centre());
    ticks(1);
    EXPECT_EQ(chapter->set_dragging, 0);
}

TEST_F(chapter_state, PuzzleStatusListsIconsInIndexOrder)
{
    EXPECT_EQ(chapter->puzzle_status(), "");
    add_icon(0, 3);
    add_icon(2, 0);
    EXPECT_EQ(chapter->puzzle_status(), "p0r3p2r0");
    enter();
    add_icon(5, 2);
    add_icon(1, 0);
    EXPECT_EQ(chapter->puzzle_status(), "p1r0p5r2");
    chapter->remove_puzzle_icon(5);
    chapter->remove_puzzle_icon(9); // not in the bar: nothing
    EXPECT_EQ(chapter->puzzle_status(), "p1r0");
}

// The fades into a puzzle and back, 85 ticks each, with the puzzle updated and drawn only while
// the screen is black or shows it, and the pointer reaching it only while it shows.
TEST_F(chapter_state, APuzzleIsFadedIntoPlayedAndLeft)
{
    test_chapter::c_fake_puzzle& puzzle = chapter->puzzle;
    puzzle.puzzle_index = 2;
    puzzle.complete_on_tap = 0;
    add_icon(2, 0);
    add_icon(4, 1);
    chapter->fill_overlay.set_alpha(0); // as the chapter's opening fade leaves it
    chapter->current_puzzle = &puzzle;
    chapter->sub_state = c_state_game::sub_fade_to_puzzle;
    const vec3 m1 = marker_positions[1];
    auto sub_state_after = [&](int n) {
        std::vector<int> seen;
        for (int i = 0; i < n; ++i) {
            ticks(1);
            seen.push_back(chapter->sub_state);
        }
        return seen;
    };
    auto alpha = [&] { return chapter->fill_overlay.m_colour.a; };

    // 1: the scene still lives, the pointer reaches nobody.
    EXPECT_EQ(sub_state_after(84), std::vector<int>(84, 1));
    EXPECT_EQ(alpha(), 252);
    tap_world(m1);
    EXPECT_TRUE(hooks().empty());
    EXPECT_EQ(sub_state_after(1), std::vector<int>{2});
    EXPECT_EQ(alpha(), 255);
    EXPECT_EQ(puzzle.updates, 0);
    chapter->render(platform, data);
    EXPECT_EQ(puzzle.renders, 1);

    // 2: fading in; the puzzle is played from here.
    tap_world(m1);
    EXPECT_EQ(puzzle.phases, (std::vector<uint8_t>{pointer_press, pointer_release}));
    EXPECT_EQ(sub_state_after(84), std::vector<int>(84, 2));
    EXPECT_EQ(alpha(), 3);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(sub_state_after(1), std::vector<int>{3});
    EXPECT_EQ(alpha(), 0);
    EXPECT_EQ(puzzle.updates, 85);
    EXPECT_EQ(hits(), std::vector<std::string>{"event gameplay start_puzzle puzzle_name c1_p2"});
    EXPECT_EQ(reports(), std::vector<std::string>{"start_puzzle 1 p2r0p4r1"});

    // 3: until it says it is solved.
    tap_world(m1);
    EXPECT_EQ(puzzle.phases.size(), 4u);
    EXPECT_EQ(sub_state_after(10), std::vector<int>(10, 3));
    puzzle.complete();
    // The tick of completion: 4, the icon closes, the fade is already under way.
    EXPECT_EQ(sub_state_after(1), std::vector<int>{4});
    EXPECT_EQ(alpha(), 3);
    EXPECT_EQ(chapter->puzzles.count(2), 0u);
    EXPECT_EQ(hooks(), std::vector<std::string>{"completed 2"});
    EXPECT_EQ(hits(), std::vector<std::string>{"event gameplay complete_puzzle puzzle_name c1_p2"});
    EXPECT_EQ(reports(), std::vector<std::string>{"complete_puzzle 1 p4r1"});

    // 4: still updated and drawn under the fade, but the pointer reaches nobody.
    tap_world(m1);
    EXPECT_EQ(puzzle.phases.size(), 4u);
    EXPECT_EQ(sub_state_after(83), std::vector<int>(83, 4)); // 85 with the tick of completion
    EXPECT_EQ(sub_state_after(1), std::vector<int>{5});
    EXPECT_EQ(alpha(), 255);
    const int updates = puzzle.updates;
    const int renders = puzzle.renders;

    // 5: back in the scene, which takes the pointer again.
    chapter->render(platform, data);
    EXPECT_EQ(puzzle.renders, renders);
    EXPECT_EQ(sub_state_after(84), std::vector<int>(84, 5));
    EXPECT_EQ(sub_state_after(1), std::vector<int>{0});
    EXPECT_EQ(alpha(), 0);
    EXPECT_EQ(puzzle.updates, updates);
    tap_world(m1);
    EXPECT_EQ(hooks(), (std::vector<std::string>{"found 1"}));
}

TEST_F(chapter_state, APuzzleSolvedOnItsFirstUpdateIsLeftAtOnce)
{
    chapter->current_puzzle = &chapter->puzzle;
    chapter->sub_state = c_state_game::sub_fade_into_puzzle;
    chapter->fill_overlay.set_alpha(3);
    ticks(1);
    ASSERT_EQ(chapter->sub_state, c_state_game::sub_puzzle);
    chapter->puzzle.complete();
    ticks(1);
    EXPECT_EQ(chapter->sub_state, c_state_game::sub_fade_from_puzzle);
    EXPECT_EQ(chapter->fill_overlay.m_colour.a, 3);
}

TEST_F(chapter_state, HintNeedsAFullMeterAndATargetInView)
{
    // Not quite full: nothing at all.
    chapter->hint_meter = 0.9997f;
    chapter->ui_event(platform, data, c_state_game::id_hint);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(chapter->tutorials.tutorials.empty());

    // Full, with nothing to point at: the error, and the meter stays full and lit.
    for (c_object_puzzle* m : chapter->scene.puzzles)
        m->visited = 1;
    chapter->hint_meter = 1.0f;
    chapter->ui_event(platform, data, c_state_game::id_hint);
    EXPECT_EQ(sounds(), std::vector<std::string>{"error"});
    EXPECT_EQ(chapter->hint_meter, 1.0f);
    ticks(1);
    EXPECT_GE(chapter->hint_meter, 1.0f);
    EXPECT_EQ(chapter->hint_highlight->m_quad.m_quad.m_p_colours[0].a, 255);
    EXPECT_TRUE(chapter->tutorials.tutorials.empty());

    // A collectible whose puzzle has no icon is never hinted.
    chapter->ui_event(platform, data, c_state_game::id_hint);
    EXPECT_EQ(sounds(), std::vector<std::string>{"error"});
}

// The first rule that finds a target wins: a complete set's marker, then an unvisited marker,
// then a pickable collectible; each hint dismisses the hands before it and empties the meter.
TEST_F(chapter_state, HintRulesInTheirOrder)
{
    c_ui_puzzle* incomplete = add_icon(0, 2);
    c_ui_puzzle* complete = add_icon(1, 0);
    c_game_tutorial_set& set = chapter->tutorials;
    auto hint = [&] {
        chapter->hint_meter = 1.0f;
        chapter->ui_event(platform, data, c_state_game::id_hint);
        EXPECT_EQ(chapter->hint_meter, 0.0f);
        EXPECT_EQ(sounds(), std::vector<std::string>{"puzzle_discovery"});
        return set.tutorials.rbegin()->second;
    };

    // Rule 1: marker 1 (of the complete set) is in view, visited or not.
    marker(1)->visited = 1;
    auto* ui = dynamic_cast<c_game_tutorial_click_puzzle_ui*>(hint());
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->icon, complete);
    EXPECT_EQ(ui->ui_hand, chapter->hand);
    EXPECT_EQ(ui->anchor, marker_positions[1] + vec3(200, -240, 0));

    // Rule 2: the first active unvisited marker in view, once the complete set's marker is out.
    marker(1)->anim_set.m_base_transform.position = vec3(0, 5000, 0);
    auto* scene_hand = dynamic_cast<c_game_tutorial_click_puzzle_scene*>(hint());
    ASSERT_NE(scene_hand, nullptr);
    EXPECT_EQ(scene_hand->marker, marker(0));
    EXPECT_EQ(set.find({1})->dismissed, 1);

    // Rule 3: a pickable collectible in view whose puzzle has an icon.
    marker(0)->visited = 1;
    marker(2)->active = 0;
    auto* item_hand = dynamic_cast<c_game_tutorial_click_collectible_scene*>(hint());
    ASSERT_NE(item_hand, nullptr);
    EXPECT_EQ(item_hand->collectible, item(0));
    EXPECT_EQ(item_hand->anchor, items[0].position + vec3(200, -240, 0));
    EXPECT_EQ(set.find({2})->dismissed, 1);
    EXPECT_EQ(set.find({3})->dismissed, 0);
    (void)incomplete;
}

TEST_F(chapter_state, TheMeterFillsInAbout3334TicksToExactlyOne)
{
    int live_ticks = 0;
    while (chapter->hint_meter < 1.0f && live_ticks < 4000) {
        ticks(1);
        ++live_ticks;
    }
    EXPECT_NEAR(live_ticks, 3334, 2);
    EXPECT_EQ(chapter->hint_highlight->m_quad.m_quad.m_p_colours[0].a, 0); // not yet clamped
    // Each tick clamps it to exactly 1 (which lights the highlight) before it grows again.
    for (int i = 0; i < 100; ++i) {
        ticks(1);
        ASSERT_EQ(chapter->hint_highlight->m_quad.m_quad.m_p_colours[0].a, 255);
        ASSERT_EQ(chapter->hint_meter, 1.0f + c_state_game::hint_rate);
    }

    // The fill shows its picture's bottom part, as high as the meter is full.
    for (float m : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(m);
        chapter->hint_meter = m;
        chapter->update_hint_meter();
        const c_vertex_buffer& q = chapter->hint_fill->m_quad.m_quad;
        EXPECT_EQ(q.m_p_positions[0], vec3(-128, 256 * m - 128, 0));
        EXPECT_EQ(q.m_p_positions[2], vec3(128, -128, 0));
        EXPECT_EQ(q.m_p_uvs[0], vec2(0, 1 - m));
        EXPECT_EQ(q.m_p_uvs[2], vec2(1, 1));
        EXPECT_EQ(chapter->hint_highlight->m_quad.m_quad.m_p_colours[3].a, m == 1.0f ? 255 : 0);
    }
}

TEST_F(chapter_state, UiIdsAndTheQuitFlag)
{
    for (uint16_t id = 3; id <= 11; ++id) {
        chapter->set_dragging = 0;
        EXPECT_FALSE(chapter->ui_event(platform, data, id));
        EXPECT_EQ(chapter->set_dragging, 1);
        EXPECT_EQ(chapter->dragged_set, id - 3);
    }
    chapter->set_dragging = 0;
    for (uint16_t id : {0, 1, 2, 16, 300, 65535}) {
        EXPECT_FALSE(chapter->ui_event(platform, data, id));
        EXPECT_EQ(chapter->set_dragging, 0);
        EXPECT_EQ(chapter->ui.m_p_active_screen, chapter->game_screen);
        EXPECT_EQ(data.switch_requested, 0);
    }
    EXPECT_FALSE(chapter->ui_event(platform, data, 13));
    EXPECT_EQ(chapter->ui.m_p_active_screen, chapter->pause_screen);
    EXPECT_FALSE(chapter->ui_event(platform, data, 14));
    EXPECT_EQ(chapter->ui.m_p_active_screen, chapter->game_screen);
    EXPECT_FALSE(chapter->ui_event(platform, data, 15));
    EXPECT_EQ(data.switch_requested, 1);
    EXPECT_EQ(data.next_state, 1);

    // The pause screen's buttons through the UI, ids handled in the tick.
    data.switch_requested = 0;
    data.next_state = 0;
    chapter->ui.set_active_screen(chapter->pause_screen);
    int x = 0, y = 0;
    ui_to_pixel(platform, 400, 0, x, y);
    press(x, y);
    release(x, y);
    ticks(1);
    EXPECT_EQ(chapter->ui.m_p_active_screen, chapter->game_screen);
    EXPECT_EQ(data.switch_requested, 0);

    // Once the chapter is over every tick asks for the title menu.
    chapter->quit = 1;
    for (int i = 0; i < 3; ++i) {
        data.switch_requested = 0;
        data.next_state = 0;
        ticks(1);
        EXPECT_EQ(data.switch_requested, 1);
        EXPECT_EQ(data.next_state, 1);
    }
}

// The character takes presses on it: a tap on it (which first counts as a tap on nothing there)
// starts its action, a drag of it is reported each time it moves and never pans the view, and
// letting go of it is no tap.
TEST_F(chapter_state, TheCharacterTakesTheGesturesOnIt)
{
    c_scene_path_node* a = chapter->scene.find_path_node("a");
    chapter->scene.character.reset(
        KILN_NEW c_scene_character(&platform, "anims/grub.xml", test_chapter::level_name, a, a->paths[0], 1, 2.36f, 1360));
    chapter->scene.camera.width = chapter->scene.camera.target_width = 2048.0f; // room to pan
    const vec3 at = a->transform.position;
    int x = 0, y = 0;
    pixel_of(at, x, y);

    press(x, y);
    release(x, y);
    EXPECT_EQ(hooks(), (std::vector<std::string>{"tap nothing", "character tapped"}));
    EXPECT_EQ(chapter->scene.character->state, c_scene_character::state_action);

    press(x, y);
    drag(x + 10, y);
    drag(x + 20, y);
    drag(x + 30, y);
    release(x + 30, y);
    EXPECT_EQ(hooks(), (std::vector<std::string>{"character dragged", "character dragged"}));
    EXPECT_EQ(chapter->scene.camera.pan_offset, vec3());

    // Away from it the same drag pans.
    press(400, 100);
    drag(420, 100);
    drag(440, 100);
    release(440, 100);
    EXPECT_TRUE(hooks().empty());
    EXPECT_NE(chapter->scene.camera.pan_offset, vec3());
}

// A copy on its way to an icon that leaves the bar meanwhile (its puzzle solved by the script)
// ends its flight once the bar has let the icon go, instead of reading it after its deletion.
TEST_F(chapter_state, AFlightWhoseIconLeavesTheBarEndsThere)
{
    c_ui_puzzle* icon = add_icon(0, 2);
    tap_world(items[0].position);
    ASSERT_EQ(chapter->collectables.size(), 1u);
    hooks();
    chapter->remove_puzzle_icon(0);
    ASSERT_EQ(icon->closed, 1);
    int ticks_run = 0;
    while (!chapter->collectables.empty() && ticks_run < 600) {
        ticks(1);
        ++ticks_run;
    }
    EXPECT_TRUE(chapter->puzzle_bar->icons.empty());
    EXPECT_TRUE(chapter->collectables.empty());
    EXPECT_LT(ticks_run, 60); // with the icon, not after a full flight
    EXPECT_EQ(hooks(), std::vector<std::string>{"arrived 0"});
}

// A chapter that starts a puzzle must name it first.
TEST_F(chapter_state, ASubStateWithoutAPuzzleStopsOnAnAssertion)
{
    chapter->sub_state = c_state_game::sub_fade_to_puzzle;
    EXPECT_DEATH(ticks(1), "sub_state == sub_scene \\|\\| current_puzzle");
    chapter->sub_state = c_state_game::sub_scene;
}
