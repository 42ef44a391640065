// Scenes: loading the title scene and a chapter-sized level document against RapidXML's bare
// parse of every file the load reads, each object's animation document counted once per object
// (aim: at most 3x); one frame of update and draw submission
// for the title scene, the chapter-sized scene and 100 animations of a 46-node creature in an
// 800x600 window (aim: under 2 ms; run under Xvfb, or with no display for the logic alone);
// and the heap over 1000 frames: live blocks before and after, allocations per frame against
// the animation render packets drawn.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/cscene.h"

#include "bench_scene_files.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Root of the shipped game data; main links parts of it into the scratch folder.
const fs::path game_data = fs::path(KILN_DATA_DIR) / "hollowmere";

// A transform at x, y on the z = 0 plane with the given rotation. It is used for node poses, route
// keys and path nodes.
transform place(float x, float y, float rotation = 0.0f)
{
    transform t;
    t.position = vec3(x, y, 0.0f);
    t.set_rotation(rotation);
    return t;
}

// Builds a document with a write-mode serializer through fill. It creates the parent folders of a
// relative path such as creature/c46.xml, and aborts on a failed write because the benchmarks
// after it read these files.
void write_document(const std::function<void(c_xml_serializer&, c_xml_document&)>& fill, const std::string& path)
{
    c_xml_document document;
    c_xml_serializer s(&document, c_xml_serializer::mode_write);
    fill(s, document);
    if (fs::path(path).has_parent_path())
        fs::create_directories(fs::path(path).parent_path());
    if (!write_xml_document(document, path))
        std::abort();
}

// A creature of 46 nodes (a spine of 10 with three limbs of 4 on every third joint, and
// feelers), one graph keying every node.
void write_creature(const std::string& path)
{
    c_anim_set set;
    // One material and four graphics, each a quarter of the texture across with v from 0 to 0.5:
    // graphic 0 takes u 0 to 0.25, graphic 3 takes 0.75 to 1.0.
    set.m_materials.add(KILN_NEW c_anim_material)->m_texture_file_name = "anims/1hover.bmp";
    for (int g = 0; g < 4; ++g) {
        c_anim_graphic* graphic = set.m_graphics.add(KILN_NEW c_anim_graphic);
        graphic->m_quad.set_rect(-30, 30, 20, -20);
        graphic->m_quad.set_uvs(0.25f * g, 0.25f * g + 0.25f, 0, 0.5f);
    }
    // In the parent table, node 0 is the root (parent -1), and nodes 1 to 9 form the spine, each
    // under the one before it.
    std::vector<int> parent;
    for (int i = 0; i < 10; ++i)
        parent.push_back(i - 1);
    // The first node of each limb hangs from the joint, and each further limb node hangs from the
    // previous one. Joints 0, 3 and 6 give 12 nodes each, and 10 + 36 = 46, so the size cap stops
    // the loop before joint 9 adds any.
    for (int joint = 0; joint < 10 && parent.size() < 46; joint += 3)
        for (int limb = 0; limb < 3; ++limb) {
            int up = joint;
            for (int k = 0; k < 4 && parent.size() < 46; ++k) {
                parent.push_back(up);
                up = static_cast<int>(parent.size()) - 1;
            }
        }
    // Tops the table up to 46 with children of the root; with the counts above it adds none.
    while (parent.size() < 46)
        parent.push_back(0);
    for (size_t i = 0; i < parent.size(); ++i) {
        c_anim_node* node = set.m_nodes.add(KILN_NEW c_anim_node);
        node->m_parent_index = static_cast<int16_t>(parent[i]);
        node->m_graphic_index = static_cast<uint16_t>(i % 4);
        // Spine nodes sit 40 along x from their parent, limb nodes 25 along and 10 up; z runs from
        // -2 to 2 by i % 5.
        node->m_local = place(i < 10 ? 40.0f : 25.0f, i < 10 ? 0.0f : 10.0f);
        node->m_local.position.z = static_cast<float>(i % 5) - 2.0f;
        // Every parent index is lower than its child's, so the parent node already exists when the
        // child index is pushed onto it.
        if (parent[i] >= 0)
            set.m_nodes[static_cast<size_t>(parent[i])]->m_child_indices.push_back(static_cast<unsigned short>(i));
    }
    c_anim_graph* graph = set.m_graphs.add(KILN_NEW c_anim_graph);
    graph->m_name = "walk";
    for (size_t i = 0; i < parent.size(); ++i) {
        c_anim_graph::graph_transform* track = graph->m_transforms.add(KILN_NEW c_anim_graph::graph_transform);
        track->m_node_index = static_cast<uint16_t>(i);
        // Five keys at 0, 16384, 32768, 49152 and 65535. The last is 65535 because 4 * 16384 =
        // 65536 would wrap to 0 in an unsigned short. Odd keys raise y by 4 and rotate by 0.1.
        for (int k = 0; k <= 4; ++k)
            track->m_values[static_cast<unsigned short>(k == 4 ? 65535 : k * 16384)] =
                place(set.m_nodes[i]->m_local.position.x, set.m_nodes[i]->m_local.position.y + (k % 2) * 4.0f, 0.1f * (k % 2));
    }
    write_document([&](c_xml_serializer& s, c_xml_document& d) { set.serialize(nullptr, &d, s); }, path);
}

