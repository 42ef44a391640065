#pragma once
// The small drawables built on vertex buffers: the textured quad (sprites, UI graphics and
// animation parts), the textured line with end caps, and the full-screen fill overlay for fades.

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_texture.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_vertex_buffer.h"

#include <cstdint>

class c_textured_quad
{
public:
    c_vertex_buffer_quad m_quad;
    c_material* m_p_material = nullptr; // not owned

    // Nothing set: the owner fills it in with init, or with set_rect, set_uvs and set_colour.
    c_textured_quad() = default;

    c_textured_quad(float half_width, float half_height, float u_left, float u_right, float v_top, float v_bottom,
                    c_material* material)
    {
        init(half_width, half_height, u_left, u_right, v_top, v_bottom, material);
    }

    // Vertex 0 is the top-left corner.
    void init(float half_width, float half_height, float u_left, float u_right, float v_top, float v_bottom,
              c_material* material)
    {
        m_p_material = material;
        m_quad.set_rect(-half_width, half_width, half_height, -half_height);
        m_quad.set_uvs(u_left, u_right, v_top, v_bottom);
        m_quad.set_colour(255, 255, 255, 255);
    }

    void render(c_platform& platform, const transform& t) const
    {
        platform.bind_material(m_p_material);
        platform.set_vertex_buffer(&m_quad);
        platform.draw(t, 4);
    }
};

class c_textured_line
{
public:
    c_vertex_buffer_line m_line;
    c_material* m_p_material = nullptr; // not owned

    c_textured_line(float x0, float y0, float x1, float y1, float half_width, c_material* material)
        : m_p_material(material)
    {
        m_line.set_points(x0, y0, x1, y1, half_width);
        m_line.set_colour(255, 255, 255, 255);
    }

    void render(c_platform& platform, const transform& t) const
    {
        platform.bind_material(m_p_material);
        platform.set_vertex_buffer(&m_line);
        platform.draw(t, 12);
    }
};

class c_fill_overlay
{
public:
    c_vertex_buffer_quad m_quad;
    rgba m_colour = rgba(0, 0, 0, 255);
    c_material* m_p_material = nullptr; // not owned; set by the owner after construction

    c_fill_overlay()
    {
        m_quad.set_rect(-4096.0f, 4096.0f, 4096.0f, -4096.0f);
        m_quad.set_uvs(0.0f, 1.0f, 0.0f, 1.0f);
        m_quad.set_colour(m_colour);
    }

    void set_alpha(uint8_t a)
    {
        m_colour.a = a;
        m_quad.set_colour(m_colour);
    }

    // A fully transparent overlay costs nothing.
    void render(c_platform& platform) const
    {
        if (m_colour.a == 0)
            return;
        platform.bind_material(m_p_material);
        platform.set_vertex_buffer(&m_quad);
        platform.draw(transform(), 4);
    }
};
