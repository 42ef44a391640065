// The level editor in an 800x600 window with the generated pictures, over a scene of 500 objects
// on four levels (4 layers, 40 animations, 56 puzzle markers, 150 collectibles, 246 graphics in
// three runs of one picture each, 4 camera areas) and a path network of 64 nodes and 128 connections, with the paths panel open:
// one frame of update and draw submission (aim: at most 2 ms, median over 1000 frames), the
// allocations a frame makes (aim: 0, the animations drawn; the figure is also given with the
// animated objects hidden), and the time to save the level document beside the
// time to build and print it alone. Run under a display (xvfb-run -a bench/bench_editor);
// without one only the logic runs and nothing is drawn.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/cstateeditor.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
c_platform* g_platform = nullptr;
bool g_windowed = false;

struct editor_run
{
    c_platform& platform;
    c_application_data data;
    c_state_editor editor;

    explicit editor_run(c_platform& p) : platform(p)
    {
        editor.enter(platform, data);
        editor.resize(platform, data);
        build_scene();
        while (g_windowed && platform.has_pending_loads())
            platform.load_next();
        editor.show_panel(editor.panels[c_state_editor::panel_paths]);
    }

    ~editor_run() { platform.release_resources(); }

    void build_scene()
    {
        c_scene& scene = editor.scene;
        kiln::srand(5);
        const auto spread = [](float half) { return (static_cast<float>(kiln::rand()) / 32767.0f * 2.0f - 1.0f) * half; };
        std::vector<c_scene_level*> levels;
        for (int i = 0; i < 4; ++i)
            levels.push_back(scene.levels.add(KILN_NEW c_scene_level("level" + std::to_string(i))));
        const auto level_of = [&](int i) { return levels[static_cast<size_t>(i) % levels.size()]; };

        const char* const layer_files[] = {"layers/c0_sky.xml", "layers/c0_hills_far.xml", "layers/c0_hills.xml",
                                           "layers/c0_meadow.xml"};
        for (int i = 0; i < 4; ++i) {
            c_scene_level* level = levels[static_cast<size_t>(i)];
            level->layers.push_back(scene.layers.add(
                KILN_NEW c_scene_layer(&platform, layer_files[i], 4.0f, -2000, 1000, i == 0 ? 1.0f : 0.0f, level->name)));
        }
        const char* const anim_files[] = {"anims/1hover.xml", "anims/3dragonfly.xml", "anims/grub.xml"};
        for (int i = 0; i < 40; ++i) {
            c_scene_level* level = level_of(i);
            c_scene_anim* anim = scene.anims.add(KILN_NEW c_scene_anim(&platform, spread(3500), spread(1500),
                                                                       anim_files[i % 3], level->name, 0, 300));
            anim->anim_speed = 300;
            level->anims.push_back(anim);
        }
        for (int i = 0; i < 56; ++i) {
            c_scene_level* level = level_of(i);
            level->puzzles.push_back(scene.puzzles.add(KILN_NEW c_object_puzzle(
                &platform, spread(3500), spread(1500), i < 24 ? "anims/grub.xml" : "", static_cast<uint16_t>(i),
                level->name)));
        }
        for (int i = 0; i < 150; ++i) {
            c_scene_level* level = level_of(i);
            level->collectibles.push_back(scene.collectibles.add(KILN_NEW c_object_collectible(
                &platform, spread(3500), spread(1500), "dot.bmp", "glow.bmp", static_cast<uint16_t>(i % 8), level->name)));
        }
        const char* const pictures[] = {"glow.bmp", "dot.bmp", "qvex_small.bmp"};
        for (int i = 0; i < 246; ++i) {
            c_scene_level* level = level_of(i);
            level->graphics.push_back(scene.graphics.add(KILN_NEW c_scene_graphic(
                &platform, spread(3500), spread(1500), 64, 64, "g" + std::to_string(i), pictures[i * 3 / 246], level->name)));
        }
        for (int i = 0; i < 4; ++i) {
            c_scene_camera_node* area = scene.cameras.add(KILN_NEW c_scene_camera_node);
            area->position = vec3(spread(2000), spread(1000), 0);
            area->scene_width = 4096;
            area->name = "camera" + std::to_string(i);
        }

        // 64 nodes on a circle, each connected to the next and to the one after it.
        std::vector<c_scene_path_node*> nodes;
        for (int i = 0; i < 64; ++i) {
            c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node("n" + std::to_string(i)));
            const float a = static_cast<float>(i) * 6.2831853f / 64.0f;
            node->transform.position = vec3(3000.0f * std::cos(a), 1500.0f * std::sin(a), 0.0f);
            node->transform.set_rotation(a);
            nodes.push_back(node);
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            connect_path_nodes(nodes[i], nodes[(i + 1) % nodes.size()], scene.cameras, "walk", 40);
            connect_path_nodes(nodes[i], nodes[(i + 2) % nodes.size()], scene.cameras, "", 0);
        }
        editor.current_path_node = nodes[5];
        editor.current_puzzle = scene.puzzles.front();
        editor.refresh_texts();
    }

    void frame()
    {
        editor.update(platform, data);
        editor.render(platform, data);
        platform.flush(); // the last batch is submitted too
    }

    // The frame's drawing is done before the next one is timed.
    void finish() const
    {
        if (g_windowed)
            glFinish();
    }

    size_t objects() const
    {
        const c_scene& s = editor.scene;
        return s.layers.size() + s.anims.size() + s.puzzles.size() + s.collectibles.size() + s.graphics.size() +
               s.cameras.size();
    }

    size_t connections() const
    {
        size_t paths = 0;
        for (const c_scene_path_node* node : editor.scene.path_nodes)
            paths += node->paths.size();
        return paths / 2;
    }

    // Markers have no switch of their own: hidden, they leave their levels until shown again.
    void show_animated(bool shown)
    {
        for (c_scene_anim* anim : editor.scene.anims)
            anim->visible = shown ? 1 : 0;
        if (shown)
            editor.scene.link_levels();
        else
            for (c_scene_level* level : editor.scene.levels)
                level->puzzles.clear();
    }
};

