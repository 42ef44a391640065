// One frame of an animated creature: a graph applied to a 64-node set and its draw list built,
// walked and freed (a platform without a window, so no GL time is counted). Prints the cost per
// node against the aim of 300 ns.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/kiln_anim_set.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int node_count = 64;

transform place(float x, float y, float z, float rotation)
{
    transform t;
    t.position = vec3(x, y, z);
    t.set_rotation(rotation);
    return t;
}

// A binary tree of 64 nodes, six levels deep, each keyed by one transform track of five keys;
// every fourth node also switches among four graphics.
struct bench_set
{
    c_platform platform; // never started
    c_anim_set set;
    c_anim_graph* graph = nullptr;

    bench_set()
    {
        c_anim_material* material = set.m_materials.add(KILN_NEW c_anim_material);
        material->m_p_material = platform.get_material("bench.bmp", false);
        for (int i = 0; i < 4; ++i) {
            c_anim_graphic* graphic = set.m_graphics.add(KILN_NEW c_anim_graphic);
            graphic->m_quad.set_rect(-10, 10, 10, -10);
        }
        for (int i = 0; i < node_count; ++i) {
            c_anim_node* node = set.m_nodes.add(KILN_NEW c_anim_node);
            node->m_graphic_index = static_cast<uint16_t>(i % 4);
            node->m_parent_index = static_cast<int16_t>(i == 0 ? -1 : (i - 1) / 2);
            for (int c = 2 * i + 1; c <= 2 * i + 2 && c < node_count; ++c)
                node->m_child_indices.push_back(static_cast<unsigned short>(c));
            node->m_local = place(float(i % 7), float(i % 5), float(i % 3) - 1.0f, 0.0f);
        }
        graph = set.m_graphs.add(KILN_NEW c_anim_graph);
        for (int i = 0; i < node_count; ++i) {
            c_anim_graph::graph_transform* track = graph->m_transforms.add(KILN_NEW c_anim_graph::graph_transform);
            track->m_node_index = static_cast<uint16_t>(i);
            for (int k = 0; k < 5; ++k)
                track->m_values[static_cast<unsigned short>(k == 4 ? 65535 : k * 16384)] =
                    place(float(i + k), float(k * 2), float(i % 3) - 1.0f, 0.1f * float(k));
            if (i % 4 == 0) {
                c_anim_graph::graph_graphic* shown = graph->m_graphics.add(KILN_NEW c_anim_graph::graph_graphic);
                shown->m_node_index = static_cast<uint16_t>(i);
                for (int k = 0; k < 4; ++k)
                    shown->m_values.add(static_cast<unsigned short>(k * 16000), KILN_NEW c_anim_graph::graph_graphic::node)
                        ->m_graphic_index = static_cast<uint16_t>(k);
            }
        }
        set.link();
    }
};

void bm_apply_and_render(benchmark::State& state)
{
    bench_set b;
    uint16_t time = 0;
    for (auto _ : state) {
        b.graph->apply(time);
        b.set.render(&b.platform);
        time = static_cast<uint16_t>(time + 1093); // about a second across the timeline at 60 Hz
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * node_count);
}
BENCHMARK(bm_apply_and_render);

void bm_apply_only(benchmark::State& state)
{
    bench_set b;
    uint16_t time = 0;
    for (auto _ : state) {
        b.graph->apply(time);
        benchmark::ClobberMemory();
        time = static_cast<uint16_t>(time + 1093);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * node_count);
}
BENCHMARK(bm_apply_only);

void bm_draw_list_only(benchmark::State& state)
{
    bench_set b;
    b.graph->apply(20000);
    for (auto _ : state) {
        c_anim_node::draw_list list;
        b.set.m_p_root->render(&b.platform, b.set.m_base_transform, list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * node_count);
}
BENCHMARK(bm_draw_list_only);

// Prints as usual and keeps each benchmark's time per iteration.
class per_node_reporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> m_times; // nanoseconds per iteration
    std::map<std::string, double> m_medians;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        for (const auto& median : m_medians)
            m_times[median.first] = median.second;
        ConsoleReporter::ReportRuns(runs);
    }
};
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    per_node_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& entry : reporter.m_times)
        std::printf("%s: %.1f ns per node for a %d-node set%s\n", entry.first.c_str(), entry.second / node_count,
                    node_count, entry.first == "bm_apply_and_render" ? " (goal: under 300 ns per node)" : "");
    benchmark::Shutdown();
    return 0;
}
