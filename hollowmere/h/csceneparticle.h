#pragma once
// A particle emitter of a scene: quads sharing one material, drawn in list order. Built as an
// ambient field it fills the view with drifting motes (pollen, dust) that wrap around the
// camera, so the field never runs out; built empty it is the base of emitters that other code
// spawns into.

#include "h/cscenecamera.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_type_vec.h"

#include <cstdint>
#include <string>

class c_scene_particle
{
public:
    class particle
    {
    public:
        c_textured_quad quad; // half size 64, the whole texture, the emitter's material
        ::transform transform;
        vec3 velocity; // world units per tick
        rgba colour = rgba(255, 255, 255, 255);

        explicit particle(c_material* material) : quad(64.0f, 64.0f, 0.0f, 1.0f, 0.0f, 1.0f, material) {}
        particle(const particle&) = delete;
        particle& operator=(const particle&) = delete;

        void set_alpha(uint8_t a)
        {
            colour.a = a;
            quad.m_quad.set_alpha(a);
        }
    };

    // The ambient field lives in a box of twice these half extents around the camera.
    static constexpr float field_half_width = 4196.0f;
    static constexpr float field_half_height = 2148.0f;
    static constexpr int field_count = 256;

    std::string level_name;
    c_material* material = nullptr; // shared by every particle; from the platform's cache
    c_ptr_list<particle> particles;

    // The ambient field: 256 motes of 16 sizes cut from a 4 by 4 atlas, spread over the box
    // around the origin, drifting at up to one unit a tick. One rand() per use, in the order
    // x, y, velocity x, velocity y, cell.
    c_scene_particle(c_platform* platform, const std::string& texture_file_name, const std::string& level)
        : level_name(level), material(platform ? platform->get_material(texture_file_name, false) : nullptr)
    {
        for (int i = 0; i < field_count; ++i) {
            particle* p = particles.add(KILN_NEW particle(material));
            p->transform.position.x = spread(kiln::rand(), field_half_width);
            p->transform.position.y = spread(kiln::rand(), field_half_height);
            p->velocity.x = spread(kiln::rand(), 1.0f);
            p->velocity.y = spread(kiln::rand(), 1.0f);
            const int k = kiln::rand() % 16;
            const float s = 16.0f + 4.0f * static_cast<float>(k);
            const float column = static_cast<float>(k & 3);
            const float row = static_cast<float>(k >> 2);
            p->quad.init(s, s, column * 0.25f, (column + 1.0f) * 0.25f, row * 0.25f, (row + 1.0f) * 0.25f, material);
        }
    }

    // An empty emitter.
    c_scene_particle(c_material* emitter_material, const std::string& level)
        : level_name(level), material(emitter_material)
    {
    }

    c_scene_particle(const c_scene_particle&) = delete;
    c_scene_particle& operator=(const c_scene_particle&) = delete;
    // The scene deletes derived emitters through this type.
    virtual ~c_scene_particle() = default;

    // The ambient drift: every mote moves, then wraps once across the box around the camera's
    // position (without the pan) when it left it. A camera that jumps far is caught up with one
    // wrap a tick.
    virtual void update(c_platform&, const c_scene_camera& camera)
    {
        const float cx = camera.position.x;
        const float cy = camera.position.y;
        for (particle* p : particles) {
            vec3& at = p->transform.position;
            at += p->velocity;
            if (at.x > cx + field_half_width)
                at.x -= 2.0f * field_half_width;
            else if (at.x < cx - field_half_width)
                at.x += 2.0f * field_half_width;
            if (at.y > cy + field_half_height)
                at.y -= 2.0f * field_half_height;
            else if (at.y < cy - field_half_height)
                at.y += 2.0f * field_half_height;
        }
    }

    // One bind for the whole emitter.
    void render(c_platform& platform) const
    {
        if (!material)
            return;
        platform.bind_material(material);
        for (const particle* p : particles) {
            platform.set_vertex_buffer(&p->quad.m_quad);
            platform.draw(p->transform, 4);
        }
    }

    // r in 0..32767 spread over -a..a, in floating point (in integers a velocity could only be
    // -1, 0 or 1).
    static float spread(int r, float a)
    {
        return static_cast<float>(static_cast<double>(r) * a * 2.0 / 32767.0 - a);
    }
};
