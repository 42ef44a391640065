#pragma once
// Quads drawn one after the other with the same texture and blending go to OpenGL together:
// their vertices are transformed here and kept, and one draw call submits them when the state
// changes or someone needs the picture (a view change, a clear, the swap, a read-back). Drawing
// one quad through its own matrix push, begin and end, bind and blend call costs several times
// more than the quad itself.
//
// The result is the same picture as drawing each quad on its own: the quads keep their order,
// only runs that share all state are joined, and the state is set again before every
// submission, whatever else changed the bound texture in between.

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_texture.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_vertex_buffer.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class c_quad_batch
{
public:
    // One vertex as OpenGL reads it: position, texture coordinate (v already flipped), colour.
    struct vertex
    {
        float x, y, z;
        float u, v;
        uint8_t r, g, b, a;
    };

    // A run longer than this is submitted in parts (a multiple of 4, so no quad is split).
    static constexpr std::size_t max_vertices = 16384;

    c_quad_batch() { m_vertices.reserve(max_vertices); }
    c_quad_batch(const c_quad_batch&) = delete;
    c_quad_batch& operator=(const c_quad_batch&) = delete;

    // The texture's GL name is taken now, as binding it now would.
    void bind(const c_material* material)
    {
        KILN_ASSERT(material);
        m_texture = material->m_p_texture ? material->m_p_texture->m_gl_name : 0;
        m_additive = material->m_additive;
    }

    // The first count vertices of buffer, whole quads only, under t. v is flipped because
    // texture rows are stored bottom row first: v = 0 addresses the top of the image.
    void add(const c_vertex_buffer& buffer, const transform& t, uint16_t count)
    {
        KILN_ASSERT(count <= buffer.m_count);
        const std::size_t n = count - count % 4u;
        if (n == 0)
            return;
        if (!m_vertices.empty() && (m_texture != m_batch_texture || m_additive != m_batch_additive))
            flush();
        if (m_vertices.size() + n > max_vertices)
            flush();
        m_batch_texture = m_texture;
        m_batch_additive = m_additive;

        // Position = t.position + t.matrix · p: the transform's 4x4 form applied on the CPU.
        const vec3& c0 = t.matrix.columns[0];
        const vec3& c1 = t.matrix.columns[1];
        const vec3& c2 = t.matrix.columns[2];
        const vec3& o = t.position;
        for (std::size_t i = 0; i < n; ++i) {
            const vec3& p = buffer.m_p_positions[i];
            const vec2& uv = buffer.m_p_uvs[i];
            const rgba& c = buffer.m_p_colours[i];
            vertex v;
            v.x = c0.x * p.x + c1.x * p.y + c2.x * p.z + o.x;
            v.y = c0.y * p.x + c1.y * p.y + c2.y * p.z + o.y;
            v.z = c0.z * p.x + c1.z * p.y + c2.z * p.z + o.z;
            v.u = uv.x;
            v.v = 1.0f - uv.y;
            v.r = c.r;
            v.g = c.g;
            v.b = c.b;
            v.a = c.a;
            m_vertices.push_back(v);
        }
    }

    // Submits what is waiting, with its texture and blending.
    void flush()
    {
        if (m_vertices.empty())
            return;
        glBindTexture(GL_TEXTURE_2D, m_batch_texture);
        glBlendFunc(GL_SRC_ALPHA, m_batch_additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        const vertex* first = m_vertices.data();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(vertex), &first->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(vertex), &first->u);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(vertex), &first->r);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_vertices.size()));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        m_vertices.clear();
    }

    // What waits for the next flush, in vertices.
    std::size_t pending() const { return m_vertices.size(); }

    // Forgets what waits, without drawing it (the context is going away).
    void discard() { m_vertices.clear(); }

private:
    std::vector<vertex> m_vertices;
    uint32_t m_texture = 0; // bound now
    bool m_additive = false;
    uint32_t m_batch_texture = 0; // of the vertices waiting
    bool m_batch_additive = false;
};
