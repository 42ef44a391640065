// Chapter 4's peg board on a board scene written here: the cells, the jumps it allows and
// refuses, presses off the board, the reset spot, gliding and shrinking sprites, completion, a
// winning game and the dead ends a player can reach.

#include "h/cgamepuzzlec4p3.h"

#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using board = c_game_puzzle_c4_p3;

struct cell_at
{
    int row, column;
};

// Where each "poppyN" stands, by N.
constexpr cell_at poppy_cells[13] = {{2, 4}, {3, 3}, {4, 2}, {2, 3}, {3, 2}, {1, 3}, {3, 1},
                                     {1, 2}, {2, 1}, {0, 2}, {1, 1}, {2, 0}, {2, 2}};

vec3 cell_position(int row, int column) { return vec3((column - 2) * 400.0f, (2 - row) * 400.0f, 0.0f); }

struct peg_board : game_folders
{
    c_platform platform; // never started
    i_platform_state_machine machine;
    c_application_data data;
    board puzzle;

    void SetUp() override
    {
        game_folders::SetUp();
        platform.set_screen_size(machine, 800, 600, platform);
    }

    // The board scene, one world unit a window pixel, without the named poppy if any.
    void load(const std::string& missing = "")
    {
        {
            c_scene scene;
            for (int n = 1; n <= 13; ++n) {
                const std::string name = "poppy" + std::to_string(n);
                const vec3 p = cell_position(poppy_cells[n - 1].row, poppy_cells[n - 1].column);
                if (name != missing)
                    scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, p.x, p.y, 128.0f, 128.0f, name, "piece.bmp", "board"));
            }
            c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
            camera->name = "camera1";
            camera->scene_width = 400.0f;
            ASSERT_TRUE(scene.save(nullptr, "c4p3.xml"));
        }
        puzzle.load(platform);
    }

    void event(uint8_t phase, const vec3& at)
    {
        platform.m_previous.x = static_cast<int16_t>(at.x + 400.0f);
        platform.m_previous.y = static_cast<int16_t>(300.0f - at.y);
        puzzle.pointer(platform, phase, 0, 0, data);
    }

    void move(cell_at from, cell_at to)
    {
        event(pointer_press, cell_position(from.row, from.column));
        event(pointer_release, cell_position(to.row, to.column));
    }

    board::piece_slot& cell(int row, int column) { return *puzzle.grid[row][column]; }

    // The occupied cells, one bit each in list order.
    uint32_t occupancy() const
    {
        uint32_t bits = 0, bit = 1;
        for (const board::piece_slot* s : puzzle.slots) {
            if (s->occupied)
                bits |= bit;
            bit <<= 1;
        }
        return bits;
    }

    void set_occupancy(uint32_t bits)
    {
        for (board::piece_slot* s : puzzle.slots) {
            s->occupied = bits & 1;
            bits >>= 1;
        }
    }

    // Only these cells hold a piece.
    void set_pieces(std::initializer_list<cell_at> cells)
    {
        set_occupancy(0);
        for (const cell_at c : cells)
            cell(c.row, c.column).occupied = 1;
    }

    void tick() { puzzle.update(platform, data); }
};
}

// Thirteen cells in the board's order, twelve pieces at half size, the centre empty.
TEST_F(peg_board, SetUp)
{
    load();
    ASSERT_EQ(puzzle.slots.size(), 13u);
    EXPECT_EQ(puzzle.slots.front(), &cell(2, 0));
    EXPECT_EQ(puzzle.slots.back(), &cell(2, 4));
    EXPECT_EQ(puzzle.grid[0][0], nullptr);
    EXPECT_EQ(puzzle.grid[4][4], nullptr);
    for (int n = 1; n <= 13; ++n) {
        const cell_at c = poppy_cells[n - 1];
        const board::piece_slot& s = cell(c.row, c.column);
        EXPECT_EQ(s.graphic->name, "poppy" + std::to_string(n));
        EXPECT_EQ(s.position, cell_position(c.row, c.column));
        EXPECT_EQ(s.size, 64.0f);
        EXPECT_EQ(s.occupied, n == 13 ? 0 : 1) << n;
    }
    EXPECT_EQ(puzzle.reset_spot, vec3(2000, 100, 0));
    EXPECT_EQ(puzzle.index(), 3);
}

