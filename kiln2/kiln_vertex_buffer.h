#pragma once
// Vertex arrays of positions, texture coordinates and colours, drawn as quads by the platform.
// They hold no graphics resources, so they work without a window.

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_type_vec.h"

#include <cstdint>

class c_vertex_buffer
{
public:
    vec3* m_p_positions = nullptr;
    vec2* m_p_uvs = nullptr; // u to the right, v downwards from the top of the image
    rgba* m_p_colours = nullptr;
    uint16_t m_count = 0;

    c_vertex_buffer() = default;
    c_vertex_buffer(const c_vertex_buffer&) = delete;
    c_vertex_buffer& operator=(const c_vertex_buffer&) = delete;
    ~c_vertex_buffer() { free(); }

    // New vertices start at the origin with uv 0 and in white, so a buffer drawn before its
    // owner fills it shows nothing stray.
    void allocate(uint16_t count)
    {
        free();
        m_count = count;
        m_p_positions = KILN_NEW vec3[count];
        m_p_uvs = KILN_NEW vec2[count];
        m_p_colours = KILN_NEW rgba[count];
        set_colour(255, 255, 255, 255);
    }

    void set_colour(const rgba& colour)
    {
        for (uint16_t i = 0; i < m_count; ++i)
            m_p_colours[i] = colour;
    }

    void set_colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { set_colour(rgba(r, g, b, a)); }

    void set_alpha(uint8_t a)
    {
        for (uint16_t i = 0; i < m_count; ++i)
            m_p_colours[i].a = a;
    }

    // Each of this buffer's vertices from the vertex of other with the same index.
    void copy_from(const c_vertex_buffer& other)
    {
        KILN_ASSERT(other.m_count >= m_count);
        for (uint16_t i = 0; i < m_count; ++i) {
            m_p_positions[i] = other.m_p_positions[i];
            m_p_uvs[i] = other.m_p_uvs[i];
            m_p_colours[i] = other.m_p_colours[i];
        }
    }

private:
    void free()
    {
        delete[] m_p_positions;
        delete[] m_p_uvs;
        delete[] m_p_colours;
        m_p_positions = nullptr;
        m_p_uvs = nullptr;
        m_p_colours = nullptr;
        m_count = 0;
    }
};

class c_vertex_buffer_quad : public c_vertex_buffer
{
public:
    c_vertex_buffer_quad() { allocate(4); }

    // (x0, y0), (x1, y0), (x1, y1), (x0, y1), at z 0.
    void set_rect(float x0, float x1, float y0, float y1)
    {
        m_p_positions[0] = vec3(x0, y0, 0.0f);
        m_p_positions[1] = vec3(x1, y0, 0.0f);
        m_p_positions[2] = vec3(x1, y1, 0.0f);
        m_p_positions[3] = vec3(x0, y1, 0.0f);
    }

    void set_uvs(float u_left, float u_right, float v_top, float v_bottom)
    {
        m_p_uvs[0] = vec2(u_left, v_top);
        m_p_uvs[1] = vec2(u_right, v_top);
        m_p_uvs[2] = vec2(u_right, v_bottom);
        m_p_uvs[3] = vec2(u_left, v_bottom);
    }
};

// A thick line as three quads: the start cap, the body and the end cap. The left half of the
// texture is the start cap, its middle column is stretched along the body and its right half
// is the end cap.
class c_vertex_buffer_line : public c_vertex_buffer
{
public:
    c_vertex_buffer_line()
    {
        allocate(12);
        static const float u[12] = {0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 0.5f};
        static const float v[12] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
        for (uint16_t i = 0; i < 12; ++i)
            m_p_uvs[i] = vec2(u[i], v[i]);
    }

    // The caps reach half_width beyond each end point; the v = 0 side lies along the normal
    // turned a quarter clockwise from the direction. Coinciding points draw a square.
    void set_points(float x0, float y0, float x1, float y1, float half_width)
    {
        const vec3 p(x0, y0, 0.0f);
        const vec3 q(x1, y1, 0.0f);
        vec3 d = q - p;
        const float length = d.length();
        if (length > 0.0f)
            d /= length;
        else
            d = vec3(1.0f, 0.0f, 0.0f);
        const vec3 n(d.y, -d.x, 0.0f);
        const float w = half_width;

        m_p_positions[0] = p + (n - d) * w;
        m_p_positions[1] = p + n * w;
        m_p_positions[2] = p - n * w;
        m_p_positions[3] = p - (d + n) * w;

        m_p_positions[4] = p + n * w;
        m_p_positions[5] = q + n * w;
        m_p_positions[6] = q - n * w;
        m_p_positions[7] = p - n * w;

        m_p_positions[8] = q + n * w;
        m_p_positions[9] = q + (d + n) * w;
        m_p_positions[10] = q + (d - n) * w;
        m_p_positions[11] = q - n * w;
    }
};
