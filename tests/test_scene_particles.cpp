// Particles without a window: the ambient field's spread and its wrap around a moving camera,
// the dampen-and-fade emitter's life, the path particles' walk over the network (splits, dead
// ends, ageing, trails, and short loops that once never ended), and emitters in a scene.

#include "h/cpathparticles.h"
#include "h/cscene.h"
#include "h/csceneparticledampenandfade.h"

#include "test_scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
struct scene_particles : scene_files
{
    c_texture m_texture{"dot.bmp"};
    c_material m_material{&m_texture, false};

    static bool in_box(const c_scene_particle& field, const vec3& centre)
    {
        for (const c_scene_particle::particle* p : field.particles) {
            const vec3& at = p->transform.position;
            if (!(std::fabs(at.x - centre.x) <= 4196.0f && std::fabs(at.y - centre.y) <= 2148.0f))
                return false;
        }
        return true;
    }
};

// The five draws of the ambient field's particle i after srand(seed), replayed.
struct field_draws
{
    int x, y, vx, vy, k;
};

std::vector<field_draws> replay_field(uint32_t seed)
{
    kiln::srand(seed);
    std::vector<field_draws> out;
    for (int i = 0; i < 256; ++i) {
        field_draws d;
        d.x = kiln::rand();
        d.y = kiln::rand();
        d.vx = kiln::rand();
        d.vy = kiln::rand();
        d.k = kiln::rand() % 16;
        out.push_back(d);
    }
    return out;
}
}

TEST_F(scene_particles, TheAmbientFieldSpreadsSizesAndCellsFromTheGenerator)
{
    const std::vector<field_draws> draws = replay_field(1);
    kiln::srand(1);
    c_scene_particle field(&platform, "c1/pollen.bmp", "focus_3");
    EXPECT_EQ(field.level_name, "focus_3");
    ASSERT_NE(field.material, nullptr);
    EXPECT_FALSE(field.material->m_additive);
    EXPECT_EQ(field.material->m_p_texture->m_name, "c1/pollen.bmp");
    ASSERT_EQ(field.particles.size(), 256u);

    std::set<int> cells;
    std::vector<const c_scene_particle::particle*> by_index(field.particles.begin(), field.particles.end());
    for (size_t i = 0; i < by_index.size(); ++i) {
        const c_scene_particle::particle* p = by_index[i];
        EXPECT_EQ(p->quad.m_p_material, field.material);
        EXPECT_NEAR(p->transform.position.x, draws[i].x * 8392.0 / 32767.0 - 4196.0, 1e-3);
        EXPECT_NEAR(p->transform.position.y, draws[i].y * 4296.0 / 32767.0 - 2148.0, 1e-3);
        EXPECT_NEAR(p->velocity.x, draws[i].vx * 2.0 / 32767.0 - 1.0, 1e-6);
        EXPECT_NEAR(p->velocity.y, draws[i].vy * 2.0 / 32767.0 - 1.0, 1e-6);
        EXPECT_LE(std::fabs(p->velocity.x), 1.0f);
        EXPECT_LE(std::fabs(p->velocity.y), 1.0f);
        EXPECT_EQ(p->colour, rgba(255, 255, 255, 255));
        cells.insert(draws[i].k);
    }
    EXPECT_TRUE(in_box(field, vec3()));
    // Velocities are fractions, not just -1, 0 and 1.
    EXPECT_GT(std::fabs(by_index[0]->velocity.x), 0.0f);
    EXPECT_LT(std::fabs(by_index[0]->velocity.x), 1.0f);

    struct cell_case
    {
        int k;
        float half_size, u0, u1, v0, v1;
    };
    for (const cell_case& c : {cell_case{0, 16, 0, 0.25f, 0, 0.25f}, cell_case{5, 36, 0.25f, 0.5f, 0.25f, 0.5f},
                               cell_case{15, 76, 0.75f, 1, 0.75f, 1}}) {
        SCOPED_TRACE(c.k);
        size_t i = 0;
        while (i < draws.size() && draws[i].k != c.k)
            ++i;
        ASSERT_LT(i, draws.size());
        const c_vertex_buffer_quad& q = by_index[i]->quad.m_quad;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
        for (int v = 0; v < 4; ++v) {
            x0 = std::min(x0, q.m_p_positions[v].x), x1 = std::max(x1, q.m_p_positions[v].x);
            y0 = std::min(y0, q.m_p_positions[v].y), y1 = std::max(y1, q.m_p_positions[v].y);
            u0 = std::min(u0, q.m_p_uvs[v].x), u1 = std::max(u1, q.m_p_uvs[v].x);
            v0 = std::min(v0, q.m_p_uvs[v].y), v1 = std::max(v1, q.m_p_uvs[v].y);
        }
        EXPECT_FLOAT_EQ(x0, -c.half_size);
        EXPECT_FLOAT_EQ(x1, c.half_size);
        EXPECT_FLOAT_EQ(y0, -c.half_size);
        EXPECT_FLOAT_EQ(y1, c.half_size);
        EXPECT_FLOAT_EQ(u0, c.u0);
        EXPECT_FLOAT_EQ(u1, c.u1);
        EXPECT_FLOAT_EQ(v0, c.v0);
        EXPECT_FLOAT_EQ(v1, c.v1);
    }
}

