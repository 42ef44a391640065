// The puzzle bar without a window: the column's layout, presses on icons, sets held for
// dropping, closing, bursts of sparkles, and flying collectables that find their icon.

#include "h/cuipuzzle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
struct puzzle_bar : testing::Test
{
    c_platform platform; // never started: 800x600, nothing drawn
    i_platform_state_machine machine;
    c_texture texture{"circle.bmp"}; // never loaded
    c_material material{&texture, false};
    c_ui_font font{nullptr, "no_font.xml"}; // no glyphs: the count lays out nothing
    c_ui_callback receiver;
    c_ui_puzzle_bar bar;

    void SetUp() override
    {
        platform.set_screen_size(machine, 800, 600, platform);
        bar.layout(&platform);
    }

    c_ui_puzzle* add(uint16_t remaining, uint16_t id = 3)
    {
        return bar.add_puzzle(platform, &material, &material, &material, &material, &font, remaining, id);
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            bar.update(&platform, &receiver);
    }

    // A press at the icon's centre moved by (dx, dy), in UI units.
    bool press(c_ui_puzzle* icon, float dx = 0.0f, float dy = 0.0f, uint8_t phase = pointer_press)
    {
        const vec3 c = icon->centre();
        return icon->pointer(&platform, phase, 0, 0, c.x + dx, c.y + dy, &receiver);
    }

    std::vector<uint16_t> ids()
    {
        std::vector<uint16_t> out(receiver.m_events.begin(), receiver.m_events.end());
        receiver.m_events.clear();
        return out;
    }
};
}

TEST_F(puzzle_bar, NewIconsComeInFromTheLeftSlidOutThenRestInACentredColumn)
{
    c_ui_puzzle* a = add(2);
    c_ui_puzzle* b = add(0);
    c_ui_puzzle* c = add(1);
    // Each starts 200 left of its place, at -(n * 252) / 2 of those before it.
    EXPECT_EQ(a->offset, vec3(-200, 0, 0));
    EXPECT_EQ(b->offset, vec3(-200, -126, 0));
    EXPECT_EQ(c->offset, vec3(-200, -252, 0));
    // Laid out at once against the window: middle-left of an 800x600 window is x -886 - 341.33.
    EXPECT_NEAR(a->icon_placement.position.x, -886.0f - 1024.0f / 3.0f - 200.0f, 0.01f);
    EXPECT_EQ(a->badge_placement.position - a->icon_placement.position, vec3(180, 0, 0));
    EXPECT_EQ(a->panel_placement.position - a->icon_placement.position, vec3(-300, 0, 0));

    // Slid out for their first 180 ticks, then back at x 0 in a column of 252 each.
    ticks(1);
    EXPECT_EQ(a->target.x, 350.0f);
    EXPECT_EQ(a->expand, 179);
    ticks(179 + 300);
    for (c_ui_puzzle* icon : {a, b, c}) {
        EXPECT_EQ(icon->expand, 0);
        EXPECT_NEAR(icon->offset.x, 0.0f, 0.1f);
    }
    EXPECT_EQ(a->target.y, 252.0f);
    EXPECT_EQ(b->target.y, 0.0f);
    EXPECT_EQ(c->target.y, -252.0f);
    EXPECT_NEAR(a->offset.y, 252.0f, 0.1f);
}

TEST_F(puzzle_bar, ARestingIconAboveASlidOutOneMakeTheColumn592High)
{
    c_ui_puzzle* a = add(1);
    c_ui_puzzle* b = add(1);
    a->expand = 1; // ends this tick
    b->expand = 50;
    ticks(1);
    EXPECT_EQ(a->expand, 0);
    ASSERT_EQ(b->expand, 49);
    EXPECT_EQ(a->target.y, 170.0f);
    EXPECT_EQ(b->target.y, -126.0f);
}

