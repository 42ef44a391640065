#pragma once
// An emitter for bursts and trails: it starts empty, other code spawns particles into it, and
// each one slows down and fades out. A particle's alpha is its life in ticks: spawned with alpha
// 255 it lives 255 ticks and travels at most 50 times its first speed.

#include "h/csceneparticle.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_type_vec.h"

#include <string>

class c_scene_particle_dampen_and_fade : public c_scene_particle
{
public:
    rgba colour; // given to every spawned particle

    c_scene_particle_dampen_and_fade(c_material* emitter_material, const std::string& level, const rgba& particle_colour)
        : c_scene_particle(emitter_material, level), colour(particle_colour)
    {
    }

    // A particle of 24 by 24 units at position, in the emitter's colour.
    void spawn(const vec3& position, const vec3& velocity)
    {
        particle* p = particles.add(KILN_NEW particle(material));
        p->quad.m_quad.set_rect(-12.0f, 12.0f, 12.0f, -12.0f);
        p->transform.position = position;
        p->velocity = velocity;
        p->colour = colour;
        p->quad.m_quad.set_colour(colour);
    }

    // Each particle moves, loses one step of alpha and slows by 2 %; one already at alpha 0
    // goes.
    void update(c_platform&, const c_scene_camera&) override
    {
        for (auto it = particles.begin(); it != particles.end();) {
            particle* p = *it;
            if (p->colour.a == 0) {
                it = particles.erase(it);
                continue;
            }
            p->transform.position += p->velocity;
            p->set_alpha(static_cast<uint8_t>(p->colour.a - 1));
            p->velocity *= 0.98f;
            ++it;
        }
    }
};
