// The chapters after the first on the generated data, one section each, in an 800x600 window
// (run under a display: xvfb-run -a bench/bench_chapters; without one only the logic runs and
// nothing is drawn). Each section registers its benchmarks and prints its figures beside their
// aims.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/cstategame2.h"
#include "h/cstategame3.h"
#include "h/cstategame4.h"
#include "h/cstategame5.h"

#include "bench_chapter_support.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
c_platform* g_platform = nullptr;
bool g_windowed = false;

// One of a chapter's puzzles on its own, as the chapter runs it.
template <typename P> void puzzle_frame(c_platform& platform, c_application_data& data, P& puzzle)
{
    puzzle.update(platform, data);
    puzzle.render(platform, data);
    platform.flush();
}

// A jigsaw's frame on its backdrop with its first piece dragged about its start, and the median of
// 1000, in microseconds.
template <typename Run, typename Jigsaw> double jigsaw_frame_us(Run& r, Jigsaw& jigsaw)
{
    const vec3 start = jigsaw.pieces.front()->start;
    kiln_bench::aim_pointer(r.platform, jigsaw.scene.camera, start);
    jigsaw.pointer(r.platform, pointer_press, 0, 0, r.data);
    int step = 0;
    const double us = kiln_bench::median_time<std::micro>(
        1000,
        [&] {
            const uint16_t d = static_cast<uint16_t>(++step % 20 < 10 ? 4 : -4);
            jigsaw.pointer(r.platform, pointer_drag, d, d, r.data);
        },
        [&] { puzzle_frame(r.platform, r.data, jigsaw); }, [&] { r.finish(); });
    jigsaw.pointer(r.platform, pointer_release, 0, 0, r.data);
    return us;
}
}

// Chapter 2: a frame with the aphid walking, the pollen, both lights, the cricket glowing and both
// jelly drops draining, and its two puzzles on their own, each with its allocations a frame.
namespace chapter2
{
// The chapter entered and loaded as the game does, past its opening fade: the aphid led along
// the root by a pointer 800 units ahead of it (put back at its start before the root's end), the
// pollen, both lights, the cricket glowing and both jelly drops draining.
struct run : kiln_bench::chapter_run<c_state_game_2>
{
    c_scene_path_node* start = nullptr;
    c_scene_path_node* turn_back = nullptr;

    explicit run(c_platform& p) : chapter_run(p, g_windowed)
    {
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
        point_at(pointer_press, chapter.aphid->get_position());
        point_at(pointer_drag, ahead());
    }

    vec3 ahead() const { return chapter.aphid->get_position() + vec3(800.0f, 0.0f, 0.0f); }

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
};

void bm_frame(benchmark::State& state)
{
    run r(*g_platform);
    r.time_frames(state, [&] { r.between(); });
}

void register_benchmarks()
{
    benchmark::RegisterBenchmark("chapter2_frame", bm_frame)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void print_figures(const kiln_bench::screen& screen)
{
    run r(*g_platform);
    const auto finish = [&] { r.finish(); };
    const double scene = r.median_frame_us([&] { r.between(); });
    const double scene_allocations = kiln_bench::allocations_per_call(1000, [&] {
        r.between();
        r.frame();
    });
    // The engine's animation drawing takes heap blocks for every node it draws; without the
    // animations what is left is the chapter's own.
    c_scene_level* aphid_level = r.chapter.scene.find_level(r.chapter.aphid->level_name);
    aphid_level->characters.clear();
    for (c_scene_anim* anim : r.chapter.scene.anims)
        anim->visible = 0;
    const double scene_hidden = kiln_bench::allocations_per_call(1000, [&] {
        r.between();
        r.frame();
    });
    aphid_level->characters.push_back(r.chapter.aphid);
    for (c_scene_anim* anim : r.chapter.scene.anims)
        anim->visible = 1;
    std::printf("chapter 2 frame with the aphid walking, pollen, both lights, the cricket glow and two draining drops "
                "%s: median %.1f microseconds over 1000 frames (aim: at most 2000); allocations a frame (aim: 0): %.2f "
                "with the aphid, the cricket, the weevil and the catcher drawn, %.2f with them hidden\n",
                screen.where(), scene, scene_allocations, scene_hidden);

    c_game_puzzle_c2_p1& chimes = r.chapter.chime_puzzle;
    c_game_puzzle_c2_p3& tiles = r.chapter.tile_puzzle;
    const auto chime_frame = [&] { puzzle_frame(r.platform, r.data, chimes); };
    const auto tile_frame = [&] { puzzle_frame(r.platform, r.data, tiles); };
    const double chime_us = kiln_bench::median_time<std::micro>(1000, [] {}, chime_frame, finish);
    const double chime_allocations = kiln_bench::allocations_per_call(1000, chime_frame);
    chimes.glow_anim->visible = 0;
    const double chime_hidden = kiln_bench::allocations_per_call(1000, chime_frame);
    // A tile swinging to its new angle the whole time.
    const double tile_us = kiln_bench::median_time<std::micro>(
        1000, [&] { tiles.nodes[7]->target_angle += 0.01f; }, tile_frame, finish);
    const double tile_allocations = kiln_bench::allocations_per_call(1000, tile_frame);
    std::printf("chime puzzle frame (playing its rounds): median %.1f microseconds, %.2f allocations a frame with the "
                "big glow-worm drawn, %.2f without; tile puzzle frame (a tile swinging): median %.1f microseconds, %.2f "
                "allocations a frame (aims: at most 2000, 0)\n",
                chime_us, chime_allocations, chime_hidden, tile_us, tile_allocations);
}
}

// Chapter 3: a tick with every effect running (the petals falling, the dragonfly flying, the bee
// glowing, the lights, the pollen and the cricket's path particles), the pairs puzzle's update and
// leaf rebuild, the frame with drawing, allocations a tick, and the enter against the bare parse.
namespace chapter3
{
// The chapter entered and loaded as the game does, past its opening fade, with the dragonfly
// flying, the bee glowing and the petals falling.
struct run : kiln_bench::chapter_run<c_state_game_3>
{
    std::vector<std::pair<c_scene_graphic*, transform>> petals; // where each petal grew