const char* const pictures[] = {"c0/hills_0.bmp", "c0/hills_1.bmp", "c0/meadow_2.bmp", "c0/fern_left.bmp",
                                "c0/fern_right.bmp", "anims/grub.bmp", "ui_button.bmp", "dot.bmp"};

// A chapter-sized level: 400 objects over 10 levels (40 markers, 120 collectibles, 20 layers of
// 8 tiles, 60 animations of which 20 follow routes, 160 graphics), 200 path nodes in a ring with
// chords, 10 camera areas.
void write_chapter(const std::string& path)
{
    c_scene scene;
    for (int i = 0; i < 10; ++i)
        scene.levels.add(KILN_NEW c_scene_level("level_" + std::to_string(i)));
    // Deals the objects over the ten levels by i % 10.
    auto level = [](int i) { return "level_" + std::to_string(i % 10); };
    // Spreads n objects evenly from -8000 towards 8000: x_of(20, 40) is 0, and the last object
    // stays short of 8000.
    auto x_of = [](int i, int n) { return -8000.0f + 16000.0f * static_cast<float>(i) / static_cast<float>(n); };
    for (int i = 0; i < 40; ++i)
        scene.puzzles.add(KILN_NEW c_object_puzzle(nullptr, x_of(i, 40), 300, "anims/grub.xml", static_cast<uint16_t>(i), level(i)));
    for (int i = 0; i < 120; ++i)
        scene.collectibles.add(KILN_NEW c_object_collectible(nullptr, x_of(i, 120), -600, pictures[i % 8], "dot.bmp",
                                                             static_cast<uint16_t>(i / 6), level(i)));
    for (int i = 0; i < 20; ++i) {
        const std::string tiles = "tiles/layer_" + std::to_string(i) + ".xml";
        c_scene_layer* layer = scene.layers.add(
            KILN_NEW c_scene_layer(nullptr, tiles, 2.0f, x_of(i, 20), -1000, 0.05f * static_cast<float>(i % 5), level(i)));
        layer->tile_size = 512;
        for (int t = 0; t < 8; ++t) {
            c_scene_layer::c_tile* tile = layer->tiles.add(KILN_NEW c_scene_layer::c_tile);
            tile->filename = pictures[t % 3];
            tile->x = (t % 4) * 512;
            tile->y = (t / 4) * 512;
            tile->size = 512;
        }
        // Each layer gets its own tile document, tiles/layer_i.xml, with an hd element that
        // serialize_tile_header fills. Its 8 tiles are laid out 4 across and 2 down, 512 apart.
        write_document(
            [&](c_xml_serializer& s, c_xml_document& d) {
                xml_node* hd = d.allocate_node(rapidxml::node_element, "hd");
                d.append_node(hd);
                layer->serialize_tile_header(nullptr, s, hd);
            },
            tiles);
    }
    for (int i = 0; i < 60; ++i) {
        // The first 20 animations get a route of 10 keys 6500 apart (0 to 58500) and two changes
        // at 10000 and 40000; the rest run free.
        const bool routed = i < 20;
        const char* file = routed ? "anims/3dragonfly.xml" : (i % 2 ? "anims/1hover.xml" : "anims/grub.xml");
        c_scene_anim* anim = scene.anims.add(KILN_NEW c_scene_anim(nullptr, x_of(i, 60), 800, file, level(i), 0, 0));
        // Gives each animation a distinct speed, from 1000 up to 1000 + 37 * 59 = 3183.
        anim->anim_speed = static_cast<uint16_t>(1000 + 37 * i);
        if (routed) {
            for (int k = 0; k < 10; ++k)
                anim->m_transforms[static_cast<unsigned short>(k * 6500)] = place(x_of(i, 60) + 200.0f * k, 800.0f + 50.0f * (k % 3), 0.1f * k);
            anim->set_change(10000, c_scene_anim::change_anims_node("fly", 2048, "fly", 1024));
            anim->set_change(40000, c_scene_anim::change_anims_node("fly", 512, "fly", 2048));
        }
    }
    for (int i = 0; i < 160; ++i)
        scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, x_of(i, 160), -200, 256, 256, "graphic_" + std::to_string(i),
                                                    pictures[(i + 3) % 8], level(i)));
    std::vector<c_scene_path_node*> nodes;
    for (int i = 0; i < 200; ++i) {
        c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node("node_" + std::to_string(i)));
        node->transform = place(x_of(i, 200), -1500.0f + 100.0f * static_cast<float>(i % 7));
        nodes.push_back(node);
    }
    // Steps 1 and 199 link each node to its two ring neighbours, since 199 is -1 modulo 200. Step
    // 17 adds a chord with a jump animation, so node 190 reaches node 7. That makes 600 paths in
    // all.
    for (int i = 0; i < 200; ++i)
        for (int step : {1, 199, 17}) {
            c_scene_path_node::path* p = nodes[i]->paths.add(KILN_NEW c_scene_path_node::path(nodes[(i + step) % 200]));
            p->target_index = static_cast<uint16_t>((i + step) % 200);
            if (step == 17) {
                p->animation_name = "jump";
                p->animtion_speed = 900;
            }
        }
    for (int i = 0; i < 10; ++i) {
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->position = vec3(x_of(i, 10), 0, 0);
        camera->scene_width = 4096;
        // The camera_0 name is what frame_scene selects for generated levels.
        camera->name = "camera_" + std::to_string(i);
    }
    write_document([&](c_xml_serializer& s, c_xml_document& d) { scene.serialize(nullptr, s, &d); }, path);
}