// Jumps over an occupied neighbour onto an empty cell two steps away, and the moves refused.
TEST_F(peg_board, Jumps)
{
    struct jump
    {
        const char* what;
        std::initializer_list<cell_at> pieces;
        cell_at from, to;
        bool made;
    };
    const jump jumps[] = {
        {"row", {{2, 0}, {2, 1}}, {2, 0}, {2, 2}, true},
        {"column backwards", {{4, 2}, {3, 2}}, {4, 2}, {2, 2}, true},
        {"diagonal over the centre", {{1, 1}, {2, 2}}, {1, 1}, {3, 3}, true},
        {"over an empty cell", {{2, 0}}, {2, 0}, {2, 2}, false},
        {"onto an occupied cell", {{2, 0}, {2, 1}, {2, 2}}, {2, 0}, {2, 2}, false},
        {"three steps", {{2, 1}, {2, 2}, {2, 3}}, {2, 1}, {2, 4}, false},
        {"from an empty cell", {{2, 1}}, {2, 0}, {2, 2}, false},
        {"knight's step", {{2, 0}, {1, 1}, {2, 1}}, {2, 0}, {1, 2}, false},
    };
    load();
    for (const jump& j : jumps) {
        puzzle.reset();
        set_pieces(j.pieces);
        c_scene_graphic* mover = cell(j.from.row, j.from.column).graphic;
        c_scene_graphic* landing = cell(j.to.row, j.to.column).graphic;
        const uint32_t before = occupancy();
        move(j.from, j.to);
        if (!j.made) {
            EXPECT_EQ(occupancy(), before) << j.what;
            continue;
        }
        const board::piece_slot& from = cell(j.from.row, j.from.column);
        const board::piece_slot& to = cell(j.to.row, j.to.column);
        const board::piece_slot& over = cell((j.from.row + j.to.row) / 2, (j.from.column + j.to.column) / 2);
        EXPECT_EQ(to.occupied, 1) << j.what;
        EXPECT_EQ(from.occupied, 0) << j.what;
        EXPECT_EQ(over.occupied, 0) << j.what;
        EXPECT_EQ(to.graphic, mover) << j.what;
        EXPECT_EQ(from.graphic, landing) << j.what;
        EXPECT_EQ(to.size, 64.0f) << j.what;
        EXPECT_EQ(from.size, 0.0f) << j.what;
        EXPECT_EQ(landing->quad.m_quad.m_p_positions[0].x, 0.0f) << j.what;
        EXPECT_EQ(puzzle.selected, nullptr) << j.what;
    }
}

// Without "poppy9" the place (2, 1) is off the board: nothing can be jumped there, and the
// board still resets.
TEST_F(peg_board, MissingCell)
{
    load("poppy9");
    EXPECT_EQ(puzzle.slots.size(), 12u);
    EXPECT_EQ(puzzle.grid[2][1], nullptr);
    move({2, 0}, {2, 2});
    EXPECT_EQ(cell(2, 0).occupied, 1);
    EXPECT_EQ(cell(2, 2).occupied, 0);
    move({2, 4}, {2, 2});
    event(pointer_press, cell_position(2, 0));
    event(pointer_release, puzzle.reset_spot);
    EXPECT_EQ(cell(2, 2).occupied, 0);
    EXPECT_EQ(cell(2, 4).occupied, 1);
}

// A press 317 units from every cell picks none, so its release moves nothing.
TEST_F(peg_board, PressOffTheBoard)
{
    load();
    event(pointer_press, cell_position(2, 0) + vec3(-317, 0, 0));
    EXPECT_EQ(puzzle.selected, nullptr);
    event(pointer_release, cell_position(2, 2));
    EXPECT_EQ(cell(2, 0).occupied, 1);
    event(pointer_press, cell_position(2, 0) + vec3(-316, 0, 0));
    EXPECT_EQ(puzzle.selected, &cell(2, 0));
}

