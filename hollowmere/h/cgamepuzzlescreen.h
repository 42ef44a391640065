#pragma once
// What the puzzles with a scene of their own and one empty UI screen share: opening the scene
// with its letterbox and camera "camera1", drawing the scene under the UI, and turning a pointer
// event the UI leaves alone into a world point of the scene.

#include "h/cscene.h"

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ui.h"

#include <cstdint>
#include <string>

// Loads the scene and makes a new empty screen of the UI active; returns the screen.
inline c_ui_screen* open_puzzle_scene(c_platform& platform, c_scene& scene, c_ui_system& ui, const std::string& file)
{
    scene.load_letterbox_material(platform);
    scene.load(&platform, file);
    scene.set_camera("camera1");
    c_ui_screen* screen = ui.add_screen();
    ui.set_active_screen(screen);
    return screen;
}

inline void render_puzzle_scene(c_platform& platform, const c_scene& scene, c_ui_system& ui)
{
    scene.render(platform);
    ui.render(&platform);
}

// The event goes to the UI first; false when the UI took it, else the pointer as a world point
// (z 0) through the scene's camera.
inline bool puzzle_pointer_in_world(c_platform& platform, c_ui_system& ui, c_ui_callback* puzzle, const c_scene& scene,
                                    uint8_t phase, uint16_t dx, uint16_t dy, vec3& point)
{
    if (ui.pointer(&platform, phase, dx, dy, puzzle))
        return false;
    float x = 0.0f, y = 0.0f;
    scene.camera.screen_to_world(platform, x, y);
    point = vec3(x, y, 0.0f);
    return true;
}
