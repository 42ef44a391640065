#pragma once
// Shared by the chapters' drawing tests: a chapter state entered and loaded in a silent 800x600
// window with its opening fade already gone, and its pixels read back.

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_type_rgba.h"

#include "../test_game_fakes.h"
#include "gl_window.h"

#include <gtest/gtest.h>

#include <cstdint>

// A pixel of the back buffer, (x, y) from the window's top left, once the last batch is drawn.
inline rgba read_back_pixel(c_platform& platform, int x, int y)
{
    platform.flush();
    uint8_t p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(x, platform.m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return rgba(p[0], p[1], p[2], 255);
}

// Every pixel of a grid over the 800x600 window black, as at the end of a fade.
inline void expect_black_window(c_platform& platform)
{
    for (int px : {5, 200, 400, 600, 794})
        for (int py : {5, 150, 300, 450, 594})
            EXPECT_EQ(read_back_pixel(platform, px, py), rgba(0, 0, 0, 255)) << px << "," << py;
}

// A test derives with its chapter's state type and says how the chapter's data is laid out and
// how the state is made.
template <typename Chapter> class chapter_window : public game_folders
{
public:
    c_platform platform;
    i_platform_state_machine machine;
    c_application_data data;
    c_ptr_holder<Chapter> holder;
    Chapter* chapter = nullptr;

    virtual void write_data() = 0;
    virtual Chapter* make_chapter() = 0;

    void SetUp() override
    {
        game_folders::SetUp();
        write_data();
        platform.init();
        if (platform.m_p_sound_engine)
            platform.m_p_sound_engine->drop();
        platform.m_p_sound_engine = nullptr; // silent
        resize_window(platform, machine, 800, 600);
        data.persistent.set_report_hosts("", "", 80);
        chapter = make_chapter();
        holder.reset(chapter);
        chapter->enter(platform, data);
        chapter->resize(platform, data);
        while (platform.has_pending_loads())
            platform.load_next();
        chapter->fill_overlay.set_alpha(0);
    }

    // The window library is left running until the process ends (see gl_window.h).
    void TearDown() override
    {
        holder.reset(nullptr);
        platform.release_resources();
        game_folders::TearDown();
    }

    rgba pixel(int x, int y) { return read_back_pixel(platform, x, y); }
};
