// The seed wheel without a window: its places and swappers, the fixed scramble, presses and
// releases at window pixels, gliding seeds, and a wheel without its picture.

#include "h/cgamepuzzlec1p2.h"

#include "game_driver.h"
#include "test_chapter_data.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using wheel = c_game_puzzle_c1_p2;

// The rings of the seeds on every place, spoke by spoke, ring by ring: "01234" is a solved spoke.
std::string layout(const wheel& w)
{
    std::string out;
    for (const auto& spoke : w.slots) {
        for (const wheel::slot& s : spoke)
            out += static_cast<char>('0' + s.seed->ring);
        out += ' ';
    }
    return out;
}

// The wheel as every run scrambles it.
const std::string scrambled = "13143 02234 10134 01432 03214 00243 11422 00324 ";

struct seed_wheel : game_folders
{
    c_platform platform; // never started
    i_platform_state_machine machine;
    c_application_data data;
    wheel puzzle;

    void SetUp() override
    {
        game_folders::SetUp();
        test_chapter::link_entries(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere", ".");
        platform.set_screen_size(machine, 800, 600, platform);
        puzzle.load(platform);
    }

    void event(uint8_t phase, const vec3& world)
    {
        aim_at_world(platform, puzzle.scene.camera, world);
        puzzle.pointer(platform, phase, 0, 0, data);
    }

    // A press on one place and a release on another.
    void move(const wheel::slot& from, const vec3& to)
    {
        event(pointer_press, from.placement.position);
        event(pointer_release, to);
    }

    // The swappers the scramble took, in order.
    std::vector<wheel::swapper*> scramble() const
    {
        std::vector<wheel::swapper*> taken;
        kiln::srand(wheel::scramble_seed);
        for (int k = 0; k < wheel::scramble_swaps; ++k)
            taken.push_back(puzzle.swappers[static_cast<size_t>(kiln::rand()) % puzzle.swappers.size()]);
        return taken;
    }

    int swappers_holding(const wheel::slot& s) const
    {
        int n = 0;
        for (const wheel::swapper* w : puzzle.swappers)
            n += w->holds(&s) ? 1 : 0;
        return n;
    }
};
}

TEST_F(seed_wheel, PlacesAndSwappers)
{
    ASSERT_EQ(puzzle.swappers.size(), 88u);
    ASSERT_EQ(puzzle.seeds.size(), 40u);
    const transform& top = puzzle.slots[0][0].placement;
    EXPECT_NEAR(top.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(top.position.y, 840.0f, 1e-3f);
    EXPECT_NEAR(top.rotation, 3.14159265f, 1e-6f);
    // Spoke 2 points right; odd rings sit half a spoke further on, clockwise.
    EXPECT_NEAR(puzzle.slots[2][4].placement.position.x, 1640.0f, 1e-2f);
    EXPECT_NEAR(puzzle.slots[2][4].placement.position.y, 0.0f, 1e-2f);
    const vec3 odd = puzzle.slots[0][1].placement.position;
    EXPECT_NEAR(odd.x, 1040.0f * std::sin(3.14159265f / 8), 1e-2f);
    EXPECT_NEAR(odd.y, 1040.0f * std::cos(3.14159265f / 8), 1e-2f);
    EXPECT_NEAR(puzzle.slots[0][1].placement.rotation, 3.14159265f - 3.14159265f / 8, 1e-5f);

    // The inner and outer rings reach only outwards or inwards; the middle ring both ways, and
    // two rings either way.
    const int holding[wheel::rings] = {3, 5, 6, 5, 3};
    for (int i = 0; i < wheel::spokes; ++i)
        for (int j = 0; j < wheel::rings; ++j)
            EXPECT_EQ(swappers_holding(puzzle.slots[i][j]), holding[j]) << i << "," << j;
    // The first spoke's, in order: outwards, to the spoke before (7), two rings out.
    EXPECT_EQ(puzzle.swappers[0]->slot_a, &puzzle.slots[0][0]);
    EXPECT_EQ(puzzle.swappers[0]->slot_b, &puzzle.slots[0][1]);
    EXPECT_EQ(puzzle.swappers[1]->slot_b, &puzzle.slots[7][1]);
    EXPECT_EQ(puzzle.swappers[2]->slot_b, &puzzle.slots[0][2]);
    EXPECT_EQ(puzzle.swappers[4]->slot_a, &puzzle.slots[7][1]); // ring 1 leans to the spoke before
    EXPECT_EQ(puzzle.swappers[4]->slot_b, &puzzle.slots[0][2]);
}

// The same scramble on every load and in every run (the layout is written down here), unsolved,
// every seed shown in its place from the start.
TEST_F(seed_wheel, ScramblesTheSameWayEveryTime)
{
    EXPECT_EQ(layout(puzzle), scrambled);
    EXPECT_FALSE(puzzle.solved());
    EXPECT_EQ(puzzle.completed, 0);
    for (const auto& spoke : puzzle.slots)
        for (const wheel::slot& s : spoke) {
            EXPECT_EQ(s.seed->current.position, s.placement.position);
            EXPECT_EQ(s.seed->target.position, s.placement.position);
        }
    puzzle.load(platform);
    EXPECT_EQ(layout(puzzle), scrambled);
    EXPECT_EQ(puzzle.seeds.size(), 40u);
    wheel other;
    other.load(platform);
    EXPECT_EQ(layout(other), scrambled);
}

// Undoing the scramble's swaps from the last to the first, each a press on one place and a
// release on the other, solves the wheel.
TEST_F(seed_wheel, UndoingTheScrambleSolvesIt)
{
    const std::vector<wheel::swapper*> taken = scramble();
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        move(*(*it)->slot_a, (*it)->slot_b->placement.position);
        EXPECT_EQ(puzzle.selected, (*it)->slot_a);
        puzzle.update(platform, data);
        EXPECT_EQ(puzzle.completed, it + 1 == taken.rend() ? 1 : 0);
    }
    EXPECT_TRUE(puzzle.solved());
    EXPECT_EQ(layout(puzzle), "01234 01234 01234 01234 01234 01234 01234 01234 ");
    // Once solved it stays so, whatever happens next.
    move(puzzle.slots[3][0], puzzle.slots[3][1].placement.position);
    puzzle.update(platform, data);
    EXPECT_EQ(puzzle.completed, 1);
}

