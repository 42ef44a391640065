#pragma once
// What the one-screen puzzles built from their scene's graphics share: the scene and an empty UI
// screen set up as they open, and the nearest of their pieces to a press.

#include "h/cscene.h"

#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_ui.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The scene's letterbox and document, viewed through "camera1", and one empty active screen.
inline void load_puzzle_screen(c_platform& platform, c_scene& scene, c_ui_system& ui, const std::string& file_name)
{
    scene.load_letterbox_material(platform);
    scene.load(&platform, file_name);
    scene.set_camera("camera1");
    ui.set_active_screen(ui.add_screen());
}

// A document with fewer graphics than the puzzle has pieces is told once; the puzzle then
// counts as solved, so the chapter can still be finished.
inline bool has_enough_pieces(const c_scene& scene, std::size_t needed, const std::string& file_name)
{
    if (scene.graphics.size() >= needed)
        return true;
    std::printf("ERROR : level : %s : %zu graphics, %zu needed\n", file_name.c_str(), scene.graphics.size(), needed);
    std::fflush(stdout);
    return false;
}

// Squared distance below which a press takes a piece: about 548 units.
constexpr float piece_reach_squared = 300000.0f;

// The index of the piece (anything with a `position`) nearest to the point within reach, the
// earlier one on a tie; -1 when none is that close.
template <typename T> int nearest_piece(const c_ptr_vector<T>& pieces, const vec3& point)
{
    int found = -1;
    float nearest = piece_reach_squared;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const float d = distance_squared_2d(pieces[i]->position, point);
        if (d < nearest) {
            nearest = d;
            found = static_cast<int>(i);
        }
    }
    return found;
}

// The press's world point through the scene's camera.
inline vec3 pointer_in_world(const c_platform& platform, const c_scene& scene)
{
    float x = 0.0f, y = 0.0f;
    scene.camera.screen_to_world(platform, x, y);
    return vec3(x, y, 0.0f);
}