TEST_F(scene_particles, TheAmbientFieldWrapsAroundTheCamera)
{
    kiln::srand(1);
    c_scene_particle field(&platform, "dot.bmp", "l");
    c_scene_camera camera;

    // Moving 100 units a tick to the upper right: every mote stays in the box.
    for (int tick = 0; tick < 200; ++tick) {
        camera.position += vec3(100, 60, 0);
        field.update(platform, camera);
        ASSERT_TRUE(in_box(field, camera.position)) << tick;
    }
    // The pan offset plays no part.
    camera.pan_offset = vec3(3000, 1500, 0);
    field.update(platform, camera);
    EXPECT_TRUE(in_box(field, camera.position));

    // A jump of 100,000 units is caught up one wrap a tick, not all at once.
    camera.position += vec3(-100000, 100000, 0);
    field.update(platform, camera);
    EXPECT_FALSE(in_box(field, camera.position));
    for (int tick = 0; tick < 100000 / 4296 + 2; ++tick)
        field.update(platform, camera);
    EXPECT_TRUE(in_box(field, camera.position));

    // A camera at no place moves nothing out of reach of a later sound one.
    camera.position = vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    field.update(platform, camera);
    camera.position = vec3();
    for (int tick = 0; tick < 200; ++tick)
        field.update(platform, camera);
    EXPECT_EQ(field.particles.size(), 256u);
}

TEST_F(scene_particles, DampenAndFadeParticlesLiveTheirAlphaInTicks)
{
    c_scene_camera camera;
    c_scene_particle_dampen_and_fade emitter(&m_material, "l", rgba(0, 255, 96, 3));
    EXPECT_TRUE(emitter.particles.empty());
    emitter.spawn(vec3(100, 200, 5), vec3(10, -5, 0));
    ASSERT_EQ(emitter.particles.size(), 1u);
    const c_scene_particle::particle* p = emitter.particles.front();
    EXPECT_EQ(p->quad.m_p_material, &m_material);
    EXPECT_EQ(p->colour, rgba(0, 255, 96, 3));
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(std::fabs(p->quad.m_quad.m_p_positions[v].x), 12.0f);
        EXPECT_EQ(std::fabs(p->quad.m_quad.m_p_positions[v].y), 12.0f);
        EXPECT_EQ(p->quad.m_quad.m_p_colours[v], rgba(0, 255, 96, 3));
    }

    // Moves, fades and slows each tick; alpha 3 lives three updates and goes on the fourth.
    const vec3 expected_at[] = {vec3(110, 195, 5), vec3(119.8f, 190.1f, 5), vec3(129.404f, 185.298f, 5)};
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        emitter.update(platform, camera);
        ASSERT_EQ(emitter.particles.size(), 1u);
        EXPECT_EQ(p->colour.a, 2 - tick);
        EXPECT_EQ(p->quad.m_quad.m_p_colours[2].a, 2 - tick);
        EXPECT_NEAR(p->transform.position.x, expected_at[tick].x, 1e-3);
        EXPECT_NEAR(p->transform.position.y, expected_at[tick].y, 1e-3);
        EXPECT_NEAR(p->velocity.x, 10 * std::pow(0.98, tick + 1), 1e-4);
        EXPECT_NEAR(p->velocity.y, -5 * std::pow(0.98, tick + 1), 1e-4);
    }
    emitter.update(platform, camera);
    EXPECT_TRUE(emitter.particles.empty());

    // Alpha 0 goes on the first update, without moving.
    emitter.colour.a = 0;
    emitter.spawn(vec3(), vec3(1, 1, 0));
    emitter.update(platform, camera);
    EXPECT_TRUE(emitter.particles.empty());

    // Alphas 1, 5, 1: the two short ones go together on the second update, whatever their order.
    for (uint8_t a : {1, 5, 1}) {
        emitter.colour.a = a;
        emitter.spawn(vec3(), vec3());
    }
    emitter.update(platform, camera);
    EXPECT_EQ(emitter.particles.size(), 3u);
    emitter.update(platform, camera);
    ASSERT_EQ(emitter.particles.size(), 1u);
    EXPECT_EQ(emitter.particles.front()->colour.a, 3);
}

