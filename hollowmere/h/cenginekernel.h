#pragma once
// The loading screen: the maker's small logo in the middle and a one-pixel progress bar from the
// left edge. Every state switch empties the platform's caches, so it owns its own two textures
// and materials and never takes them from the caches.

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_texture.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_vertex_buffer.h"

class c_engine_kernel
{
public:
    c_vertex_buffer_quad m_logo_quad;
    c_vertex_buffer_quad m_bar_quad;
    c_ptr_holder<c_texture> m_logo_texture;
    c_ptr_holder<c_material> m_logo_material;
    c_ptr_holder<c_texture> m_bar_texture;
    c_ptr_holder<c_material> m_bar_material;

    ~c_engine_kernel() { release_holders(); }

    // Loads at once rather than through the caches' queues: the screen is drawable in the very
    // first frame.
    void init(c_platform& /*platform*/)
    {
        m_logo_quad.set_rect(-32.0f, 32.0f, 34.0f, 2.0f);
        m_logo_quad.set_uvs(0.0f, 1.0f, 0.0f, 1.0f);
        m_logo_quad.set_colour(255, 255, 255, 255);
        m_bar_quad.set_rect(-1.0f, 1.0f, -1.0f, 1.0f);
        m_bar_quad.set_uvs(0.0f, 1.0f, 0.0f, 1.0f);
        m_bar_quad.set_colour(255, 255, 255, 255);

        load(m_logo_texture, m_logo_material, "qvex_small.bmp");
        load(m_bar_texture, m_bar_material, "blank.bmp");
    }

    // A view in pixels with the origin at the window's centre, y up; progress is the fraction of
    // queued textures already loaded.
    void draw(c_platform& platform, float progress)
    {
        const int w = platform.m_width;
        const int h = platform.m_height;
        platform.set_view(0, static_cast<int16_t>(w), 0, static_cast<int16_t>(-h), static_cast<float>(-(w / 2)),
                          static_cast<float>(h / 2));

        const float left = static_cast<float>(-(w / 2));
        m_bar_quad.set_rect(left, left + static_cast<float>(w) * progress, 0.0f, 1.0f);
        draw_quad(platform, m_bar_quad, m_bar_material.get());
        draw_quad(platform, m_logo_quad, m_logo_material.get());
    }

    // While the GL context still exists.
    void release(c_platform& /*platform*/) { release_holders(); }

private:
    static void load(c_ptr_holder<c_texture>& texture, c_ptr_holder<c_material>& material, const char* name)
    {
        texture.reset(KILN_NEW c_texture(name));
        material.reset(KILN_NEW c_material(texture.get(), false));
        texture->load();
        material->load();
    }

    static void draw_quad(c_platform& platform, const c_vertex_buffer_quad& quad, const c_material* material)
    {
        if (!material)
            return;
        platform.bind_material(material);
        platform.set_vertex_buffer(&quad);
        platform.draw(transform(), 4);
    }

    void release_holders()
    {
        m_logo_material.reset(nullptr);
        m_logo_texture.reset(nullptr);
        m_bar_material.reset(nullptr);
        m_bar_texture.reset(nullptr);
    }
};
