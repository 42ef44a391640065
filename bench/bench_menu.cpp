// The title menu with the generated data in an 800x600 window, after loading: one frame of
// update and draw submission (aim: at most 2 ms, median over 1000 frames), allocations a frame
// with the insects drawn and with them hidden (aim: 0 for both), and the live heap blocks before and after 1000 frames and a whole turn of the
// credits. Run under a display (xvfb-run -a bench/bench_menu); without one only the logic runs
// and nothing is drawn.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/cstatemenu.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
c_platform* g_platform = nullptr;
bool g_windowed = false;

// The menu, entered and loaded as the game does.
struct menu_run
{
    c_platform& platform;
    c_application_data data;
    c_state_menu menu;

    explicit menu_run(c_platform& p) : platform(p)
    {
        data.persistent.set_report_hosts("", "", 80);
        data.build_sound_table();
        menu.enter(platform, data);
        menu.resize(platform, data);
        while (g_windowed && platform.has_pending_loads())
            platform.load_next();
    }

    ~menu_run()
    {
        menu.leave(platform, data);
        data.stop_sounds(platform);
        platform.release_resources();
    }

    void frame()
    {
        data.music_step(platform);
        menu.update(platform, data);
        menu.render(platform, data);
        platform.flush(); // the last batch is submitted too
    }

    // The frame's drawing is done before the next one is timed.
    void finish() const
    {
        if (g_windowed)
            glFinish();
    }

    // Animation nodes drawn a frame: one render packet each.
    size_t packets() const
    {
        size_t n = 0;
        for (const c_scene_anim* a : menu.scene.anims)
            n += a->visible && a->anim_set.m_p_root ? a->anim_set.m_nodes.size() : 0;
        return n;
    }
};

void bm_menu_frame(benchmark::State& state)
{
    menu_run run(*g_platform);
    for (int i = 0; i < 300; ++i)
        run.frame();
    for (auto _ : state) {
        run.frame();
        state.PauseTiming();
        run.finish();
        state.ResumeTiming();
    }
    state.counters["packets"] = static_cast<double>(run.packets());
}

// Median of 1000 timed frames, in milliseconds.
double median_frame_ms(menu_run& run)
{
    return kiln_bench::median_time(1000, [] {}, [&] { run.frame(); }, [&] { run.finish(); });
}

double allocations_per_frame(menu_run& run, int frames)
{
    return kiln_bench::allocations_per_call(frames, [&] { run.frame(); });
}

void print_figures()
{
    menu_run run(*g_platform);
    // Past the fade and the first credits' entry.
    for (int i = 0; i < 300; ++i)
        run.frame();
    const double median = median_frame_ms(run);
    std::printf("title menu frame, update and draw submission%s: median %.3f ms over 1000 frames (aim: at most 2 ms)\n",
                g_windowed ? " at 800x600" : " (no display: nothing drawn)", median);

    const size_t blocks_before = kiln::tracked_block_count();
    const double with_insects = allocations_per_frame(run, 1000);
    const size_t blocks_after = kiln::tracked_block_count();
    const size_t packets = run.packets();
    for (c_scene_anim* anim : run.menu.scene.anims)
        anim->visible = 0;
    const double without_insects = allocations_per_frame(run, 1000);
    for (c_scene_anim* anim : run.menu.scene.anims)
        anim->visible = 1;
    std::printf("allocations a frame: %.1f with the insects drawn (%zu animation render packets), %.1f with them hidden "
                "(aim: 0 for both)\n",
                with_insects, packets, without_insects);

    // A whole turn of the credits: 23 blocks 401 steps apart, 801 on either side of the gap.
    const int turn = 22 * 401 + 2 * 801;
    for (int i = 0; i < turn; ++i)
        run.frame();
    std::printf("live heap blocks: %zu before and %zu after 1000 frames, %zu after a further turn of the credits (%d "
                "frames) (aim: equal)\n",
                blocks_before, blocks_after, kiln::tracked_block_count(), turn);
}
}

int main(int argc, char** argv)
{
    const auto data = std::filesystem::path(KILN_DATA_DIR) / "hollowmere";
    return kiln_bench::main_on_data(argc, argv, data, [](c_platform& platform, const kiln_bench::screen& screen) {
        g_platform = &platform;
        g_windowed = screen.windowed();

        benchmark::RegisterBenchmark("menu_frame", bm_menu_frame)->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RunSpecifiedBenchmarks();
        std::printf("\n");
        print_figures();
    });
}