namespace
{
// Path networks built in code; nodes are owned here.
struct path_network : scene_particles
{
    c_ptr_list<c_scene_path_node> nodes;
    c_ptr_list<c_scene_camera_node> no_cameras;

    c_scene_path_node* add_node(const char* name, float x, float y)
    {
        c_scene_path_node* n = nodes.add(KILN_NEW c_scene_path_node(name));
        n->transform.position = vec3(x, y, 0);
        return n;
    }

    c_scene_path_node::path* connect(c_scene_path_node* a, c_scene_path_node* b)
    {
        c_scene_path_node::path* p = a->paths.add(KILN_NEW c_scene_path_node::path(b));
        p->compute(*a, no_cameras);
        return p;
    }

    void connect_both(c_scene_path_node* a, c_scene_path_node* b)
    {
        connect(a, b);
        connect(b, a);
    }
};
}

TEST_F(path_network, PathParticlesSplitAgeAndEnd)
{
    enum network
    {
        dead_end,  // s -> d -> s only
        junction,  // s -> j, and from j back to s and three ways on, 1000 units each
        long_path, // s -> far, 10000 units
    };
    struct points_case
    {
        const char* what;
        network on;
        int ticks;
        size_t points;
        uint16_t life;    // of every point left
        float t;          // of every point left
        const char* from; // every point's start node
    };
    const points_case cases[] = {
        {"an end whose only way on leads back removes the point", dead_end, 2, 0, 0, 0, ""},
        {"before the junction the point moves and ages", junction, 1, 1, 139, 0.8f, "s"},
        {"a junction with three ways on gives three points with the life left, moved", junction, 2, 3, 138, 0.016f, "j"},
        {"life 140 is alive after 140 ticks on a long path", long_path, 140, 1, 0, 140 * 0.0016f, "s"},
        {"and gone after 141", long_path, 141, 0, 0, 0, ""},
    };
    for (const points_case& c : cases) {
        SCOPED_TRACE(c.what);
        nodes.clear();
        c_scene_path_node* s = add_node("s", 0, 0);
        c_scene_path_node::path* start = nullptr;
        if (c.on == dead_end) {
            c_scene_path_node* d = add_node("d", 0, 20);
            start = connect(s, d);
            connect(d, s);
        } else if (c.on == junction) {
            c_scene_path_node* j = add_node("j", 20, 0);
            start = connect(s, j);
            connect(j, s);
            for (int i = 0; i < 3; ++i)
                connect(j, add_node("on", 20 + 1000 * std::cos(0.5f * i), 1000 * std::sin(0.5f * i)));
        } else {
            start = connect(s, add_node("far", 0, 10000));
        }

        c_path_particles points;
        points.add(s, start, 0.0f);
        ASSERT_EQ(points.nodes.size(), 1u);
        EXPECT_EQ(points.nodes.front()->life, 140);
        for (int tick = 0; tick < c.ticks; ++tick)
            points.update(nullptr);
        ASSERT_EQ(points.nodes.size(), c.points);
        std::set<const c_scene_path_node::path*> paths;
        for (const c_path_particles::node* n : points.nodes) {
            EXPECT_EQ(n->life, c.life);
            EXPECT_NEAR(n->t, c.t, 1e-5);
            EXPECT_EQ(n->path_node->name, c.from);
            paths.insert(n->path);
        }
        EXPECT_EQ(paths.size(), c.points);
    }
}

