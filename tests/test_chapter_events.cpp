// Game events on the test chapter: waits, fades, icons added to the bar, the character's hint,
// the chapter's end, and the queue that runs them one after the other.

#include "h/cscenecharacterc1.h"

#include "test_chapter_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
struct chapter_events : chapter_fixture
{
    c_game_event_queue queue;

    // Ticks of the queue alone until it is empty (at most max); the number it took.
    int run(int max = 10000)
    {
        int n = 0;
        while (!queue.empty() && n < max) {
            queue.run_events(platform, chapter, data);
            ++n;
        }
        return n;
    }

    // The grub on the test chapter's path from "a" to "b".
    c_scene_character* place_grub()
    {
        c_scene_path_node* a = chapter->scene.find_path_node("a");
        auto* grub = KILN_NEW c_scene_character_c1(&platform, test_chapter::level_name, a, a->paths[0], 0, 0, 0);
        chapter->scene.character.reset(grub);
        return grub;
    }
};
}

TEST_F(chapter_events, AWaitOfNTakesNPlusOneTicks)
{
    for (uint16_t n : {uint16_t(0), uint16_t(1), uint16_t(5), uint16_t(200)}) {
        SCOPED_TRACE(n);
        queue.push(KILN_NEW c_game_event_wait(n));
        EXPECT_EQ(run(), n + 1);
    }
    // An empty queue does nothing.
    queue.run_events(platform, chapter, data);
    EXPECT_TRUE(queue.empty());
}

// Whatever the rate, the alpha is the float's truncation and the last step is exactly 0 or 255.
TEST_F(chapter_events, FadesEndOnExactlyClearOrBlack)
{
    struct row
    {
        float rate;
        int ticks; // updates including the finishing one
    };
    for (const row r : {row{0.002f, 500}, row{0.0015f, 667}, row{0.3f, 4}}) {
        SCOPED_TRACE(r.rate);
        for (const bool in : {true, false}) {
            chapter->fill_overlay.set_alpha(in ? 255 : 0);
            if (in)
                queue.push(KILN_NEW c_game_event_fill_fade_in(r.rate));
            else
                queue.push(KILN_NEW c_game_event_fill_fade_out(r.rate));
            float alpha = in ? 1.0f : 0.0f;
            int n = 0;
            while (!queue.empty() && n < 2000) {
                queue.run_events(platform, chapter, data);
                ++n;
                alpha += in ? -r.rate : r.rate;
                const uint8_t shown = chapter->fill_overlay.m_colour.a;
                if (!queue.empty()) {
                    ASSERT_EQ(shown, static_cast<uint8_t>(alpha * 255.0f)) << n;
                }
            }
            EXPECT_NEAR(n, r.ticks, 1);
            EXPECT_EQ(chapter->fill_overlay.m_colour.a, in ? 0 : 255);
        }
    }
}

// Three events pushed in one tick run one after another, each starting the tick after the one
// before finished.
TEST_F(chapter_events, ASequenceOfWaitFadeAndHint)
{
    c_scene_character* grub = place_grub();
    tutorial_handle hint;
    queue.push(KILN_NEW c_game_event_wait(5));
    queue.push(KILN_NEW c_game_event_fill_fade_in(0.002f));
    queue.push(KILN_NEW c_game_event_hint_character_drag(grub, &chapter->tutorials, &hint));
    int tick = 0;
    int fade_started = 0, fade_clear = 0, hint_made = 0;
    while (!queue.empty() && tick < 2000) {
        ++tick;
        const size_t before = queue.size();
        queue.run_events(platform, chapter, data);
        if (tick <= 5) {
            EXPECT_EQ(queue.size(), 3u);
        }
        if (before == 2 && !fade_started)
            fade_started = tick;
        if (before == 2 && queue.size() == 1)
            fade_clear = tick;
        if (before == 1 && queue.empty())
            hint_made = tick;
    }
    EXPECT_EQ(fade_started, 7); // the wait finished on its 6th update
    EXPECT_EQ(chapter->fill_overlay.m_colour.a, 0);
    EXPECT_NEAR(fade_clear - fade_started + 1, 500, 1);
    EXPECT_EQ(hint_made, fade_clear + 1);
    auto* hand = dynamic_cast<c_game_tutorial_drag_character*>(chapter->tutorials.find(hint));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->character, grub);
}