    explicit run(c_platform& p) : chapter_run(p, g_windowed)
    {
        if (!chapter.scene.character.is_set() || chapter.unplayable) {
            std::fprintf(stderr, "chapter 3's generated level is not whole\n");
            std::exit(1);
        }
        for (c_state_game_3::fallable_leaf* f : chapter.fallable_leaves)
            petals.emplace_back(f->graphic, f->graphic->transform);
        for (int i = 0; i < 600; ++i)
            chapter.update(platform, data);
        chapter.dragonfly_flying = 1;
        chapter.bee_glowing = 1;
        chapter.leaves_falling = 1;
    }

    // Between timed ticks: the effects that end are started again, and the cricket chirps now
    // and then (a tap on it).
    void between(bool chirping)
    {
        if (chapter.dragonfly->route_time >= c_state_game_3::dragonfly_gone)
            chapter.dragonfly->route_time = c_state_game_3::dragonfly_perch;
        if (chapter.fallable_leaves.empty())
            for (auto& [graphic, grown] : petals) {
                graphic->transform = grown;
                chapter.fallable_leaves.add(KILN_NEW c_state_game_3::fallable_leaf(graphic));
            }
        if (chirping)
            tap_now_and_then();
    }

    void tick() { chapter.update(platform, data); }
};

// The puzzle's own scene and leaves, two of them turned up and turning back again and again.
struct pairs_run
{
    c_platform& platform;
    c_application_data data;
    c_game_puzzle_c3_p2 puzzle;
    int updates = 0;

    explicit pairs_run(c_platform& p) : platform(p)
    {
        puzzle.load(platform);
        while (g_windowed && platform.has_pending_loads())
            platform.load_next();
    }

    ~pairs_run() { platform.release_resources(); }

    // Two leaves of different pairs picked every 200 updates; they turn back after 160.
    void between()
    {
        if (updates++ % 200 != 0)
            return;
        c_game_puzzle_c3_p2::leaf* first = puzzle.leaves.front();
        for (c_game_puzzle_c3_p2::leaf* l : puzzle.leaves)
            if (l->pair != first->pair) {
                for (const c_game_puzzle_c3_p2::leaf* picked : {first, l}) {
                    kiln_bench::aim_pointer(platform, puzzle.scene.camera, picked->transform.position);
                    puzzle.pointer(platform, pointer_press, 0, 0, data);
                }
                return;
            }
    }

    // The update and every leaf's turning step and rectangles, submitted for drawing.
    void step()
    {
        puzzle.update(platform, data);
        for (c_game_puzzle_c3_p2::leaf* l : puzzle.leaves)
            l->render(platform);
    }