// A release strictly within √200000 of the reset spot that is no move resets the board; each
// cell keeps the sprite it holds, put in its place at once.
TEST_F(peg_board, ResetSpot)
{
    load();
    move({2, 0}, {2, 2});
    c_scene_graphic* moved = cell(2, 2).graphic;
    for (int i = 0; i < 10; ++i)
        tick();
    event(pointer_press, cell_position(2, 4));
    event(pointer_release, puzzle.reset_spot + vec3(447, 0, 0)); // 447² < 200000
    EXPECT_EQ(cell(2, 2).occupied, 0);
    EXPECT_EQ(cell(2, 0).occupied, 1);
    EXPECT_EQ(cell(2, 1).occupied, 1);
    EXPECT_EQ(cell(2, 2).graphic, moved);
    EXPECT_EQ(moved->transform.position, cell_position(2, 2));
    EXPECT_EQ(cell(2, 0).size, 64.0f);

    move({2, 0}, {2, 2});
    event(pointer_press, cell_position(2, 4));
    event(pointer_release, puzzle.reset_spot + vec3(448, 0, 0)); // 448² > 200000
    EXPECT_EQ(cell(2, 2).occupied, 1);
}

// The moved sprite glides 1/30 of the remaining way a tick; the jumped one shrinks by 2 a tick
// and the landing piece grows by 2 up to 128.
TEST_F(peg_board, GlideAndSizes)
{
    load();
    move({2, 0}, {2, 2});
    c_scene_graphic* moved = cell(2, 2).graphic;
    const vec3 from = cell_position(2, 0);
    EXPECT_EQ(moved->transform.position, from);
    tick();
    EXPECT_NEAR(moved->transform.position.x, from.x + 800.0f / 30.0f, 1e-3f);
    tick();
    EXPECT_NEAR(moved->transform.position.x, from.x + 800.0f * (1.0f - (29.0f / 30.0f) * (29.0f / 30.0f)), 1e-3f);
    EXPECT_EQ(cell(2, 1).size, 60.0f);
    EXPECT_EQ(cell(2, 2).size, 68.0f);
    for (int i = 0; i < 40; ++i)
        tick();
    EXPECT_EQ(cell(2, 1).size, 0.0f); // 64 shrinks to 0 and stays
    EXPECT_EQ(cell(2, 2).size, 128.0f);
    EXPECT_EQ(cell(2, 2).graphic->quad.m_quad.m_p_positions[0].x, -128.0f);
}

TEST_F(peg_board, CompletedAtOnePiece)
{
    load();
    set_pieces({{2, 0}, {2, 1}});
    tick();
    EXPECT_EQ(puzzle.completed, 0);
    move({2, 0}, {2, 2});
    tick();
    EXPECT_EQ(puzzle.completed, 1);
}

// Eleven moves from the start position clear the board down to one piece.
TEST_F(peg_board, WinningGame)
{
    const std::pair<cell_at, cell_at> moves[] = {
        {{0, 2}, {2, 2}}, {{2, 0}, {0, 2}}, {{3, 1}, {1, 1}}, {{0, 2}, {2, 0}}, {{1, 3}, {3, 1}}, {{2, 4}, {2, 2}},
        {{3, 1}, {1, 3}}, {{4, 2}, {2, 2}}, {{1, 3}, {3, 1}}, {{2, 0}, {4, 2}}, {{4, 2}, {2, 4}},
    };
    load();
    int pieces = 12;
    for (const auto& [from, to] : moves) {
        move(from, to);
        tick();
        --pieces;
        EXPECT_EQ(cell(to.row, to.column).occupied, 1);
        EXPECT_EQ(__builtin_popcount(occupancy()), pieces);
        EXPECT_EQ(puzzle.completed, pieces == 1 ? 1 : 0);
    }
}

// Every position a player can reach by the board's own moves: 132 of them leave more than one
// piece and no move, so only the reset spot gets the player out.
TEST_F(peg_board, DeadEnds)
{
    load();
    std::set<uint32_t> seen = {occupancy()};
    std::vector<uint32_t> open = {occupancy()};
    int dead_ends = 0;
    while (!open.empty()) {
        const uint32_t position = open.back();
        open.pop_back();
        bool any = false;
        for (board::piece_slot* from : puzzle.slots)
            for (board::piece_slot* to : puzzle.slots) {
                set_occupancy(position);
                puzzle.selected = from;
                if (!puzzle.try_move(to))
                    continue;
                any = true;
                if (seen.insert(occupancy()).second)
                    open.push_back(occupancy());
            }
        if (!any && __builtin_popcount(position) > 1)
            ++dead_ends;
    }
    EXPECT_EQ(dead_ends, 132);
}
