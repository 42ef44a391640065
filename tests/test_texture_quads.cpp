// Vertex buffers, the drawables built on them and the view extents, without a window.

#include "kiln2/kiln_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Only x and y vary in these checks; z must stay zero, since every position these tests build lies
// in the plane.
void expect_vec3(const vec3& v, float x, float y)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
}

// x from, x to, y from, y to over the first count vertices.
struct bounds
{
    float x0, x1, y0, y1;
};

bounds bounds_of(const c_vertex_buffer& b)
{
    // Each field starts beyond any test coordinate, so the first vertex replaces all four; with
    // m_count 0 the result stays inverted, x0 above x1.
    bounds r{1e9f, -1e9f, 1e9f, -1e9f};
    for (uint16_t i = 0; i < b.m_count; ++i) {
        r.x0 = std::min(r.x0, b.m_p_positions[i].x);
        r.x1 = std::max(r.x1, b.m_p_positions[i].x);
        r.y0 = std::min(r.y0, b.m_p_positions[i].y);
        r.y1 = std::max(r.y1, b.m_p_positions[i].y);
    }
    return r;
}
}

TEST(vertex_buffer, NewVerticesStartAtTheOriginInWhite)
{
    c_vertex_buffer_quad quad;
    c_vertex_buffer buffer;
    buffer.allocate(8);
    buffer.allocate(12); // reallocating frees the first arrays
    const c_vertex_buffer* buffers[] = {&quad, &buffer};
    for (const c_vertex_buffer* b : buffers) {
        for (uint16_t i = 0; i < b->m_count; ++i) {
            // The fixed quad and a buffer reallocated to 12 both start each vertex at the origin,
            // with uv zero and opaque white.
            EXPECT_EQ(b->m_p_positions[i], vec3());
            EXPECT_EQ(b->m_p_uvs[i], vec2());
            EXPECT_EQ(b->m_p_colours[i], rgba(255, 255, 255, 255));
        }
    }
    EXPECT_EQ(quad.m_count, 4);
    EXPECT_EQ(buffer.m_count, 12);
}

TEST(vertex_buffer, QuadCornersColoursAndCopies)
{
    c_vertex_buffer_quad quad;
    // The arguments read left, right, top, bottom: the corners go top-left (-1, 3), top-right (2,
    // 3), bottom-right (2, -4), bottom-left (-1, -4).
    quad.set_rect(-1, 2, 3, -4);
    // The uvs follow the same order, u from and to, then v from and to, so the top corners get v
    // 0.1.
    quad.set_uvs(0.25f, 0.75f, 0.1f, 0.9f);
    expect_vec3(quad.m_p_positions[0], -1, 3);
    expect_vec3(quad.m_p_positions[1], 2, 3);
    expect_vec3(quad.m_p_positions[2], 2, -4);
    expect_vec3(quad.m_p_positions[3], -1, -4);
    EXPECT_EQ(quad.m_p_uvs[0], vec2(0.25f, 0.1f));
    EXPECT_EQ(quad.m_p_uvs[1], vec2(0.75f, 0.1f));
    EXPECT_EQ(quad.m_p_uvs[2], vec2(0.75f, 0.9f));
    EXPECT_EQ(quad.m_p_uvs[3], vec2(0.25f, 0.9f));

    quad.set_colour(10, 20, 30, 40);
    quad.m_p_colours[2] = rgba(1, 2, 3, 4);
    // Only alpha changes on each vertex: the rgb of vertex 2, set by hand, survives.
    quad.set_alpha(99);
    EXPECT_EQ(quad.m_p_colours[0], rgba(10, 20, 30, 99));
    EXPECT_EQ(quad.m_p_colours[2], rgba(1, 2, 3, 99));

    // A quad copies the first four vertices of a longer buffer.
    c_vertex_buffer_line line;
    line.set_points(0, 0, 10, 0, 2);
    line.set_colour(5, 6, 7, 8);
    // The line has 12 vertices; the quad takes its first four, colours included.
    quad.copy_from(line);
    for (uint16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.m_p_positions[i], line.m_p_positions[i]);
        EXPECT_EQ(quad.m_p_uvs[i], line.m_p_uvs[i]);
        EXPECT_EQ(quad.m_p_colours[i], rgba(5, 6, 7, 8));
    }
}