    // What step submitted, drawn before the next step is timed: left to pile up, the software
    // renderer's work on the big leaves lands in later steps.
    void finish()
    {
        platform.flush();
        if (g_windowed)
            glFinish();
    }
};

void bm_tick(benchmark::State& state)
{
    run r(*g_platform);
    for (auto _ : state) {
        state.PauseTiming();
        r.between(true);
        state.ResumeTiming();
        r.tick();
    }
    state.counters["petals"] = static_cast<double>(r.chapter.fallable_leaves.size());
}

void bm_pairs(benchmark::State& state)
{
    pairs_run r(*g_platform);
    for (auto _ : state) {
        state.PauseTiming();
        r.finish();
        r.between();
        state.ResumeTiming();
        r.step();
    }
}

// Every document enter reads: the font, the puzzle's scene and the chapter's, each with its
// layers' tile files and its animations, and the cricket.
std::vector<std::string> files_read()
{
    return kiln_bench::chapter_files_read({"c3p2.xml", "c3.xml"}, "anims/cricket.xml");
}

void bm_bare_parse(benchmark::State& state) { kiln_bench::bare_parse(state, files_read()); }

void bm_enter(benchmark::State& state) { kiln_bench::chapter_enter<c_state_game_3>(state); }

void register_benchmarks()
{
    benchmark::RegisterBenchmark("chapter3_tick", bm_tick)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("chapter3_pairs_update", bm_pairs)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("chapter3_enter", bm_enter)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("chapter3_bare_parse", bm_bare_parse)->Unit(benchmark::kMillisecond);
}

void print_figures(const kiln_bench::summary_reporter& reporter, const kiln_bench::screen& screen)
{
    std::printf("\nchapter 3\n");
    if (const double t = reporter.get("chapter3_tick"); t > 0.0)
        std::printf("one tick with petals falling, the dragonfly flying, the bee glowing, lights, pollen and path "
                    "particles: %.1f microseconds\n", t / 1e3);
    if (const double t = reporter.get("chapter3_pairs_update"); t > 0.0)
        std::printf("one pairs-puzzle update and leaf rebuild: %.2f microseconds\n", t / 1e3);

    run r(*g_platform);
    const double frame = r.median_frame_us([&] { r.between(true); });
    std::printf("frame of update and draw submission %s: median %.1f microseconds over 1000 frames (aim: at most "
                "2000)\n", screen.where(), frame);

    // No more chirps: once the last path point has lived out its 141 ticks nothing spawns.
    for (int i = 0; i < run::tap_every; ++i) {
        r.between(false);
        r.tick();
    }
    // Counted around the tick alone: starting the petals again between ticks allocates.
    auto counted = [](auto&& before, auto&& step) {
        size_t allocations = 0;
        for (int i = 0; i < 1000; ++i) {
            before();
            allocations += static_cast<size_t>(kiln_bench::allocations_per_call(1, step));
        }
        return static_cast<double>(allocations) / 1000.0;
    };
    const double whole = counted([&] { r.between(false); }, [&] { r.tick(); });
    const double base =
        counted([&] { r.between(false); }, [&] { r.chapter.c_state_game::update(r.platform, r.data); });
    pairs_run pr(*g_platform);
    const double pairs = counted(
        [&] {
            pr.finish();
            pr.between();
        },
        [&] { pr.step(); });
    std::printf("allocations a tick (aim: 0): %.2f in the chapter's own steps (%.2f in the whole tick, %.2f in the "
                "chapter base and the scene), %.2f in a pairs-puzzle update and leaf rebuild\n",
                whole - base, whole, base, pairs);

    const double enter = reporter.get("chapter3_enter"), bare = reporter.get("chapter3_bare_parse");
    if (enter > 0.0 && bare > 0.0)
        std::printf("enter: %.2f ms against %.2f ms of bare parsing of the %zu documents it reads: %.2fx\n",
                    enter / 1e6, bare / 1e6, files_read().size(), enter / bare);
}
}

// ---- Chapter 4 ----
// - one frame of update and draw submission, no swap, with every seed head blown (their petals
//   falling), the stag snapping, the stick being laid, the lights, the beetle's glow and path
//   particles running after a tap (aim: at most 2000 microseconds);
// - one update of the peg board and of the jigsaw, and a frame of the jigsaw on its bark with a
//   piece dragged (aim: at most 2000 microseconds);
// - allocations a tick in the chapter's and the puzzles' own steps (aim: 0).
namespace chapter4
{
// The chapter entered and loaded as the game does, past its opening fade, every gate opened and
// every seed head blown. The bee walks along its way from "1" to "10", again and again.
struct run : kiln_bench::chapter_run<c_state_game_4>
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
    r.time_frames(state, [&] { r.between(true); });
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
    const double median = r.median_frame_us([&] { r.between(true); });
    std::printf("chapter 4 frame with the seed heads blown, the stag, the stick, the lights and path particles, update "
                "and draw submission%s: median %.1f microseconds over 1000 frames (aim: at most 2000)\n",
                g_windowed ? " at 800x600" : " (no display: nothing drawn)", median);
    if (const double t = reporter.get("chapter4_frame"); t > 0.0)
        std::printf("chapter4_frame above %s: %.1f microseconds a frame (aim: at most 2000)\n", screen.where(), t / 1e3);
    std::printf("peg board update: %.0f ns; jigsaw update: %.0f ns\n", reporter.get("chapter4_peg_update"),
                reporter.get("chapter4_jigsaw_update"));
    std::printf("jigsaw frame on its bark with a piece dragged, update and draw submission%s: median %.1f microseconds "
                "over 1000 frames (aim: at most 2000)\n",
                g_windowed ? " at 800x600" : " (no display: nothing drawn)", jigsaw_frame_us(r, r.chapter.jigsaw_puzzle));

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
        kiln_bench::aim_pointer(r.platform, board.scene.camera, board.grid[0][2]->position);
        board.pointer(r.platform, pointer_press, 0, 0, r.data);
        kiln_bench::aim_pointer(r.platform, board.scene.camera, board.grid[2][2]->position);
        board.pointer(r.platform, pointer_release, 0, 0, r.data);
        kiln_bench::aim_pointer(r.platform, board.scene.camera, board.reset_spot);
        board.pointer(r.platform, pointer_release, 0, 0, r.data);
    });
    c_game_puzzle_c4_p5& jigsaw = r.chapter.jigsaw_puzzle;
    const double pieces = kiln_bench::allocations_per_call(1000, [&] {
        jigsaw.update(r.platform, r.data);
        const vec3 start = jigsaw.pieces.front()->start;
        kiln_bench::aim_pointer(r.platform, jigsaw.scene.camera, start);
        jigsaw.pointer(r.platform, pointer_press, 0, 0, r.data);
        jigsaw.pointer(r.platform, pointer_drag, 3, 3, r.data);
        jigsaw.pointer(r.platform, pointer_release, 0, 0, r.data);
    });
    std::printf("allocations a tick (aim: 0): %.2f in the chapter's update with no particle spawning, %.2f in a peg "
                "board update with a move and a reset, %.2f in a jigsaw update with a drag and a release\n",
                chapter_ticks, peg, pieces);
}
}

