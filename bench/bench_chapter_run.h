#pragma once
// What the chapter benchmarks share: a chapter state entered and loaded as the game does (its
// textures uploaded when there is a window), pointer events at world points as the platform
// delivers them, one frame of update and draw submission, and the wait for the drawing to end.

#include "h/capplicationdata.h"
#include "h/cscenecamera.h"

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"

#include <cmath>
#include <cstdint>

// Where a world point of a scene shows, as the platform's stored pointer.
inline void aim_pointer(c_platform& platform, const c_scene_camera& camera, const vec3& world)
{
    const float scale = c_scene_camera::band_pixels(platform) / (2.0f * camera.width);
    platform.m_previous.x = static_cast<int16_t>(std::lround((world.x - camera.position.x) * scale + platform.m_width / 2.0f));
    platform.m_previous.y = static_cast<int16_t>(std::lround(platform.m_height / 2.0f - (world.y - camera.position.y) * scale));
}

template <typename STATE> struct chapter_run
{
    // A path point lives 141 ticks: a tap every 141 frames keeps one running.
    static constexpr int tap_every = 141;

    c_platform& platform;
    const bool windowed;
    c_application_data data;
    STATE chapter;
    int frames = 0;

    chapter_run(c_platform& p, bool in_window) : platform(p), windowed(in_window)
    {
        data.persistent.set_report_hosts("", "", 80);
        data.build_sound_table();
        chapter.enter(platform, data);
        chapter.resize(platform, data);
        while (windowed && platform.has_pending_loads())
            platform.load_next();
    }
    chapter_run(const chapter_run&) = delete;
    chapter_run& operator=(const chapter_run&) = delete;

    ~chapter_run()
    {
        chapter.leave(platform, data);
        data.stop_sounds(platform);
        platform.release_resources();
    }

    // A pointer event at a world point of the chapter's scene.
    void point_at(uint8_t phase, const vec3& world)
    {
        aim(world);
        chapter.pointer(platform, phase, 0, 0, data);
    }

    // The pointer's stored position, which a walking character follows.
    void aim(const vec3& world) { aim_pointer(platform, chapter.scene.camera, world); }

    void frame()
    {
        chapter.update(platform, data);
        chapter.render(platform, data);
        platform.flush(); // the last batch is submitted too
    }

    // A tap on the character every tap_every calls: its path particles.
    void tap_now_and_then()
    {
        if (frames++ % tap_every == 0)
            chapter.on_character_tapped(platform, data);
    }

    void finish() const
    {
        if (windowed)
            glFinish(); // the frame's drawing is done before the next one is timed
    }
};