TEST_F(path_network, PathParticlesShedTrailsOnlyIntoAGivenEmitter)
{
    c_scene_path_node* a = add_node("a", 0, 0);
    c_scene_path_node* b = add_node("b", 1000, 0);
    c_scene_path_node::path* p = connect(a, b);
    c_scene_camera camera;
    c_scene_particle_dampen_and_fade trail(&m_material, "l", rgba(0, 255, 96, 255));

    // Without an emitter nothing is drawn from the generator at all.
    c_path_particles points;
    points.add(a, p, 0.0f);
    kiln::srand(7);
    for (int tick = 0; tick < 10; ++tick)
        points.update(nullptr);
    const int next = kiln::rand();
    kiln::srand(7);
    EXPECT_EQ(next, kiln::rand());
    EXPECT_NEAR(points.nodes.front()->t, 0.16, 1e-5);
    EXPECT_EQ(points.nodes.front()->life, 130);

    // With one, a point of life 140 sheds a particle every tick, near its place on the path,
    // drifting at up to 3 units a tick.
    c_path_particles fresh;
    fresh.add(a, p, 0.5f);
    for (int tick = 0; tick < 20; ++tick) {
        fresh.nodes.front()->life = 140;
        fresh.update(&trail);
    }
    EXPECT_EQ(trail.particles.size(), 20u);
    float x = 500;
    for (const c_scene_particle::particle* q : trail.particles) {
        x += 16;
        EXPECT_LE(std::fabs(q->transform.position.x - x), 24.0f);
        EXPECT_LE(std::fabs(q->transform.position.y), 24.0f);
        EXPECT_LE(std::fabs(q->velocity.x), 3.0f);
        EXPECT_LE(std::fabs(q->velocity.y), 3.0f);
        EXPECT_EQ(q->velocity.z, 0.0f);
        EXPECT_EQ(q->colour, rgba(0, 255, 96, 255));
    }

    // Old points (life 7 and less) rarely do: about 10 particles from these 50 over 7 ticks.
    trail.particles.clear();
    kiln::srand(11);
    c_path_particles old;
    for (int i = 0; i < 50; ++i)
        old.add(a, p, 0.0f);
    for (c_path_particles::node* n : old.nodes)
        n->life = 7;
    for (int tick = 0; tick < 7; ++tick)
        old.update(&trail);
    EXPECT_GT(trail.particles.size(), 3u);
    EXPECT_LT(trail.particles.size(), 60u);
}

TEST_F(path_network, ShortLoopsEndEveryUpdateAndJunctionsStayBounded)
{
    // A triangle of 10-unit paths, one way round: each update moves the point on by one path.
    c_scene_path_node* a = add_node("a", 0, 0);
    c_scene_path_node* b = add_node("b", 10, 0);
    c_scene_path_node* c = add_node("c", 5, 8.66f);
    c_scene_path_node::path* ab = connect(a, b);
    connect(b, c);
    connect(c, a);
    c_path_particles loop;
    loop.add(a, ab, 0.0f);
    loop.update(nullptr);
    ASSERT_EQ(loop.nodes.size(), 1u);
    EXPECT_EQ(loop.nodes.front()->path_node, b); // a copy made this update waits at its end
    EXPECT_EQ(loop.nodes.front()->t, 1.0f);
    loop.update(nullptr);
    ASSERT_EQ(loop.nodes.size(), 1u);
    EXPECT_EQ(loop.nodes.front()->path_node, c);
    for (int tick = 0; tick < 200; ++tick)
        loop.update(nullptr);
    EXPECT_TRUE(loop.nodes.empty()); // the splits keep the life, the waits age it

    // Four nodes 10 units apart, each connected both ways to the others: every arrival makes
    // two copies, and the count doubles until the bound holds it.
    nodes.clear();
    c_scene_path_node* k[4] = {add_node("k0", 0, 0), add_node("k1", 10, 0), add_node("k2", 10, 10), add_node("k3", 0, 10)};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            connect_both(k[i], k[j]);
    c_path_particles mesh;
    mesh.add(k[0], k[0]->paths[0], 0.0f);
    size_t most = 0;
    for (int tick = 0; tick < 30; ++tick) {
        mesh.update(nullptr);
        most = std::max(most, mesh.nodes.size());
        ASSERT_LE(mesh.nodes.size(), c_path_particles::max_points);
    }
    // The point that splits still counts while its copies are made.
    EXPECT_GE(most, c_path_particles::max_points - 1);
    // add respects the bound too.
    mesh.add(k[0], k[0]->paths[0], 0.0f);
    EXPECT_LE(mesh.nodes.size(), c_path_particles::max_points);
}

