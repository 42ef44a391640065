#pragma once
// The editor started in a real 640 x 480 window over its generated data, as the loop starts
// it, with what the read-back tests do to it: send a control's id, draw a frame with every
// queued texture loaded, read a window pixel back.

#include "h/capplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class editor_window_test : public testing::Test
{
protected:
    std::filesystem::path m_previous;
    c_application m_application;
    c_platform m_platform{m_application};

    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(std::string(KILN_TEST_DATA_DIR) + "/posecraft");
        m_platform.init();
        m_platform.begin(m_application);
        ASSERT_EQ(m_platform.m_width, 640);
        ASSERT_EQ(m_platform.m_height, 480);
    }

    void TearDown() override
    {
        m_platform.end(m_application);
        std::filesystem::current_path(m_previous);
    }

    c_state_editor& state() { return *static_cast<c_state_editor*>(m_application.m_current.get()); }
    c_anim_set& document() { return state().m_data.anim_set; }
    void send(uint16_t id) { state().ui_event(m_platform, m_application.m_data, id); }

    // Every queued texture loaded, then one frame drawn.
    void render()
    {
        while (m_platform.has_pending_loads())
            m_platform.load_next();
        m_platform.clear_screen();
        m_application.render(m_platform);
        m_platform.flush();
    }

    // The drawn colour at window pixel (x, y), y from the top.
    rgba read_pixel(int x, int y) const
    {
        uint8_t p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(x, m_platform.m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return rgba(p[0], p[1], p[2], 255);
    }
};