// Chapter 5: a frame with the moths flying off, the mushroom steps growing, both lights, the pollen
// and path particles; the ring lock's update and draw submission; the jigsaw's frame on its stone;
// allocations a tick.
namespace chapter5
{
// The chapter entered and loaded as the game does, past its opening fade, with the moths sent
// off and the mushroom steps set growing; the steps start again from nothing whenever they are
// full, and a tap on the bug every 141 frames keeps path particles running.
struct run : kiln_bench::chapter_run<c_state_game_5>
{
    explicit run(c_platform& p) : chapter_run(p, g_windowed)
    {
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

    void between(bool tapping)
    {
        for (c_state_game_5::c_mushroom_node* m : chapter.mushrooms)
            if (m->scale >= 1.0f)
                m->scale = 0.0f;
        if (tapping)
            tap_now_and_then();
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
    r.time_frames(state, [&] { r.between(true); });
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
        r.finish();
        state.ResumeTiming();
    }
}

void print_figures()
{
    run r(*g_platform);
    const double median = r.median_frame_us([&] { r.between(true); });
    std::printf("chapter 5 frame with the moths flying, the mushrooms growing, lights, pollen and path particles, update "
                "and draw submission%s: median %.1f microseconds over 1000 frames (aim: at most 2000)\n",
                g_windowed ? " at 800x600" : " (no display: nothing drawn)", median);
    std::printf("jigsaw frame on its stone with a piece dragged, update and draw submission%s: median %.1f microseconds "
                "over 1000 frames (aim: at most 2000)\n",
                g_windowed ? " at 800x600" : " (no display: nothing drawn)", jigsaw_frame_us(r, r.chapter.jigsaw_puzzle));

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

int main(int argc, char** argv)
{
    const auto data = std::filesystem::path(KILN_DATA_DIR) / "hollowmere";
    return kiln_bench::main_on_data(argc, argv, data, [](c_platform& platform, const kiln_bench::screen& screen) {
        g_platform = &platform;
        g_windowed = screen.windowed();

        chapter2::register_benchmarks();
        chapter3::register_benchmarks();
        chapter4::register_benchmarks();
        chapter5::register_benchmarks();
        kiln_bench::summary_reporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);

        std::printf("\n");
        chapter2::print_figures(screen);
        chapter3::print_figures(reporter, screen);
        std::printf("\n");
        chapter4::print_figures(reporter, screen);
        std::printf("\n");
        chapter5::print_summary(reporter, screen);
    });
}
