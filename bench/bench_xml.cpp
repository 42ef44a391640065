// Loading a level-like document of about 1 MB and reading it through the serializer, against
// RapidXML's bare parse of the same bytes. Prints the ratio of the two; the aim is at most 2.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/kiln_random.h"
#include "kiln2/kiln_xml_serializer.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
// The level document's shape: eight lists at the top level (no root element), items with names,
// file names, placements and keyed graphs.
struct bench_level
{
    std::string m_name;

    bench_level() = default;
    // The constructor from a node only runs serialize, so an item filled from an element in read
    // mode goes through the same field list the writer uses; the same pairing holds in every item
    // type below.
    bench_level(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    void serialize(c_platform*, c_xml_serializer& s, xml_node* node) { s.serialize(node, "name", m_name); }
};

struct bench_puzzle
{
    transform m_transform;
    std::string m_anim_file_name;
    uint16_t m_puzzle_index = 0;
    std::string m_level_name;
    float m_click_radius = 0.0f;

    bench_puzzle() = default;
    bench_puzzle(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "transform", m_transform);
        s.serialize(node, "anim_file_name", m_anim_file_name);
        s.serialize(node, "puzzle_index", m_puzzle_index);
        s.serialize(node, "level_name", m_level_name);
        s.serialize(node, "click_radius", m_click_radius);
    }
};

struct bench_collectible
{
    std::string m_texture_file_name;
    std::string m_picked_file_name;
    transform m_transform;
    uint16_t m_puzzle_index = 0;
    std::string m_level_name;

    bench_collectible() = default;
    bench_collectible(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "texture_file_name", m_texture_file_name);
        s.serialize(node, "picked_file_name", m_picked_file_name);
        s.serialize(node, "transform", m_transform);
        s.serialize(node, "puzzle_index", m_puzzle_index);
        s.serialize(node, "level_name", m_level_name);
    }
};

struct bench_layer
{
    std::string m_level_name;
    transform m_transform;
    std::string m_file_name;
    float m_perspective_factor = 0.0f;
    float m_tile_scale = 0.0f;

    bench_layer() = default;
    bench_layer(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "level_name", m_level_name);
        s.serialize(node, "transform", m_transform);
        s.serialize(node, "file_name", m_file_name);
        s.serialize(node, "perspective_factor", m_perspective_factor);
        s.serialize(node, "tile_scale", m_tile_scale);
    }
};

struct bench_anim_change
{
    std::string m_anim_name_play_once;
    uint16_t m_anim_speed_play_once = 0;
    std::string m_anim_name_loop;
    uint16_t m_anim_speed_loop = 0;

    bench_anim_change() = default;
    bench_anim_change(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "anim_name_play_once", m_anim_name_play_once);
        s.serialize(node, "anim_speed_play_once", m_anim_speed_play_once);
        s.serialize(node, "anim_name_loop", m_anim_name_loop);
        s.serialize(node, "anim_speed_loop", m_anim_speed_loop);
    }
};

struct bench_anim
{
    transform m_transform;
    std::string m_anim_file_name;
    std::string m_level_name;
    uint16_t m_anim_position = 0;
    uint16_t m_anim_speed = 0;
    std::map<unsigned short, transform> m_transform_graph;
    c_ptr_map<unsigned short, bench_anim_change> m_anim_change_graph;

    bench_anim() = default;
    bench_anim(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    // Unlike the flat items, this one passes the platform on to serialize_map, because the keyed
    // anim_change entries are items with constructors of their own.
    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "transform", m_transform);
        s.serialize(node, "anim_file_name", m_anim_file_name);
        s.serialize(node, "level_name", m_level_name);
        s.serialize(node, "anim_position", m_anim_position);
        s.serialize(node, "anim_speed", m_anim_speed);
        // Each keyed graph is written under its own container element; the writer at 913 and 915
        // uses keys spread far apart, from 0 up to 58500, all inside the unsigned short range.
        s.serialize_transform_map(node, "transform_graph", "transform", &m_transform_graph);
        s.serialize_map(ctx, node, "anim_change_graph", "anim_change", &m_anim_change_graph);
    }
};

