#pragma once
// The OpenGL side of the platform's drawing operations: the orthographic view, and binding a
// material and drawing a vertex buffer as immediate-mode quads under a transform, one call each.
// The platform draws through its quad batch (kiln_quad_batch.h); the one-call forms stay as
// the plain drawing the batch is measured and checked against. All of it needs a current
// context.

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_texture.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_vertex_buffer.h"

#include <GL/glew.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstdint>

// Half-window extents of a view, in world units from the view's centre.
struct view_extents
{
    int16_t left = 0;
    int16_t right = 0;
    int16_t top = 0;
    int16_t bottom = 0;

    bool operator==(const view_extents& o) const
    {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }
};

// Truncated toward zero. Extents beyond 16 bits are clamped instead of wrapping into nonsense
// (a very thin window, or one whose size is not known yet, gives huge or undefined ratios).
inline int16_t to_view_extent(float v)
{
    if (v != v)
        return 0;
    return static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}

// The square of half side e is wholly visible; the longer window side shows more.
inline view_extents view_extents_contain(uint16_t width, uint16_t height, float e)
{
    const float a = static_cast<float>(width) / static_cast<float>(height);
    if (a > 1.0f)
        return {to_view_extent(-(a * e)), to_view_extent(a * e), to_view_extent(e), to_view_extent(-e)};
    return {to_view_extent(-e), to_view_extent(e), to_view_extent(e / a), to_view_extent(-e / a)};
}

// The square of half side e fills the window, cut along the longer side.
inline view_extents view_extents_cover(uint16_t width, uint16_t height, float e)
{
    const float a = static_cast<float>(width) / static_cast<float>(height);
    if (a > 1.0f)
        return {to_view_extent(-e), to_view_extent(e), to_view_extent(e / a), to_view_extent(-e / a)};
    return {to_view_extent(-(a * e)), to_view_extent(a * e), to_view_extent(e), to_view_extent(-e)};
}

namespace kiln::render
{
// A texture with GL name 0 leaves texturing without an image: the vertex colours show.
inline void bind_material(const c_material* material)
{
    KILN_ASSERT(material);
    glBindTexture(GL_TEXTURE_2D, material->m_p_texture ? material->m_p_texture->m_gl_name : 0);
    glBlendFunc(GL_SRC_ALPHA, material->m_additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

// The first count vertices of buffer as quads, under t. v is flipped because texture rows are
// stored bottom row first: v = 0 addresses the top of the image.
inline void draw(const c_vertex_buffer& buffer, const transform& t, uint16_t count)
{
    KILN_ASSERT(count <= buffer.m_count);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(t.position.x, t.position.y, t.position.z);
    glm::mat4 m(1.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = t.matrix[i][j];
    glMultMatrixf(glm::value_ptr(m));

    glBegin(GL_QUADS);
    for (uint16_t i = 0; i < count; ++i) {
        const rgba& c = buffer.m_p_colours[i];
        const vec2& uv = buffer.m_p_uvs[i];
        const vec3& p = buffer.m_p_positions[i];
        glColor4ub(c.r, c.g, c.b, c.a);
        if (glMultiTexCoord2fARB)
            glMultiTexCoord2fARB(GL_TEXTURE0_ARB, uv.x, 1.0f - uv.y);
        else
            glTexCoord2f(uv.x, 1.0f - uv.y);
        glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
    glPopMatrix();
}

// The window shows world x from x + left to x + right and y from y + bottom to y + top, y up;
// only world z from -96 to 128 lies between the near and far planes.
inline void set_view(int16_t left, int16_t right, int16_t top, int16_t bottom, float x, float y)
{
    // The eye looks along +z, which mirrors x; the negated planes mirror it back. The near and
    // far planes (32 and 256) get a hair of slack: in float arithmetic an object lying exactly
    // at z = -96 or 128 would otherwise fall on either side of the plane by rounding.
    constexpr float slack = 1.0f / 64.0f;
    const glm::mat4 projection =
        glm::ortho(-static_cast<float>(left), -static_cast<float>(right), static_cast<float>(bottom),
                   static_cast<float>(top), 32.0f - slack, 256.0f + slack);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(glm::value_ptr(projection));
    const glm::mat4 view =
        glm::lookAt(glm::vec3(x, y, -128.0f), glm::vec3(x, y, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(glm::value_ptr(view));
}
}
