#pragma once
// Shared by the drawing tests: resizing a started platform's window and waiting for it, and
// reading back the whole window.

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_type_rgba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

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

// The whole back buffer once the last batch is drawn, pixel (x, y) from the window's top left at
// y * width + x.
inline std::vector<rgba> read_back_frame(c_platform& platform)
{
    platform.flush();
    const std::size_t w = platform.m_width, h = platform.m_height;
    std::vector<rgba> frame(w * h);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    // GL's rows run from the bottom.
    for (std::size_t y = 0; y < h / 2; ++y)
        std::swap_ranges(frame.begin() + y * w, frame.begin() + (y + 1) * w, frame.begin() + (h - 1 - y) * w);
    return frame;
}