// 100 creatures of 46 nodes each, free-running.
void write_creatures(const std::string& path)
{
    c_scene scene;
    scene.levels.add(KILN_NEW c_scene_level("l"));
    for (int i = 0; i < 100; ++i) {
        // Places the creatures on a 10 by 10 grid, 600 apart on x and 300 on y. Start times of i *
        // 655 stagger them; the largest is 64845, under the 65535 top of an unsigned short.
        c_scene_anim* anim = scene.anims.add(KILN_NEW c_scene_anim(nullptr, -3000.0f + 600.0f * static_cast<float>(i % 10),
                                                                   -1500.0f + 300.0f * static_cast<float>(i / 10),
                                                                   "creature/c46.xml", "l", static_cast<uint16_t>(i * 655), 0));
        anim->anim_speed = 700;
    }
    c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
    camera->scene_width = 4096;
    camera->name = "camera_0";
    write_document([&](c_xml_serializer& s, c_xml_document& d) { scene.serialize(nullptr, s, &d); }, path);
}

void bm_bare_parse(benchmark::State& state, std::string level)
{
    kiln_bench::bare_parse(state, kiln_bench::scene_files_read(level));
}

// The same files read from disk and parsed into the engine's documents: the share of the load
// that is file reading.
void bm_read_and_parse(benchmark::State& state, std::string level)
{
    kiln_bench::read_and_parse(state, kiln_bench::scene_files_read(level));
}

