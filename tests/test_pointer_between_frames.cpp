// Clicks shorter than a frame in the real application on the generated data, without a window:
// the title menu sees them where the button went down, whatever the pointer did next.

#include "h/cstateeditor.h"
#include "h/cstategame1.h"
#include "h/cstatemenu.h"

#include "game_driver.h"
#include "test_chapter1_fixture.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

namespace
{
struct pointer_between_frames : game_folders
{
    c_game_driver driver{false};

    void SetUp() override
    {
        game_folders::SetUp();
        chapter1::link_game_data(false);
        driver.application.m_data.persistent.set_report_hosts("", "", 80);
        driver.start();
        driver.finish_loading();
        ASSERT_NE(driver.state<c_state_menu>(), nullptr);
    }

    void TearDown() override
    {
        driver.stop();
        game_folders::TearDown();
    }

    void pixel(float ui_x, float ui_y, int& x, int& y) const { ui_to_pixel(driver.platform, ui_x, ui_y, x, y); }
};
}

TEST_F(pointer_between_frames, ATileClickedWithinOneFrameOpensItsChapter)
{
    int x = 0, y = 0;
    pixel(-600, -100, x, y);
    driver.between_frames(x, y, x, y, true);
    EXPECT_TRUE(driver.run_until([&] { return driver.state<c_state_game_1>() != nullptr; }, 10));
}

// The press lands beside the "editor" button; the pointer is on the button by the next frame.
TEST_F(pointer_between_frames, APressBesideTheEditorButtonStaysBesideIt)
{
    int beside_x = 0, beside_y = 0, on_x = 0, on_y = 0;
    pixel(150, -640, beside_x, beside_y);
    pixel(512, -640, on_x, on_y);
    driver.between_frames(beside_x, beside_y, on_x, on_y, false);
    driver.release();
    driver.frames(10);
    EXPECT_NE(driver.state<c_state_menu>(), nullptr);

    // The same press on the button opens the editor.
    driver.between_frames(on_x, on_y, on_x, on_y, true);
    EXPECT_TRUE(driver.run_until([&] { return driver.state<c_state_editor>() != nullptr; }, 10));
}