struct bench_graphic
{
    std::string m_level_name;
    std::string m_name;
    std::string m_file_name;
    transform m_transform;
    float m_half_width = 0.0f;
    float m_half_height = 0.0f;

    bench_graphic() = default;
    bench_graphic(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "level_name", m_level_name);
        s.serialize(node, "name", m_name);
        s.serialize(node, "file_name", m_file_name);
        s.serialize(node, "transform", m_transform);
        s.serialize(node, "half_width", m_half_width);
        s.serialize(node, "half_height", m_half_height);
    }
};

struct bench_path
{
    uint16_t m_target_index = 0;
    std::string m_animation_name;
    uint16_t m_animation_speed = 0;

    bench_path() = default;
    bench_path(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "target_index", m_target_index);
        s.serialize(node, "animation_name", m_animation_name);
        s.serialize(node, "animtion_speed", m_animation_speed);
    }
};

struct bench_path_node
{
    transform m_transform;
    std::string m_name;
    c_ptr_vector<bench_path> m_paths;

    bench_path_node() = default;
    bench_path_node(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "transform", m_transform);
        s.serialize(node, "name", m_name);
        // Two paths per node in the generated document, so the 400 nodes add 800 nested items to
        // read back.
        s.serialize_vector(ctx, node, "paths", "path", &m_paths);
    }
};

struct bench_camera
{
    vec3 m_position;
    float m_scene_width = 0.0f;
    std::string m_name;

    bench_camera() = default;
    bench_camera(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "position", m_position);
        s.serialize(node, "scene_width", m_scene_width);
        s.serialize(node, "name", m_name);
    }
};

// The top-level document has no constructor from a node: it is serialized straight onto the
// document itself (at 950, 986 and 1018), which is why the eight lists sit at the top level with
// no root element.
struct bench_scene
{
    c_ptr_list<bench_level> m_levels;
    c_ptr_list<bench_puzzle> m_puzzles;
    c_ptr_list<bench_collectible> m_collectibles;
    c_ptr_list<bench_layer> m_layers;
    c_ptr_list<bench_anim> m_anims;
    c_ptr_list<bench_graphic> m_graphics;
    c_ptr_vector<bench_path_node> m_path_nodes;
    c_ptr_list<bench_camera> m_cameras;

    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        s.serialize_list(ctx, node, "levels", "level", &m_levels);
        s.serialize_list(ctx, node, "puzzles", "puzzle", &m_puzzles);
        s.serialize_list(ctx, node, "collectibles", "collectible", &m_collectibles);
        s.serialize_list(ctx, node, "layers", "layer", &m_layers);
        s.serialize_list(ctx, node, "anims", "anim", &m_anims);
        s.serialize_list(ctx, node, "graphics", "graphic", &m_graphics);
        s.serialize_vector(ctx, node, "path_nodes", "path_node", &m_path_nodes);
        s.serialize_list(ctx, node, "cameras", "camera", &m_cameras);
    }
};

// Graphics are by far the largest list, so they carry most of the document's bytes; the count also
// serves as the check at 990 that a read gave back everything written.
constexpr int graphic_count = 2700;

// A draw divided by 32767 and shifted by a half, then scaled: a draw of 0 gives -range/2 and one
// of 32767 gives +range/2, so range 8000 spreads x over about -4000 to 4000.
float random_float(float range) { return (kiln::rand() / 32767.0f - 0.5f) * range; }

void random_transform(transform& t)
{
    // Positions fall within about ±4000 by ±1500 with a depth of ±2, and the rotation within about
    // ±3.14.
    t.position = vec3(random_float(8000.0f), random_float(3000.0f), random_float(4.0f));
    t.set_rotation(random_float(6.28f));
}

// Names cycle over the ten levels added at 879, so item 13 belongs to chapter1_area3 and every
// level name an item carries is one that exists.
std::string level_name(int i) { return "chapter1_area" + std::to_string(i % 10); }

