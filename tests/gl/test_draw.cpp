// Drawing read back from a real window (Xvfb with Mesa software GL in CI): texture upload and
// orientation, blending, the view and its clip range, lines, contain and cover, the overlay.

#include "kiln2/kiln_draw.h"

#include "../test_bitmap_files.h"
#include "gl_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using bmp_test::make_bmp;

namespace
{
// An image of w x h pixels, 24 bits, given top row first as one colour per pixel.
std::vector<uint8_t> rgb_image(int w, int h, const std::vector<rgba>& top_first)
{
    const int stride = ((24 * w + 31) >> 5) << 2;
    std::vector<uint8_t> bytes(std::size_t(stride) * h, 0);
    for (int y = 0; y < h; ++y) {
        const int file_row = h - 1 - y; // bottom row first
        for (int x = 0; x < w; ++x) {
            const rgba& c = top_first[std::size_t(y) * w + x];
            uint8_t* p = &bytes[std::size_t(file_row) * stride + 3 * x];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    }
    return make_bmp(w, h, 24, bytes);
}

const rgba red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255),
    black(0, 0, 0, 255);

struct draw_gl : bmp_test::scratch_folder
{
    c_platform platform;
    i_platform_state_machine machine;
    c_texture m_untextured{"none.bmp"}; // never loaded: draws in its vertex colours
    c_material m_plain{&m_untextured, false};

    std::size_t m_blocks_before = 0;

    void SetUp() override
    {
        scratch_folder::SetUp();
        m_blocks_before = kiln::tracked_block_count();
        platform.init();
        resize(800, 600);
    }

    // Textures go while their context is current. The window library is left running until
    // the process ends (each test runs in a process of its own): closing the display unloads
    // Mesa's driver, whose remaining blocks the leak checker would then report as ours.
    void TearDown() override
    {
        platform.release_resources();
        if (platform.m_p_sound_engine) {
            platform.m_p_sound_engine->drop();
            platform.m_p_sound_engine = nullptr;
        }
        EXPECT_EQ(kiln::tracked_block_count(), m_blocks_before);
        scratch_folder::TearDown();
    }

    void resize(int w, int h)
    {
        resize_window(platform, machine, w, h);
        platform.clear_screen();
    }

    // One world unit per pixel, origin in the middle of the window, y up.
    void pixel_view() { platform.set_view(-platform.m_width / 2, platform.m_width / 2, platform.m_height / 2, -platform.m_height / 2, 0, 0); }

