#pragma once
// A puzzle played in a scene of its own ("camera1" its view) under one empty UI screen: it draws
// the scene and then the UI, every UI id that reaches it is its own, so none is left queued, and
// a press the UI leaves alone becomes a world point of the scene.

#include "h/capplicationdata.h"
#include "h/cgamepuzzle.h"
#include "h/cscene.h"

#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_ui.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class c_game_puzzle_scene : public i_game_puzzle
{
public:
    // Squared distance below which a press takes a piece: about 548 units.
    static constexpr float piece_reach_squared = 300000.0f;

    c_scene scene;
    c_ui_system ui;
    c_ui_screen* screen = nullptr; // empty, active

    void render(c_platform& platform, c_application_data&) override
    {
        scene.render(platform);
        ui.render(&platform);
    }

    bool ui_event(c_platform&, c_application_data&, uint16_t) override { return true; }

protected:
    // The scene file with its letterbox and view, and the screen.
    void load_scene(c_platform& platform, const std::string& file_name)
    {
        scene.load_letterbox_material(platform);
        scene.load(&platform, file_name);
        scene.set_camera("camera1");
        screen = ui.add_screen();
        ui.set_active_screen(screen);
    }

    // The pointer as a world point (z 0) through the scene's camera.
    vec3 pointer_in_world(const c_platform& platform) const
    {
        float x = 0.0f, y = 0.0f;
        scene.camera.screen_to_world(platform, x, y);
        return vec3(x, y, 0.0f);
    }

    // The event goes to the UI first; false when the UI took it, else the pointer's world point.
    bool pointer_in_scene(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, vec3& point)
    {
        if (ui.pointer(&platform, phase, dx, dy, this))
            return false;
        point = pointer_in_world(platform);
        return true;
    }

    // A document with fewer graphics than the puzzle has pieces is told once; the puzzle then
    // counts as solved, so the chapter can still be finished.
    bool has_enough_pieces(std::size_t needed, const std::string& file_name) const
    {
        if (scene.graphics.size() >= needed)
            return true;
        std::printf("ERROR : level : %s : %zu graphics, %zu needed\n", file_name.c_str(), scene.graphics.size(), needed);
        std::fflush(stdout);
        return false;
    }

    // The index of the piece (anything with a `position`) nearest to the point within reach, the
    // earlier one on a tie; -1 when none is that close.
    template <typename T> static int nearest_piece(const c_ptr_vector<T>& pieces, const vec3& point)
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
};
