// Animation documents on disk. For a document of about 1 MB: loading it into a set (read, parse,
// serializer read, link) against RapidXML's bare parse of the same text, and saving it split
// into its three steps: indices from pointers, serializer write and print, the atomic write.
// For the editor's sample, the beetle: the part of an autosave that runs inside one update step
// before the file is written (indices, serializer write and print). Prints the figures beside
// their goals: a load at most 2 times the bare parse, the sample's autosave work under 2 ms.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/kiln_anim_set.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
transform place(float x, float y, float z, float rotation)
{
    transform t;
    t.position = vec3(x, y, z);
    t.set_rotation(rotation);
    return t;
}

// A large creature: 8 materials, 400 graphics, a tree of 1000 nodes, two poses of every node and
// four graphs with 60 transform tracks and 20 graphic tracks each, linked by pointer as the
// editor holds it.
void build_large_set(c_anim_set& set)
{
    for (int i = 0; i < 8; ++i)
        set.m_materials.add(KILN_NEW c_anim_material)->m_texture_file_name = "creatures/part_" + std::to_string(i) + ".bmp";
    for (int i = 0; i < 400; ++i) {
        c_anim_graphic* g = set.m_graphics.add(KILN_NEW c_anim_graphic(set.m_materials[i % 8]));
        g->set_name("graphic_" + std::to_string(i));
        g->m_quad.set_rect(-12.5f * (i % 7 + 1), 9.25f * (i % 5 + 1), -7.75f * (i % 3 + 1), 11.5f * (i % 4 + 1));
        g->m_quad.set_uvs(0.125f * (i % 4), 0.5f + 0.0625f * (i % 8), 1.0f - 0.03125f * (i % 16), 0.25f);
    }
    for (int i = 0; i < 1000; ++i) {
        c_anim_node* n = set.m_nodes.add(KILN_NEW c_anim_node);
        n->m_name = "node_" + std::to_string(i);
        n->m_p_graphic = set.m_graphics[(i * 7) % 400];
        n->m_local = place(1.5f * (i % 37), -2.25f * (i % 23), 0.01f * (i % 11), 0.001f * i);
        if (i) {
            n->m_p_parent = set.m_nodes[(i - 1) / 3];
            n->m_p_parent->m_children.push_back(n);
        }
    }
    set.m_p_root = set.m_nodes[0];
    for (int p = 0; p < 2; ++p) {
        c_anim_pose* pose = set.m_poses.add(KILN_NEW c_anim_pose);
        pose->m_name = p ? "crouch" : "default";
        for (c_anim_node* node : set.m_nodes) {
            c_anim_pose::node_transform* entry = pose->m_transforms.add(KILN_NEW c_anim_pose::node_transform);
            entry->m_p_node = node;
            entry->m_transform = node->m_local;
            entry->m_transform.position.y += 3.0f * p;
        }
    }
    for (int g = 0; g < 4; ++g) {
        c_anim_graph* graph = set.m_graphs.add(KILN_NEW c_anim_graph);
        graph->m_name = "graph_" + std::to_string(g);
        for (int t = 0; t < 60; ++t) {
            auto* track = graph->m_transforms.add(KILN_NEW c_anim_graph::graph_transform);
            track->m_p_node = set.m_nodes[(t * 13 + g) % 1000];
            for (int k = 0; k < 4; ++k)
                track->m_values.emplace(static_cast<uint16_t>(k * 21845), place(1.0f * k, 2.0f * t, 0, 0.1f * k));
        }
        for (int t = 0; t < 20; ++t) {
            auto* track = graph->m_graphics.add(KILN_NEW c_anim_graph::graph_graphic);
            track->m_p_node = set.m_nodes[(t * 17 + g) % 1000];
            for (int k = 0; k < 3; ++k)
                track->m_values.add(static_cast<uint16_t>(k * 20000), KILN_NEW c_anim_graph::graph_graphic::node)
                    ->m_p_graphic = set.m_graphics[(t + k) % 400];
        }
    }
}

struct bench_files
{
    kiln_bench::scratch_folder m_folder{"kiln_bench_anim"};
    std::string m_large_path = (m_folder.path() / "large.xml").string();
    std::string m_large_text;
    c_anim_set m_large;  // as the editor holds it
    c_anim_set m_sample; // the beetle, loaded

