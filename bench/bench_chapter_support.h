#pragma once
// What the chapter benchmarks share: a chapter state entered and loaded as the game does (its
// textures uploaded when there is a window), pointer events at world points as the platform
// delivers them, frames of update and draw submission timed with the wait for their drawing left
// out; the documents a chapter's enter reads, and that enter timed on a platform that is never
// started.

#include "h/capplicationdata.h"
#include "h/cscenecamera.h"

#include "bench_scene_files.h"
#include "bench_support.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kiln_bench
{
// Where a world point of a scene shows, as the platform's stored pointer.
inline void aim_pointer(c_platform& platform, const c_scene_camera& camera, const vec3& world)
{
    const float scale = c_scene_camera::band_pixels(platform) / (2.0f * camera.width);
    platform.m_previous.x = static_cast<int16_t>(std::lround((world.x - camera.position.x) * scale + platform.m_width / 2.0f));
    platform.m_previous.y = static_cast<int16_t>(std::lround(platform.m_height / 2.0f - (world.y - camera.position.y) * scale));
}

// A chapter state entered and loaded as the game does, left again at the end.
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

    // The benchmark's frames, each after `between` and followed by the wait for its drawing,
    // both untimed.
    template <typename B> void time_frames(benchmark::State& state, B&& between)
    {
        for (auto _ : state) {
            state.PauseTiming();
            between();
            state.ResumeTiming();
            frame();
            state.PauseTiming();
            finish();
            state.ResumeTiming();
        }
    }

    // The median of 1000 frames timed the same way, in microseconds.
    template <typename B> double median_frame_us(B&& between)
    {
        return median_time<std::micro>(1000, between, [&] { frame(); }, [&] { finish(); });
    }
};

// The font, each level with its layers' tile files and animations, then the character.
inline std::vector<std::string> chapter_files_read(std::initializer_list<const char*> levels, const std::string& character)
{
    std::vector<std::string> files{"font/font_desc.xml"};
    for (const char* level : levels)
        for (const std::string& file : scene_files_read(level))
            files.push_back(file);
    files.push_back(character);
    return files;
}

// The chapter's enter: its texture requests are queued, and dropped again between runs as a
// state switch does.
template <typename CHAPTER> void chapter_enter(benchmark::State& state)
{
    c_platform platform;
    i_platform_state_machine machine;
    platform.set_screen_size(machine, 800, 600, platform);
    c_application_data data;
    data.persistent.set_report_hosts("", "", 80);
    data.build_sound_table();
    for (auto _ : state) {
        auto* chapter = KILN_NEW CHAPTER();
        chapter->enter(platform, data);
        state.PauseTiming();
        delete chapter;
        platform.release_resources();
        data.music_current = nullptr;
        state.ResumeTiming();
    }
}
}
