#pragma once
// The jigsaw: dark pieces wait beside a faint picture; the player drags each one onto its place.
// A piece let go close enough to its place snaps in and shows in full colour; any other release
// sends it back to where it started. Solved when every piece is placed.
//
// The scene holds each piece twice under the same texture: the first graphic marks its place in
// the picture, the second where it waits. A third graphic of that texture takes over as the
// loose piece; the one before it stays in the scene, dark and inert. A graphic without a second
// of its texture is no piece: it stays hidden.
//
// Chapters 4 and 5 each have one (cgamepuzzlec4p5.h, cgamepuzzlec5p1.h); they differ only in
// their scene file and their puzzle number.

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
#include <string>
#include <utility>

class c_game_puzzle_jigsaw : public c_game_puzzle_scene
{
public:
    static constexpr float pick_radius_squared = 262144.0f; // 512 units from the loose piece
    static constexpr float snap_radius_squared = 16384.0f;  // 128 units from its place

    class c_jigsaw_piece
    {
    public:
        c_scene_graphic* loose = nullptr;          // the dark piece the player drags; not owned
        c_scene_graphic* placed_graphic = nullptr; // the coloured piece shown in place; not owned
        vec3 home;                                 // where it belongs
        vec3 start;                                // where it waits and returns to
        uint8_t placed = 0;
    };

    c_ptr_list<c_jigsaw_piece> pieces; // in the order of their first graphic
    c_jigsaw_piece* selected = nullptr; // being dragged

    c_game_puzzle_jigsaw(std::string scene_file, uint16_t puzzle_index)
        : m_scene_file(std::move(scene_file)), m_index(puzzle_index)
    {
    }
    c_game_puzzle_jigsaw(const c_game_puzzle_jigsaw&) = delete;
    c_game_puzzle_jigsaw& operator=(const c_game_puzzle_jigsaw&) = delete;

    const std::string& scene_file() const { return m_scene_file; }

    void load(c_platform& platform)
    {
        load_scene(platform, m_scene_file);
        selected = nullptr;
        pieces.clear();
        pair_graphics();
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        update_ui(platform, data, ui);
        for (const c_jigsaw_piece* piece : pieces)
            if (!piece->placed)
                return;
        completed = 1;
    }

    // A press picks the nearest loose piece within reach; drags carry it (both its graphics)
    // under the pointer; the release, its last movement applied, snaps it in or sends it back.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        vec3 point;
        if (!pointer_in_scene(platform, phase, dx, dy, point))
            return;
        if (phase == pointer_press) {
            selected = nearest_loose_piece(point);
            return;
        }
        if (!selected)
            return;
        drag(platform, static_cast<int16_t>(dx), static_cast<int16_t>(dy));
        if (phase == pointer_release) {
            release(*selected);
            selected = nullptr;
        }
    }

    uint16_t index() override { return m_index; }

private:
    std::string m_scene_file;
    uint16_t m_index;

    // Graphics in scene order: the first of a texture opens a piece at its place, a later one
    // becomes its loose piece; pieces that got none are dropped, their graphic left hidden.
    void pair_graphics()
    {
        for (c_scene_graphic* g : scene.graphics) {
            if (c_jigsaw_piece* piece = piece_of_texture(g->file_name)) {
                piece->loose = g;
                g->quad.m_quad.set_colour(0, 0, 0, 255);
                piece->start = g->transform.position;
                piece->loose->transform.position = piece->start;
                piece->placed_graphic->transform.position = piece->start;
            } else {
                c_jigsaw_piece* added = pieces.add(KILN_NEW c_jigsaw_piece);
                added->placed_graphic = g;
                g->quad.m_quad.set_alpha(0);
                added->home = g->transform.position;
            }
        }
        for (auto it = pieces.begin(); it != pieces.end();)
            if (!(*it)->loose)
                it = pieces.erase(it);
            else
                ++it;
    }

    c_jigsaw_piece* piece_of_texture(const std::string& file_name) const
    {
        for (c_jigsaw_piece* piece : pieces)
            if (piece->placed_graphic->file_name == file_name)
                return piece;
        return nullptr;
    }

    // Among the pieces not yet placed, the first of the nearest within reach.
    c_jigsaw_piece* nearest_loose_piece(const vec3& point) const
    {
        c_jigsaw_piece* found = nullptr;
        float nearest = 0.0f;
        for (c_jigsaw_piece* piece : pieces) {
            if (piece->placed)
                continue;
            const float d = distance_squared_2d(piece->loose->transform.position, point);
            if (!found || d < nearest) {
                found = piece;
                nearest = d;
            }
        }
        return found && nearest < pick_radius_squared ? found : nullptr;
    }

    // Window pixels (y down) to world units at the scale the camera pans with.
    void drag(const c_platform& platform, int16_t dx, int16_t dy)
    {
        const c_scene_camera& camera = scene.camera;
        const float s = camera.width * 2.0f / c_scene_camera::band_pixels(platform);
        const vec3 step(static_cast<float>(dx) * s, -static_cast<float>(dy) * s, 0.0f);
        selected->loose->transform.position += step;
        selected->placed_graphic->transform.position += step;
    }

    static void release(c_jigsaw_piece& piece)
    {
        if (distance_squared_2d(piece.loose->transform.position, piece.home) < snap_radius_squared) {
            piece.placed_graphic->transform.position = piece.home;
            piece.placed = 1;
            piece.placed_graphic->quad.m_quad.set_alpha(255);
            piece.loose->quad.m_quad.set_alpha(0);
        } else {
            piece.loose->transform.position = piece.start;
            piece.placed_graphic->transform.position = piece.start;
            piece.placed_graphic->quad.m_quad.set_alpha(0);
            piece.loose->quad.m_quad.set_alpha(255);
        }
    }
};
