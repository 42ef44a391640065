#pragma once
// Plays the real game frame by frame: the application's own frames (input dispatch, loading
// frames, fixed updates, drawing, state switches) on a clock of the driver's, one 60 Hz tick a
// frame, with the pointer fed through the platform's own input handlers, as the window library
// would call them. It runs in a window (under Xvfb in the tests) or without one at 800 by 600,
// where nothing is drawn and textures are not uploaded.
//
// Tests aim at what they see in the running state: world points through its scene camera, UI
// points in UI units.

#include "h/capplication.h"
#include "h/cscenecamera.h"

#include "test_game_fakes.h"

#include "kiln2/kiln_platform_desktop.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdint>
#include <functional>

// Where a world point shows through a scene camera, in window pixels.
inline void world_to_pixel(const c_platform& platform, const c_scene_camera& camera, float x, float y, int& px, int& py)
{
    const float w = platform.m_width, h = platform.m_height;
    const float scale = c_scene_camera::band_pixels(platform) / (2.0f * camera.width);
    px = static_cast<int>(std::lround((x - camera.position.x - camera.pan_offset.x) * scale + w / 2.0f));
    py = static_cast<int>(std::lround(h / 2.0f - (y - camera.position.y - camera.pan_offset.y) * scale));
}

// The platform's last pointer sample put where a world point shows, as an event there leaves it.
inline void aim_at_world(c_platform& platform, const c_scene_camera& camera, const vec3& p)
{
    int x = 0, y = 0;
    world_to_pixel(platform, camera, p.x, p.y, x, y);
    platform.m_previous.x = static_cast<int16_t>(x);
    platform.m_previous.y = static_cast<int16_t>(y);
}

// A pointer event at window pixels handed to a state as the platform's dispatch hands it: a drag
// or a release carries the move since the last event, a press none.
template <typename State>
inline void send_pointer(c_platform& platform, State& state, c_application_data& data, uint8_t phase, int x, int y)
{
    const auto dx = static_cast<uint16_t>(x - platform.m_previous.x);
    const auto dy = static_cast<uint16_t>(y - platform.m_previous.y);
    platform.m_previous.x = static_cast<int16_t>(x);
    platform.m_previous.y = static_cast<int16_t>(y);
    state.pointer(platform, phase, phase == pointer_press ? 0 : dx, phase == pointer_press ? 0 : dy, data);
}

// Where a UI point shows, in window pixels.
inline void ui_to_pixel(const c_platform& platform, float u, float v, int& px, int& py)
{
    const float w = platform.m_width, h = platform.m_height, s = platform.m_min;
    px = static_cast<int>(std::lround((u / 2048.0f + 0.5f) * s + (w - s) / 2.0f));
    py = static_cast<int>(std::lround(h - ((v / 2048.0f + 0.5f) * s + (h - s) / 2.0f)));
}

class c_game_driver
{
public:
    static constexpr int headless_width = 800;
    static constexpr int headless_height = 600;

    c_platform platform;
    c_application application;
    c_recording_sound_engine sounds;
    const bool windowed;
    uint32_t frames_run = 0;
    uint32_t ticks_run = 0; // the clock, in 60 Hz ticks since start

    // The pointer as the next frame will sample it, in window pixels.
    int pointer_x = headless_width / 2;
    int pointer_y = headless_height / 2;
    bool button = false;

    explicit c_game_driver(bool in_window) : windowed(in_window) {}
    c_game_driver(const c_game_driver&) = delete;
    c_game_driver& operator=(const c_game_driver&) = delete;

    // Opens the window (or sizes the headless platform) and starts the application as the
    // loop would, with the driver's clock and the recording sound engine.
    void start()
    {
        s_now_ms = start_ms;
        platform.m_p_clock = [] { return s_now_ms; };
        // Nothing waits: the clock moves only when the driver says.
        platform.m_p_sleep = [](uint32_t) {};
        if (windowed) {
            platform.init();
            if (platform.m_p_sound_engine)
                platform.m_p_sound_engine->drop();
        } else {
            platform.m_headless_width = headless_width;
            platform.m_headless_height = headless_height;
        }
        platform.m_p_sound_engine = &sounds;
        platform.begin(application);
    }