// The game's load with a platform that is never started: the texture requests are queued as in
// a state's enter, and dropped again as a state switch does.
void bm_scene_load(benchmark::State& state, std::string level)
{
    // One scene object is loaded again on each iteration. release_resources drops the queued
    // texture requests each time, so the queue does not grow over the iterations.
    c_platform platform;
    c_scene scene;
    for (auto _ : state) {
        scene.load(&platform, level);
        benchmark::DoNotOptimize(scene.levels.size());
        platform.release_resources();
    }
}

// Set by main before any benchmark runs, and shared by bm_frame and print_heap.
c_platform* g_platform = nullptr;
bool g_windowed = false;

struct frame_scene
{
    c_platform* m_p_platform;
    c_scene scene;
    // Animations with route keys, whose clock frame() sets by hand.
    std::vector<c_scene_anim*> routed;
    uint16_t route_time = 0;

    frame_scene(c_platform& platform, const std::string& level) : m_p_platform(&platform)
    {
        scene.load_letterbox_material(platform);
        scene.load(&platform, level);
        // The title scene's camera is camera1; the generated levels name theirs camera_0.
        scene.set_camera(level == "c0.xml" ? "camera1" : "camera_0");
        for (c_scene_anim* a : scene.anims)
            if (!a->m_transforms.empty())
                routed.push_back(a);
        // Textures load only where there is a context to load them into.
        while (g_windowed && platform.has_pending_loads())
            platform.load_next();
    }

    // What a chapter's frame does with its scene: the route clocks, one update, the drawing.
    void frame()
    {
        // The route clock advances 100 a frame and wraps as an unsigned short: after 655 frames it
        // is 65500, and the next frame gives 64.
        route_time = static_cast<uint16_t>(route_time + 100);
        for (c_scene_anim* a : routed)
            a->set_time(route_time);
        scene.update(*m_p_platform);
        scene.render(*m_p_platform);
        m_p_platform->flush(); // the last batch is submitted too
    }

    // Animation nodes drawn a frame: one render packet each.
    size_t packets() const
    {
        size_t n = 0;
        // Animations count only when visible, while puzzles count whenever their animation has a
        // root.
        for (const c_scene_anim* a : scene.anims)
            n += a->visible && a->anim_set.m_p_root ? a->anim_set.m_nodes.size() : 0;
        for (const c_object_puzzle* p : scene.puzzles)
            n += p->anim_set.m_p_root ? p->anim_set.m_nodes.size() : 0;
        return n;
    }
};

void bm_frame(benchmark::State& state, std::string level)
{
    frame_scene s(*g_platform, level);
    // Ten untimed frames, so the timed ones do not include the first frames after loading.
    for (int i = 0; i < 10; ++i)
        s.frame();
    for (auto _ : state) {
        s.frame();
        state.PauseTiming();
        if (g_windowed)
            glFinish(); // the frame's drawing is done before the next one is timed
        state.ResumeTiming();
    }
    // Taken after the timed loop, from the scene's state at its last frame.
    state.counters["packets"] = static_cast<double>(s.packets());
}

