// Scenes drawn in a real window (Xvfb with Mesa software GL in CI) and read back: the views
// and bars the camera sets up for narrow and wide windows, the parallax of layers, and the
// generated title scene with its insects.

#include "h/cscene.h"

#include "../test_bitmap_files.h"
#include "gl_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const rgba red(255, 0, 0, 255), white(255, 255, 255, 255), black(0, 0, 0, 255);

struct scene_draw_gl : bmp_test::scratch_folder
{
    c_platform platform;
    i_platform_state_machine machine;
    c_texture m_untextured{"none.bmp"}; // never loaded: draws in its vertex colours
    c_material m_plain{&m_untextured, false};

    void SetUp() override
    {
        scratch_folder::SetUp();
        platform.init();
        resize_window(platform, machine, 800, 600);
    }

    // The window library is left running until the process ends: closing the display unloads
    // Mesa's driver, whose remaining blocks the leak checker would then report as ours.
    void TearDown() override
    {
        platform.release_resources();
        if (platform.m_p_sound_engine) {
            platform.m_p_sound_engine->drop();
            platform.m_p_sound_engine = nullptr;
        }
        scratch_folder::TearDown();
    }

    // x from the left, y from the top of the window; what was drawn reaches OpenGL first.
    rgba pixel(int x, int y)
    {
        platform.flush();
        uint8_t p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(x, platform.m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return rgba(p[0], p[1], p[2], 255);
    }

    static bool is_black(const rgba& c) { return c.r < 8 && c.g < 8 && c.b < 8; }

    void fill(float x0, float x1, float y0, float y1, const rgba& colour)
    {
        c_textured_quad quad;
        quad.init(1, 1, 0, 1, 0, 1, &m_plain);
        quad.m_quad.set_rect(x0, x1, y1, y0);
        quad.m_quad.set_colour(colour);
        quad.render(platform, transform());
    }

    void load_all()
    {
        while (platform.has_pending_loads())
            platform.load_next();
    }
};
}

