// Tutorial hands on the test chapter: fading in and out, the bob, the hands that dismiss
// themselves, the two hands of a complete set, the hand that walks the paths, and the set's
// handles that stay safe once it has deleted a hand.

#include "test_chapter_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
struct chapter_tutorials : chapter_fixture
{
    c_game_tutorial_set& set() { return chapter->tutorials; }

    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            set().update(platform, chapter->puzzles);
    }

    c_object_puzzle* marker(int i)
    {
        auto it = chapter->scene.puzzles.begin();
        std::advance(it, i);
        return *it;
    }

    c_ptr_list<c_scene_path_node> nodes;
    c_ptr_list<c_scene_camera_node> no_cameras;

    // A chain of nodes at the given x along y 0, each linked to the next one way.
    std::vector<c_scene_path_node*> chain(std::initializer_list<float> xs)
    {
        std::vector<c_scene_path_node*> out;
        for (float x : xs) {
            c_scene_path_node* n = nodes.add(KILN_NEW c_scene_path_node("n" + std::to_string(out.size())));
            n->transform.position = vec3(x, 0, 0);
            if (!out.empty())
                out.back()->paths.add(KILN_NEW c_scene_path_node::path(n))->compute(*out.back(), no_cameras);
            out.push_back(n);
        }
        return out;
    }
};
}

// In 64 updates up to 255, bobbing; the marker tapped, down to 0 in 64 more and deleted on the
// next.
TEST_F(chapter_tutorials, AMarkersHandFadesInAndOutOnceTapped)
{
    const tutorial_handle h = set().add_click_puzzle_scene(platform, marker(1));
    EXPECT_EQ(h.id, 1);
    auto* hand = dynamic_cast<c_game_tutorial_click_puzzle_scene*>(set().find(h));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->quad.m_p_material->m_p_texture->m_name, "hand.bmp");
    EXPECT_EQ(hand->quad.m_quad.m_p_positions[1].x, 256.0f);
    step();
    EXPECT_EQ(hand->alpha, 4);
    EXPECT_FLOAT_EQ(hand->offset.y, std::cos(0.1f) * 24.0f - 60.0f);
    EXPECT_FLOAT_EQ(hand->offset.x, -hand->offset.y * 0.7f + 36.0f);
    step(62);
    EXPECT_EQ(hand->alpha, 252);
    step();
    EXPECT_EQ(hand->alpha, 255);
    step(100);
    EXPECT_EQ(hand->alpha, 255);

    tap_world(test_chapter::marker_positions[1]);
    ASSERT_EQ(marker(1)->visited, 1);
    for (int i = 1; i <= 64; ++i) {
        step();
        ASSERT_NE(set().find(h), nullptr) << i;
    }
    EXPECT_EQ(hand->alpha, 0);
    step();
    EXPECT_EQ(set().find(h), nullptr);
}

// The click-scene hand bobs twice as far and without the shift, and stays until dismissed.
TEST_F(chapter_tutorials, AHandOnASpotStaysUntilDismissed)
{
    const tutorial_handle h = set().add_click_scene(platform, vec3(100, 200, 0));
    auto* hand = dynamic_cast<c_game_tutorial_click_scene*>(set().find(h));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->anchor, vec3(380, -120, 0));
    step(1000);
    EXPECT_EQ(hand->alpha, 255);
    EXPECT_NEAR(hand->offset.y, std::cos(hand->phase) * 40.0f, 1e-4f);
    EXPECT_NEAR(hand->offset.x, -hand->offset.y * 0.7f, 1e-4f);
    set().dismiss(h);
    step(64);
    EXPECT_EQ(hand->alpha, 0);
    step();
    EXPECT_EQ(set().find(h), nullptr);
}