// Written through the serializer itself, so the text is exactly what the engine saves.
std::string generate_document_text()
{
    // Seeding first makes every run write the same bytes, so the document size and the timings
    // compare from one run to the next.
    kiln::srand(1);
    bench_scene d;
    for (int i = 0; i < 10; ++i)
        d.m_levels.add(KILN_NEW bench_level())->m_name = level_name(i);
    for (int i = 0; i < 20; ++i) {
        bench_puzzle* p = d.m_puzzles.add(KILN_NEW bench_puzzle());
        random_transform(p->m_transform);
        p->m_anim_file_name = "anims/c1_puzzle_marker.xml";
        p->m_puzzle_index = static_cast<uint16_t>(i);
        p->m_level_name = level_name(i);
        p->m_click_radius = 120.0f;
    }
    for (int i = 0; i < 60; ++i) {
        bench_collectible* c = d.m_collectibles.add(KILN_NEW bench_collectible());
        c->m_texture_file_name = "chapter1/collectibles/seed_" + std::to_string(i % 6) + ".bmp";
        c->m_picked_file_name = "chapter1/collectibles/seed_" + std::to_string(i % 6) + "_picked.bmp";
        random_transform(c->m_transform);
        // Six collectibles share each puzzle index, giving indices 0 to 9 across the 60: item 59
        // gets 9.
        c->m_puzzle_index = static_cast<uint16_t>(i / 6);
        c->m_level_name = level_name(i);
    }
    for (int i = 0; i < 40; ++i) {
        bench_layer* l = d.m_layers.add(KILN_NEW bench_layer());
        l->m_level_name = level_name(i);
        random_transform(l->m_transform);
        l->m_file_name = "chapter1/layers/layer_" + std::to_string(i) + ".xml";
        l->m_perspective_factor = random_float(2.0f);
        l->m_tile_scale = 1.0f;
    }
    for (int i = 0; i < 100; ++i) {
        bench_anim* a = d.m_anims.add(KILN_NEW bench_anim());
        random_transform(a->m_transform);
        a->m_anim_file_name = "anims/c1_creature_" + std::to_string(i % 12) + ".xml";
        a->m_level_name = level_name(i);
        // The draw is cut to 16 bits on assignment.
        a->m_anim_position = static_cast<uint16_t>(kiln::rand());
        a->m_anim_speed = 100;
        for (int k = 0; k < 10; ++k)
            random_transform(a->m_transform_graph[static_cast<unsigned short>(k * 6500)]);
        for (unsigned short k = 0; k < 2; ++k) {
            bench_anim_change* c = a->m_anim_change_graph.add(static_cast<unsigned short>(k * 30000), KILN_NEW bench_anim_change());
            c->m_anim_name_play_once = "jump";
            c->m_anim_speed_play_once = 120;
            c->m_anim_name_loop = "idle";
            c->m_anim_speed_loop = 100;
        }
    }
    for (int i = 0; i < graphic_count; ++i) {
        bench_graphic* g = d.m_graphics.add(KILN_NEW bench_graphic());
        g->m_level_name = level_name(i);
        g->m_name = "graphic_" + std::to_string(i);
        g->m_file_name = "chapter1/scenery/plant_" + std::to_string(i % 40) + ".bmp";
        random_transform(g->m_transform);
        g->m_half_width = random_float(512.0f);
        g->m_half_height = random_float(512.0f);
    }
    for (int i = 0; i < 400; ++i) {
        bench_path_node* n = d.m_path_nodes.add(KILN_NEW bench_path_node());
        random_transform(n->m_transform);
        n->m_name = "node_" + std::to_string(i);
        for (int k = 0; k < 2; ++k) {
            bench_path* p = n->m_paths.add(KILN_NEW bench_path());
            // Targets are any of the 400 nodes, so a path may point back to its own node or
            // duplicate the other path's target.
            p->m_target_index = static_cast<uint16_t>(kiln::rand() % 400);
            p->m_animation_name = "walk";
            p->m_animation_speed = 100;
        }
    }
    for (int i = 0; i < 10; ++i) {
        bench_camera* c = d.m_cameras.add(KILN_NEW bench_camera());
        c->m_position = vec3(random_float(8000.0f), random_float(3000.0f), 0.0f);
        c->m_scene_width = 1024.0f;
        c->m_name = "camera_" + std::to_string(i);
    }
    // Writing uses the same serialize as reading, only with the serializer in write mode;
    // print_text then gives the text that is written to disk.
    auto document = std::make_unique<c_xml_document>();
    c_xml_serializer s(document.get(), c_xml_serializer::mode_write);
    d.serialize(nullptr, s, document.get());
    return document->print_text();
}

