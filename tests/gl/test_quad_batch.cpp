// Batched drawing gives the very picture that drawing every quad on its own gives: the same
// scene of several hundred quads (turned, overlapping, blended normally and additively, textured
// and not, with view changes between them) drawn both ways and read back pixel by pixel.

#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_random.h"

#include "../test_bitmap_files.h"
#include "gl_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using bmp_test::make_bmp;

namespace
{
struct scene_item
{
    int material = 0;
    bool line = false;
    transform t;
    int view = 0; // set before the item when it differs from the previous one
};

struct quad_batch_gl : bmp_test::scratch_folder
{
    c_platform platform;
    i_platform_state_machine machine;
    c_texture m_untextured{"none.bmp"};
    std::vector<c_material*> m_materials;
    std::vector<std::unique_ptr<c_vertex_buffer_quad>> m_quads;
    std::vector<std::unique_ptr<c_vertex_buffer_line>> m_lines;
    std::vector<scene_item> m_items;
    std::unique_ptr<c_material> m_plain;

    void SetUp() override
    {
        scratch_folder::SetUp();
        platform.init();
        resize_window(platform, machine, 800, 600);

        std::vector<uint8_t> noise(8 * 8 * 4);
        kiln::srand(7);
        for (uint8_t& b : noise)
            b = static_cast<uint8_t>(kiln::rand());
        texture("noise.bmp", make_bmp(8, 8, 32, noise));
        texture("stripes.bmp", make_bmp(2, 2, 24, {255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0}));
        m_plain = std::make_unique<c_material>(&m_untextured, false);
        m_materials = {platform.get_material("noise.bmp", false), platform.get_material("noise.bmp", true),
                       platform.get_material("stripes.bmp", false), m_plain.get()};
        while (platform.has_pending_loads())
            platform.load_next();
        make_scene();
    }

    void TearDown() override
    {
        platform.release_resources();
        if (platform.m_p_sound_engine) {
            platform.m_p_sound_engine->drop();
            platform.m_p_sound_engine = nullptr;
        }
        scratch_folder::TearDown();
    }

    static float random_between(float a, float b) { return a + (b - a) * float(kiln::rand()) / 32767.0f; }

    // Runs of one material of random length, so that some quads share a batch and others break it.
    void make_scene()
    {
        kiln::srand(11);
        int material = 0, run_left = 0, view = 0;
        for (int i = 0; i < 600; ++i) {
            if (run_left-- <= 0) {
                material = kiln::rand() % int(m_materials.size());
                run_left = kiln::rand() % 6;
            }
            if (i % 150 == 149)
                view = 1 - view;
            scene_item item;
            item.material = material;
            item.view = view;
            item.line = i % 37 == 0;
            item.t.position = vec3(random_between(-420, 420), random_between(-320, 320), random_between(-90, 120));
            item.t.set_rotation(i % 3 == 0 ? 0.0f : random_between(-3.2f, 3.2f));
            const float hw = random_between(2, 60), hh = random_between(2, 60);
            const rgba colour(uint8_t(kiln::rand()), uint8_t(kiln::rand()), uint8_t(kiln::rand()),
                              uint8_t(i % 4 == 0 ? 255 : kiln::rand()));
            if (item.line) {
                auto line = std::make_unique<c_vertex_buffer_line>();
                line->set_points(-hw, -hh, hw, hh, random_between(1, 8));
                line->set_colour(colour);
                m_lines.push_back(std::move(line));
            } else {
                auto quad = std::make_unique<c_vertex_buffer_quad>();
                quad->set_rect(-hw, hw, hh, -hh);
                quad->set_uvs(random_between(0, 0.5f), random_between(0.5f, 1), random_between(0, 0.5f),
                              random_between(0.5f, 1));
                quad->set_colour(colour);
                m_quads.push_back(std::move(quad));
            }
            m_items.push_back(item);
        }
    }

    static void view(int which, const std::function<void(int16_t, int16_t, int16_t, int16_t, float, float)>& set)
    {
        if (which == 0)
            set(-400, 400, 300, -300, 0.0f, 0.0f);
        else
            set(-300, 500, 250, -350, 13.5f, -7.25f);
    }

