#pragma once
// The ring lock of the fifth chapter's door: three rings, each cut into four quarter tiles, and a
// group of three spare tiles parked above them. Every tile carries a part of a scarab of number
// 1 to 5 (head on the outer ring, thorax on the middle one, abdomen on the inner one). A press
// on a ring turns it a quarter; a press on the spares exchanges them with the three tiles at the
// top. Solved when each quarter and the spare group show one scarab across the three rings.
//
// Slot 3g + k holds the tile of ring k (0 outer, 1 middle, 2 inner) in group g: groups 0 to 3
// are the quarters at angles 0, pi/2, pi and 3pi/2 (group 0 at the top), group 4 the spares.
// Moves change ring_slots at once; the pictures glide and turn after them.

#include "h/capplicationdata.h"
#include "h/cgamepuzzlescene.h"
#include "h/cscenegraphic.h"
#include "h/cscenelevel.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_vec.h"
#include "kiln2/kiln_ui.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

class c_game_puzzle_c5_p7 : public c_game_puzzle_scene
{
public:
    static constexpr int slot_count = 15;
    static constexpr int ring_count = 3;
    static constexpr int scramble_moves = 32;
    static constexpr float glide_step = 20.0f; // units a tick
    static constexpr float turn_step = 0.04f;  // radians a tick
    static constexpr float settled_squared = 10.0f;
    // Press radii from the centre: under the first the inner ring, and so on outwards.
    static constexpr float inner_edge = 700.0f;
    static constexpr float middle_edge = 860.0f;
    static constexpr float outer_edge = 1200.0f;
    static constexpr float swap_radius = 500.0f;
    static constexpr float pi = 3.14159265358979323846f;
    static constexpr const char* scene_file = "c5p7.xml";
    static constexpr const char* tile_level_name = "focus_3";

    struct tile
    {
        c_scene_graphic* graphic = nullptr; // the puzzle scene's
        uint16_t number = 0;
    };

    tile tiles[slot_count];
    tile* ring_slots[slot_count] = {};
    vec3 centre;
    vec3 swap_spot;
    float spare_offset = 1100.0f;
    c_scene_level* tile_level = nullptr; // null when the scene lacks it: the tiles are then not drawn

    // Builds the rings and scrambles them with the running generator. False, with one line on
    // the console, when the scene has no level for the tiles; the puzzle then plays unseen.
    bool load(c_platform& platform)
    {
        load_scene(platform, scene_file);
        centre = scene.camera.position + vec3(0.0f, -550.0f, 0.0f);
        spare_offset = 1100.0f;
        swap_spot = centre + vec3(0.0f, 1500.0f, 0.0f);
        tile_level = scene.find_level(tile_level_name);
        completed = 0;

        for (uint16_t i = 0; i < 5; ++i)
            add_tile(platform, 3 * i, static_cast<uint16_t>(i + 1), 'a');
        const std::pair<int, uint16_t> middle[] = {{1, 1}, {4, 2}, {7, 3}, {13, 5}, {10, 4}};
        for (const auto& m : middle)
            add_tile(platform, m.first, m.second, 'b');
        for (uint16_t i = 0; i < 5; ++i)
            add_tile(platform, 3 * i + 2, static_cast<uint16_t>(i + 1), 'c');
        for (int k = 0; k < slot_count; ++k)
            ring_slots[k] = &tiles[k];

        for (int m = 0; m < scramble_moves; ++m) {
            if (kiln::rand() % 3 != 0)
                rotate_ring(kiln::rand() % 3);
            else
                swap_spares();
        }
        layout(true);

        if (tile_level)
            return true;
        std::printf("ERROR : level : %s : missing %s\n", scene_file, tile_level_name);
        std::fflush(stdout);
        return false;
    }