void bm_editor_frame(benchmark::State& state)
{
    editor_run run(*g_platform);
    for (int i = 0; i < 100; ++i)
        run.frame();
    for (auto _ : state) {
        run.frame();
        state.PauseTiming();
        run.finish();
        state.ResumeTiming();
    }
}

// Median of 1000 timed frames, in milliseconds.
double median_frame_ms(editor_run& run)
{
    return kiln_bench::median_time(1000, [] {}, [&] { run.frame(); }, [&] { run.finish(); });
}

double allocations_per_frame(editor_run& run, int frames)
{
    return kiln_bench::allocations_per_call(frames, [&] { run.frame(); });
}

// Median of 21 runs of f, in milliseconds.
template <typename F> double median_ms(F f)
{
    return kiln_bench::median_time(21, [] {}, f, [] {});
}

void print_figures()
{
    editor_run run(*g_platform);
    for (int i = 0; i < 100; ++i)
        run.frame();
    const double median = median_frame_ms(run);
    std::printf("level editor frame, update and draw submission, paths panel%s: median %.3f ms over 1000 frames "
                "(%zu objects, %zu path nodes, %zu connections; aim: at most 2 ms)\n",
                g_windowed ? " at 800x600" : " (no display: nothing drawn)", median, run.objects(),
                run.editor.scene.path_nodes.size(), run.connections());

    const size_t blocks_before = kiln::tracked_block_count();
    const double all = allocations_per_frame(run, 1000);
    const size_t blocks_after = kiln::tracked_block_count();
    run.show_animated(false);
    const double still = allocations_per_frame(run, 1000);
    const double median_still = median_frame_ms(run);
    run.show_animated(true);
    std::printf("allocations a frame: %.1f with everything drawn, %.1f with the 40 animations and 56 markers hidden "
                "(aim: 0 for both); live heap blocks %zu before and %zu after 1000 frames; "
                "frame without them: median %.3f ms\n",
                all, still, blocks_before, blocks_after, median_still);

    const double save = median_ms([&] { run.editor.scene.save(g_platform, "bench_save.xml"); });
    const double print = median_ms([&] {
        c_xml_document document;
        c_xml_serializer s(&document, c_xml_serializer::mode_write);
        run.editor.scene.serialize(g_platform, s, &document);
        benchmark::DoNotOptimize(document.print_text());
    });
    std::printf("save of the level document (%ju bytes): median %.3f ms, beside %.3f ms to build and print it "
                "without writing (median of 21)\n",
                static_cast<uintmax_t>(std::filesystem::file_size("bench_save.xml")), save, print);
}
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    {
        // The generated data, linked into a scratch folder that the saves go to.
        kiln_bench::scratch_folder folder("kiln_bench_editor");
        folder.link_all(std::filesystem::path(KILN_DATA_DIR) / "hollowmere");
        c_platform platform;
        g_platform = &platform;
        kiln_bench::screen screen(platform);
        g_windowed = screen.windowed();

        benchmark::RegisterBenchmark("editor_frame", bm_editor_frame)->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RunSpecifiedBenchmarks();
        std::printf("\n");
        print_figures();
    }
    benchmark::Shutdown();
    return 0;
}
