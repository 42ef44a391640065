#pragma once
// The title state the game starts into until the title menu exists: the title music over the
// title scene, its insects flapping in place. It counts play time as the title menu will.

#include "h/capplicationdata.h"
#include "h/cscene.h"

#include "kiln2/kiln_platform_state.h"

class c_state_title : public i_platform_state<c_application_data>
{
public:
    c_scene scene;

    void enter(c_platform& platform, c_application_data& data) override
    {
        data.request_music(platform, &data.sfx_music_0);
        scene.load_letterbox_material(platform);
        scene.load(&platform, "c0.xml");
        scene.set_camera("camera1");
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        data.persistent.update_play_time(platform);
        scene.update(platform);
    }

    void render(c_platform& platform, c_application_data&) override { scene.render(platform); }
};
