// One frame of the animation editor in materials mode, in a real 640 x 480 window (run it on
// a display; Xvfb with Mesa's software renderer in CI): the editor state's update and the
// submission of its drawing, without the buffer swap. Prints the CPU time per frame and the
// allocations a steady frame makes, against the goals of 2 ms and none.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/capplication.h"

#include "../bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
// The editor started in its data folder with every texture loaded.
struct running_editor
{
    kiln_bench::scratch_folder folder{"kiln_bench_editor"}; // the editor's autosave lands here
    c_application application;
    c_platform platform{application};

    running_editor()
    {
        folder.link_all(KILN_BENCH_DATA_DIR);
        platform.init();
        platform.begin(application);
        while (platform.has_pending_loads())
            platform.load_next();
    }
    ~running_editor() { platform.end(application); }

    void frame()
    {
        application.update(platform);
        platform.clear_screen();
        application.render(platform);
    }
};

running_editor* g_p_editor = nullptr;
double g_allocations_per_frame = -1.0;

void bm_editor_frame(benchmark::State& state)
{
    running_editor& editor = *g_p_editor;
    for (auto _ : state) {
        editor.frame();
        state.PauseTiming();
        editor.platform.swap_buffers();
        state.ResumeTiming();
    }
}
BENCHMARK(bm_editor_frame)->Unit(benchmark::kMillisecond);

// Frames after the first few allocate nothing: the UI's text and quads are built once.
void count_steady_allocations(running_editor& editor)
{
    for (int i = 0; i < 10; ++i)
        editor.frame();
    constexpr int frames = 600;
    const std::size_t before = kiln::allocation_count();
    for (int i = 0; i < frames; ++i)
        editor.frame();
    g_allocations_per_frame = static_cast<double>(kiln::allocation_count() - before) / frames;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    {
        running_editor editor;
        g_p_editor = &editor;
        count_steady_allocations(editor);
        kiln_bench::summary_reporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        if (const double ns = reporter.get("bm_editor_frame"); ns > 0.0)
            std::printf("bm_editor_frame: %.3f ms CPU per editor frame, update and draw submission, materials mode, "
                        "640x480 (goal: at most 2 ms)\n",
                        ns / 1e6);
        std::printf("allocations per steady frame: %.2f (goal: 0)\n", g_allocations_per_frame);
        std::fflush(stdout);
        g_p_editor = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