// A picked collectible is deleted: its hand keeps where it was and only compares the pointer.
TEST_F(chapter_tutorials, ACollectiblesHandLeavesOnceItIsPicked)
{
    add_icon(0, 2);
    c_object_collectible* item = chapter->scene.collectibles.front();
    const tutorial_handle h = set().add_click_collectible_scene(platform, item, &chapter->scene);
    auto* hand = dynamic_cast<c_game_tutorial_click_collectible_scene*>(set().find(h));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->anchor, test_chapter::items[0].position + vec3(200, -240, 0));
    step(70);
    EXPECT_EQ(hand->alpha, 255);
    tap_world(test_chapter::items[0].position);
    ASSERT_EQ(chapter->scene.collectibles.size(), 2u);
    step();
    EXPECT_EQ(hand->dismissed, 1);
    step(64);
    EXPECT_EQ(set().find(h), nullptr);
}

// While the set is not held the bar's hand shows next to the icon; held, the scene's hand shows
// by the marker instead; once the set is used and its icon leaves the bar, both fade out, and the
// bar's hand stays where the icon last was while the bar deletes the icon.
TEST_F(chapter_tutorials, ACompleteSetsHandsSwapWhileHeldAndLeaveWithTheIcon)
{
    chapter->start_puzzle_on_use = 0;
    c_ui_puzzle* icon = add_icon(0, 0);
    const tutorial_handle h =
        set().add_click_puzzle_ui(platform, icon, chapter->hand, test_chapter::marker_positions[0]);
    auto* hand = dynamic_cast<c_game_tutorial_click_puzzle_ui*>(set().find(h));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(chapter->hand->m_quad.m_quad.m_p_colours[0].a, 0);
    EXPECT_EQ(chapter->hand->m_transform.position, icon->icon_placement.position);
    auto ui_hand_alpha = [&] { return chapter->hand->m_quad.m_quad.m_p_colours[0].a; };

    ticks(70);
    EXPECT_EQ(hand->ui_alpha, 255);
    EXPECT_EQ(hand->alpha, 0);
    EXPECT_EQ(ui_hand_alpha(), 255);
    // Where the icon was when the hand looked, before the bar moved it in that tick.
    EXPECT_EQ(chapter->hand->m_transform.position, hand->icon_transform.position + hand->offset);
    EXPECT_NEAR(hand->icon_transform.position.x, icon->icon_placement.position.x, 20.0f);

    // Held: they swap.
    tap_ui(icon->centre());
    ticks(70);
    ASSERT_EQ(icon->dragging, 1);
    EXPECT_EQ(hand->ui_alpha, 0);
    EXPECT_EQ(hand->alpha, 255);
    EXPECT_EQ(ui_hand_alpha(), 0);

    // Used: the icon closes and leaves the map; both fade out while the bar slides it away and
    // deletes it (in about 50 ticks, before the hands have faded in 64).
    int x = 0, y = 0;
    pixel_of(test_chapter::marker_positions[0], x, y);
    press(x, y);
    release(x, y);
    ASSERT_EQ(icon->closed, 1);
    const transform last = hand->icon_transform;
    int deleted_at = 0;
    for (int tick = 1; tick <= 80 && set().find(h); ++tick) {
        ticks(1);
        if (!deleted_at && chapter->puzzle_bar->icons.empty())
            deleted_at = tick;
        if (set().find(h)) {
            EXPECT_EQ(hand->dismissed, 1);
            EXPECT_EQ(chapter->hand->m_transform.position, last.position + hand->offset);
        }
    }
    EXPECT_GT(deleted_at, 0);
    EXPECT_LT(deleted_at, 64);
    EXPECT_EQ(set().find(h), nullptr);
    EXPECT_EQ(ui_hand_alpha(), 0);
}