TEST_F(puzzle_bar, PressesOnIncompleteAndCompleteIcons)
{
    c_ui_puzzle* incomplete = add(2, 5);
    c_ui_puzzle* complete = add(0, 7);
    ticks(200); // both rest

    // Within 96 both ways, edges included; only presses.
    EXPECT_FALSE(press(incomplete, 96.5f, 0.0f));
    EXPECT_FALSE(press(incomplete, 0.0f, -96.5f));
    EXPECT_FALSE(press(incomplete, 0.0f, 0.0f, pointer_release));
    EXPECT_FALSE(press(incomplete, 0.0f, 0.0f, pointer_drag));
    EXPECT_TRUE(press(incomplete, 96.0f, -96.0f));
    EXPECT_EQ(incomplete->expand, 180);
    EXPECT_TRUE(ids().empty());
    // Tapped again while slid out: the count starts over.
    ticks(100);
    EXPECT_EQ(incomplete->expand, 80);
    EXPECT_TRUE(press(incomplete));
    EXPECT_EQ(incomplete->expand, 180);

    // A complete icon selects its set: white ring, its id queued.
    EXPECT_TRUE(press(complete, -96.0f, 96.0f));
    EXPECT_EQ(complete->dragging, 1);
    EXPECT_EQ(complete->ring_quad.m_quad.m_p_colours[0], rgba(255, 255, 255, 255));
    EXPECT_EQ(ids(), std::vector<uint16_t>{7});
    // Held, it stays slid out: expand between 9 and 10 for as long as the set is held.
    for (int i = 0; i < 300; ++i) {
        ticks(1);
        ASSERT_GE(complete->expand, 9);
        ASSERT_LE(complete->expand, 10);
    }
    EXPECT_NEAR(complete->offset.x, 350.0f, 0.1f);
    bar.end_set_drags();
    EXPECT_EQ(complete->dragging, 0);
    EXPECT_EQ(complete->ring_quad.m_quad.m_p_colours[0], rgba(0, 0, 0, 255));
    ticks(10);
    EXPECT_EQ(complete->expand, 0);
}

// A closed icon slides out to the left at once, takes no presses on its way (its set is used)
// and is deleted by the bar once more than 300 units out.
TEST_F(puzzle_bar, AClosedIconLeavesTheBarEvenWhenSlidOut)
{
    c_ui_puzzle* a = add(0, 3);
    c_ui_puzzle* b = add(0, 4);
    ticks(60);
    ASSERT_GT(b->expand, 0);
    ASSERT_TRUE(press(b));
    ASSERT_EQ(ids(), std::vector<uint16_t>{4});
    bar.close_icon(b);
    EXPECT_EQ(b->closed, 1);
    EXPECT_EQ(b->dragging, 0);
    EXPECT_EQ(b->expand, 0);
    EXPECT_EQ(b->glow_quad.m_quad.m_p_colours[0], rgba(0, 0, 0, 0));
    EXPECT_FALSE(press(b));
    EXPECT_TRUE(ids().empty());
    // A pointer not in the bar changes nothing.
    c_ui_puzzle stranger(&material, &material, &material, &material, &font, 1, 3, 0.0f);
    bar.close_icon(&stranger);
    EXPECT_EQ(stranger.closed, 0);

    int ticks_to_leave = 0;
    while (bar.contains(b) && ticks_to_leave < 200) {
        ticks(1);
        ++ticks_to_leave;
        if (bar.contains(b)) {
            EXPECT_EQ(b->target.x, -350.0f);
        }
    }
    EXPECT_FALSE(bar.contains(b));
    EXPECT_GT(ticks_to_leave, 30);
    EXPECT_LT(ticks_to_leave, 60);
    EXPECT_EQ(bar.icons.size(), 1u);
    EXPECT_EQ(bar.m_children.size(), 1u);
    EXPECT_EQ(bar.icons.front(), a);
}

TEST_F(puzzle_bar, TheMiddleOfThreeIconsIsRemovedInOneUpdate)
{
    c_ui_puzzle* a = add(1);
    c_ui_puzzle* b = add(1);
    c_ui_puzzle* c = add(1);
    ticks(200);
    b->removable = 1;
    ticks(1);
    EXPECT_EQ(bar.icons, (std::list<c_ui_puzzle*>{a, c}));
    EXPECT_EQ(bar.m_children.size(), 2u);
    EXPECT_EQ(a->target.y, 126.0f);
    EXPECT_EQ(c->target.y, -126.0f);
}

