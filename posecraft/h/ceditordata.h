#pragma once
// What the editor state and its six edit modes share: the UI, the open animation document and
// the edit view. The state holds it by value; every mode keeps a pointer to it.

#include "hollowmere/h/cscenecameranode.h"

#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_ui.h"

struct editor_data
{
    // The edit view's half extent at start, in world units.
    static constexpr float initial_scene_width = 1024.0f;

    c_ui_system ui;                 // one font, one screen
    c_ui_font* font = nullptr;      // owned by ui; set by the state's enter
    c_ui_screen* screen = nullptr;  // owned by ui; set by the state's enter
    c_anim_set anim_set;            // the open document
    c_scene_camera_node camera;     // the edit view: only its scene_width changes (zoom)

    editor_data() { camera.scene_width = initial_scene_width; }
    editor_data(const editor_data&) = delete;
    editor_data& operator=(const editor_data&) = delete;
};
