// The CPU cost of drawing a frame of many quads under Mesa's software renderer: 100 creatures of
// 46 nodes each, drawn through the platform (batched), quad by quad as before batching, and as a
// reference with all their packets placed on the CPU and sent in one submission; then the same
// creatures with 2,000 particle quads. Prints each frame against the reference.
// Run under a display: xvfb-run -a bench/bench_batched_quads.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_draw.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// With 46 nodes per creature, the reference array at 478 is reserved for 100 × 46 × 4 = 18,400
// vertices, four per node.
constexpr int creature_count = 100;
constexpr int nodes_per_creature = 46;
constexpr int particle_count = 2000;

transform place(float x, float y, float z, float rotation)
{
    transform t;
    t.position = vec3(x, y, z);
    t.set_rotation(rotation);
    return t;
}

// A creature: a body with four limbs of eleven parts and a head, all parts cut from one texture.
void build_creature(c_platform& platform, c_anim_set& set, int index)
{
    // Each creature gets its own material entry, but every one names the same file, creature.bmp.
    // The one-submission reference relies on that when it binds a single texture for all of them.
    c_anim_material* material = set.m_materials.add(KILN_NEW c_anim_material);
    material->m_p_material = platform.get_material("creature.bmp", false);
    for (int g = 0; g < 4; ++g) {
        c_anim_graphic* graphic = set.m_graphics.add(KILN_NEW c_anim_graphic);
        graphic->m_quad.set_rect(-6, 6, 4, -4);
        // Each of the four graphics takes its own quarter-wide band of the texture; for g = 2 the
        // first pair of values is 0.5 to 0.75.
        graphic->m_quad.set_uvs(0.25f * g, 0.25f * g + 0.25f, 0, 1);
    }
    for (int i = 0; i < nodes_per_creature; ++i) {
        c_anim_node* node = set.m_nodes.add(KILN_NEW c_anim_node);
        node->m_graphic_index = static_cast<uint16_t>(i % 4);
        // Node 0 the body; 1 to 44 four limbs of eleven, each part the child of the one before;
        // 45 the head.
        const int limb_part = (i - 1) % 11;
        // Traced: i = 1 has limb_part 0, so its parent is the body; i = 2 has limb_part 1, so its
        // parent is node 1; i = 12 starts the second limb under node 0; i = 45 is past 44, so the
        // head hangs from the body. Node 0 is tested first, before its negative limb_part could
        // matter.
        node->m_parent_index = static_cast<int16_t>(i == 0 ? -1 : (i <= 44 && limb_part > 0 ? i - 1 : 0));
        // Every part but the body sits 5 units along x from its parent. Its rotation 0.2 × ((i %
        // 7) − 3) ranges from −0.6 to 0.6, and z steps by 0.1 over i % 5.
        node->m_local = place(i == 0 ? 0.0f : 5.0f, 0.0f, float(i % 5) * 0.1f, i == 0 ? 0.0f : 0.2f * float((i % 7) - 3));
    }
    // Child lists are filled only after every node exists, from the parent indices alone, in
    // rising child order. Both kinds of index are set before link() runs.
    for (int i = 0; i < nodes_per_creature; ++i)
        if (set.m_nodes[i]->m_parent_index >= 0)
            set.m_nodes[std::size_t(set.m_nodes[i]->m_parent_index)]->m_child_indices.push_back(static_cast<unsigned short>(i));
    set.link();
    // Creatures form a 10 × 10 grid spaced 180 apart. Index 23 lands at x = 3 × 180 − 900 = −360,
    // y = 2 × 180 − 900 = −540, with rotation 0.23.
    set.m_base_transform = place(float(index % 10) * 180.0f - 900.0f, float(index / 10) * 180.0f - 900.0f, 0.0f, 0.01f * index);
}

struct bench_scene
{
    std::string m_folder;
    c_platform platform;
    i_platform_state_machine machine;
    std::vector<std::unique_ptr<c_anim_set>> creatures;
    std::vector<std::unique_ptr<c_textured_quad>> particles;
    std::vector<transform> particle_places;
    std::vector<c_quad_batch::vertex> reference_vertices;