// From the character along the paths, 15 units a tick once faded in; at a dead end it rests
// 100 updates, fades out and starts again from where the character stands.
TEST_F(chapter_tutorials, TheDragHandWalksToADeadEndRestsAndStartsAgain)
{
    c_scene_path_node* a = chapter->scene.find_path_node("a");
    c_scene_path_node* d = chapter->scene.find_path_node("d");
    c_scene_character walker(&platform, "anims/grub.xml", test_chapter::level_name, a, a->paths[0], 1, 2.36f, 1360);
    const tutorial_handle h = set().add_drag_character(platform, &walker);
    auto* hand = dynamic_cast<c_game_tutorial_drag_character*>(set().find(h));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->placement.position, a->transform.position);
    EXPECT_EQ(hand->wait, 100);

    // Fading in where it stands.
    step(63);
    EXPECT_EQ(hand->alpha, 252);
    EXPECT_EQ(hand->t, 0.0f);
    step();
    EXPECT_EQ(hand->alpha, 255);
    EXPECT_FLOAT_EQ(hand->t, 15.0f / 250.0f);

    // Along a - b - c - d (750 units): at c it keeps the drag's direction, past the spur up to e.
    int walked = 1;
    while (!hand->at_end && walked < 100) {
        step();
        ++walked;
    }
    // 750 / 15 = 50 steps, and maybe one more to find no way on.
    EXPECT_GE(walked, 50);
    EXPECT_LE(walked, 51);
    EXPECT_EQ(hand->path->target, d);
    EXPECT_EQ(hand->t, 1.0f);
    EXPECT_EQ(hand->wait, 100);
    step(100);
    EXPECT_EQ(hand->wait, 0);
    EXPECT_EQ(hand->alpha, 255);
    step(63);
    EXPECT_EQ(hand->alpha, 3);
    // While the player drags the character it waits at nothing; then it starts again.
    walker.dragging = 1;
    step(5);
    EXPECT_EQ(hand->alpha, 0);
    EXPECT_EQ(hand->at_end, 1);
    walker.dragging = 0;
    walker.path_t = 0.5f;
    step();
    EXPECT_EQ(hand->at_end, 0);
    EXPECT_EQ(hand->wait, 100);
    EXPECT_EQ(hand->node, a);
    EXPECT_EQ(hand->t, 0.5f);
    step();
    EXPECT_EQ(hand->alpha, 4);

    // Only from outside.
    set().dismiss(h);
    step(2);
    EXPECT_EQ(set().find(h), nullptr);
}

TEST_F(chapter_tutorials, OneWalkStepCrossesSeveralShortPathsAndStopsAtOneWithoutLength)
{
    // Three paths of 4 units, then a long one: 15 units end 3 into the long one.
    std::vector<c_scene_path_node*> n = chain({0, 4, 8, 12, 100});
    c_scene_character walker(&platform, "anims/grub.xml", test_chapter::level_name, n[0], n[0]->paths[0], 1, 2.36f, 1360);
    auto* hand = dynamic_cast<c_game_tutorial_drag_character*>(set().find(set().add_drag_character(platform, &walker)));
    step(64);
    EXPECT_EQ(hand->node, n[3]);
    EXPECT_EQ(hand->path, n[3]->paths[0]);
    EXPECT_NEAR(hand->t, 3.0f / 88.0f, 1e-5f);
    EXPECT_EQ(hand->at_end, 0);

    // A path without length leads nowhere.
    std::vector<c_scene_path_node*> m = chain({500, 500, 600});
    c_scene_character still(&platform, "anims/grub.xml", test_chapter::level_name, m[0], m[0]->paths[0], 1, 2.36f, 1360);
    auto* stuck = dynamic_cast<c_game_tutorial_drag_character*>(set().find(set().add_drag_character(platform, &still)));
    step(64);
    EXPECT_EQ(stuck->at_end, 1);
    EXPECT_EQ(stuck->node, m[0]);
    EXPECT_TRUE(std::isfinite(stuck->t));
}

// Handles stay safe: a dismiss aimed at a hand the set has deleted, or at no hand, does nothing.
TEST_F(chapter_tutorials, HandlesOfDeletedHandsFindNothing)
{
    set().dismiss_all(); // empty: nothing
    set().dismiss(tutorial_handle());
    EXPECT_TRUE(set().tutorials.empty());

    const tutorial_handle first = set().add_click_scene(platform, vec3());
    set().dismiss_all();
    step(); // faded out already: deleted
    EXPECT_EQ(set().find(first), nullptr);
    const tutorial_handle second = set().add_click_scene(platform, vec3());
    EXPECT_EQ(second.id, 2);
    set().dismiss(first);
    set().dismiss(tutorial_handle());
    EXPECT_EQ(set().find(second)->dismissed, 0);
    step(70);
    EXPECT_EQ(set().find(second)->alpha, 255);
}
