#pragma once
// Shared by the drawing tests: resizing a started platform's window and waiting for it.

#include "kiln2/kiln_platform_desktop.h"

#include <gtest/gtest.h>

// Resizes the window, waits until the framebuffer follows, and lets the platform take the new
// size (notifying the machine).
inline void resize_window(c_platform& platform, i_platform_state_machine& machine, int w, int h)
{
    GLFWwindow* window = platform.get_window();
    glfwSetWindowSize(window, w, h);
    for (int i = 0; i < 200; ++i) {
        glfwPollEvents();
        int fw = 0, fh = 0;
        glfwGetFramebufferSize(window, &fw, &fh);
        if (fw == w && fh == h)
            break;
        sleep_ms(10);
    }
    platform.swap_buffers();
    uint16_t width = 0, height = 0;
    platform.update_screen_size(width, height);
    platform.set_screen_size(machine, width, height, platform);
    ASSERT_EQ(platform.m_width, w);
    ASSERT_EQ(platform.m_height, h);
}