TEST_F(scene_draw_gl, NarrowWindowsAreCoveredAndBarredWideOnesContained)
{
    c_scene_camera camera;
    camera.position = vec3(1000, 500, 0);
    camera.pan_offset = vec3(-50, 20, 0);
    camera.width = 2000;
    c_letterbox letterbox;
    letterbox.material = &m_plain;

    struct window_case
    {
        int w, h;
        bool bars;
    };
    // Every window shows 5 world units a pixel here: the 800-pixel side spans the band's 4000
    // units in a narrow window, the 400-pixel height spans its 2000 in a wide one.
    for (const window_case& c : {window_case{800, 600, true}, window_case{800, 400, false}, window_case{1000, 400, false}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        resize_window(platform, machine, c.w, c.h);
        platform.clear_screen();
        camera.apply(platform);
        fill(-10000, 10000, -10000, 10000, white);
        // A red square 600..700 right of and 200..300 above the view's centre (950, 520).
        fill(1550, 1650, 720, 820, red);
        letterbox.render(platform, camera);

        const int cx = c.w / 2, cy = c.h / 2;
        EXPECT_EQ(pixel(cx + 130, cy - 50), red);
        EXPECT_EQ(pixel(cx + 110, cy - 50), white);
        EXPECT_EQ(pixel(cx + 130, cy - 70), white);
        // The band is 2000 units (400 pixels) high; only a narrow window has more to hide.
        EXPECT_EQ(pixel(cx, cy - 199), white);
        EXPECT_EQ(pixel(cx, cy + 199), white);
        EXPECT_EQ(pixel(0, 0), c.bars ? black : white);
        EXPECT_EQ(pixel(c.w - 1, c.h - 1), c.bars ? black : white);
        if (c.bars) {
            EXPECT_EQ(pixel(cx, cy - 202), black);
            EXPECT_EQ(pixel(cx, cy + 201), black);
        }

        // The pointer over the square maps to the square.
        platform.m_previous.x = static_cast<int16_t>(cx + 130);
        platform.m_previous.y = static_cast<int16_t>(cy - 50);
        float x = 0, y = 0;
        camera.screen_to_world(platform, x, y);
        EXPECT_NEAR(x, 1600, 5);
        EXPECT_NEAR(y, 770, 5);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(scene_draw_gl, APerspectiveFactorOfOneKeepsALayerOnScreen)
{
    texture("tile.bmp", bmp_test::make_bmp(2, 2, 24, std::vector<uint8_t>(16, 0xff)));
    std::ofstream("tiles.xml") << "<hd texture_size=\"2\" tile_size=\"100\"><tiles>"
                                  "<tile filename=\"tile.bmp\" x=\"0\" y=\"0\" size=\"100\"/></tiles></hd>";
    c_scene_layer fixed(&platform, "tiles.xml", 1.0f, 0, 0, 1.0f, "l");
    c_scene_layer world(&platform, "tiles.xml", 1.0f, 0, 0, 0.0f, "l");
    load_all();
    c_scene_camera camera;
    camera.width = 2000; // 5 units a pixel at 800x600

    for (const vec3& at : {vec3(0, 0, 0), vec3(1000, 500, 0)}) {
        SCOPED_TRACE(at.x);
        camera.position = at;
        for (const c_scene_layer* layer : {&fixed, &world}) {
            platform.clear_screen();
            camera.apply(platform);
            layer->render(platform, camera.position.x, camera.position.y);
            // The 100-unit tile is 20 pixels across, centred on the layer's place.
            const bool on_centre = layer == &fixed || at.x == 0;
            EXPECT_EQ(pixel(400, 300), on_centre ? white : black);
            EXPECT_EQ(pixel(200, 400), on_centre ? black : white); // 1000 left, 500 below
        }
    }
}

TEST_F(scene_draw_gl, TheTitleSceneWithBarsAt4To3AndFlappingInsects)
{
    std::filesystem::current_path(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere");
    c_scene scene;
    scene.load_letterbox_material(platform);
    scene.load(&platform, "c0.xml");
    scene.set_camera("camera1");
    load_all();
    std::filesystem::current_path(m_root);

    platform.clear_screen();
    scene.render(platform);
    for (int x : {0, 150, 400, 650, 799}) {
        SCOPED_TRACE(x);
        for (int y : {0, 50, 99, 500, 550, 599})
            EXPECT_TRUE(is_black(pixel(x, y))) << y;
        for (int y : {100, 180, 300, 420, 499})
            EXPECT_FALSE(is_black(pixel(x, y))) << y;
    }
    // The dusk sky above, the meadow's dark green below.
    const rgba sky = pixel(400, 140), meadow = pixel(400, 490);
    EXPECT_GT(sky.b, sky.g);
    EXPECT_GT(meadow.g, meadow.r);
    EXPECT_GT(meadow.g, meadow.b);

    // The hoverfly stays where it is and beats its wings: the pixels around it change from
    // one tick to the next while the sky away from it does not.
    auto around_hoverfly = [&] {
        std::vector<rgba> pixels;
        for (int y = 170; y < 250; y += 2)
            for (int x = 220; x < 330; x += 2)
                pixels.push_back(pixel(x, y));
        return pixels;
    };
    const std::vector<rgba> before = around_hoverfly();
    const rgba sky_before = pixel(700, 130);
    for (int tick = 0; tick < 2; ++tick)
        scene.update(platform);
    platform.clear_screen();
    scene.render(platform);
    const std::vector<rgba> after = around_hoverfly();
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] == after[i] ? 0 : 1;
    EXPECT_GT(changed, 10);
    EXPECT_EQ(pixel(700, 130), sky_before);
    EXPECT_EQ(scene.find_anim("anims/1hover.xml")->anim_set.m_base_transform.position, vec3(2000, 900, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
