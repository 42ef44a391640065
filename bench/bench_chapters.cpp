// The chapters on the generated data in an 800x600 window (run under a display: xvfb-run -a
// bench/bench_chapters; without one only the logic runs and nothing is drawn), one section each.
//
// Chapter 5:
// - one frame of update and draw submission, no swap, with the moths flying off, the mushroom
//   steps growing, both lights, the pollen and path particles running after a tap (aim: at most
//   2000 microseconds);
// - the ring lock's update with all fifteen tiles gliding and turning, and its draw submission;
// - allocations a tick in the chapter's own steps and in its puzzles' updates, once nothing
//   spawns particles (aim: 0).
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/cstategame5.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
c_platform* g_platform = nullptr;
bool g_windowed = false;

void finish_frame()
{
    if (g_windowed)
        glFinish(); // the frame's drawing is done before the next one is timed
}

namespace chapter5
{
// The chapter entered and loaded as the game does, past its opening fade, with the moths sent
// off and the mushroom steps set growing; the steps start again from nothing whenever they are
// full, and a tap on the bug every 141 frames keeps path particles running.
struct run
{
    static constexpr int tap_every = 141;

    c_platform& platform;
    c_application_data data;
    c_state_game_5 chapter;
    int frames = 0;

    explicit run(c_platform& p) : platform(p)
    {
        data.persistent.set_report_hosts("", "", 80);
        data.build_sound_table();
        chapter.enter(platform, data);
        chapter.resize(platform, data);
        while (g_windowed && platform.has_pending_loads())
            platform.load_next();
        if (chapter.unplayable || !chapter.scene.character.is_set()) {
            std::fprintf(stderr, "chapter 5's generated level is not whole\n");
            std::exit(1);
        }
        for (int i = 0; i < 600; ++i)
            frame();
        chapter.on_puzzle_completed(platform, data, 1);
        for (c_state_game_5::c_mushroom_node* m : chapter.mushrooms)
            m->growing = 1;
    }

    ~run()
    {
        chapter.leave(platform, data);
        data.stop_sounds(platform);
        platform.release_resources();
    }

    void frame()
    {
        chapter.update(platform, data);
        chapter.render(platform, data);
        platform.flush(); // the last batch is submitted too
    }

    void between(bool tapping)
    {
        for (c_state_game_5::c_mushroom_node* m : chapter.mushrooms)
            if (m->scale >= 1.0f)
                m->scale = 0.0f;
        if (tapping && frames++ % tap_every == 0)
            chapter.on_character_tapped(platform, data);
    }
};

// The lock with every tile on the move: the spares exchanged and every ring turned every 60
// updates, so the tiles glide 1100 units (55 updates) and turn a quarter (39 updates).
struct lock_run
{
    c_game_puzzle_c5_p7& lock;
    int updates = 0;

    explicit lock_run(c_game_puzzle_c5_p7& l) : lock(l) {}

    void between()
    {
        if (updates++ % 60 == 0) {
            lock.swap_spares();
            for (int k = 0; k < 3; ++k)
                lock.rotate_ring(k);
        }
    }
};

void bm_frame(benchmark::State& state)
{
    run r(*g_platform);
    for (auto _ : state) {
        state.PauseTiming();
        r.between(true);
        state.ResumeTiming();
        r.frame();
        state.PauseTiming();
        finish_frame();
        state.ResumeTiming();
    }
}

void bm_lock_update(benchmark::State& state)
{
    run r(*g_platform);
    lock_run l(r.chapter.ring_puzzle);
    for (auto _ : state) {
        l.between();
        r.chapter.ring_puzzle.update(r.platform, r.data);
    }
}

void bm_lock_draw(benchmark::State& state)
{
    run r(*g_platform);
    lock_run l(r.chapter.ring_puzzle);
    for (auto _ : state) {
        state.PauseTiming();
        l.between();
        r.chapter.ring_puzzle.update(r.platform, r.data);
        state.ResumeTiming();
        r.chapter.ring_puzzle.render(r.platform, r.data);
        r.platform.flush();
        state.PauseTiming();
        finish_frame();
        state.ResumeTiming();
    }
}

void print_figures()
{
    run r(*g_platform);
    const double median = kiln_bench::median_time<std::micro>(
        1000, [&] { r.between(true); }, [&] { r.frame(); }, [] { finish_frame(); });
    std::printf("chapter 5 frame with the moths flying, the mushrooms growing, lights, pollen and path particles, update "
                "and draw submission%s: median %.1f microseconds over 1000 frames (aim: at most 2000)\n",
                g_windowed ? " at 800x600" : " (no display: nothing drawn)", median);

    // No more taps: past the last path point's life nothing spawns.
    for (int i = 0; i < run::tap_every; ++i) {
        r.between(false);
        r.frame();
    }
    const double tick = kiln_bench::allocations_per_call(1000, [&] {
        r.between(false);
        r.chapter.update(r.platform, r.data);
    });
    lock_run l(r.chapter.ring_puzzle);
    const double lock = kiln_bench::allocations_per_call(1000, [&] {
        l.between();
        r.chapter.ring_puzzle.update(r.platform, r.data);
    });
    r.chapter.countdown_puzzle.countdown = 2000;
    const double view = kiln_bench::allocations_per_call(1000, [&] { r.chapter.countdown_puzzle.update(r.platform, r.data); });
    std::printf("allocations a tick with no particle spawning (aim: 0): %.2f in the chapter's update (moths, mushrooms, "
                "lights, door, events and the scene), %.2f in the ring lock's update with every tile moving, %.2f in the "
                "night view's update\n",
                tick, lock, view);
}

void register_benchmarks()
{
    benchmark::RegisterBenchmark("chapter5_frame", bm_frame)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("chapter5_lock_update", bm_lock_update)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("chapter5_lock_draw", bm_lock_draw)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void print_summary(const kiln_bench::summary_reporter& reporter, const kiln_bench::screen& screen)
{
    if (const double t = reporter.get("chapter5_frame"); t > 0.0)
        std::printf("chapter5_frame above %s: %.1f microseconds a frame (aim: at most 2000)\n", screen.where(), t / 1e3);
    const double update = reporter.get("chapter5_lock_update"), draw = reporter.get("chapter5_lock_draw");
    if (update > 0.0 && draw > 0.0)
        std::printf("chapter 5's ring lock with 15 tiles moving: %.2f microseconds an update, %.2f microseconds a draw "
                    "submission\n",
                    update / 1e3, draw / 1e3);
    print_figures();
}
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

        chapter5::register_benchmarks();
        kiln_bench::summary_reporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);

        std::printf("\n");
        chapter5::print_summary(reporter, screen);
    }
    benchmark::Shutdown();
    return 0;
}