TEST_F(chapter_events, AHintForNoCharacterMakesNothing)
{
    tutorial_handle hint{7};
    queue.push(KILN_NEW c_game_event_hint_character_drag(nullptr, &chapter->tutorials, &hint));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(hint.id, 0);
    EXPECT_TRUE(chapter->tutorials.tutorials.empty());
}

TEST_F(chapter_events, AddPuzzleCountsEveryCollectibleOfItsIndex)
{
    auto add = [&](uint16_t index) {
        queue.push(KILN_NEW c_game_event_add_puzzle(index, chapter->icon_material, chapter->hint_material,
                                                    chapter->glow_material, chapter->circle_material, chapter->font,
                                                    static_cast<uint16_t>(index + 3)));
        EXPECT_EQ(run(), 1);
        return chapter->puzzle_bar->icons.back();
    };
    // Two of puzzle 0, one of them not pickable: both count.
    (*chapter->scene.collectibles.begin())->visible = 0;
    c_ui_puzzle* first = add(0);
    EXPECT_EQ(first->remaining, 2);
    EXPECT_EQ(first->ui_id, 3);
    EXPECT_EQ(first->icon_quad.m_p_material, chapter->icon_material);
    EXPECT_EQ(first->hint_quad.m_p_material, chapter->hint_material);
    EXPECT_EQ(first->glow_quad.m_p_material, chapter->glow_material);
    EXPECT_EQ(first->ring_quad.m_p_material, chapter->circle_material);
    EXPECT_EQ(chapter->puzzles.at(0), first);
    // An index without collectibles: complete at once.
    c_ui_puzzle* empty = add(7);
    EXPECT_EQ(empty->remaining, 0);
    EXPECT_EQ(empty->ui_id, 10);
    // Again for an index in the bar: a second icon, the map keeps the first.
    c_ui_puzzle* second = add(0);
    EXPECT_NE(second, first);
    EXPECT_EQ(chapter->puzzle_bar->icons.size(), 3u);
    EXPECT_EQ(chapter->puzzles.at(0), first);
    EXPECT_EQ(chapter->puzzle_status(), "p0r2p7r0");
}

TEST_F(chapter_events, CompletingAChapterNeverLowersTheCount)
{
    struct row
    {
        uint16_t chapter;
        uint8_t before, after;
    };
    for (const row r : {row{2, 4, 4}, row{5, 4, 5}, row{1, 0, 1}}) {
        SCOPED_TRACE(r.chapter);
        enter(r.chapter);
        data.persistent.chapters_complete = r.before;
        queue.push(KILN_NEW c_game_event_complete_chapter);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(data.persistent.chapters_complete, r.after);
        EXPECT_EQ(chapter->quit, 1);
        // The next tick asks for the title menu.
        EXPECT_EQ(data.switch_requested, 0);
        ticks(1);
        EXPECT_EQ(data.switch_requested, 1);
        EXPECT_EQ(data.next_state, 1);
        data.switch_requested = 0;
    }
}

// Events left in the queue go with it.
TEST_F(chapter_events, UnfinishedEventsAreDeletedWithTheQueue)
{
    {
        c_game_event_queue local;
        local.push(KILN_NEW c_game_event_wait(100));
        local.push(KILN_NEW c_game_event_fill_fade_out(0.01f));
        local.run_events(platform, chapter, data);
        EXPECT_EQ(local.size(), 2u);
    }
    SUCCEED(); // the leak checker reports any event left behind
}
