// Scene life drawn in a real window (Xvfb with Mesa software GL in CI) and read back: a pollen
// field over the dark, a burst that fades away, and the grub with its glow, mirrored as it
// faces. Textures and the grub come from the generated game data.

#include "h/cscene.h"
#include "h/cscenecharacterc1.h"
#include "h/csceneparticledampenandfade.h"

#include "gl_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
struct scene_life_gl : testing::Test
{
    std::filesystem::path m_previous;
    c_platform platform;
    i_platform_state_machine machine;
    c_scene_camera camera;

    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere");
        platform.init();
        resize_window(platform, machine, 800, 600);
    }

    // The window library is left running until the process ends (see the scene drawing tests).
    void TearDown() override
    {
        platform.release_resources();
        if (platform.m_p_sound_engine) {
            platform.m_p_sound_engine->drop();
            platform.m_p_sound_engine = nullptr;
        }
        std::filesystem::current_path(m_previous);
    }

    void load_all()
    {
        while (platform.has_pending_loads())
            platform.load_next();
    }

    // The view camera at (x, y) showing 2 * width units across the window's 800 pixels.
    void look_at(float x, float y, float width)
    {
        camera.position = vec3(x, y, 0);
        camera.width = camera.target_width = width;
        platform.clear_screen();
        camera.apply(platform);
    }

    // The pixel showing a world point.
    rgba pixel_at(float x, float y)
    {
        const float units = 2.0f * camera.width / 800.0f;
        return pixel(static_cast<int>(400.0f + (x - camera.position.x) / units),
                     static_cast<int>(300.0f - (y - camera.position.y) / units));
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

    // Pixels of the whole window brighter than a dim grey.
    int bright_pixels()
    {
        platform.flush();
        std::vector<uint8_t> p(size_t(platform.m_width) * platform.m_height * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, platform.m_width, platform.m_height, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        int n = 0;
        for (size_t i = 0; i < p.size(); i += 4)
            n += p[i] + p[i + 1] + p[i + 2] > 180 ? 1 : 0;
        return n;
    }
};
}

TEST_F(scene_life_gl, APollenFieldShowsMotesWhereverTheCameraGoes)
{
    kiln::srand(5);
    c_scene_particle field(&platform, "dot.bmp", "l");
    load_all();
    const int window = 800 * 600;
    for (float x : {0.0f, 30000.0f}) {
        SCOPED_TRACE(x);
        camera.position = vec3(x, 0, 0);
        for (int tick = 0; tick < 10; ++tick)
            field.update(platform, camera);
        look_at(x, 0, 4196);
        field.render(platform);
        const int bright = bright_pixels();
        EXPECT_GT(bright, window / 200);
        EXPECT_LT(bright, window / 4); // motes, not a fill
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(scene_life_gl, ABurstBrightensItsSpotAndFadesAway)
{
    c_scene_particle_dampen_and_fade burst(platform.get_material("dot.bmp", false), "l", rgba(255, 255, 255, 255));
    load_all();
    kiln::srand(9);
    for (int i = 0; i < 40; ++i)
        burst.spawn(vec3(), vec3(random_float(-0.2f, 0.2f), random_float(-0.2f, 0.2f), 0)); // at most 10 units out

    auto centre = [&] {
        look_at(0, 0, 500);
        burst.render(platform);
        return pixel_at(0, 0).g;
    };
    const uint8_t fresh = centre();
    EXPECT_GT(fresh, 200);
    EXPECT_LT(pixel_at(300, 0).g, 8);
    for (int tick = 0; tick < 200; ++tick)
        burst.update(platform, camera);
    const uint8_t faded = centre();
    EXPECT_LT(faded, fresh);
    EXPECT_GT(faded, 8);
    for (int tick = 0; tick < 56; ++tick)
        burst.update(platform, camera);
    EXPECT_TRUE(burst.particles.empty());
    EXPECT_LT(centre(), 8);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(scene_life_gl, TheGrubGlowsGreenAndIsMirroredAsItFaces)
{
    c_scene_path_node from("from"), to("to");
    to.transform.position = vec3(2000, 0, 0);
    c_ptr_list<c_scene_camera_node> no_cameras;
    c_scene_path_node::path* path = from.paths.add(KILN_NEW c_scene_path_node::path(&to));
    path->compute(from, no_cameras);
    c_scene_character_c1 grub(&platform, "focus_0", &from, path, 0, 0, 0);
    load_all();

    // 2.5 units a pixel around the grub. Its glow adds green around it, not red.
    auto draw = [&](uint8_t facing, uint8_t glow_alpha) {
        grub.facing = facing;
        grub.glow.m_quad.set_alpha(glow_alpha);
        look_at(0, 0, 1000);
        grub.render(platform);
    };
    draw(0, 0);
    const rgba dark = pixel_at(0, 220);
    draw(0, 96);
    const rgba lit = pixel_at(0, 220);
    EXPECT_LT(dark.g, 8);
    EXPECT_GT(lit.g, dark.g + 15);
    EXPECT_LT(lit.r, 8);
    EXPECT_GT(pixel_at(0, 0).r, 100); // its body over the glow

    // Facing the way it was drawn its head is on the left; facing the other way, on the right.
    auto head_at = [&](float x) { return pixel_at(x, 80).r > 100; };
    draw(1, 96);
    EXPECT_TRUE(head_at(-210));
    EXPECT_FALSE(head_at(210));
    draw(0, 96);
    EXPECT_FALSE(head_at(-210));
    EXPECT_TRUE(head_at(210));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
