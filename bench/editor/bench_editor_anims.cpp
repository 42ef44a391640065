// One frame of the animation editor playing an animation in its animations mode, in a real
// 640 x 480 window (run it on a display; Xvfb with Mesa's software renderer in CI): the editor
// state's update (the time advanced, the graph applied) and the submission of its drawing (the
// UI, the document, the skeleton overlay), without the buffer swap. For a 64-node creature and
// for a chain of 10,000 nodes, each with a transform track; prints the CPU time per frame
// against the goal of 2 ms for the creature, the time per node of both beyond the frame of an
// empty document (alike when a frame grows linearly with the nodes), and the allocations a
// steady frame makes (aim: 0; the document's drawing reuses its render packets' storage).
// Beside them, the world transforms of the chain computed once per node against a walk to the
// top per node.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/capplication.h"
#include "h/cworldtransforms.h"

#include "../bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
transform place(float x, float y, float rotation)
{
    transform t;
    t.position = vec3(x, y, 0.0f);
    t.set_rotation(rotation);
    return t;
}

// The beetle's texture, one graphic per leg-sized cut; a track per node turning it back and
// forth, and graphic tracks switching every fourth node's graphic.
void add_parts(c_platform& platform, c_anim_set& set)
{
    c_anim_material* material = set.m_materials.add(KILN_NEW c_anim_material(&platform, "beetle.bmp"));
    for (int i = 0; i < 2; ++i) {
        c_anim_graphic* g = set.m_graphics.add(KILN_NEW c_anim_graphic(material));
        g->set_name("part_" + std::to_string(i));
        g->m_quad.set_rect(-24.0f, 24.0f, -8.0f, 8.0f);
    }
}

void add_walk(c_anim_set& set)
{
    c_anim_graph* walk = set.m_graphs.add(KILN_NEW c_anim_graph);
    walk->set_name("walk");
    for (std::size_t i = 0; i < set.m_nodes.size(); ++i) {
        c_anim_node* node = set.m_nodes[i];
        walk->ensure_transform_track(node);
        transform bent = node->m_local;
        bent.rotate_by(0.05f);
        walk->m_transforms.back()->set_key(32768, bent);
        if (i % 4 == 0) {
            walk->set_graphic_key(0, node, set.m_graphics[0]);
            walk->set_graphic_key(32768, node, set.m_graphics[1]);
        }
    }
}

// A creature of 64 nodes: a body and seven limbs of nine segments each.
void build_creature(c_platform& platform, c_anim_set& set)
{
    add_parts(platform, set);
    c_anim_node* body = set.m_nodes.add(KILN_NEW c_anim_node(set.m_graphics[0]));
    set.m_p_root = body;
    for (int limb = 0; limb < 7; ++limb) {
        c_anim_node* above = body;
        for (int segment = 0; segment < 9; ++segment) {
            c_anim_node* node = set.m_nodes.add(KILN_NEW c_anim_node(set.m_graphics[segment % 2]));
            node->m_local = segment == 0 ? place(0.0f, 0.0f, 0.9f * limb) : place(80.0f, 0.0f, 0.08f);
            above->add_child(node);
            above = node;
        }
    }
    add_walk(set);
}

// A chain of 10,000 nodes curling up within the view.
void build_chain(c_platform& platform, c_anim_set& set, int length)
{
    add_parts(platform, set);
    c_anim_node* above = nullptr;
    for (int i = 0; i < length; ++i) {
        c_anim_node* node = set.m_nodes.add(KILN_NEW c_anim_node(set.m_graphics[i % 2]));
        node->m_local = i == 0 ? place(-400.0f, 0.0f, 0.0f) : place(0.5f, 0.0f, 0.002f);
        if (above) {
            // Linked as a loaded document is, without add_child's walk up the whole chain.
            above->m_children.push_back(node);
            node->m_p_parent = above;
        } else {
            set.m_p_root = node;
        }
        above = node;
    }
    add_walk(set);
}

