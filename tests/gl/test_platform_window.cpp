// The platform with a real window: start-up state, the swap that runs the input callbacks,
// and a few frames of the real loop.

#include "kiln2/kiln_platform_state.h"

#include <gtest/gtest.h>

namespace
{
struct c_counting_machine : i_platform_state_machine
{
    // frames_to_run is the render count at which the window is asked to close;
    // RunStartsRendersAndStops expects exactly that many renders, so the loop must stop before
    // another one.
    int starts = 0, stops = 0, renders = 0, resizes = 0, frames_to_run = 3;
    std::vector<uint16_t> keys;

    void start(c_platform&) override { ++starts; }
    void stop(c_platform&) override { ++stops; }
    void resize(c_platform&) override { ++resizes; }
    void key(c_platform&, uint16_t code) override { keys.push_back(code); }
    void render(c_platform& p) override
    {
        // The pre-increment makes the third call see renders equal to 3 and set the close flag.
        if (++renders == frames_to_run)
            glfwSetWindowShouldClose(p.get_window(), GLFW_TRUE);
    }
};
}

TEST(PlatformWindow, InitOpensTheWindowWithTheFixedGlState)
{
    c_platform platform;
    platform.init();
    GLFWwindow* window = platform.get_window();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    glfwGetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    GLfloat line_width = 0;
    glGetFloatv(GL_LINE_WIDTH, &line_width);
    EXPECT_FLOAT_EQ(line_width, 1.3f);
    GLint depth_bits = 0, alpha_bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    glGetIntegerv(GL_ALPHA_BITS, &alpha_bits);
    EXPECT_GE(depth_bits, 24);
    EXPECT_EQ(alpha_bits, 8);

    uint16_t width = 0, height = 0;
    platform.update_screen_size(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    // A clear reads back black.
    glClearColor(1, 0, 0, 1);
    // Clearing red first means the black read back after clear_screen comes from clear_screen
    // itself, not from a fresh window's contents.
    glClear(GL_COLOR_BUFFER_BIT);
    platform.clear_screen();
    unsigned char pixel[4] = {9, 9, 9, 9};
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);

    c_counting_machine machine;
    // end takes the machine and leaves the platform without a window.
    platform.end(machine);
    EXPECT_EQ(platform.get_window(), nullptr);
}

TEST(PlatformWindow, RunStartsRendersAndStops)
{
    c_platform platform;
    c_counting_machine machine;
    // run opens the window, starts the machine, loops frames until the close flag and stops it; 0
    // is the result of a normal close.
    EXPECT_EQ(platform.run(machine), 0);
    EXPECT_EQ(machine.starts, 1);
    EXPECT_EQ(machine.stops, 1);
    EXPECT_EQ(machine.renders, 3);
    // The first size notification, before start, is the only one for a window that keeps its size.
    EXPECT_EQ(machine.resizes, 1);
}

TEST(PlatformWindow, ResizedWindowNotifiesOnce)
{
    c_platform platform;
    c_counting_machine machine;
    platform.init();
    platform.begin(machine);
    // The resize arrives through window events, so frames run and events are awaited up to 20
    // times, 0.05 seconds each, until the platform sees the new width.
    glfwSetWindowSize(platform.get_window(), 640, 480);
    for (int i = 0; i < 20 && platform.m_width != 640; ++i) {
        platform.run_frame(machine);
        glfwWaitEventsTimeout(0.05);
    }
    // One more frame after the width arrives: resizes must still be 2, so a size change notifies
    // once, not once per frame.
    platform.run_frame(machine);
    EXPECT_EQ(platform.m_width, 640);
    EXPECT_EQ(platform.m_height, 480);
    // m_min equals the height here, the smaller of 640 and 480.
    EXPECT_EQ(platform.m_min, 480);
    EXPECT_EQ(machine.resizes, 2);
    platform.end(machine);
}