// Live tracked blocks before and after 1000 frames, and allocations a frame.
void print_heap(const std::string& level, const char* label)
{
    // A scene of its own, warmed by ten frames as in bm_frame, so the counts cover only the frames
    // after those.
    frame_scene s(*g_platform, level);
    for (int i = 0; i < 10; ++i)
        s.frame();
    const size_t blocks_before = kiln::tracked_block_count();
    const size_t allocations_before = kiln::allocation_count();
    for (int i = 0; i < 1000; ++i)
        s.frame();
    // Allocations made during the 1000 frames, reported per frame. The block counts before and
    // after show whether frames leave blocks behind.
    const size_t allocations = kiln::allocation_count() - allocations_before;
    std::printf("%s: live heap blocks %zu before and %zu after 1000 frames; %.1f allocations a frame for %zu "
                "animation render packets (aim: 0)\n",
                label, blocks_before, kiln::tracked_block_count(), static_cast<double>(allocations) / 1000.0, s.packets());
}
}

int main(int argc, char** argv)
{
    // Initialize comes first, so benchmark flags are parsed before any setup work.
    benchmark::Initialize(&argc, argv);
    kiln_bench::scratch_folder folder("kiln_bench_scene");
    folder.link(game_data, {"textures", "anims", "layers", "c0.xml"});
    write_creature("creature/c46.xml");
    write_chapter("chapter.xml");
    write_creatures("creatures.xml");
    // One platform and one screen serve every frame benchmark and heap print. Windowed mode
    // decides whether textures load and whether frames end with glFinish.
    c_platform platform;
    g_platform = &platform;
    kiln_bench::screen screen(platform);
    g_windowed = screen.windowed();

    const char* levels[] = {"c0.xml", "chapter.xml", "creatures.xml"};
    // Load and parse figures are taken only for the title scene and the chapter; the creature
    // level is measured per frame only.
    for (const char* level : {levels[0], levels[1]}) {
        benchmark::RegisterBenchmark(("bare_parse/" + std::string(level)).c_str(), bm_bare_parse, std::string(level))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("read_and_parse/" + std::string(level)).c_str(), bm_read_and_parse, std::string(level))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("scene_load/" + std::string(level)).c_str(), bm_scene_load, std::string(level))
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* level : levels)
        benchmark::RegisterBenchmark(("frame/" + std::string(level)).c_str(), bm_frame, std::string(level))
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime(); // the software renderer's own threads are not the frame's cost

    // Keeps each benchmark's time by name, so the comparisons below can be printed after the run.
    // Dividing by 1e6 prints the figures as milliseconds, so 4500000 gives 4.50.
    kiln_bench::summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    for (const char* level : {levels[0], levels[1]}) {
        const double bare = reporter.get("bare_parse/" + std::string(level));
        const double read = reporter.get("read_and_parse/" + std::string(level));
        const double load = reporter.get("scene_load/" + std::string(level));
        // With a load of 6 ms and a bare parse of 2 ms, the ratio prints as 3.00x, the edge of the
        // aim.
        if (bare > 0.0 && load > 0.0)
            std::printf("loading %s: %.2f ms against %.2f ms of bare parsing of every file it reads: %.2fx (aim: at most "
                        "3x); reading and parsing those files alone takes %.2f ms (%.2fx)\n",
                        level, load / 1e6, bare / 1e6, load / bare, read / 1e6, read / bare);
    }
    const char* frame_labels[] = {"title scene", "chapter-sized scene", "100 animations of a 46-node creature"};
    for (int i = 0; i < 3; ++i) {
        const double t = reporter.get("frame/" + std::string(levels[i]));
        if (t > 0.0)
            std::printf("a frame of the %s, update and draw submission%s: %.3f ms (aim: under 2 ms)\n", frame_labels[i],
                        screen.windowed() ? " at 800x600" : " (no display: nothing drawn)", t / 1e6);
    }
    // The heap figures come after all benchmarks, each from a new frame_scene on the same
    // platform.
    for (int i = 0; i < 3; ++i)
        print_heap(levels[i], frame_labels[i]);

    benchmark::Shutdown();
    return 0;
}