// The editor started in its data folder, the document built, the animations mode playing its
// first animation, every texture loaded.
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
    }
    ~running_editor() { platform.end(application); }

    c_state_editor& state() { return *static_cast<c_state_editor*>(application.m_current.get()); }

    template <typename BUILD> void open(BUILD&& build)
    {
        c_anim_set made;
        build(platform, made);
        state().m_data.anim_set.swap_content(made);
        state().ui_event(platform, application.m_data, c_state_editor::id_anims);
        state().ui_event(platform, application.m_data, c_edit_state_anims::id_play);
        while (platform.has_pending_loads())
            platform.load_next();
    }

    void frame()
    {
        application.update(platform);
        platform.clear_screen();
        application.render(platform);
    }
};

running_editor* g_p_editor = nullptr;

struct figures
{
    std::size_t nodes = 0;
    double allocations_per_frame = 0.0;
};
std::map<std::string, figures> g_figures;

template <typename BUILD> void bm_frame(benchmark::State& state, const char* name, BUILD build)
{
    running_editor& editor = *g_p_editor;
    editor.open(build);
    for (int i = 0; i < 10; ++i)
        editor.frame();
    constexpr int frames = 100;
    const std::size_t before = kiln::allocation_count();
    for (int i = 0; i < frames; ++i)
        editor.frame();
    figures& f = g_figures[name];
    f.allocations_per_frame = static_cast<double>(kiln::allocation_count() - before) / frames;
    f.nodes = editor.state().m_data.anim_set.m_nodes.size();

    for (auto _ : state) {
        editor.frame();
        state.PauseTiming();
        editor.platform.swap_buffers();
        state.ResumeTiming();
    }
}

void bm_empty_frame(benchmark::State& state)
{
    bm_frame(state, "bm_empty_frame", [](c_platform&, c_anim_set&) {});
}
BENCHMARK(bm_empty_frame)->Unit(benchmark::kMillisecond);

void bm_creature_frame(benchmark::State& state) { bm_frame(state, "bm_creature_frame", build_creature); }
BENCHMARK(bm_creature_frame)->Unit(benchmark::kMillisecond);

void bm_chain_frame(benchmark::State& state)
{
    bm_frame(state, "bm_chain_frame", [](c_platform& p, c_anim_set& s) { build_chain(p, s, 10000); });
}
BENCHMARK(bm_chain_frame)->Unit(benchmark::kMillisecond);

// The overlay's share alone: every world transform of the chain, once per node, against a walk
// to the top for every node (what a frame would cost without remembering the parents').
void bm_chain_world_transforms_once(benchmark::State& state)
{
    c_anim_set set;
    build_chain(g_p_editor->platform, set, 10000);
    c_world_transforms worlds;
    for (auto _ : state) {
        worlds.compute(set.m_nodes);
        benchmark::DoNotOptimize(worlds.world(9999));
    }
}
BENCHMARK(bm_chain_world_transforms_once)->Unit(benchmark::kMillisecond);

void bm_chain_world_transforms_walked(benchmark::State& state)
{
    c_anim_set set;
    build_chain(g_p_editor->platform, set, 10000);
    transform out;
    for (auto _ : state) {
        for (const c_anim_node* node : set.m_nodes)
            node->world_transform(out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(bm_chain_world_transforms_walked)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    {
        running_editor editor;
        g_p_editor = &editor;
        kiln_bench::summary_reporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double empty_ms = reporter.get("bm_empty_frame") / 1e6;
        for (const auto& entry : g_figures) {
            const double ms = reporter.get(entry.first) / 1e6;
            if (ms <= 0.0)
                continue;
            std::printf("%s: %.3f ms CPU per frame, animations mode playing %zu nodes, update and draw submission, "
                        "640x480 (goal for the 64-node creature: at most 2 ms)",
                        entry.first.c_str(), ms, entry.second.nodes);
            if (entry.second.nodes)
                std::printf("; %.2f us per node beyond the empty document's frame",
                            1000.0 * (ms - empty_ms) / static_cast<double>(entry.second.nodes));
            std::printf("; %.1f allocations per frame (aim: 0)\n", entry.second.allocations_per_frame);
        }
        const double once = reporter.get("bm_chain_world_transforms_once") / 1e6;
        const double walked = reporter.get("bm_chain_world_transforms_walked") / 1e6;
        if (once > 0.0 && walked > 0.0)
            std::printf("world transforms of the 10,000-node chain: %.3f ms once per node, %.3f ms walked to the top "
                        "per node\n",
                        once, walked);
        std::fflush(stdout);
        g_p_editor = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