    bench_files()
    {
        build_large_set(m_large);
        if (!m_large.save(nullptr, m_large_path))
            std::abort();
        m_large_text = m_large.print_document(nullptr);

        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(KILN_BENCH_DATA_DIR);
        if (!m_sample.load(nullptr, "beetle.xml"))
            std::abort();
        std::filesystem::current_path(previous);
    }
};

bench_files& files()
{
    static bench_files s_files;
    return s_files;
}

void bm_rapidxml_bare_parse(benchmark::State& state) { kiln_bench::bare_parse(state, {files().m_large_path}); }
BENCHMARK(bm_rapidxml_bare_parse)->Unit(benchmark::kMillisecond);

void bm_load(benchmark::State& state)
{
    std::size_t nodes = 0;
    for (auto _ : state) {
        c_anim_set set;
        set.load(nullptr, files().m_large_path);
        nodes = set.m_nodes.size();
        benchmark::DoNotOptimize(nodes);
    }
    if (nodes != 1000)
        state.SkipWithError("the document did not read back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(files().m_large_text.size()));
}
BENCHMARK(bm_load)->Unit(benchmark::kMillisecond);

// The two halves of the load, for telling where the time goes.
void bm_load_read_and_parse(benchmark::State& state)
{
    auto document = std::make_unique<c_xml_document>();
    for (auto _ : state) {
        document->load_file(files().m_large_path);
        benchmark::DoNotOptimize(document->first_node());
    }
}
BENCHMARK(bm_load_read_and_parse)->Unit(benchmark::kMillisecond);

void bm_load_serializer_read_and_link(benchmark::State& state)
{
    auto document = std::make_unique<c_xml_document>();
    document->load_file(files().m_large_path);
    for (auto _ : state) {
        c_anim_set set;
        set.read(nullptr, *document);
        benchmark::DoNotOptimize(set.m_nodes.size());
    }
}
BENCHMARK(bm_load_serializer_read_and_link)->Unit(benchmark::kMillisecond);

void bm_save_indices(benchmark::State& state)
{
    for (auto _ : state)
        files().m_large.store_indices();
}
BENCHMARK(bm_save_indices)->Unit(benchmark::kMillisecond);

void bm_save_serialize_and_print(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string text = files().m_large.print_document(nullptr);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(bm_save_serialize_and_print)->Unit(benchmark::kMillisecond);

// Written, flushed to disk and renamed over the last one: mostly the disk's time.
void bm_save_atomic_write(benchmark::State& state)
{
    const std::string& text = files().m_large_text;
    const std::string path = (files().m_folder.path() / "written.xml").string();
    for (auto _ : state)
        if (!c_file::write_file_atomic(path, text.data(), text.size()))
            state.SkipWithError("the write failed");
}
BENCHMARK(bm_save_atomic_write)->Unit(benchmark::kMillisecond)->UseRealTime();

void bm_autosave_sample_in_step(benchmark::State& state)
{
    for (auto _ : state) {
        files().m_sample.store_indices();
        const std::string text = files().m_sample.print_document(nullptr);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(bm_autosave_sample_in_step)->Unit(benchmark::kMicrosecond);

void bm_autosave_sample_whole(benchmark::State& state)
{
    const std::string path = (files().m_folder.path() / "autosave.xml").string();
    for (auto _ : state)
        if (!files().m_sample.save(nullptr, path))
            state.SkipWithError("the autosave failed");
}
BENCHMARK(bm_autosave_sample_whole)->Unit(benchmark::kMicrosecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("large document: %zu bytes\n", files().m_large_text.size());
    kiln_bench::summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ms = [&](const char* name) { return reporter.get(name) / 1e6; };
    const double bare = ms("bm_rapidxml_bare_parse"), load = ms("bm_load");
    if (bare > 0.0 && load > 0.0)
        std::printf("load: %.2f ms (read and parse %.2f ms, serializer read and link %.2f ms), bare parse: %.2f ms, "
                    "ratio %.2f (goal: at most 2.00)\n",
                    load, ms("bm_load_read_and_parse"), ms("bm_load_serializer_read_and_link"), bare, load / bare);
    std::printf("save: indices %.3f ms, serialize and print %.3f ms, atomic write %.3f ms\n",
                ms("bm_save_indices"), ms("bm_save_serialize_and_print"), ms("bm_save_atomic_write"));
    std::printf("autosave of the sample within its update step (indices, serialize, print): %.3f ms (goal: under "
                "2 ms); with its atomic write: %.3f ms\n",
                ms("bm_autosave_sample_in_step"), ms("bm_autosave_sample_whole"));
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
