#pragma once
// The view camera of a scene. Game logic sets a target position and a target width (half the
// width of the band shown); the position follows as a lightly damped spring and the width eases
// towards its target. The player's drag adds a pan offset that stays inside the scene's area.
//
// The band shown is twice as wide as high. Narrower than 2:1 the longer window side spans the
// band's width (the letterbox hides the surplus height); from 2:1 on the band's height fills the
// window's height and the sides show more of the world. The pointer is mapped as each view
// shows it, so the world point under the cursor is the one drawn there at every window shape.

#include "h/cscenecameranode.h"

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_type_vec.h"

#include <algorithm>
#include <cstdint>

class c_scene_camera
{
public:
    vec3 position;              // centre of the view, without the pan offset
    float area_width = 4096.0f; // half width of the scene's area: bounds the pan and the zoom
    vec3 target;
    float target_width = 4096.0f;
    vec3 pan_offset;
    float width = 4096.0f; // the band shown is 2 * width wide and width high
    vec3 velocity;         // of position, per tick

    // One 60 Hz step.
    void update()
    {
        velocity *= 0.985f;
        velocity += (target - position) * 0.0001f;
        position += velocity;
        width += (target_width - width) * 0.01f;
        clamp();
    }

    // Keeps the pan inside the area. A view wider than the area (a path into a wider camera area
    // sets only the target width, so the width grows past the old area for a while) has no room
    // to pan at all, rather than an empty range.
    void clamp()
    {
        const float m = std::max(area_width - width, 0.0f);
        pan_offset.x = std::clamp(pan_offset.x, -m, m);
        pan_offset.y = std::clamp(pan_offset.y, -m / 2.0f, m / 2.0f);
    }

    static bool is_wide(const c_platform& platform) { return platform.m_width >= 2 * platform.m_height; }

    void apply(c_platform& platform) const
    {
        const vec3 c = position + pan_offset;
        if (is_wide(platform))
            platform.set_view_contain(width / 2.0f, c.x, c.y);
        else
            platform.set_view_cover(width, c.x, c.y);
    }

    // The window pixels that span the band's width (2 * width) as apply shows it: the longer
    // side in a narrow window, twice the height in a wide one.
    static float band_pixels(const c_platform& platform)
    {
        const uint16_t pixels = is_wide(platform) ? static_cast<uint16_t>(2 * platform.m_height) : platform.m_max;
        return static_cast<float>(std::max<uint16_t>(pixels, 1));
    }

    // The platform's last dispatched pointer position as a world point.
    void screen_to_world(const c_platform& platform, float& x, float& y) const
    {
        const float w = static_cast<float>(platform.m_width);
        const float h = static_cast<float>(platform.m_height);
        const float s = band_pixels(platform);
        x = (static_cast<float>(platform.m_previous.x) - w / 2.0f) / s * (2.0f * width);
        y = ((h - static_cast<float>(platform.m_previous.y)) - h / 2.0f) / s * (2.0f * width);
        x += position.x + pan_offset.x;
        y += position.y + pan_offset.y;
    }

    // A world point in UI units: 2048 across the shorter window side, centred, y up.
    void world_to_ui(const c_platform& platform, float x, float y, float& u, float& v) const
    {
        const float s = band_pixels(platform) / static_cast<float>(std::max<uint16_t>(platform.m_min, 1));
        u = (x - (position.x + pan_offset.x)) / width * s * 1024.0f;
        v = (y - (position.y + pan_offset.y)) / width * s * 1024.0f;
    }

    // A pointer drag in window pixels (y down): the world moves with the pointer.
    void pan(const c_platform& platform, int16_t dx, int16_t dy)
    {
        const float s = width * 2.0f / band_pixels(platform);
        pan_offset.x -= static_cast<float>(dx) * s;
        pan_offset.y += static_cast<float>(dy) * s;
        clamp();
    }

    // The closest zoom depends on the window: at 800 by 600 and an area of 4096 the view is never
    // narrower than a half width of 1600.
    void set_zoom(const c_platform& platform, float w)
    {
        const float closest = static_cast<float>(platform.m_max) * area_width / 2048.0f;
        target_width = std::min(std::max(w, closest), area_width);
    }

    // Whether a world point lies inside the band around position; the pan is not considered.
    bool contains(float x, float y) const
    {
        return position.x - width < x && x < position.x + width && position.y - width / 2.0f < y &&
               y < position.y + width / 2.0f;
    }

    // A named placement of the level document; the velocity carries on.
    void set_from_node(const c_scene_camera_node& node)
    {
        position = node.position;
        target = node.position;
        area_width = node.scene_width;
        target_width = node.scene_width;
        width = node.scene_width;
        pan_offset = vec3();
    }
};
