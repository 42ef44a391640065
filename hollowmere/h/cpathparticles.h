#pragma once
// Glowing points that run along the scene's path network, 16 units a tick, to show the player
// where the paths lead. At the end of a path a point splits into one copy for every way on
// except the way back, each keeping the life left; on the way it sheds trail particles into a
// dampen-and-fade emitter, with a chance of life / 140 a tick, and after 141 ticks without a
// junction it dies.
//
// Short paths cannot make one step run away: a copy made in a step moves in it but splits only
// in the next (reaching its end it waits there), and no more than max_points travel at once.

#include "h/csceneparticledampenandfade.h"
#include "h/cscenepath.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_type_vec.h"

#include <cstddef>
#include <cstdint>

class c_path_particles
{
public:
    // A travelling point. Its start node is path_node: a member cannot share its class's name.
    class node
    {
    public:
        uint16_t life = 0;
        c_scene_path_node* path_node = nullptr;  // where the point's path starts
        c_scene_path_node::path* path = nullptr; // the path it travels
        float t = 0.0f;                          // 0..1 along the path
    };

    static constexpr uint16_t start_life = 140;
    static constexpr float step_length = 16.0f;
    static constexpr std::size_t max_points = 256;

    c_ptr_list<node> nodes;

    // A point at t along path (which starts at start). Dropped when max_points already travel.
    void add(c_scene_path_node* start, c_scene_path_node::path* on, float t)
    {
        add_point(start_life, start, on, t);
    }

    // One 60 Hz step of every point; the emitter may be null (no trail).
    void update(c_scene_particle_dampen_and_fade* emitter)
    {
        std::size_t present = nodes.size(); // the points this step started with
        for (auto it = nodes.begin(); it != nodes.end();) {
            node* n = *it;
            const bool copy = present == 0;
            if (!copy)
                --present;
            if (!n->path_node || !n->path || !n->path->target) {
                it = nodes.erase(it);
                continue;
            }
            c_scene_path_node* end = n->path->target;
            const float a = step_length / n->path->length;
            if (1.0f - n->t < a) {
                n->t = 1.0f;
                if (!copy) {
                    for (c_scene_path_node::path* p : end->paths)
                        if (p->target != n->path_node)
                            add_point(n->life, end, p, 0.0f);
                    it = nodes.erase(it);
                    continue;
                }
            } else {
                n->t += a;
            }

            if (emitter && kiln::rand() % 140 < n->life) {
                vec3 at;
                lerp_vec3(n->path_node->transform.position, end->transform.position, n->t, at);
                at.x += c_scene_particle::spread(kiln::rand(), 24.0f);
                at.y += c_scene_particle::spread(kiln::rand(), 24.0f);
                const float vx = c_scene_particle::spread(kiln::rand(), 3.0f);
                const float vy = c_scene_particle::spread(kiln::rand(), 3.0f);
                emitter->spawn(at, vec3(vx, vy, 0.0f));
            }
            if (n->life > 0) {
                --n->life;
                ++it;
            } else {
                it = nodes.erase(it);
            }
        }
    }

private:
    void add_point(uint16_t life, c_scene_path_node* start, c_scene_path_node::path* on, float t)
    {
        if (nodes.size() >= max_points)
            return;
        node* n = nodes.add(KILN_NEW node);
        n->life = life;
        n->path_node = start;
        n->path = on;
        n->t = t;
    }
};
