// One chapter frame (update and draw submission, no swap) over the test chapter's scene with 9
// icons in the bar, 5 tutorial hands and 20 collectables flying to the bar (aim: at most 2 ms
// at 800x600; run under Xvfb, or with no display for the logic alone), the same frame with
// nothing flying, and the heap over 1000 such steady frames (aim: no allocation a frame).
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "bench_support.h"
#include "test_chapter_state.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
c_platform* g_platform = nullptr;
bool g_windowed = false;

struct chapter_frame
{
    static constexpr int icon_count = 9;
    static constexpr int flight_count = 20;
    static constexpr int hand_count = 5;

    c_platform& platform;
    c_application_data data;
    test_chapter::chapter_record record;
    test_chapter::c_state_game_test chapter{&record, 1};
    int spawned = 0;

    explicit chapter_frame(c_platform& p) : platform(p)
    {
        data.persistent.set_report_hosts("", "", 80);
        chapter.enter(platform, data);
        chapter.resize(platform, data);
        // Textures load only where there is a context to load them into.
        while (g_windowed && platform.has_pending_loads())
            platform.load_next();
        chapter.fill_overlay.set_alpha(0);
        for (uint16_t i = 0; i < icon_count; ++i)
            chapter.puzzles[i] = chapter.puzzle_bar->add_puzzle(platform, chapter.icon_material, chapter.hint_material,
                                                                chapter.glow_material, chapter.circle_material,
                                                                chapter.font, 60000, static_cast<uint16_t>(i + 3));
        for (int i = 0; i < hand_count; ++i)
            chapter.tutorials.add_click_scene(platform, vec3(-2000.0f + 1000.0f * static_cast<float>(i), 0.0f, 0.0f));
        // The icons come in and settle, the hands fade in.
        for (int i = 0; i < 400; ++i)
            frame();
    }

    ~chapter_frame() { platform.release_resources(); }

    // Copies from all over the screen to the icons in turn.
    void spawn_flights()
    {
        while (chapter.collectables.size() < flight_count) {
            const int k = spawned++;
            const float x = -1200.0f + static_cast<float>((k * 397) % 2400);
            const float y = -900.0f + static_cast<float>((k * 211) % 1800);
            auto icon = chapter.puzzles.begin();
            std::advance(icon, k % icon_count);
            chapter.collectables.push_back(chapter.game_screen->add(
                &platform, KILN_NEW c_ui_collectable(x, y, 0.0f, 80.0f, 80.0f, chapter.icon_material, icon->second, icon->first)));
        }
    }

    void frame()
    {
        chapter.update(platform, data);
        chapter.render(platform, data);
        platform.flush(); // the last batch is submitted too
    }
};

void bm_frame(benchmark::State& state, bool flying)
{
    chapter_frame f(*g_platform);
    for (auto _ : state) {
        if (flying && f.chapter.collectables.size() < chapter_frame::flight_count) {
            state.PauseTiming();
            f.spawn_flights();
            state.ResumeTiming();
        }
        f.frame();
        state.PauseTiming();
        if (g_windowed)
            glFinish(); // the frame's drawing is done before the next one is timed
        state.ResumeTiming();
    }
}

// Live tracked blocks before and after 1000 frames with nothing flying, and allocations a frame.
void print_heap()
{
    chapter_frame f(*g_platform);
    for (int i = 0; i < 10; ++i)
        f.frame();
    const size_t blocks_before = kiln::tracked_block_count();
    const size_t allocations_before = kiln::allocation_count();
    for (int i = 0; i < 1000; ++i)
        f.frame();
    const size_t allocations = kiln::allocation_count() - allocations_before;
    std::printf("a steady chapter frame (9 icons, 5 hands, nothing flying): live heap blocks %zu before and %zu after "
                "1000 frames; %.2f allocations a frame (aim: 0)\n",
                blocks_before, kiln::tracked_block_count(), static_cast<double>(allocations) / 1000.0);
}
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kiln_bench::scratch_folder folder("kiln_bench_chapter");
    test_chapter::write_files(std::filesystem::path(KILN_DATA_DIR) / "hollowmere", true);
    c_platform platform;
    g_platform = &platform;
    kiln_bench::screen screen(platform);
    g_windowed = screen.windowed();

    benchmark::RegisterBenchmark("chapter_frame/flying", bm_frame, true)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("chapter_frame/steady", bm_frame, false)->Unit(benchmark::kMicrosecond)->UseRealTime();
    kiln_bench::summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    if (const double t = reporter.get("chapter_frame/flying"); t > 0.0)
        std::printf("a chapter frame with 9 icons, 20 flying collectables and 5 hands, update and draw submission %s: "
                    "%.1f microseconds (aim: at most 2000)\n",
                    screen.where(), t / 1e3);
    if (const double t = reporter.get("chapter_frame/steady"); t > 0.0)
        std::printf("the same frame with nothing flying %s: %.1f microseconds\n", screen.where(), t / 1e3);
    print_heap();
    benchmark::Shutdown();
    return 0;
}