TEST(vertex_buffer_death, CopyFromASmallerBufferStops)
{
    c_vertex_buffer_line line;
    c_vertex_buffer_quad quad;
    // The death message is the assertion's text: the source must hold at least as many vertices as
    // the destination, and the quad's 4 are fewer than the line's 12.
    EXPECT_DEATH(line.copy_from(quad), "other.m_count >= m_count");
}

TEST(vertex_buffer, LineTextureCoordinates)
{
    // u runs 0 to 0.5 over the start cap, stays 0.5 along the body and runs 0.5 to 1 over the end
    // cap; v is 0 on the first two vertices of each group of four.
    const float u[12] = {0, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1, 1, 0.5f};
    const float v[12] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    c_vertex_buffer_line line;
    ASSERT_EQ(line.m_count, 12);
    for (uint16_t i = 0; i < 12; ++i)
        EXPECT_EQ(line.m_p_uvs[i], vec2(u[i], v[i])) << i;
}

TEST(vertex_buffer, LineGeometry)
{
    struct row
    {
        const char* name;
        float x0, y0, x1, y1, w;
        bounds expected;
    };
    // The line reaches w past each end and w to each side: 0 to 10 with w 2 spans x -2 to 12 and y
    // -2 to 2, and coinciding points at 5 with w 3 give a square from 2 to 8.
    const row rows[] = {
        {"0 to 10 along x", 0, 0, 10, 0, 2, {-2, 12, -2, 2}},
        {"points coincide: a square", 5, 5, 5, 5, 3, {2, 8, 2, 8}},
        {"upwards", 1, 0, 1, 4, 1, {0, 2, -1, 5}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        c_vertex_buffer_line line;
        line.set_points(r.x0, r.y0, r.x1, r.y1, r.w);
        const bounds b = bounds_of(line);
        EXPECT_FLOAT_EQ(b.x0, r.expected.x0);
        EXPECT_FLOAT_EQ(b.x1, r.expected.x1);
        EXPECT_FLOAT_EQ(b.y0, r.expected.y0);
        EXPECT_FLOAT_EQ(b.y1, r.expected.y1);
    }

    // The v = 0 edge of the 0 to 10 line lies at y = -2; the body joins the caps.
    c_vertex_buffer_line line;
    line.set_points(0, 0, 10, 0, 2);
    // Vertices 0 to 3 are the start cap from x -2 to 0, 4 to 7 the body from 0 to 10, and 8 to 11
    // the end cap from 10 to 12.
    expect_vec3(line.m_p_positions[0], -2, -2);
    expect_vec3(line.m_p_positions[3], -2, 2);
    expect_vec3(line.m_p_positions[4], 0, -2);
    expect_vec3(line.m_p_positions[5], 10, -2);
    expect_vec3(line.m_p_positions[6], 10, 2);
    expect_vec3(line.m_p_positions[9], 12, -2);
    expect_vec3(line.m_p_positions[10], 12, 2);
    for (uint16_t i = 0; i < 12; ++i) {
        if (line.m_p_uvs[i].y == 0.0f) {
            EXPECT_FLOAT_EQ(line.m_p_positions[i].y, -2.0f) << i;
        }
    }
}

TEST(drawables, ConstructionAndOverlayAlpha)
{
    // The quad is centred: half width 3 and half height 2 put the first, top-left corner at (-3,
    // 2).
    c_textured_quad quad(3, 2, 0, 1, 0, 1, nullptr);
    expect_vec3(quad.m_quad.m_p_positions[0], -3, 2); // top-left first
    EXPECT_EQ(quad.m_quad.m_p_uvs[0], vec2(0, 0));
    expect_vec3(quad.m_quad.m_p_positions[2], 3, -2);
    EXPECT_EQ(quad.m_quad.m_p_uvs[2], vec2(1, 1));

    c_fill_overlay overlay;
    // The overlay covers x and y from -4096 to 4096 in opaque black, so any view extent within
    // that range is filled.
    EXPECT_EQ(bounds_of(overlay.m_quad).x0, -4096.0f);
    EXPECT_EQ(bounds_of(overlay.m_quad).y1, 4096.0f);
    EXPECT_EQ(overlay.m_quad.m_p_colours[3], rgba(0, 0, 0, 255));
    overlay.set_alpha(1);
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_EQ(overlay.m_quad.m_p_colours[i], rgba(0, 0, 0, 1));
}

TEST(drawables, RenderingWithoutAWindowOnlyRemembersTheBuffer)
{
    c_platform platform; // never started
    c_texture texture("t.bmp");
    c_material material(&texture, true);
    c_textured_quad quad(1, 1, 0, 1, 0, 1, &material);
    c_textured_line line(0, 0, 1, 1, 1, &material);
    // With the platform never started, rendering only records which vertex buffer was last used,
    // and each drawable records its own.
    quad.render(platform, transform());
    EXPECT_EQ(platform.m_p_vertex_buffer, &quad.m_quad);
    line.render(platform, transform());
    EXPECT_EQ(platform.m_p_vertex_buffer, &line.m_line);
    // Setting the view on an unstarted platform with no window size runs without a window.
    platform.set_view_contain(1024, 0, 0);
    platform.set_view_cover(1024, 0, 0);

    // A transparent overlay leaves everything as it was.
    c_fill_overlay overlay;
    overlay.m_p_material = &material;
    // At alpha 0 the overlay draws nothing and leaves the recorded buffer as the line's; at alpha
    // 1 it records its own quad.
    overlay.set_alpha(0);
    overlay.render(platform);
    EXPECT_EQ(platform.m_p_vertex_buffer, &line.m_line);
    overlay.set_alpha(1);
    overlay.render(platform);
    EXPECT_EQ(platform.m_p_vertex_buffer, &overlay.m_quad);
}

TEST(view_extents, ContainAndCover)
{
    struct row
    {
        const char* name;
        uint16_t width, height;
        float e;
        view_extents contain, cover;
    };
    // Contain gives the shorter side the extent e and scales the longer one up (1024 × 800 / 600 =
    // 1365.3, truncated to 1365); cover gives the longer side e and scales the shorter down (1024
    // × 600 / 800 = 768). With width 3 and height 2, contain's 1.5 becomes 1 and cover's 0.67
    // becomes 0.
    const row rows[] = {
        {"800 x 600", 800, 600, 1024, {-1365, 1365, 1024, -1024}, {-1024, 1024, 768, -768}},
        {"600 x 800", 600, 800, 1024, {-1024, 1024, 1365, -1365}, {-768, 768, 1024, -1024}},
        {"square: both the same", 500, 500, 100, {-100, 100, 100, -100}, {-100, 100, 100, -100}},
        {"truncated toward zero", 3, 2, 1, {-1, 1, 1, -1}, {-1, 1, 0, 0}},
        // Beyond 16 bits the extents clamp instead of wrapping.
        {"very wide", 65535, 1, 1024, {-32768, 32767, 1024, -1024}, {-1024, 1024, 0, 0}},
        {"very tall", 1, 65535, 1024, {-1024, 1024, 32767, -32768}, {0, 0, 1024, -1024}},
        {"large extent", 800, 600, 30000, {-32768, 32767, 30000, -30000}, {-30000, 30000, 22500, -22500}},
        {"size not known yet", 0, 0, 1024, {-1024, 1024, 0, 0}, {0, 0, 1024, -1024}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const view_extents contain = view_extents_contain(r.width, r.height, r.e);
        const view_extents cover = view_extents_cover(r.width, r.height, r.e);
        EXPECT_EQ(contain.left, r.contain.left);
        EXPECT_EQ(contain.right, r.contain.right);
        EXPECT_EQ(contain.top, r.contain.top);
        EXPECT_EQ(contain.bottom, r.contain.bottom);
        EXPECT_EQ(cover.left, r.cover.left);
        EXPECT_EQ(cover.right, r.cover.right);
        EXPECT_EQ(cover.top, r.cover.top);
        EXPECT_EQ(cover.bottom, r.cover.bottom);
    }
    // NaN converts to 0, very large negatives clamp to -32768, and fractions truncate toward zero,
    // so -2.9 gives -2.
    EXPECT_EQ(to_view_extent(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(to_view_extent(-1e30f), -32768);
    EXPECT_EQ(to_view_extent(-2.9f), -2);
}
