#pragma once
// A puzzle played in a scene of its own ("camera1" its view) under an empty UI screen: it draws
// the scene and then the UI, and every UI id that reaches it is its own, so none is left queued.

#include "h/capplicationdata.h"
#include "h/cgamepuzzle.h"
#include "h/cscene.h"

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ui.h"

#include <cstdint>
#include <string>

class c_game_puzzle_scene : public i_game_puzzle
{
public:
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
};