TEST_F(path_network, PathParticlesOnPathsThatCannotBeTravelled)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    c_scene_path_node* a = add_node("a", 0, 0);
    c_scene_path_node* same = add_node("same", 0, 0);
    c_scene_path_node* far = add_node("far", 1000, 0);
    c_scene_path_node* lost = add_node("lost", nan, 0);
    c_scene_path_node::path* zero = connect(a, same);
    connect(same, far);
    c_scene_path_node::path* to_lost = connect(a, lost);
    c_scene_path_node::path* unlinked = a->paths.add(KILN_NEW c_scene_path_node::path(nullptr));
    c_scene_camera camera;
    c_scene_particle_dampen_and_fade trail(&m_material, "l", rgba(255, 255, 255, 255));

    c_path_particles points;
    points.add(a, zero, 0.0f);     // crossed at once, the copy carries on
    points.add(a, to_lost, 0.0f);  // travels at no place and dies of age
    points.add(a, unlinked, 0.0f); // leads nowhere: dropped
    points.add(nullptr, zero, 0.0f);
    points.update(&trail);
    ASSERT_EQ(points.nodes.size(), 2u);
    EXPECT_EQ(points.nodes.back()->path_node, same);
    for (int tick = 0; tick < 200; ++tick) {
        points.update(&trail);
        trail.update(platform, camera);
    }
    EXPECT_TRUE(points.nodes.empty());
}

TEST_F(scene_particles, EmittersAreSceneObjectsThatAreNeverSaved)
{
    c_scene scene;
    scene.levels.add(KILN_NEW c_scene_level("back"));
    scene.levels.add(KILN_NEW c_scene_level("front"));
    const std::string empty = text_of(scene);

    kiln::srand(3);
    c_scene_particle* field = scene.particles.add(KILN_NEW c_scene_particle(&platform, "dot.bmp", "front"));
    // Deleted through the base's pointer by the scene's list.
    c_scene_particle_dampen_and_fade* burst =
        scene.particles.add(KILN_NEW c_scene_particle_dampen_and_fade(&m_material, "back", rgba(255, 255, 255, 10)));
    c_scene_particle* elsewhere = scene.particles.add(KILN_NEW c_scene_particle(&m_material, "nowhere"));
    scene.link_levels();
    ASSERT_EQ(scene.find_level("back")->particles, std::vector<c_scene_particle*>{burst});
    ASSERT_EQ(scene.find_level("front")->particles, std::vector<c_scene_particle*>{field});
    EXPECT_EQ(text_of(scene), empty);

    // The scene's update moves them with its view camera.
    burst->spawn(vec3(), vec3(1, 0, 0));
    const vec3 mote = field->particles.front()->transform.position + field->particles.front()->velocity;
    scene.camera.position = vec3(50000, 0, 0);
    scene.update(platform);
    EXPECT_EQ(burst->particles.front()->transform.position, vec3(1, 0, 0));
    EXPECT_NE(field->particles.front()->transform.position.x, mote.x); // wrapped towards the camera
    EXPECT_GT(field->particles.front()->transform.position.x, mote.x);

    EXPECT_FALSE(scene.remove_particle(elsewhere));
    EXPECT_TRUE(scene.remove_particle(burst));
    EXPECT_TRUE(scene.find_level("back")->particles.empty());
    EXPECT_EQ(scene.particles.size(), 1u);
    // Loading anew starts without emitters.
    scene.load(&platform, "missing.xml");
    EXPECT_TRUE(scene.particles.empty());
}