    bench_scene()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the folder it
        // created. If creation fails, the run aborts.
        std::string pattern = (std::filesystem::temp_directory_path() / "kiln_bench_quads_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_folder = pattern;
        std::filesystem::create_directories(m_folder + "/textures");
        write_texture(m_folder + "/textures/creature.bmp");
        write_texture(m_folder + "/textures/glow.bmp");
        // The working directory moves into the scratch folder before the platform starts or any
        // material is requested. main keeps the old one in home and restores it after the scene is
        // gone.
        std::filesystem::current_path(m_folder);

        platform.init();
        platform.m_p_sleep = nullptr;
        uint16_t w = 0, h = 0;
        platform.update_screen_size(w, h);
        platform.set_screen_size(machine, w, h, platform);
        for (int i = 0; i < creature_count; ++i) {
            creatures.push_back(std::make_unique<c_anim_set>());
            build_creature(platform, *creatures.back(), i);
        }
        c_material* glow = platform.get_material("glow.bmp", true);
        for (int i = 0; i < particle_count; ++i) {
            particles.push_back(std::make_unique<c_textured_quad>(3, 3, 0, 1, 0, 1, glow));
            // Particles scatter over a 2000-unit square at z = 1. i = 1 lands at (−963, −947); i =
            // 30 lands at (1110 − 1000, 1590 − 1000) = (110, 590).
            particle_places.push_back(place(std::fmod(i * 37.0f, 2000.0f) - 1000.0f, std::fmod(i * 53.0f, 2000.0f) - 1000.0f, 1.0f, 0.0f));
        }
        // Every queued texture is loaded before any timing starts, so no measured frame pays for a
        // load.
        while (platform.has_pending_loads())
            platform.load_next();
        // Reserving once means the reference's push_back never reallocates in a timed frame.
        // clear() at 558 keeps this capacity.
        reference_vertices.reserve(creature_count * nodes_per_creature * 4);
    }

    ~bench_scene()
    {
        // Creatures and particles hold materials obtained from the platform, so they are destroyed
        // before platform.end.
        creatures.clear();
        particles.clear();
        platform.end(machine);
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_folder, ec);
    }

    // Writes a 16 × 16, 32-bit BMP: a 14-byte file header and a 40-byte info header, so the file
    // is 54 + 1024 = 1078 bytes. The six zero fields cover compression, image size, resolutions
    // and palette counts.
    static void write_texture(const std::string& path)
    {
        const int w = 16, h = 16;
        std::vector<uint8_t> bytes = {'B', 'M'};
        // Both helpers append little-endian, low byte first, as BMP fields are stored.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(uint8_t(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) {
            bytes.push_back(uint8_t(v));
            bytes.push_back(uint8_t(v >> 8));
        };
        u32(54 + w * h * 4);
        u32(0);
        u32(54);
        u32(40);
        u32(w);
        u32(h);
        u16(1);
        u16(32);
        for (int i = 0; i < 6; ++i)
            u32(0);
        for (int i = 0; i < w * h; ++i)
            bytes.insert(bytes.end(), {uint8_t(i), uint8_t(255 - i), 128, 200});
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    void begin_frame()
    {
        platform.clear_screen();
        platform.set_view_contain(1024.0f, 0.0f, 0.0f);
    }

    void end_frame()
    {
        platform.flush();
        // glFinish waits until the software renderer has finished rasterising. That work is
        // therefore counted in this iteration instead of spilling into the next.
        glFinish();
    }

    void draw_creatures_batched()
    {
        for (const auto& set : creatures)
            set->render(&platform);
    }

    void draw_particles()
    {
        for (std::size_t i = 0; i < particles.size(); ++i)
            particles[i]->render(platform, particle_places[i]);
    }

    // As before batching: every packet with its own bind, matrix and begin and end.
    void draw_creatures_one_by_one()
    {
        for (const auto& set : creatures) {
            c_anim_node::draw_list list;
            // The draw list is rebuilt every frame, so this path pays for the node walk just as
            // the batched path does.
            set->m_p_root->render(&platform, set->m_base_transform, list);
            for (const c_anim_node::render_packet& packet : list) {
                const c_anim_graphic* graphic = packet.m_p_graphic;
                kiln::render::bind_material(graphic->m_p_material->m_p_material);
                kiln::render::draw(graphic->m_quad, packet.m_transform, 4);
            }
        }
    }

    // The reference: the same packets, placed on the CPU into one array and sent in one call.
    void draw_creatures_one_submission()
    {
        reference_vertices.clear();
        const c_material* material = nullptr;
        for (const auto& set : creatures) {
            c_anim_node::draw_list list;
            set->m_p_root->render(&platform, set->m_base_transform, list);
            for (const c_anim_node::render_packet& packet : list) {
                const c_anim_graphic* graphic = packet.m_p_graphic;
                // Only the last packet's material survives the loop, and the single bind at 575
                // uses it for all creatures.
                material = graphic->m_p_material->m_p_material;
                const transform& t = packet.m_transform;
                const c_vertex_buffer& b = graphic->m_quad;
                for (int i = 0; i < 4; ++i) {
                    // Each corner is rotated by the packet's matrix, then offset by its position;
                    // v is flipped as 1 − y.
                    const vec3 p = t.matrix * b.m_p_positions[i] + t.position;
                    const rgba& c = b.m_p_colours[i];
                    reference_vertices.push_back({p.x, p.y, p.z, b.m_p_uvs[i].x, 1.0f - b.m_p_uvs[i].y, c.r, c.g, c.b, c.a});
                }
            }
        }
        glBindTexture(GL_TEXTURE_2D, material->m_p_texture->m_gl_name);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const c_quad_batch::vertex* first = reference_vertices.data();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        // All three pointers share the vertex struct as their stride and start at its x, u and r
        // fields. Colours go as four unsigned bytes.
        glVertexPointer(3, GL_FLOAT, sizeof(*first), &first->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(*first), &first->u);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(*first), &first->r);
        // GL_QUADS consumes the four vertices pushed per packet as one quad.
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(reference_vertices.size()));
        // The client arrays are switched off again, so the other draw paths never find them still
        // pointing into reference_vertices.
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};