TEST_F(puzzle_bar, APulseRunsItsCourseAndIsNotRestartedWhileRunning)
{
    c_ui_puzzle* a = add(2);
    ASSERT_EQ(a->pulse, 120);
    ticks(1);
    // 96 + 12 * (0.5 - cos(120 * 4 pi / 120)) = 90.
    EXPECT_NEAR(a->icon_quad.m_quad.m_p_positions[1].x, 90.0f, 1e-3f);
    EXPECT_EQ(a->pulse, 119);
    ticks(30); // the step at pulse 90: cos(3 pi) = -1, the largest size
    EXPECT_NEAR(a->icon_quad.m_quad.m_p_positions[1].x, 114.0f, 1e-3f);
    a->pulse_start();
    EXPECT_EQ(a->pulse, 89);
    ticks(89);
    EXPECT_EQ(a->pulse, 0);
    const float last = a->icon_quad.m_quad.m_p_positions[1].x;
    ticks(5);
    EXPECT_EQ(a->icon_quad.m_quad.m_p_positions[1].x, last);
    a->pulse_start();
    EXPECT_EQ(a->pulse, 120);
}

// Sixteen sparkles from three draws each; each falls, shrinks and is gone.
TEST_F(puzzle_bar, ABurstCountsDownAndSparklesFromTheBadge)
{
    c_ui_puzzle* a = add(2);
    ticks(10);
    kiln::srand(7);
    a->burst();
    EXPECT_EQ(a->remaining, 1);
    EXPECT_EQ(a->count_text.m_text, "1");
    ASSERT_EQ(a->particles.size(), 16u);
    kiln::srand(7);
    for (const c_ui_puzzle::particle* p : a->particles) {
        const float r1 = static_cast<float>(kiln::rand());
        const float r2 = static_cast<float>(kiln::rand());
        const float r3 = static_cast<float>(kiln::rand());
        EXPECT_EQ(p->velocity, vec3((r1 / 32767.0f - 0.5f) * 4.0f, (r2 / 32767.0f - 0.5f) * 4.0f, 0.0f));
        EXPECT_EQ(p->decay, 1.0f - (r3 * 0.03f / 32767.0f + 0.01f));
        EXPECT_EQ(p->placement.position, a->badge_placement.position);
        EXPECT_EQ(p->size, 38.0f);
        EXPECT_EQ(p->quad.m_quad.m_p_colours[0], rgba(0, 0, 0, 255));
    }
    // One step: smaller by its decay, moved by its speed, which falls by 0.05.
    c_ui_puzzle::particle* first = a->particles.front();
    const vec3 v = first->velocity;
    const vec3 at = first->placement.position;
    ticks(1);
    EXPECT_EQ(first->placement.position, at + v);
    EXPECT_FLOAT_EQ(first->velocity.y, v.y + 0.05f);
    EXPECT_FLOAT_EQ(first->quad.m_quad.m_p_positions[1].x, first->decay * 38.0f);
    // The slowest decay (0.99) lasts 230 steps.
    ticks(240);
    EXPECT_TRUE(a->particles.empty());
    // Never below zero.
    a->burst();
    a->burst();
    EXPECT_EQ(a->remaining, 0);
    EXPECT_EQ(a->count_text.m_text, "0");
}

