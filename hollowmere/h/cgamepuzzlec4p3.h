#pragma once
// Chapter 4's peg board: thirteen cells in a diamond on a 5 by 5 grid, twelve poppy capsules and
// the centre empty. A piece dragged over an occupied neighbour onto an empty cell two steps away,
// along a row, a column or a diagonal, takes the jumped piece off the board. Solved when at most
// one piece is left. A release near the curled leaf that is no move sets the board up again.
//
// The cells' sprites travel: a move hands the moving sprite to the target cell and the target's
// (shrunk) sprite to the origin, and a reset puts every cell's current sprite in place.

#include "h/capplicationdata.h"
#include "h/cgamepuzzlescene.h"
#include "h/cscene.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_ui.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

class c_game_puzzle_c4_p3 : public c_game_puzzle_scene
{
public:
    static constexpr int grid_size = 5;
    static constexpr float full_size = 128.0f;              // a piece's half size once grown
    static constexpr float reset_size = 64.0f;              // pieces grow again from here
    static constexpr float size_step = 2.0f;                // per tick
    static constexpr float glide = 1.0f / 30.0f;            // share of the way a sprite glides a tick
    static constexpr float cell_radius_squared = 100000.0f; // a point farther from every cell is on none
    static constexpr float reset_radius_squared = 200000.0f;

    class piece_slot
    {
    public:
        vec3 position;                      // the cell's place
        uint8_t occupied = 0;
        c_scene_graphic* graphic = nullptr; // the sprite this cell holds now; not owned
        float size = 0.0f;                  // its half size
        uint8_t row = 0;
        uint8_t column = 0;

        void set_size(float s)
        {
            size = s;
            graphic->quad.m_quad.set_rect(-s, s, s, -s);
        }
    };

    c_ptr_list<piece_slot> slots;               // in creation order
    piece_slot* grid[grid_size][grid_size] = {}; // [row][column]; null off the board
    piece_slot* selected = nullptr;
    vec3 reset_spot = vec3(2000.0f, 100.0f, 0.0f);

    c_game_puzzle_c4_p3() = default;
    c_game_puzzle_c4_p3(const c_game_puzzle_c4_p3&) = delete;
    c_game_puzzle_c4_p3& operator=(const c_game_puzzle_c4_p3&) = delete;

    // A missing "poppyN" graphic leaves that place off the board.
    void load(c_platform& platform)
    {
        load_scene(platform, "c4p3.xml");
        selected = nullptr;
        reset_spot = vec3(2000.0f, 100.0f, 0.0f);
        slots.clear();
        for (auto& row : grid)
            for (piece_slot*& cell : row)
                cell = nullptr;
        struct cell_name
        {
            const char* name;
            uint8_t row, column;
        };
        static constexpr cell_name board[] = {
            {"poppy12", 2, 0}, {"poppy11", 1, 1}, {"poppy9", 2, 1}, {"poppy7", 3, 1}, {"poppy10", 0, 2},
            {"poppy8", 1, 2},  {"poppy13", 2, 2}, {"poppy5", 3, 2}, {"poppy3", 4, 2}, {"poppy6", 1, 3},
            {"poppy4", 2, 3},  {"poppy2", 3, 3},  {"poppy1", 2, 4},
        };
        for (const cell_name& c : board)
            add_slot(c.name, c.row, c.column);
        reset();
    }

    void add_slot(const std::string& graphic_name, uint8_t row, uint8_t column)
    {
        c_scene_graphic* g = scene.find_graphic(graphic_name);
        if (!g)
            return;
        piece_slot* s = slots.add(KILN_NEW piece_slot);
        grid[row][column] = s;
        s->graphic = g;
        s->position = g->transform.position;
        s->row = row;
        s->column = column;
        s->occupied = 1;
        s->size = full_size;
    }

    // Every cell full and its sprite in place at half size, then the centre emptied.
    void reset()
    {
        for (piece_slot* s : slots) {
            s->occupied = 1;
            s->graphic->transform.position = s->position;
            s->set_size(reset_size);
        }
        clear_cell(2, 2);
    }

    void clear_cell(int row, int column)
    {
        if (piece_slot* s = grid[row][column])
            s->occupied = 0;
    }

    // Row by row, the cell nearest the point within reach; the earlier one on a tie.
    piece_slot* nearest_cell(const vec3& point) const
    {
        piece_slot* found = nullptr;
        float nearest = cell_radius_squared;
        for (const auto& row : grid)
            for (piece_slot* s : row) {
                if (!s)
                    continue;
                const float d = distance_squared_2d(s->position, point);
                if (d < nearest) {
                    nearest = d;
                    found = s;
                }
            }
        return found;
    }

    // Sprites glide to their cells; pieces grow to full size and emptied cells shrink away.
    void update(c_platform& platform, c_application_data& data) override
    {
        update_ui(platform, data, ui);
        int pieces = 0;
        for (piece_slot* s : slots) {
            vec3& at = s->graphic->transform.position;
            at += (s->position - at) * glide;
            if (s->occupied) {
                ++pieces;
                if (s->size < full_size)
                    s->set_size(s->size + size_step);
            } else if (s->size > 1.0f) {
                s->set_size(s->size - size_step);
            }
        }
        if (pieces <= 1)
            completed = 1;
    }

    // A press picks a cell; the release on another cell tries the jump, and any other release
    // near the reset spot sets the board up again.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        vec3 point;
        if (!pointer_in_scene(platform, phase, dx, dy, point))
            return;
        if (phase == pointer_press) {
            selected = nearest_cell(point);
            return;
        }
        if (phase != pointer_release)
            return;
        if (try_move(nearest_cell(point)))
            return;
        if (distance_squared_2d(point, reset_spot) < reset_radius_squared)
            reset();
    }

    uint16_t index() override { return 3; }

    // The jump from the selected cell onto target; true when it was made.
    bool try_move(piece_slot* target)
    {
        piece_slot* from = selected;
        if (!from || !target || !from->occupied || target->occupied)
            return false;
        const int dr = std::abs(target->row - from->row);
        const int dc = std::abs(target->column - from->column);
        const bool straight = (dr == 0 && dc == 2) || (dr == 2 && dc == 0);
        if (!straight && !(dr == 2 && dc == 2))
            return false;
        piece_slot* jumped = grid[(from->row + target->row) / 2][(from->column + target->column) / 2];
        if (!jumped || !jumped->occupied)
            return false;
        std::swap(from->graphic, target->graphic);
        target->occupied = 1;
        target->size = from->size;
        from->occupied = 0;
        from->set_size(0.0f);
        selected = nullptr;
        clear_cell(jumped->row, jumped->column);
        return true;
    }
};