TEST_F(seed_wheel, PressesAndReleases)
{
    const std::string before = layout(puzzle);
    // A press more than 200 units from every place picks none; its release does nothing.
    const vec3 beside = puzzle.slots[0][4].placement.position + vec3(0, 230, 0);
    event(pointer_press, beside);
    EXPECT_EQ(puzzle.selected, nullptr);
    event(pointer_release, puzzle.slots[0][3].placement.position);
    EXPECT_EQ(layout(puzzle), before);
    // Drags do nothing either.
    event(pointer_press, puzzle.slots[0][0].placement.position);
    event(pointer_drag, puzzle.slots[0][1].placement.position);
    EXPECT_EQ(layout(puzzle), before);

    // Within 200 the nearest place is picked; a release far outside the wheel swaps it with the
    // connected place nearest to the release, however far.
    wheel::slot& outer = puzzle.slots[2][4];
    event(pointer_press, outer.placement.position + vec3(60, 60, 0));
    EXPECT_EQ(puzzle.selected, &outer);
    wheel::seed* moving = outer.seed;
    wheel::slot* nearest = nullptr;
    float best = 0.0f;
    const vec3 far_away(4000, 100, 0);
    for (wheel::swapper* s : puzzle.swappers)
        if (s->holds(&outer)) {
            const float d = distance_squared_2d(s->other(&outer)->placement.position, far_away);
            if (!nearest || d < best) {
                nearest = s->other(&outer);
                best = d;
            }
        }
    ASSERT_NE(nearest, nullptr);
    wheel::seed* other = nearest->seed;
    event(pointer_release, far_away);
    EXPECT_EQ(outer.seed, other);
    EXPECT_EQ(nearest->seed, moving);
    EXPECT_EQ(puzzle.selected, &outer); // kept until the next press

    // A swap and the same swap again restore the wheel; the seeds glide 10 % of the way each
    // update and come back to rest.
    const std::string swapped = layout(puzzle);
    EXPECT_NE(swapped, before);
    const vec3 start = moving->current.position;
    const vec3 goal = moving->target.position;
    puzzle.update(platform, data);
    const vec3 step = moving->current.position;
    EXPECT_NEAR(step.x, start.x + (goal.x - start.x) * 0.1f, 0.05f);
    EXPECT_NEAR(step.y, start.y + (goal.y - start.y) * 0.1f, 0.05f);
    event(pointer_press, outer.placement.position);
    event(pointer_release, nearest->placement.position);
    EXPECT_EQ(layout(puzzle), before);
    for (int i = 0; i < 200; ++i)
        puzzle.update(platform, data);
    for (const auto& spoke : puzzle.slots)
        for (const wheel::slot& s : spoke) {
            EXPECT_NEAR(s.seed->current.position.x, s.placement.position.x, 0.01f);
            EXPECT_NEAR(s.seed->current.position.y, s.placement.position.y, 0.01f);
            EXPECT_NEAR(s.seed->current.rotation, s.placement.rotation, 1e-4f);
        }
    EXPECT_EQ(puzzle.index(), 2);
    EXPECT_FALSE(puzzle.ui_event(platform, data, 1));
}

// Without its document the wheel has no picture, and plays all the same.
TEST_F(seed_wheel, WithoutItsPictureTheWheelStillPlays)
{
    std::filesystem::remove("c1p2.xml");
    wheel bare;
    bare.load(platform);
    EXPECT_TRUE(bare.scene.levels.empty());
    EXPECT_TRUE(bare.scene.layers.empty());
    EXPECT_EQ(layout(bare), scrambled);
    const std::vector<wheel::swapper*> taken = scramble();
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        // The same swappers, by position, in the bare wheel.
        const size_t k = static_cast<size_t>(std::find(puzzle.swappers.begin(), puzzle.swappers.end(), *it) -
                                             puzzle.swappers.begin());
        bare.swappers[k]->swap();
    }
    bare.update(platform, data);
    EXPECT_EQ(bare.completed, 1);
}