    // A tile's picture: "c5/p7/scarab" + number + letter + ".bmp", with its quad raised into its
    // ring's band, drawn on the tile level.
    void add_tile(c_platform& platform, int slot, uint16_t number, char letter)
    {
        const std::string level = tile_level ? tile_level->name : std::string(tile_level_name);
        c_scene_graphic* g =
            scene.graphics.add(KILN_NEW c_scene_graphic(&platform, 0.0f, 0.0f, 256.0f, 256.0f, "",
                                                        texture_name(number, letter), level));
        if (tile_level)
            tile_level->graphics.push_back(g);
        g->quad.m_quad.set_colour(255, 255, 255, 255);
        const float half_height = letter == 'c' ? 512.0f : 256.0f;
        const float raise = letter == 'a' ? 1000.0f : letter == 'b' ? 720.0f : 480.0f;
        g->quad.m_quad.set_rect(-512.0f, 512.0f, half_height + raise, raise - half_height);
        tiles[slot].graphic = g;
        tiles[slot].number = number;
    }

    static std::string texture_name(uint16_t number, char letter)
    {
        return "c5/p7/scarab" + std::to_string(number) + letter + ".bmp";
    }

    // A quarter turn towards smaller angles: every tile of the ring moves to the previous quarter.
    void rotate_ring(int k)
    {
        tile* first = ring_slots[k];
        ring_slots[k] = ring_slots[3 + k];
        ring_slots[3 + k] = ring_slots[6 + k];
        ring_slots[6 + k] = ring_slots[9 + k];
        ring_slots[9 + k] = first;
    }

    void swap_spares()
    {
        for (int k = 0; k < ring_count; ++k)
            std::swap(ring_slots[k], ring_slots[12 + k]);
    }

    // Every tile towards its slot; snap puts it there at once.
    void layout(bool snap)
    {
        for (int s = 0; s < 12; ++s)
            place(*ring_slots[s], centre, static_cast<float>(s / 3) * pi / 2.0f, snap);
        for (int s = 12; s < slot_count; ++s)
            place(*ring_slots[s], centre + vec3(0.0f, spare_offset, 0.0f), 0.0f, snap);
    }

    // One step of a tile towards its place: a full glide step while it is farther than about 3
    // units, and a turn step the shorter way round while its angle is more than a step off. The
    // rotation keeps falling as a ring goes round and round, so the difference is brought into
    // -pi..pi however many turns it has piled up.
    void place(tile& t, const vec3& target, float angle, bool snap)
    {
        transform& at = t.graphic->transform;
        if (snap) {
            at.position = target;
            at.set_rotation(angle);
            return;
        }
        const vec3 to = target - at.position;
        const float squared = to.length_squared_2d();
        if (squared > settled_squared) {
            const float length = std::sqrt(squared);
            // The unit vector first: a glide along an axis then steps exactly 20 units.
            const vec3 unit(to.x / length, to.y / length, 0.0f);
            at.position += unit * glide_step;
        }
        const float d = std::remainder(angle - at.rotation, 2.0f * pi);
        if (std::fabs(d) > turn_step)
            at.set_rotation(d < 0.0f ? at.rotation - turn_step : at.rotation + turn_step);
    }

    // Every group shows one number across its three rings.
    bool solved() const
    {
        for (int g = 0; g < 5; ++g)
            if (ring_slots[3 * g]->number != ring_slots[3 * g + 1]->number ||
                ring_slots[3 * g]->number != ring_slots[3 * g + 2]->number)
                return false;
        return true;
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        update_ui(platform, data, ui);
        layout(false);
        if (solved())
            completed = 1;
    }

    // A press turns the ring under it (the inner one first) or, above the rings, exchanges the
    // spares; nothing else acts.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        if (ui.pointer(&platform, phase, dx, dy, this) || phase != pointer_press)
            return;
        press_at(pointer_in_world(platform));
    }

    void press_at(const vec3& point)
    {
        const float r = std::sqrt(distance_squared_2d(point, centre));
        if (r < inner_edge)
            rotate_ring(2);
        else if (r < middle_edge)
            rotate_ring(1);
        else if (r < outer_edge)
            rotate_ring(0);
        else if (distance_squared_2d(point, swap_spot) < swap_radius * swap_radius)
            swap_spares();
    }

    uint16_t index() override { return 7; }
};