    // The platform's end, without closing the window library: that would unload the software
    // renderer, whose remaining blocks the leak checker would then report as ours.
    void stop()
    {
        application.stop(platform);
        platform.release_resources();
        platform.m_p_sound_engine = nullptr;
    }

    // One frame, one tick of the clock later. Long waits may pass up to five ticks a frame (the
    // most updates the loop runs in one), drawing fewer frames for the same game time.
    void frame(int ticks = 1)
    {
        ++frames_run;
        ticks_run += static_cast<uint32_t>(ticks);
        s_now_ms = start_ms + (ticks_run * 1000u + 59u) / 60u;
        platform.on_mouse_pos(pointer_x, pointer_y);
        platform.on_mouse_button(GLFW_MOUSE_BUTTON_LEFT, button ? GLFW_PRESS : GLFW_RELEASE);
        if (!windowed)
            skip_uploads();
        platform.run_frame(application);
    }

    void frames(int n, int ticks_per_frame = 1)
    {
        for (int i = 0; i < n; ++i)
            frame(ticks_per_frame);
    }

    // Frames until done() holds, at most max_frames; true when it held.
    bool run_until(const std::function<bool()>& done, int max_frames, int ticks_per_frame = 1)
    {
        for (int i = 0; i < max_frames; ++i) {
            if (done())
                return true;
            frame(ticks_per_frame);
        }
        return done();
    }

    // Frames until nothing waits to be loaded.
    void finish_loading() { run_until([this] { return !platform.has_pending_loads(); }, 100); }

    // The pointer moves there with the button up: no event, only the next sample.
    void move_to(int x, int y)
    {
        pointer_x = x;
        pointer_y = y;
        frame();
    }

    void press()
    {
        button = true;
        frame();
    }

    void release()
    {
        button = false;
        frame();
    }

    // A press and a release at one spot, each in a frame of its own.
    void tap(int x, int y)
    {
        move_to(x, y);
        press();
        release();
    }

    // What a slow frame lets pass before it samples the pointer: the button goes down at
    // (x0, y0), the pointer moves to (x1, y1), and the button comes up again there when
    // `released`. Then the frame.
    void between_frames(int x0, int y0, int x1, int y1, bool released)
    {
        platform.on_mouse_pos(x0, y0);
        platform.on_mouse_button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        pointer_x = x1;
        pointer_y = y1;
        button = !released;
        frame();
    }

    // Press at (x0, y0), one drag event a frame towards (x1, y1) in the given number of steps,
    // release there.
    void drag(int x0, int y0, int x1, int y1, int steps)
    {
        move_to(x0, y0);
        press();
        for (int i = 1; i <= steps; ++i) {
            pointer_x = x0 + (x1 - x0) * i / steps;
            pointer_y = y0 + (y1 - y0) * i / steps;
            frame();
        }
        release();
    }

    void tap_world(const c_scene_camera& camera, const vec3& p)
    {
        int x = 0, y = 0;
        world_to_pixel(platform, camera, p.x, p.y, x, y);
        tap(x, y);
    }

    void tap_ui(const vec3& p)
    {
        int x = 0, y = 0;
        ui_to_pixel(platform, p.x, p.y, x, y);
        tap(x, y);
    }

    // The current state as a T, or null.
    template <typename T> T* state() const { return dynamic_cast<T*>(application.m_current.get()); }

private:
    static constexpr uint32_t start_ms = 1000;
    static inline uint32_t s_now_ms = start_ms;

    // Without a window textures cannot be uploaded: what was requested counts as loaded, unread,
    // so the frames that follow are ordinary frames.
    void skip_uploads()
    {
        auto& textures = platform.m_textures;
        while (textures.has_pending())
            textures.m_loaded.add(textures.m_pending.release(textures.m_pending.begin()));
        auto& materials = platform.m_materials;
        while (materials.has_pending())
            materials.m_loaded.add(materials.m_pending.release(materials.m_pending.begin()));
    }
};
