// The picture tiles without a window, on the generated "c2p3.xml": the start table, the taps
// that solve it, a tile turned all the way round, presses out of reach, a tile turned away from
// the solution, and documents with too few or too many tiles.

#include "h/cgamepuzzlec2p3.h"

#include "test_chapter2_puzzles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using tiles = c_game_puzzle_c2_p3;

class tile_puzzle : public chapter2_puzzle<tiles>
{
protected:
    void SetUp() override
    {
        chapter2_puzzle::SetUp();
        load();
    }

    std::vector<std::size_t> right_tiles() const
    {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < puzzle.nodes.size(); ++i)
            if (tiles::right(*puzzle.nodes[i]))
                out.push_back(i);
        return out;
    }

    // The fewest quarter turns that put a tile right.
    static int taps_needed(const tiles::node& n)
    {
        int best = 4;
        for (uint8_t a : n.accepted)
            best = std::min(best, (a - n.rotation + 4) % 4);
        return best;
    }

    void tap_tile(std::size_t i) { press(puzzle.nodes[i]->position); }
};
}

TEST_F(tile_puzzle, StartsFromTheTableNotSolved)
{
    ASSERT_EQ(puzzle.nodes.size(), 20u);
    const float quarter = 1.5707963f;
    for (std::size_t i = 0; i < puzzle.nodes.size(); ++i) {
        SCOPED_TRACE(i);
        const tiles::node* n = puzzle.nodes[i];
        EXPECT_EQ(n->graphic->file_name, std::string("c2/p3/tile") + (i < 10 ? "0" : "") + std::to_string(i) + ".bmp");
        EXPECT_EQ(n->rotation, tiles::start_table[i].rotation);
        EXPECT_NEAR(n->target_angle, n->rotation * quarter, 1e-5f);
        EXPECT_NEAR(n->graphic->transform.rotation, n->target_angle, 1e-5f);
        // A 5 x 4 grid of tiles 800 wide, row by row from the top left.
        EXPECT_EQ(n->graphic->half_width, 400.0f);
        if (i % 5 != 0)
            EXPECT_NEAR(n->position.x - puzzle.nodes[i - 1]->position.x, 800.0f, 1e-3f);
        if (i >= 5)
            EXPECT_NEAR(puzzle.nodes[i - 5]->position.y - n->position.y, 800.0f, 1e-3f);
    }
    EXPECT_EQ(right_tiles(), (std::vector<std::size_t>{10, 11, 12, 13, 16}));
    ticks(1);
    EXPECT_EQ(puzzle.completed, 0);
}

// Each tile tapped the fewest times that put it right: 22 taps in all, solved only by the last.
TEST_F(tile_puzzle, TheFewestTapsSolveIt)
{
    int total = 0;
    for (const tiles::node* n : puzzle.nodes)
        total += taps_needed(*n);
    EXPECT_EQ(total, 22);
    int done = 0;
    for (std::size_t i = 0; i < puzzle.nodes.size(); ++i)
        for (int k = taps_needed(*puzzle.nodes[i]); k > 0; --k) {
            ticks(1);
            EXPECT_EQ(puzzle.completed, 0) << done;
            tap_tile(i);
            ++done;
        }
    ticks(1);
    EXPECT_EQ(puzzle.completed, 1);
    EXPECT_TRUE(puzzle.solved());

    // A tile alike every way stays right; one turned away clears the solution.
    tap_tile(11);
    ticks(1);
    EXPECT_EQ(puzzle.completed, 1);
    tap_tile(0);
    ticks(1);
    EXPECT_EQ(puzzle.completed, 0);
}

// Four taps bring a tile back to where it started. It swings a tenth of the way each update and
// always forward: from three quarters on to a whole turn, its angle drops by a whole turn first.
TEST_F(tile_puzzle, FourTapsTurnATileRightRound)
{
    for (std::size_t i : {0u, 5u}) {
        SCOPED_TRACE(i);
        tiles::node* n = puzzle.nodes[i];
        const uint8_t start = n->rotation;
        float previous = n->graphic->transform.rotation;
        float wrapped = 0.0f; // whole turns taken off the angle so far
        for (int tap = 0; tap < 4; ++tap) {
            tap_tile(i);
            if (n->rotation == 0)
                wrapped += tiles::full_turn;
            for (int k = 0; k < 60; ++k) {
                ticks(1);
                const float angle = n->graphic->transform.rotation + wrapped;
                EXPECT_GE(angle, previous - 1e-4f) << tap << " " << k;
                previous = angle;
            }
            EXPECT_NEAR(n->graphic->transform.rotation, n->target_angle, 0.01f);
        }
        EXPECT_EQ(n->rotation, start);
    }
}

TEST_F(tile_puzzle, APressOutOfReachTurnsNothing)
{
    // Below the bottom row's middle tile: 548 units is the reach.
    const vec3 tile17 = puzzle.nodes[17]->position;
    press(tile17 + vec3(0, -560, 0));
    press(tile17 + vec3(0, -100, 0), pointer_release);
    for (std::size_t i = 0; i < puzzle.nodes.size(); ++i)
        EXPECT_EQ(puzzle.nodes[i]->rotation, tiles::start_table[i].rotation) << i;
    press(tile17 + vec3(0, -530, 0));
    EXPECT_EQ(puzzle.nodes[17]->rotation, 2);
}

// Too few tiles for the table: one line, solved on the first update. Tiles past the table keep
// rotation 0, right only that way.
TEST_F(tile_puzzle, DocumentsWithOtherTileCounts)
{
    write_with_graphics(19);
    testing::internal::CaptureStdout();
    load();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR : level : c2p3.xml : "), std::string::npos) << out;
    ticks(1);
    EXPECT_EQ(puzzle.completed, 1);

    write_with_graphics(21);
    load();
    ASSERT_EQ(puzzle.nodes.size(), 21u);
    const tiles::node* extra = puzzle.nodes[20];
    EXPECT_EQ(extra->rotation, 0);
    EXPECT_EQ(extra->graphic->transform.rotation, 0.0f);
    EXPECT_TRUE(tiles::right(*extra));
    ticks(1);
    EXPECT_EQ(puzzle.completed, 0);
}