// Copies picked all over the screen reach their icon, each bursting it once; two copies count
// it down twice, and the pulse the first started is not restarted by the second.
TEST_F(puzzle_bar, FlightsFromAcrossTheScreenArriveAndBurstOnce)
{
    c_ui_puzzle* icon = add(30);
    ticks(200);
    const float starts[][2] = {{0, 0},       {1300, 1000}, {1300, -1000}, {-1300, 1000},
                               {-1300, -1000}, {-1100, 0},  {600, -300},   {0, 900}};
    for (const auto& s : starts) {
        SCOPED_TRACE(std::to_string(s[0]) + "," + std::to_string(s[1]));
        const uint16_t before = icon->remaining;
        c_ui_collectable c(s[0], s[1], 0.3f, 80.0f, 60.0f, &material, icon, 4);
        c.layout(&platform);
        int tick = 0;
        bool arrived = false;
        while (!arrived && tick < 600) {
            arrived = c.update_flight();
            bar.update(&platform, &receiver);
            ++tick;
        }
        EXPECT_TRUE(arrived);
        EXPECT_EQ(icon->remaining, before - 1);
        EXPECT_EQ(c.burst_done, 1);
        EXPECT_LT(c.half_width, 1.0f);
        EXPECT_LT(c.m_quad.m_quad.m_p_colours[0].a, 255);
        EXPECT_EQ(c.m_transform.rotation, 0.3f);
        EXPECT_LT(tick, 600);
    }

    // Two copies of one icon arriving close together.
    ticks(200);
    ASSERT_EQ(icon->pulse, 0);
    c_ui_collectable first(500, 500, 0, 40, 40, &material, icon, 4);
    c_ui_collectable second(520, 480, 0, 40, 40, &material, icon, 4);
    first.layout(&platform);
    second.layout(&platform);
    const uint16_t before = icon->remaining;
    std::vector<uint16_t> pulses;
    bool first_done = false, second_done = false;
    for (int tick = 0; tick < 600 && !(first_done && second_done); ++tick) {
        if (!first_done)
            first_done = first.update_flight();
        if (!second_done)
            second_done = second.update_flight();
        pulses.push_back(icon->pulse);
        icon->update(&platform, &receiver);
    }
    EXPECT_TRUE(first_done && second_done);
    EXPECT_EQ(icon->remaining, before - 2);
    // The pulse counts down from 120 without going back up while it runs.
    int restarts = 0;
    for (size_t i = 1; i < pulses.size(); ++i)
        if (pulses[i] > pulses[i - 1] && pulses[i - 1] != 0)
            ++restarts;
    EXPECT_EQ(restarts, 0);
}

// A copy made right on its icon's centre has no direction to be pulled in: it stays finite.
TEST_F(puzzle_bar, AFlightStartingOnTheIconCentreStaysFinite)
{
    c_ui_puzzle* icon = add(1);
    ticks(300);
    const vec3 c = icon->centre();
    c_ui_collectable flying(c.x, c.y, 0, 40, 40, &material, icon, 0);
    flying.layout(&platform);
    ASSERT_EQ(flying.m_transform.position, c);
    bool arrived = false;
    for (int tick = 0; tick < 600 && !arrived; ++tick) {
        arrived = flying.update_flight();
        ASSERT_TRUE(std::isfinite(flying.m_transform.position.x));
        ASSERT_TRUE(std::isfinite(flying.velocity.y));
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(icon->remaining, 0);
}

// The flight's steps: rising for 60 ticks, damped, pushed away from the icon for 30 ticks.
TEST_F(puzzle_bar, TheFirstFlightStepRisesAndDriftsAwayFromTheIcon)
{
    c_ui_puzzle* icon = add(1);
    ticks(300);
    c_ui_collectable flying(600, 0, 0, 40, 40, &material, icon, 0);
    flying.layout(&platform);
    const vec3 d = icon->centre() - flying.m_transform.position;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    EXPECT_FALSE(flying.update_flight());
    const vec3 expected = vec3(0.0f, 0.06f * 0.98f, 0.0f) + (d / dist) * (-30.0f * 0.001f);
    EXPECT_FLOAT_EQ(flying.velocity.x, expected.x);
    EXPECT_FLOAT_EQ(flying.velocity.y, expected.y);
    EXPECT_FLOAT_EQ(flying.m_transform.position.x, 600.0f + expected.x);
    EXPECT_EQ(flying.age, 1);
    // A layout keeps it where it has flown to.
    flying.layout(&platform);
    EXPECT_FLOAT_EQ(flying.m_transform.position.x, 600.0f + expected.x);
}
