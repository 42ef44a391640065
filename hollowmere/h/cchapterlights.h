#pragma once
// What the chapters add to their scenes by code: sprites at the origin, particle emitters, and
// the flickering light washes and pollen of the woodland chapters.

#include "h/canimatedvalue.h"
#include "h/cscene.h"
#include "h/cscenegraphic.h"
#include "h/csceneparticle.h"
#include "h/csceneparticledampenandfade.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_type_rgba.h"

#include <string>

// A sprite of the scene at the origin, in the scene's list and its level's.
inline c_scene_graphic* add_scene_graphic(c_platform& platform, c_scene& scene, c_scene_level& level,
                                          const std::string& name, const std::string& texture, float half_size)
{
    c_scene_graphic* g = scene.graphics.add(
        KILN_NEW c_scene_graphic(&platform, 0.0f, 0.0f, half_size, half_size, name, texture, level.name));
    level.graphics.push_back(g);
    return g;
}

inline c_scene_particle_dampen_and_fade* add_scene_emitter(c_scene& scene, c_scene_level& level, c_material* material,
                                                           const rgba& colour)
{
    auto* emitter = KILN_NEW c_scene_particle_dampen_and_fade(material, level.name, colour);
    scene.particles.add(emitter);
    level.particles.push_back(emitter);
    return emitter;
}

// A wide soft wash of light over the level, faint white until it flickers.
inline c_scene_graphic* add_light_wash(c_platform& platform, c_scene& scene, c_scene_level& level, const std::string& name)
{
    c_scene_graphic* light = add_scene_graphic(platform, scene, level, name, "c1/light0.bmp", 5000.0f);
    light->quad.m_quad.set_colour(rgba(255, 255, 255, 32));
    return light;
}

inline c_scene_particle* add_pollen(c_platform& platform, c_scene& scene, c_scene_level& level)
{
    c_scene_particle* pollen = scene.particles.add(KILN_NEW c_scene_particle(&platform, "c1/pollen.bmp", level.name));
    level.particles.push_back(pollen);
    return pollen;
}

// One step of a light's flicker, in its colour.
inline void flicker(c_scene_graphic* light, c_animated_value& value, uint8_t r, uint8_t g, uint8_t b)
{
    if (!light)
        return;
    value.step();
    light->quad.m_quad.set_colour(rgba(r, g, b, value.byte_value()));
}

// A flicker step of a light that stays centred on the view.
inline void flicker_over_view(c_scene_graphic* light, c_animated_value& value, uint8_t r, uint8_t g, uint8_t b,
                              const c_scene& scene)
{
    if (!light)
        return;
    flicker(light, value, r, g, b);
    light->transform.position = scene.camera.position;
}