struct bench_file
{
    // Declared first so it is built first: the scratch folder becomes the working folder before
    // the relative file name below is written, and the file goes with the folder when the object
    // is destroyed at exit.
    kiln_bench::scratch_folder m_folder{"kiln_bench_xml"};
    std::string m_path = "level.xml";
    std::string m_text;

    bench_file()
    {
        m_text = generate_document_text();
        // Without the file no benchmark could run, so a failed write stops the program.
        if (!c_file::write_file_atomic(m_path, m_text.data(), m_text.size()))
            std::abort();
    }
};

bench_file& file()
{
    // Built on the first call only, which is the size print in main, so generating and writing the
    // document is never inside a timed loop.
    static bench_file s_file;
    return s_file;
}

// The floor: the file is read into memory once and only the parse is timed.
void bm_rapidxml_bare_parse(benchmark::State& state) { kiln_bench::bare_parse(state, {file().m_path}); }
BENCHMARK(bm_rapidxml_bare_parse)->Unit(benchmark::kMillisecond);

void bm_load_and_serialize(benchmark::State& state)
{
    const std::string& path = file().m_path;
    auto document = std::make_unique<c_xml_document>();
    size_t graphics = 0;
    // Each iteration times the load, a fresh scene's read and that scene's destruction at the end
    // of the loop body.
    for (auto _ : state) {
        document->load_file(path);
        bench_scene d;
        c_xml_serializer s(document.get(), c_xml_serializer::mode_read);
        d.serialize(nullptr, s, document.get());
        graphics = d.m_graphics.size();
        benchmark::DoNotOptimize(graphics);
    }
    // A wrong count marks the run as an error; the summary reporter skips error runs, so get
    // returns 0 and main prints no ratio from a broken read.
    if (graphics != graphic_count) {
        // Held in a static so its characters stay valid after this function returns.
        static std::string s_message;
        s_message = "read back " + std::to_string(graphics) + " graphics";
        state.SkipWithError(s_message.c_str());
    }
    // Bytes per iteration are the whole document, so the rate compares with the bare parse's rate
    // over the same file.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file().m_text.size()));
}
BENCHMARK(bm_load_and_serialize)->Unit(benchmark::kMillisecond);

// The two halves of the above, for telling where the time goes.
void bm_load_only(benchmark::State& state)
{
    const std::string& path = file().m_path;
    auto document = std::make_unique<c_xml_document>();
    for (auto _ : state) {
        document->load_file(path);
        benchmark::DoNotOptimize(document->first_node());
    }
}
BENCHMARK(bm_load_only)->Unit(benchmark::kMillisecond);

void bm_serializer_read_only(benchmark::State& state)
{
    auto document = std::make_unique<c_xml_document>();
    // The document is loaded once outside the loop, so only building the scene from it is timed.
    document->load_file(file().m_path);
    for (auto _ : state) {
        bench_scene d;
        c_xml_serializer s(document.get(), c_xml_serializer::mode_read);
        d.serialize(nullptr, s, document.get());
        benchmark::DoNotOptimize(d.m_graphics.size());
    }
}
BENCHMARK(bm_serializer_read_only)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The first call to file() generates and writes the document here, before any benchmark runs.
    std::printf("document: %zu bytes\n", file().m_text.size());
    kiln_bench::summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names are the benchmark functions' own, which is what the reporter keys its times on.
    const double bare = reporter.get("bm_rapidxml_bare_parse");
    const double ours = reporter.get("bm_load_and_serialize");
    // Either time is 0 when that benchmark was filtered out or failed; the ratio is printed only
    // when both ran.
    if (bare > 0.0 && ours > 0.0)
        std::printf("ratio of load and serializer read to bare parse: %.2f (aim: at most 2.00)\n", ours / bare);
    benchmark::Shutdown();
    return 0;
}