    std::vector<uint8_t> read_all()
    {
        std::vector<uint8_t> pixels(800 * 600 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Every quad on its own: bind, matrix push, begin, end, pop.
    std::vector<uint8_t> draw_one_by_one()
    {
        platform.clear_screen();
        int current_view = -1;
        std::size_t quad = 0, line = 0;
        for (const scene_item& item : m_items) {
            if (item.view != current_view) {
                view(item.view, [](int16_t l, int16_t r, int16_t t, int16_t b, float x, float y) {
                    kiln::render::set_view(l, r, t, b, x, y);
                });
                current_view = item.view;
            }
            kiln::render::bind_material(m_materials[std::size_t(item.material)]);
            if (item.line)
                kiln::render::draw(*m_lines[line++], item.t, 12);
            else
                kiln::render::draw(*m_quads[quad++], item.t, 4);
        }
        return read_all();
    }

    // Through the platform, which batches.
    std::vector<uint8_t> draw_batched()
    {
        platform.clear_screen();
        int current_view = -1;
        std::size_t quad = 0, line = 0;
        for (const scene_item& item : m_items) {
            if (item.view != current_view) {
                view(item.view, [this](int16_t l, int16_t r, int16_t t, int16_t b, float x, float y) {
                    platform.set_view(l, r, t, b, x, y);
                });
                current_view = item.view;
            }
            platform.bind_material(m_materials[std::size_t(item.material)]);
            if (item.line) {
                platform.set_vertex_buffer(m_lines[line++].get());
                platform.draw(item.t, 12);
            } else {
                platform.set_vertex_buffer(m_quads[quad++].get());
                platform.draw(item.t, 4);
            }
        }
        platform.flush();
        return read_all();
    }
};
}

// The vertices are placed by the CPU instead of by OpenGL's matrix, so a position may differ in
// its last bit: no quad covers other pixels, and a colour interpolated across a quad may differ
// by one level in a handful of pixels.
TEST_F(quad_batch_gl, SamePixelsAsDrawingEachQuadOnItsOwn)
{
    const std::vector<uint8_t> reference = draw_one_by_one();
    const std::vector<uint8_t> batched = draw_batched();
    ASSERT_EQ(reference.size(), batched.size());
    std::size_t differing = 0, lit = 0;
    int largest = 0;
    for (std::size_t i = 0; i < reference.size(); i += 4) {
        bool differs = false;
        for (int k = 0; k < 3; ++k) {
            const int d = std::abs(int(reference[i + k]) - int(batched[i + k]));
            largest = std::max(largest, d);
            differs = differs || d != 0;
        }
        differing += differs;
        lit += reference[i] || reference[i + 1] || reference[i + 2];
    }
    EXPECT_LE(largest, 1);
    EXPECT_LT(differing, 800u * 600u / 1000u) << differing;
    // The scene covers most of the window, so the comparison means something.
    EXPECT_GT(lit, 800u * 600u / 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Nothing reaches the picture before a flush, a clear, a view change or the swap; a texture
// loaded between two quads of the batch does not change what they show.
TEST_F(quad_batch_gl, QuadsWaitUntilThePictureIsNeeded)
{
    platform.clear_screen();
    platform.set_view(-400, 400, 300, -300, 0, 0);
    c_textured_quad quad(100, 100, 0, 1, 0, 1, m_plain.get());
    quad.render(platform, transform());
    const std::vector<uint8_t> before = read_all();
    EXPECT_EQ(before[(300 * 800 + 400) * 4], 0);

    c_material* late = platform.get_material("stripes2.bmp", false);
    texture("stripes2.bmp", make_bmp(1, 1, 24, {0, 0, 255, 0}));
    while (platform.has_pending_loads())
        platform.load_next();
    transform right;
    right.position = vec3(250, 0, 0);
    quad.render(platform, right);
    platform.set_view(-400, 400, 300, -300, 0, 0);
    const std::vector<uint8_t> after = read_all();
    EXPECT_EQ(after[(300 * 800 + 400) * 4], 255);
    EXPECT_EQ(after[(300 * 800 + 650) * 4], 255);
    (void)late;
}