    // x from the left, y from the top of the window.
    rgba pixel(int x, int y)
    {
        platform.flush();
        uint8_t p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(x, platform.m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return rgba(p[0], p[1], p[2], 255);
    }

    void load_all()
    {
        while (platform.has_pending_loads())
            platform.load_next();
    }

    void fill(float x0, float x1, float y0, float y1, const rgba& colour, c_material* material = nullptr)
    {
        c_textured_quad quad;
        quad.init(1, 1, 0, 1, 0, 1, material ? material : &m_plain);
        quad.m_quad.set_rect(x0, x1, y1, y0);
        quad.m_quad.set_colour(colour);
        quad.render(platform, transform());
    }
};

void expect_near(const rgba& got, const rgba& want, int tolerance, const char* where)
{
    SCOPED_TRACE(where);
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}
}

TEST_F(draw_gl, UploadFormatsByBitCount)
{
    texture("4.bmp", make_bmp(3, 3, 4, {0x21, 0x43, 0x65, 0x87, 0x09}));
    texture("8.bmp", make_bmp(3, 3, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    texture("24.bmp", make_bmp(1, 1, 24, {1, 2, 3, 0}));
    texture("32.bmp", make_bmp(1, 1, 32, {1, 2, 3, 4}));
    texture("16.bmp", make_bmp(1, 1, 16, {1, 2, 3, 4}));
    struct row
    {
        const char* name;
        GLenum format;
    };
    const row rows[] = {
        {"4.bmp", GL_ALPHA}, {"8.bmp", GL_LUMINANCE}, {"24.bmp", GL_RGB}, {"32.bmp", GL_RGBA}, {"16.bmp", 0},
    };
    std::vector<c_material*> materials;
    for (const row& r : rows)
        materials.push_back(platform.get_material(r.name, false));
    testing::internal::CaptureStdout();
    load_all();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR : file read error : 16.bmp : unsupported bit count 16\n");
    for (std::size_t i = 0; i < materials.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const c_texture* t = materials[i]->m_p_texture;
        EXPECT_EQ(t->m_gl_format, rows[i].format);
        EXPECT_EQ(t->m_gl_name != 0, rows[i].format != 0);
        if (t->m_gl_name) {
            EXPECT_TRUE(glIsTexture(t->m_gl_name));
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
}

TEST_F(draw_gl, QuadShowsTheImageUpright)
{
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    std::vector<rgba> image(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image[std::size_t(y) * 8 + x] = y < 4 ? (x < 4 ? red : green) : (x < 4 ? blue : white);
    texture("corners.bmp", rgb_image(8, 8, image));
    c_material* material = platform.get_material("corners.bmp", false);
    load_all();
    ASSERT_NE(material->m_p_texture->m_gl_name, 0u);

    pixel_view();
    c_textured_quad quad(200, 200, 0, 1, 0, 1, material);
    quad.render(platform, transform());
    expect_near(pixel(250, 150), red, 2, "top left");
    expect_near(pixel(550, 150), green, 2, "top right");
    expect_near(pixel(250, 450), blue, 2, "bottom left");
    expect_near(pixel(550, 450), white, 2, "bottom right");
    expect_near(pixel(150, 300), black, 0, "outside");
}

TEST_F(draw_gl, NarrowOneByteImagesKeepTheirRows)
{
    // 8 bits, 2 x 4, the left column white: rows are 2 bytes in memory. Read as 4-byte rows,
    // the upper rows would come from past the end of the pixels.
    texture("column.bmp", make_bmp(2, 4, 8, {255, 0, 255, 0, 255, 0, 255, 0}));
    c_material* material = platform.get_material("column.bmp", false);
    load_all();
    ASSERT_EQ(material->m_p_texture->m_gl_format, GLenum(GL_LUMINANCE));
    pixel_view();
    c_textured_quad quad(200, 200, 0, 1, 0, 1, material);
    quad.render(platform, transform());
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const int y = 100 + 100 * row + 50;
        EXPECT_GT(pixel(210, y).r, 240);
        EXPECT_LT(pixel(590, y).r, 15);
    }
}

TEST_F(draw_gl, AdditiveAgainstNormalBlending)
{
    pixel_view();
    fill(-400, 400, -300, 300, rgba(100, 100, 100, 255));
    c_material additive(&m_untextured, true);
    fill(-300, -100, -100, 100, rgba(200, 0, 0, 128));
    fill(100, 300, -100, 100, rgba(200, 0, 0, 128), &additive);
    // Normal: src·a + dst·(1 - a); additive: src·a + dst.
    expect_near(pixel(200, 300), rgba(150, 50, 50, 255), 3, "normal");
    expect_near(pixel(600, 300), rgba(200, 100, 100, 255), 3, "additive");
    expect_near(pixel(400, 300), rgba(100, 100, 100, 255), 1, "between");
}

TEST_F(draw_gl, DepthRangeClipsOutsideMinus96To128)
{
    pixel_view();
    c_textured_quad quad(20, 20, 0, 1, 0, 1, &m_plain);
    const float depths[] = {150.0f, -96.0f, 128.0f, 0.0f, -97.0f};
    const bool drawn[] = {false, true, true, true, false};
    for (int i = 0; i < 5; ++i) {
        transform t;
        t.position = vec3(-300.0f + 150.0f * i, 0.0f, depths[i]);
        quad.render(platform, t);
    }
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(depths[i]);
        EXPECT_EQ(pixel(100 + 150 * i, 300).r, drawn[i] ? 255 : 0);
    }
}

TEST_F(draw_gl, ViewOffsetAndRotatedTransform)
{
    // The view centred on (1000, 500): that world point is the middle of the window.
    platform.set_view(-400, 400, 300, -300, 1000.0f, 500.0f);
    fill(990, 1010, 490, 510, white);
    EXPECT_EQ(pixel(400, 300).r, 255);
    EXPECT_EQ(pixel(400, 330).r, 0);

    // A quad at local x 90..110, turned a quarter counter-clockwise, lands above its origin.
    pixel_view();
    platform.clear_screen();
    c_textured_quad quad;
    quad.init(1, 1, 0, 1, 0, 1, &m_plain);
    quad.m_quad.set_rect(90, 110, 10, -10);
    transform t;
    t.set_rotation(float(M_PI / 2));
    t.position = vec3(50, 0, 0);
    quad.render(platform, t);
    EXPECT_EQ(pixel(450, 200).r, 255); // world (50, 100)
    EXPECT_EQ(pixel(500, 300).r, 0);   // where it would be unturned
    EXPECT_EQ(pixel(450, 400).r, 0);   // where a transposed matrix would put it
}

TEST_F(draw_gl, LineCoversItsCapsAndKeepsVZeroAtItsNormalSide)
{
    // 10 pixels per world unit. Top half of the texture red, bottom half green.
    platform.set_view(-40, 40, 30, -30, 0, 0);
    std::vector<rgba> image(16);
    for (int i = 0; i < 16; ++i)
        image[std::size_t(i)] = i < 8 ? red : green;
    texture("halves.bmp", rgb_image(4, 4, image));
    c_material* halves = platform.get_material("halves.bmp", false);
    load_all();

    c_textured_line plain(0, 0, 10, 0, 2, &m_plain);
    plain.render(platform, transform());
    // World x -2..12 is columns 380..519, world y 2..-2 rows 280..319.
    EXPECT_EQ(pixel(380, 300).r, 255);
    EXPECT_EQ(pixel(379, 300).r, 0);
    EXPECT_EQ(pixel(519, 300).r, 255);
    EXPECT_EQ(pixel(520, 300).r, 0);
    EXPECT_EQ(pixel(450, 280).r, 255);
    EXPECT_EQ(pixel(450, 279).r, 0);
    EXPECT_EQ(pixel(450, 319).r, 255);
    EXPECT_EQ(pixel(450, 320).r, 0);

    platform.clear_screen();
    c_textured_line textured(0, 0, 10, 0, 2, halves);
    textured.render(platform, transform());
    const rgba low = pixel(450, 317);  // next to y = -2: v near 0, the top of the image
    const rgba high = pixel(450, 282); // next to y = 2: the bottom of the image
    EXPECT_GT(low.r, 200);
    EXPECT_LT(low.g, 60);
    EXPECT_GT(high.g, 200);
    EXPECT_LT(high.r, 60);
}

TEST_F(draw_gl, ContainAndCover)
{
    struct row
    {
        int w, h;
    };
    for (const row& r : {row{800, 600}, row{600, 800}}) {
        SCOPED_TRACE(std::to_string(r.w) + " x " + std::to_string(r.h));
        resize(r.w, r.h);
        const int cx = r.w / 2, cy = r.h / 2;
        const bool wide = r.w > r.h;

        // Contain: the square of half side 100 fits the shorter side exactly, bars beside it.
        platform.set_view_contain(100, 0, 0);
        fill(-100, 100, -100, 100, white);
        const int margin = (std::max(r.w, r.h) - std::min(r.w, r.h)) / 2;
        if (wide) {
            EXPECT_EQ(pixel(margin + 3, cy).r, 255);
            EXPECT_EQ(pixel(margin - 3, cy).r, 0);
            EXPECT_EQ(pixel(r.w - margin - 4, cy).r, 255);
            EXPECT_EQ(pixel(r.w - margin + 2, cy).r, 0);
            EXPECT_EQ(pixel(cx, 0).r, 255);
            EXPECT_EQ(pixel(cx, r.h - 1).r, 255);
        } else {
            EXPECT_EQ(pixel(cx, margin + 3).r, 255);
            EXPECT_EQ(pixel(cx, margin - 3).r, 0);
            EXPECT_EQ(pixel(cx, r.h - margin - 4).r, 255);
            EXPECT_EQ(pixel(cx, r.h - margin + 2).r, 0);
            EXPECT_EQ(pixel(0, cy).r, 255);
            EXPECT_EQ(pixel(r.w - 1, cy).r, 255);
        }

        // Cover: the same square fills the whole window; the longer side spans it exactly, so
        // a square of half side 70 is 70 / 100 of half that side wide and high.
        platform.clear_screen();
        platform.set_view_cover(100, 0, 0);
        fill(-100, 100, -100, 100, white);
        EXPECT_EQ(pixel(0, 0).r, 255);
        EXPECT_EQ(pixel(r.w - 1, r.h - 1).r, 255);
        platform.clear_screen();
        fill(-70, 70, -70, 70, white);
        const int half = std::max(r.w, r.h) / 2 * 70 / 100;
        EXPECT_EQ(pixel(cx - half + 3, cy).r, 255);
        EXPECT_EQ(pixel(cx - half - 3, cy).r, 0);
        EXPECT_EQ(pixel(cx, cy - half + 3).r, 255);
        EXPECT_EQ(pixel(cx, cy - half - 3).r, 0);
        platform.clear_screen();
    }
}

TEST_F(draw_gl, FillOverlay)
{
    texture("blank.bmp", rgb_image(2, 2, {white, white, white, white}));
    c_material* blank = platform.get_material("blank.bmp", false);
    load_all();
    platform.set_view_contain(1024, 0, 0);
    fill(-4000, 4000, -4000, 4000, rgba(100, 150, 200, 255));

    c_fill_overlay overlay;
    overlay.m_p_material = blank;
    overlay.set_alpha(0);
    overlay.render(platform);
    expect_near(pixel(400, 300), rgba(100, 150, 200, 255), 0, "alpha 0 draws nothing");
    overlay.set_alpha(1);
    overlay.render(platform);
    expect_near(pixel(400, 300), rgba(100, 150, 200, 255), 1, "alpha 1 almost transparent");
    overlay.set_alpha(255);
    overlay.render(platform);
    expect_near(pixel(0, 0), black, 0, "opaque black everywhere");
    expect_near(pixel(799, 599), black, 0, "opaque black everywhere");
}

TEST_F(draw_gl, GeneratedTexturesUpload)
{
    std::filesystem::current_path(std::string(KILN_TEST_DATA_DIR) + "/hollowmere");
    std::vector<c_material*> materials;
    for (const char* name : {"blank.bmp", "dot.bmp", "glow.bmp", "ui_button.bmp", "qvex_small.bmp"})
        materials.push_back(platform.get_material(name, false));
    load_all();
    for (c_material* m : materials) {
        SCOPED_TRACE(m->m_p_texture->m_name);
        EXPECT_NE(m->m_p_texture->m_gl_name, 0u);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
