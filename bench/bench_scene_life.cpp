// Scene life: one 60 Hz step (update plus draw submission) of a 256-mote ambient field, of 2000
// fading particles, of path particles running over a 200-node network with their trail, of
// one walking grub, and of all of them in one scene (aim: together well inside the 2 ms frame;
// run under Xvfb, or with no display for the logic alone). Then the heap: allocations a step of
// the ambient field and of the walking grub (aim: none, the grub's animation render packets
// aside), and live heap blocks before and after 1000 steps of each (aim: equal).
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/cpathparticles.h"
#include "h/cscene.h"
#include "h/cscenecharacterc1.h"
#include "h/csceneparticledampenandfade.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

const fs::path game_data = fs::path(KILN_DATA_DIR) / "hollowmere";
constexpr float pi_f = 3.14159265f;

c_platform* g_platform = nullptr;
bool g_windowed = false;

// n nodes on a circle, each joined both ways to its neighbours and one way to the node `chord`
// further on: every arrival has two ways on.
void make_ring(c_scene& scene, int n, float radius, int chord)
{
    std::vector<c_scene_path_node*> nodes;
    for (int i = 0; i < n; ++i) {
        c_scene_path_node* node = scene.path_nodes.add(KILN_NEW c_scene_path_node("ring_" + std::to_string(i)));
        const float a = 2.0f * pi_f * static_cast<float>(i) / static_cast<float>(n);
        node->transform.position = vec3(radius * std::cos(a), radius * std::sin(a), 0.0f);
        nodes.push_back(node);
    }
    for (int i = 0; i < n; ++i)
        for (int step : {1, n - 1, chord})
            if (step > 0) {
                c_scene_path_node* target = nodes[(i + step) % n];
                c_scene_path_node::path* p = nodes[i]->paths.add(KILN_NEW c_scene_path_node::path(target));
                p->compute(*nodes[i], scene.cameras);
            }
}

// What a chapter's scene carries, each part switched on by the workload. One level holds it
// all; the view camera follows the grub when there is one.
struct life_scene
{
    c_platform& platform;
    c_scene scene;
    c_scene_particle_dampen_and_fade* fading = nullptr;
    c_scene_particle_dampen_and_fade* trail = nullptr;
    c_path_particles path_points;
    c_scene_character_c1* grub = nullptr;
    std::vector<c_scene_path_node*> trail_nodes;
    uint32_t step_count = 0;
    // The bursts draw from a generator of their own, so the path particles' draws repeat every
    // cycle and so do their trails.
    std::minstd_rand burst_random{3};

    struct parts
    {
        bool ambient, fading, path_particles, grub;
    };

    life_scene(c_platform& p, const parts& on) : platform(p)
    {
        scene.levels.add(KILN_NEW c_scene_level("l"));
        scene.camera.width = scene.camera.target_width = 2000.0f;
        if (on.ambient) {
            kiln::srand(1);
            scene.particles.add(KILN_NEW c_scene_particle(&platform, "dot.bmp", "l"));
        }
        if (on.fading) {
            c_material* dot = platform.get_material("dot.bmp", false);
            fading = scene.particles.add(KILN_NEW c_scene_particle_dampen_and_fade(dot, "l", rgba(255, 255, 255, 255)));
            // Already steady: alphas spread over a whole life.
            for (int i = 0; i < 2000; ++i) {
                fading->colour.a = static_cast<uint8_t>(1 + i * 254 / 1999);
                spawn_burst_particle();
            }
            fading->colour.a = 255;
        }
        if (on.path_particles) {
            make_ring(scene, 200, 4000.0f, 17);
            for (c_scene_path_node* n : scene.path_nodes)
                trail_nodes.push_back(n);
            c_material* glowing_dot = platform.get_material("dot.bmp", true);
            trail = scene.particles.add(KILN_NEW c_scene_particle_dampen_and_fade(glowing_dot, "l", rgba(0, 255, 96, 255)));
        }
        if (on.grub) {
            c_scene_path_node* first = on.path_particles ? trail_nodes.front() : nullptr;
            if (!first) {
                make_ring(scene, 60, 3000.0f, 0);
                first = scene.path_nodes.front();
            }
            // Goal far away: it walks on for good.
            grub = KILN_NEW c_scene_character_c1(&platform, "l", first, first->paths.front(), 1e6f, 1e6f, 0.0f);
            scene.character.reset(grub);
            grub->touched = 1; // held and dragged
            grub->dragging = 1;
        }
        scene.link_levels();
        while (g_windowed && platform.has_pending_loads())
            platform.load_next();
    }

    void spawn_burst_particle()
    {
        auto u = [&](float a) { return std::uniform_real_distribution<float>(-a, a)(burst_random); };
        fading->spawn(vec3(u(1500), u(700), 0), vec3(u(2), u(2), 0));
    }

