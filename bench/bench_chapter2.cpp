// Chapter 2 on the generated data in an 800x600 window (run under a display: xvfb-run -a
// bench/bench_chapter2; without one only the logic runs and nothing is drawn), and its two puzzles:
// a frame of update and draw submission, no swap, in the median of 1000 (aim: at most 2000
// microseconds), and the allocations a frame with nothing spawning (aim: 0).
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/cstategame2.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
c_platform* g_platform = nullptr;
bool g_windowed = false;

// Waits for the frame's drawing before the next one is timed.
void finish_drawing()
{
    if (g_windowed)
        glFinish();
}

// ---- Chapter 2 ----

// The chapter entered and loaded as the game does, past its opening fade: the aphid led along
// the root by a pointer 800 units ahead of it (put back at its start before the root's end), the
// pollen, both lights, the cricket glowing and both jelly drops draining.
struct chapter2_run
{
    c_platform& platform;
    c_application_data data;
    c_state_game_2 chapter;
    c_scene_path_node* start = nullptr;
    c_scene_path_node* turn_back = nullptr;

    explicit chapter2_run(c_platform& p) : platform(p)
    {
        data.persistent.set_report_hosts("", "", 80);
        data.build_sound_table();
        chapter.enter(platform, data);
        chapter.resize(platform, data);
        while (g_windowed && platform.has_pending_loads())
            platform.load_next();
        start = chapter.scene.find_path_node("p");
        turn_back = chapter.scene.find_path_node("ax");
        if (!chapter.aphid || chapter.unplayable || chapter.drops.size() != 2) {
            std::fprintf(stderr, "chapter 2's generated level is not whole\n");
            std::exit(1);
        }
        for (int i = 0; i < 600; ++i)
            frame();
        chapter.cricket_glowing = 1;
        for (c_state_game_2::c_liquid_drop* drop : chapter.drops)
            drop->release();
        aim(chapter.aphid->get_position());
        chapter.pointer(platform, pointer_press, 0, 0, data);
        aim(ahead());
        chapter.pointer(platform, pointer_drag, 0, 0, data);
    }

    ~chapter2_run()
    {
        chapter.leave(platform, data);
        data.stop_sounds(platform);
        platform.release_resources();
    }

    vec3 ahead() const { return chapter.aphid->get_position() + vec3(800.0f, 0.0f, 0.0f); }

    // The pointer's stored position, which the walking aphid follows.
    void aim(const vec3& world)
    {
        const c_scene_camera& camera = chapter.scene.camera;
        const float scale = c_scene_camera::band_pixels(platform) / (2.0f * camera.width);
        platform.m_previous.x = static_cast<int16_t>(std::lround((world.x - camera.position.x) * scale + platform.m_width / 2.0f));
        platform.m_previous.y = static_cast<int16_t>(std::lround(platform.m_height / 2.0f - (world.y - camera.position.y) * scale));
    }

    void between()
    {
        c_scene_character* aphid = chapter.aphid;
        if (aphid->node == turn_back) {
            aphid->node = start;
            aphid->path = start->paths.front();
            aphid->path_t = 0.0f;
        }
        aim(ahead());
    }

    void frame()
    {
        chapter.update(platform, data);
        chapter.render(platform, data);
        platform.flush();
    }
};

// One of the chapter's puzzles on its own, as the chapter runs it.
template <typename P> void puzzle_frame(c_platform& platform, c_application_data& data, P& puzzle)
{
    puzzle.update(platform, data);
    puzzle.render(platform, data);
    platform.flush();
}

void bm_chapter2_frame(benchmark::State& state)
{
    chapter2_run run(*g_platform);
    for (auto _ : state) {
        state.PauseTiming();
        run.between();
        state.ResumeTiming();
        run.frame();
        state.PauseTiming();
        finish_drawing();
        state.ResumeTiming();
    }
}

void print_chapter2_figures()
{
    chapter2_run run(*g_platform);
    const double scene = kiln_bench::median_time<std::micro>(1000, [&] { run.between(); }, [&] { run.frame(); },
                                                              finish_drawing);
    const double scene_allocations = kiln_bench::allocations_per_call(1000, [&] {
        run.between();
        run.frame();
    });
    // The engine's animation drawing takes heap blocks for every node it draws; without the
    // animations what is left is the chapter's own.
    c_scene_level* aphid_level = run.chapter.scene.find_level(run.chapter.aphid->level_name);
    aphid_level->characters.clear();
    for (c_scene_anim* anim : run.chapter.scene.anims)
        anim->visible = 0;
    const double scene_hidden = kiln_bench::allocations_per_call(1000, [&] {
        run.between();
        run.frame();
    });
    aphid_level->characters.push_back(run.chapter.aphid);
    for (c_scene_anim* anim : run.chapter.scene.anims)
        anim->visible = 1;
    std::printf("chapter 2 frame with the aphid walking, pollen, both lights, the cricket glow and two draining drops%s: "
                "median %.1f microseconds over 1000 frames (aim: at most 2000); allocations a frame (aim: 0): %.2f with "
                "the aphid, the cricket, the weevil and the catcher drawn, %.2f with them hidden\n",
                g_windowed ? " at 800x600" : " (no display: nothing drawn)", scene, scene_allocations, scene_hidden);

    c_game_puzzle_c2_p1& chimes = run.chapter.chime_puzzle;
    c_game_puzzle_c2_p3& tiles = run.chapter.tile_puzzle;
    const auto chime_frame = [&] { puzzle_frame(run.platform, run.data, chimes); };
    const auto tile_frame = [&] { puzzle_frame(run.platform, run.data, tiles); };
    const double chime_us = kiln_bench::median_time<std::micro>(1000, [] {}, chime_frame, finish_drawing);
    const double chime_allocations = kiln_bench::allocations_per_call(1000, chime_frame);
    chimes.glow_anim->visible = 0;
    const double chime_hidden = kiln_bench::allocations_per_call(1000, chime_frame);
    // A tile swinging to its new angle the whole time.
    const double tile_us = kiln_bench::median_time<std::micro>(
        1000, [&] { tiles.nodes[7]->target_angle += 0.01f; }, tile_frame, finish_drawing);
    const double tile_allocations = kiln_bench::allocations_per_call(1000, tile_frame);
    std::printf("chime puzzle frame (playing its rounds): median %.1f microseconds, %.2f allocations a frame with the "
                "big glow-worm drawn, %.2f without; tile puzzle frame (a tile swinging): median %.1f microseconds, %.2f "
                "allocations a frame (aims: at most 2000, 0)\n",
                chime_us, chime_allocations, chime_hidden, tile_us, tile_allocations);
}
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    {
        kiln_bench::working_folder data(std::filesystem::path(KILN_DATA_DIR) / "hollowmere");
        c_platform platform;
        g_platform = &platform;
        kiln_bench::screen screen(platform);
        g_windowed = screen.windowed();

        benchmark::RegisterBenchmark("chapter2_frame", bm_chapter2_frame)->Unit(benchmark::kMicrosecond)->UseRealTime();
        kiln_bench::summary_reporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\n");
        print_chapter2_figures();
    }
    benchmark::Shutdown();
    return 0;
}
