// Chapter 1 on the generated data in an 800x600 window (run under a display: xvfb-run -a
// bench/bench_chapter1; without one only the logic runs and nothing is drawn):
// - one frame of update and draw submission, no swap, with the scene, the pollen, both lights,
//   the grub walking along its branch and path particles running after a tap (aim: at most
//   2000 microseconds);
// - allocations a frame once nothing spawns particles (aim: 0), with the animations drawn and
//   with them hidden, and the live heap blocks before and after;
// - the chapter's enter against RapidXML's bare parse of every document it reads, each
//   object's animation document counted once per object (aim: at most 3x).
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/cstategame1.h"

#include "bench_chapter_support.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
c_platform* g_platform = nullptr;
bool g_windowed = false;

// The chapter entered and loaded as the game does, past its opening fade, with the grub pressed
// and led along its branch by a pointer 800 units ahead of it. Before it would reach the end of
// its way it is put back at its start, so it walks for as long as the benchmark runs.
struct chapter1_run : kiln_bench::chapter_run<c_state_game_1>
{
    c_scene_character_c1* grub = nullptr;
    c_scene_path_node* first = nullptr;
    c_scene_path_node* last_but_one = nullptr;

    explicit chapter1_run(c_platform& p) : chapter_run(p, g_windowed)
    {
        grub = chapter.character;
        first = chapter.scene.find_path_node("4");
        last_but_one = chapter.scene.find_path_node("6");
        if (!grub || !first || !last_but_one || chapter.unplayable) {
            std::fprintf(stderr, "chapter 1's generated level is not whole\n");
            std::exit(1);
        }
        for (int i = 0; i < 520; ++i)
            frame();
        point_at(pointer_press, grub->get_position());
        point_at(pointer_drag, ahead());
    }

    vec3 ahead() const { return grub->get_position() + vec3(800.0f, 0.0f, 0.0f); }

    // Between timed frames: the pointer ahead of the grub, the grub back at its start before its
    // last path, and a tap's path particles now and then.
    void between(bool tapping)
    {
        if (grub->node == last_but_one) {
            grub->node = first;
            grub->path = first->paths.front();
            grub->path_t = 0.0f;
        }
        aim(ahead());
        if (tapping)
            tap_now_and_then();
    }

    // Animation nodes drawn a frame: one render packet each.
    size_t packets() const
    {
        size_t n = grub->anim_set.m_nodes.size();
        for (const c_scene_anim* a : chapter.scene.anims)
            n += a->visible && a->anim_set.m_p_root ? a->anim_set.m_nodes.size() : 0;
        return n;
    }

    size_t particles() const
    {
        size_t n = 0;
        for (const c_scene_particle* e : chapter.scene.particles)
            n += e->particles.size();
        return n;
    }
};

void bm_frame(benchmark::State& state)
{
    chapter1_run run(*g_platform);
    run.time_frames(state, [&] { run.between(true); });
    state.counters["packets"] = static_cast<double>(run.packets());
    state.counters["particles"] = static_cast<double>(run.particles());
}

// Every document enter reads: the font, the puzzle's scene and the chapter's, each with its
// layers' tile files and its animations, and the grub.
std::vector<std::string> files_read()
{
    return kiln_bench::chapter_files_read({"c1p2.xml", "c1.xml"}, "anims/grub.xml");
}

void bm_bare_parse(benchmark::State& state) { kiln_bench::bare_parse(state, files_read()); }

// The same files read from disk and parsed into the engine's documents: the share of enter that
// is file reading.
void bm_read_and_parse(benchmark::State& state) { kiln_bench::read_and_parse(state, files_read()); }

// The chapter's enter on a platform that is never started: its texture requests are queued,
// and dropped again between runs as a state switch does.
void bm_enter(benchmark::State& state) { kiln_bench::chapter_enter<c_state_game_1>(state); }

double allocations_per_frame(chapter1_run& run, int frames)
{
    return kiln_bench::allocations_per_call(frames, [&] {
        run.between(false);
        run.frame();
    });
}

void print_figures()
{
    chapter1_run run(*g_platform);
    // With path particles running.
    const double median = run.median_frame_us([&] { run.between(true); });
    std::printf("chapter 1 frame with the grub walking and path particles, update and draw submission%s: median %.1f "
                "microseconds over 1000 frames (aim: at most 2000)\n",
                g_windowed ? " at 800x600" : " (no display: nothing drawn)", median);

    // No more taps: past the last path point's life nothing spawns; the trails fade out.
    for (int i = 0; i < chapter1_run::tap_every; ++i) {
        run.between(false);
        run.frame();
    }
    const size_t blocks_before = kiln::tracked_block_count();
    const double drawn = allocations_per_frame(run, 1000);
    const size_t blocks_after = kiln::tracked_block_count();
    const size_t packets = run.packets();
    c_scene_level* grub_level = run.chapter.scene.find_level(run.grub->level_name);
    grub_level->characters.clear();
    for (c_scene_anim* anim : run.chapter.scene.anims)
        anim->visible = 0;
    const double hidden = allocations_per_frame(run, 1000);
    for (c_scene_anim* anim : run.chapter.scene.anims)
        anim->visible = 1;
    grub_level->characters.push_back(run.grub);
    std::printf("allocations a frame with no particle spawning (aim: 0): %.2f with the grub, the hoverfly and the "
                "cocoons drawn (%zu animation render packets), %.2f with them hidden\n",
                drawn, packets, hidden);
    std::printf("live heap blocks: %zu before and %zu after 1000 frames (fading trails going)\n", blocks_before,
                blocks_after);
}
}

int main(int argc, char** argv)
{
    const auto data = std::filesystem::path(KILN_DATA_DIR) / "hollowmere";
    return kiln_bench::main_on_data(argc, argv, data, [](c_platform& platform, const kiln_bench::screen& screen) {
        g_platform = &platform;
        g_windowed = screen.windowed();

        benchmark::RegisterBenchmark("chapter1_frame", bm_frame)->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RegisterBenchmark("chapter1_enter", bm_enter)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("chapter1_bare_parse", bm_bare_parse)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("chapter1_read_and_parse", bm_read_and_parse)->Unit(benchmark::kMillisecond);
        kiln_bench::summary_reporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);

        std::printf("\n");
        const double enter = reporter.get("chapter1_enter"), bare = reporter.get("chapter1_bare_parse");
        const double read = reporter.get("chapter1_read_and_parse");
        if (enter > 0.0 && bare > 0.0)
            std::printf("chapter 1's enter: %.2f ms against %.2f ms of bare parsing of the %zu documents it reads: "
                        "%.2fx (aim: at most 3x); reading and parsing those files alone takes %.2f ms (%.2fx)\n",
                        enter / 1e6, bare / 1e6, files_read().size(), enter / bare, read / 1e6, read / bare);
        if (const double t = reporter.get("chapter1_frame"); t > 0.0)
            std::printf("chapter1_frame above %s: %.1f microseconds a frame (aim: at most 2000)\n", screen.where(),
                        t / 1e3);
        print_figures();
    });
}
