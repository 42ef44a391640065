// The chapters on the generated data in an 800x600 window (run under a display: xvfb-run -a
// bench/bench_chapters; without one only the logic runs and nothing is drawn). One section a
// chapter; each registers its benchmarks and prints its figures after the table.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/cstategame4.h"

#include "bench_chapter_run.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
c_platform* g_platform = nullptr;
bool g_windowed = false;
}

// ---- Chapter 4 ----
// - one frame of update and draw submission, no swap, with every seed head blown (their petals
//   falling), the stag snapping, the stick being laid, the lights, the beetle's glow and path
//   particles running after a tap (aim: at most 2000 microseconds);
// - one update of the peg board and of the jigsaw;
// - allocations a tick in the chapter's and the puzzles' own steps (aim: 0).
namespace chapter4
{
// The chapter entered and loaded as the game does, past its opening fade, every gate opened and
// every seed head blown. The bee walks along its way from "1" to "10", again and again.
struct run : chapter_run<c_state_game_4>
{
    c_scene_character* bee = nullptr;

    explicit run(c_platform& p) : chapter_run(p, g_windowed)
    {
        bee = chapter.scene.character.get();
        if (!bee || chapter.unplayable) {
            std::fprintf(stderr, "chapter 4's generated level is not whole\n");
            std::exit(1);
        }
        for (int i = 0; i < 600; ++i)
            frame();
        for (uint16_t set : {1, 5}) {
            const vec3 at = chapter.markers()[set - 1]->get_position();
            chapter.use_set(platform, data, set, at.x, at.y, 0.0f);
        }
        for (c_state_game_4::seed_head* head : chapter.seed_heads)
            head->blow();
        chapter.stag->play_anims(c_scene_anim::change_anims_node("snap", 600, "idle", 128));
        point_at(pointer_press, bee->get_position());
        point_at(pointer_drag, ahead());
    }

    vec3 ahead() const { return bee->get_position() + vec3(800.0f, 150.0f, 0.0f); }

    // Between timed frames: the pointer ahead of the bee, the bee back near the start before the
    // stag, and a tap's path particles now and then.
    void between(bool tapping)
    {
        if (bee->node == chapter.scene.find_path_node("10")) {
            bee->node = chapter.scene.find_path_node("1");
            bee->path = bee->node->paths.back();
            bee->path_t = 0.0f;
        }
        aim(ahead());
        if (tapping)
            tap_now_and_then();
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
        r.finish();
        state.ResumeTiming();
    }
}

template <typename PUZZLE> void bm_puzzle_update(benchmark::State& state, PUZZLE c_state_game_4::*puzzle)
{
    run r(*g_platform);
    PUZZLE& p = r.chapter.*puzzle;
    for (auto _ : state)
        p.update(r.platform, r.data);
}

void bm_peg_update(benchmark::State& state) { bm_puzzle_update(state, &c_state_game_4::peg_puzzle); }
void bm_jigsaw_update(benchmark::State& state) { bm_puzzle_update(state, &c_state_game_4::jigsaw_puzzle); }

void register_benchmarks()
{
    benchmark::RegisterBenchmark("chapter4_frame", bm_frame)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("chapter4_peg_update", bm_peg_update)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("chapter4_jigsaw_update", bm_jigsaw_update)->Unit(benchmark::kNanosecond);
}

void print_figures(kiln_bench::summary_reporter& reporter, const kiln_bench::screen& screen)
{
    run r(*g_platform);
    const double median = kiln_bench::median_time<std::micro>(
        1000, [&] { r.between(true); }, [&] { r.frame(); }, [&] { r.finish(); });
    std::printf("chapter 4 frame with the seed heads blown, the stag, the stick, the lights and path particles, update "
                "and draw submission%s: median %.1f microseconds over 1000 frames (aim: at most 2000)\n",
                g_windowed ? " at 800x600" : " (no display: nothing drawn)", median);
    if (const double t = reporter.get("chapter4_frame"); t > 0.0)
        std::printf("chapter4_frame above %s: %.1f microseconds a frame (aim: at most 2000)\n", screen.where(), t / 1e3);
    std::printf("peg board update: %.0f ns; jigsaw update: %.0f ns\n", reporter.get("chapter4_peg_update"),
                reporter.get("chapter4_jigsaw_update"));

    // The chapter's own steps: its update with no particles spawning (no taps, the trails gone),
    // the drawing left out; the puzzles' updates and a peg move and reset.
    for (int i = 0; i < run::tap_every; ++i) {
        r.between(false);
        r.frame();
    }
    const double chapter_ticks = kiln_bench::allocations_per_call(1000, [&] {
        r.between(false);
        r.chapter.update(r.platform, r.data);
    });
    c_game_puzzle_c4_p3& board = r.chapter.peg_puzzle;
    const double peg = kiln_bench::allocations_per_call(1000, [&] {
        board.update(r.platform, r.data);
        aim_pointer(r.platform, board.scene.camera, board.grid[0][2]->position);
        board.pointer(r.platform, pointer_press, 0, 0, r.data);
        aim_pointer(r.platform, board.scene.camera, board.grid[2][2]->position);
        board.pointer(r.platform, pointer_release, 0, 0, r.data);
        aim_pointer(r.platform, board.scene.camera, board.reset_spot);
        board.pointer(r.platform, pointer_release, 0, 0, r.data);
    });
    c_game_puzzle_c4_p5& jigsaw = r.chapter.jigsaw_puzzle;
    const double pieces = kiln_bench::allocations_per_call(1000, [&] {
        jigsaw.update(r.platform, r.data);
        const vec3 start = jigsaw.pieces.front()->start;
        aim_pointer(r.platform, jigsaw.scene.camera, start);
        jigsaw.pointer(r.platform, pointer_press, 0, 0, r.data);
        jigsaw.pointer(r.platform, pointer_drag, 3, 3, r.data);
        jigsaw.pointer(r.platform, pointer_release, 0, 0, r.data);
    });
    std::printf("allocations a tick (aim: 0): %.2f in the chapter's update with no particle spawning, %.2f in a peg "
                "board update with a move and a reset, %.2f in a jigsaw update with a drag and a release\n",
                chapter_ticks, peg, pieces);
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

        chapter4::register_benchmarks();
        kiln_bench::summary_reporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);

        std::printf("\n");
        chapter4::print_figures(reporter, screen);
    }
    benchmark::Shutdown();
    return 0;
}
