#pragma once
// The picture tiles of the second chapter: twenty tiles of one picture, each turned in quarter
// turns. A tap turns the nearest tile a quarter turn further and it swings smoothly to its new
// angle. Solved when every tile shows one of its accepted orientations (some tiles look right
// two ways, four show the same picture every way).
//
// The tiles are the graphics of "c2p3.xml", in scene order; the start table is fixed, so the
// puzzle always opens the same way.

#include "h/capplicationdata.h"
#include "h/cgamepuzzlescene.h"
#include "h/cscene.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_ui.h"

#include <cstdint>

class c_game_puzzle_c2_p3 : public c_game_puzzle_scene
{
public:
    static constexpr const char* level_file = "c2p3.xml";
    static constexpr std::size_t tile_count = 20;
    static constexpr float quarter_turn = 1.57079632679489661923f;
    static constexpr float full_turn = 4.0f * quarter_turn;
    static constexpr float swing = 0.1f; // share of the way to its angle a tile turns each update

    struct node
    {
        c_scene_graphic* graphic = nullptr; // the tile, in the puzzle scene
        vec3 position;
        uint8_t rotation = 0;         // quarter turns, 0 .. 3
        uint8_t accepted[4] = {};     // the orientations that count as right
        float target_angle = 0.0f;    // radians
    };

    // Each tile's starting quarter turns and its accepted ones.
    struct start
    {
        uint8_t rotation;
        uint8_t accepted[4];
    };
    static constexpr start start_table[tile_count] = {
        {2, {0, 0, 0, 0}}, {2, {0, 0, 0, 0}}, {2, {0, 0, 0, 0}}, {0, {2, 2, 2, 2}}, {0, {2, 2, 2, 2}},
        {1, {3, 3, 3, 3}}, {0, {1, 1, 1, 1}}, {2, {1, 3, 3, 3}}, {0, {1, 3, 3, 3}}, {0, {1, 3, 3, 3}},
        {0, {0, 1, 2, 3}}, {0, {0, 1, 2, 3}}, {0, {0, 1, 2, 3}}, {0, {0, 1, 2, 3}}, {1, {3, 3, 3, 3}},
        {0, {1, 1, 1, 1}}, {0, {0, 2, 2, 2}}, {1, {0, 2, 2, 2}}, {1, {0, 2, 2, 2}}, {1, {0, 2, 2, 2}}};

    c_ptr_vector<node> nodes;
    uint8_t unplayable = 0; // too few tiles: solved on the first update

    c_game_puzzle_c2_p3() = default;
    c_game_puzzle_c2_p3(const c_game_puzzle_c2_p3&) = delete;
    c_game_puzzle_c2_p3& operator=(const c_game_puzzle_c2_p3&) = delete;

    void load(c_platform& platform)
    {
        load_scene(platform, level_file);
        completed = 0;
        nodes.clear();
        for (c_scene_graphic* graphic : scene.graphics) {
            node* n = nodes.add(KILN_NEW node);
            n->graphic = graphic;
            n->position = graphic->transform.position;
        }
        unplayable = has_enough_pieces(tile_count, level_file) ? 0 : 1;
        for (std::size_t i = 0; i < nodes.size() && i < tile_count; ++i) {
            nodes[i]->rotation = start_table[i].rotation;
            for (int k = 0; k < 4; ++k)
                nodes[i]->accepted[k] = start_table[i].accepted[k];
        }
        // The tiles start at their orientation, without turning.
        for (node* n : nodes) {
            n->target_angle = n->rotation * quarter_turn;
            n->graphic->transform.set_rotation(n->target_angle);
        }
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        update_ui(platform, data, ui);
        completed = unplayable || solved() ? 1 : 0;
        for (node* n : nodes) {
            ::transform& t = n->graphic->transform;
            t.set_rotation(t.rotation + (n->target_angle - t.rotation) * swing);
        }
    }

    // A press turns the nearest tile within reach a quarter turn on. From three quarters it
    // goes on to a whole turn, which is 0 again: its angle drops by a whole turn first, so it
    // swings forward rather than back.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        if (ui.pointer(&platform, phase, dx, dy, this) || phase != pointer_press)
            return;
        const int taken = nearest_piece(nodes, pointer_in_world(platform));
        if (taken < 0)
            return;
        node* n = nodes[static_cast<std::size_t>(taken)];
        if (++n->rotation > 3) {
            n->rotation = static_cast<uint8_t>(n->rotation - 4);
            ::transform& t = n->graphic->transform;
            t.set_rotation(t.rotation - full_turn);
        }
        n->target_angle = n->rotation * quarter_turn;
    }

    uint16_t index() override { return 3; }

    // Every tile in one of its accepted orientations; the first wrong one ends the test.
    bool solved() const
    {
        for (const node* n : nodes)
            if (!right(*n))
                return false;
        return true;
    }

    static bool right(const node& n)
    {
        for (uint8_t a : n.accepted)
            if (n.rotation == a)
                return true;
        return false;
    }
};