// Benchmark functions receive only their State, so they reach the scene through this pointer. main
// sets it only while the scene exists.
bench_scene* g_scene = nullptr;

void bm_creatures_one_submission(benchmark::State& state)
{
    for (auto _ : state) {
        g_scene->begin_frame();
        g_scene->draw_creatures_one_submission();
        g_scene->end_frame();
    }
}
BENCHMARK(bm_creatures_one_submission)->Unit(benchmark::kMillisecond);

void bm_creatures_batched(benchmark::State& state)
{
    for (auto _ : state) {
        g_scene->begin_frame();
        g_scene->draw_creatures_batched();
        g_scene->end_frame();
    }
}
BENCHMARK(bm_creatures_batched)->Unit(benchmark::kMillisecond);

void bm_creatures_one_by_one(benchmark::State& state)
{
    for (auto _ : state) {
        g_scene->begin_frame();
        g_scene->draw_creatures_one_by_one();
        g_scene->end_frame();
    }
}
BENCHMARK(bm_creatures_one_by_one)->Unit(benchmark::kMillisecond);

void bm_particles_and_creatures_batched(benchmark::State& state)
{
    for (auto _ : state) {
        g_scene->begin_frame();
        g_scene->draw_creatures_batched();
        g_scene->draw_particles();
        g_scene->end_frame();
    }
}
BENCHMARK(bm_particles_and_creatures_batched)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's CPU time per frame (the median with repetitions).
class frame_reporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_medians;

    // m_medians persists across calls. Once a benchmark has a median, it overwrites that
    // benchmark's single-run time in m_times on every later report.
    void ReportRuns(const std::vector<Run>& runs) override
    {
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
    const char* display = std::getenv("DISPLAY");
    // Without a display the program prints how to run it and exits with 0, measuring nothing.
    if (!display || !*display) {
        std::puts("bench_batched_quads needs a display: run it as xvfb-run -a bench/bench_batched_quads");
        return 0;
    }
    // An overwrite flag of 0 leaves any audio driver the caller already chose.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path home = std::filesystem::current_path();
    benchmark::Initialize(&argc, argv);
    frame_reporter reporter;
    {
        // Scoping the scene removes its temporary folder before the working directory returns to
        // home.
        bench_scene scene;
        g_scene = &scene;
        // The process's heap and the driver's buffers take a while to settle on their sizes;
        // until they do, every frame costs fresh pages, whichever way it draws.
        for (int i = 0; i < 100; ++i) {
            scene.begin_frame();
            scene.draw_creatures_one_submission();
            scene.draw_creatures_one_by_one();
            scene.draw_creatures_batched();
            scene.draw_particles();
            scene.end_frame();
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        g_scene = nullptr;
    }
    std::filesystem::current_path(home);
    const auto reference = reporter.m_times.find("bm_creatures_one_submission");
    // Ratios are printed only if the reference ran and has a positive time. Rows whose benchmark
    // was filtered out are skipped.
    if (reference != reporter.m_times.end() && reference->second > 0.0) {
        const double r = reference->second;
        std::printf("reference, %d creatures of %d nodes in one submission: %.2f ms of CPU per frame\n", creature_count,
                    nodes_per_creature, r);
        const struct {
            const char* name;
            const char* what;
            const char* goal;
        } rows[] = {
            {"bm_creatures_batched", "the creatures batched", " (goal: at most 1.2x)"},
            {"bm_particles_and_creatures_batched", "2000 particles and the creatures batched", " (goal: at most 2x)"},
            {"bm_creatures_one_by_one", "the creatures quad by quad, as before batching", ""},
        };
        for (const auto& row : rows) {
            const auto it = reporter.m_times.find(row.name);
            if (it != reporter.m_times.end())
                std::printf("%s: %.2f ms, %.2fx the reference%s\n", row.what, it->second, it->second / r, row.goal);
        }
    }
    benchmark::Shutdown();
    return 0;
}
