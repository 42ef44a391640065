#pragma once
// Two black bars above and below the scene's band (twice as wide as high), so that every window
// narrower than 2:1 shows the same band of the world.

#include "h/cscenecamera.h"

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_texture.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_vertex_buffer.h"

#include <algorithm>

class c_letterbox
{
public:
    c_vertex_buffer_quad upper; // x -4096..4096, y 4096 down to 0
    c_vertex_buffer_quad lower; // x -4096..4096, y 0 down to -4096
    c_material* material = nullptr; // "blank.bmp", set by the scene; nothing is drawn without it

    c_letterbox()
    {
        upper.set_rect(-4096.0f, 4096.0f, 4096.0f, 0.0f);
        lower.set_rect(-4096.0f, 4096.0f, 0.0f, -4096.0f);
        for (c_vertex_buffer_quad* bar : {&upper, &lower}) {
            bar->set_uvs(0.0f, 1.0f, 0.0f, 1.0f);
            bar->set_colour(0, 0, 0, 255);
        }
    }

    // The bars are drawn with the band's own edges; views wider than 4096 units would show the
    // world past their ends and beyond their far edges, so they grow with the view.
    void render(c_platform& platform, const c_scene_camera& camera) const
    {
        if (c_scene_camera::is_wide(platform) || !material)
            return;
        const vec3 c = camera.position + camera.pan_offset;
        const float k = std::max(camera.width / 4096.0f, 1.0f);
        transform t;
        t.matrix.columns[0] = vec3(k, 0.0f, 0.0f);
        t.matrix.columns[1] = vec3(0.0f, k, 0.0f);
        platform.bind_material(material);
        t.position = vec3(c.x, c.y + camera.width / 2.0f, 0.0f);
        platform.set_vertex_buffer(&upper);
        platform.draw(t, 4);
        t.position.y -= camera.width;
        platform.set_vertex_buffer(&lower);
        platform.draw(t, 4);
    }
};