    // The pointer over a world point.
    void set_pointer(const vec3& at)
    {
        const c_scene_camera& c = scene.camera;
        const float units = 2.0f * c.width / static_cast<float>(std::max<uint16_t>(platform.m_max, 1));
        const vec3 from_centre = at - c.position - c.pan_offset;
        platform.m_previous.x = static_cast<int16_t>(std::lround(platform.m_width / 2.0f + from_centre.x / units));
        platform.m_previous.y = static_cast<int16_t>(std::lround(platform.m_height / 2.0f - from_centre.y / units));
    }

    // One 60 Hz step and its drawing, as a chapter does it.
    void step()
    {
        if (grub) {
            // The player's finger keeps 600 units ahead of the grub along its path.
            scene.camera.target = grub->get_position();
            const vec2& d = grub->path->direction;
            set_pointer(grub->get_position() + vec3(d.x * 600.0f, d.y * 600.0f, 0.0f));
        } else {
            scene.camera.target += vec3(3, 1, 0);
        }
        if (trail) {
            // A cycle of 200 steps: four points start from the same nodes each time.
            if (step_count % 200 == 0) {
                path_points.nodes.clear();
                kiln::srand(7);
                for (int i = 0; i < 4; ++i)
                    path_points.add(trail_nodes[size_t(i) * 50], trail_nodes[size_t(i) * 50]->paths.front(), 0.0f);
            }
            path_points.update(trail);
        }
        scene.update(platform);
        if (fading)
            while (fading->particles.size() < 2000)
                spawn_burst_particle();
        scene.render(platform);
        platform.flush();
        ++step_count;
    }
};

const std::map<std::string, life_scene::parts> workloads = {
    {"ambient_256", {true, false, false, false}},
    {"fading_2000", {false, true, false, false}},
    {"path_particles_200_nodes", {false, false, true, false}},
    {"walking_grub", {false, false, false, true}},
    {"all_together", {true, true, true, true}},
};

void bm_step(benchmark::State& state, std::string name)
{
    life_scene s(*g_platform, workloads.at(name));
    for (int i = 0; i < 400; ++i)
        s.step();
    for (auto _ : state) {
        s.step();
        state.PauseTiming();
        if (g_windowed)
            glFinish(); // the step's drawing is done before the next one is timed
        state.ResumeTiming();
    }
    size_t particles = 0;
    for (const c_scene_particle* e : s.scene.particles)
        particles += e->particles.size();
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["path_points"] = static_cast<double>(s.path_points.nodes.size());
}

// Allocations a step and live tracked blocks around 1000 steps, after two cycles of warming.
void print_heap(const std::string& name)
{
    life_scene s(*g_platform, workloads.at(name));
    for (int i = 0; i < 400; ++i)
        s.step();
    const size_t blocks_before = kiln::tracked_block_count();
    const size_t allocations_before = kiln::allocation_count();
    for (int i = 0; i < 1000; ++i)
        s.step();
    const double allocations = static_cast<double>(kiln::allocation_count() - allocations_before) / 1000.0;
    const size_t packets = s.grub ? s.grub->anim_set.m_nodes.size() : 0;
    std::printf("%-26s live heap blocks %zu before and %zu after 1000 steps; %.1f allocations a step", name.c_str(),
                blocks_before, kiln::tracked_block_count(), allocations);
    if (packets)
        std::printf(" (the grub's animation: %zu render packets, their %zu draw-list entries, the growth of the walk's "
                    "stack)",
                    packets, packets);
    std::printf("\n");
}
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kiln_bench::scratch_folder folder("kiln_bench_life");
    folder.link(game_data, {"textures", "anims"});
    c_platform platform;
    g_platform = &platform;
    kiln_bench::screen screen(platform);
    g_windowed = screen.windowed();

    for (const auto& w : workloads)
        benchmark::RegisterBenchmark(("step/" + w.first).c_str(), bm_step, w.first)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime(); // the software renderer's own threads are not the step's cost

    kiln_bench::summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nOne 60 Hz step, update and draw submission%s (aim: all together well inside 2 ms):\n",
                screen.windowed() ? " at 800x600" : " (no display: nothing drawn)");
    for (const char* name : {"ambient_256", "fading_2000", "path_particles_200_nodes", "walking_grub", "all_together"}) {
        if (const double t = reporter.get("step/" + std::string(name)); t > 0.0)
            std::printf("  %-26s %.3f ms\n", name, t / 1e6);
    }
    std::printf("\nHeap (aim: no allocation a step for the ambient field and the walking grub beside its render "
                "packets; live blocks equal):\n");
    for (const char* name : {"ambient_256", "walking_grub", "fading_2000", "path_particles_200_nodes", "all_together"})
        print_heap(name);

    benchmark::Shutdown();
    return 0;
}
