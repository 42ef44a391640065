// Chapter 3 opened from the title menu in the real application, without a window, on generated
// documents damaged as a level editor can leave them: a missing leg is reported and the game goes
// back to the title menu; marks past the twelfth on the pairs table are left out.

#include "h/cstategame3.h"
#include "h/cstatemenu.h"

#include "chapter_play.h"
#include "chapter_state_fixture.h"
#include "game_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class chapter3_damaged : public chapter_playthrough_base
{
protected:
    // The game started on the generated data with two chapters complete, the document changed.
    void start(c_game_driver& driver, const char* file, const std::function<void(c_scene&)>& edit)
    {
        game_data::link_game_data(false);
        game_data::write_changed_level(file, edit);
        write_user_file("data.xml", "<persistent_data chapters_complete=\"2\"/>");
        start_game(driver);
        ASSERT_NE(driver.state<c_state_menu>(), nullptr);
    }

    // A press on the chapter 3 tile and the loading after it.
    static void open_chapter(c_game_driver& driver)
    {
        driver.tap_ui(vec3(0, -100, 0));
        driver.finish_loading();
    }
};
}

class chapter3_without_a_leg : public chapter3_damaged, public testing::WithParamInterface<const char*>
{
};

TEST_P(chapter3_without_a_leg, SaysSoAndGoesBackToTheMenu)
{
    const std::string leg = GetParam();
    c_game_driver driver(false);
    ASSERT_NO_FATAL_FAILURE(start(driver, "c3.xml", [&](c_scene& s) { s.remove_collectible(s.find_collectible(leg)); }));
    testing::internal::CaptureStdout();
    open_chapter(driver);
    const bool back = driver.run_until([&] { return driver.state<c_state_menu>() != nullptr; }, 20);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR : level : c3.xml : missing " + leg + "\n"), std::string::npos) << out;
    EXPECT_TRUE(back);
    driver.stop();
}

INSTANTIATE_TEST_SUITE_P(PodLegs, chapter3_without_a_leg, testing::Values("c3/p3/leg2a.bmp", "c3/p3/leg3a.bmp"));

TEST_F(chapter3_damaged, MarksPastTheTwelfthOnThePairsTableAreLeftOut)
{
    c_game_driver driver(false);
    std::vector<vec3> places;
    ASSERT_NO_FATAL_FAILURE(start(driver, "c3p2.xml", [&](c_scene& s) {
        for (const c_scene_graphic* g : s.graphics)
            places.push_back(g->transform.position);
        const std::string level = s.graphics.front()->level_name;
        for (float x : {-500.0f, 500.0f})
            s.graphics.add(KILN_NEW c_scene_graphic(nullptr, x, 0.0f, 512.0f, 1024.0f, "leaf", "blank.bmp", level));
    }));
    ASSERT_EQ(places.size(), 12u);
    open_chapter(driver);
    c_state_game_3* chapter = driver.state<c_state_game_3>();
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->unplayable, 0);
    const c_game_puzzle_c3_p2& pairs = chapter->pairs_puzzle;
    EXPECT_TRUE(pairs.scene.graphics.empty());
    ASSERT_EQ(pairs.leaves.size(), 12u);
    std::size_t k = 0;
    for (const c_game_puzzle_c3_p2::leaf* l : pairs.leaves)
        EXPECT_EQ(l->transform.position, places[k++]);
    driver.frames(100, fast);
    EXPECT_EQ(driver.state<c_state_game_3>(), chapter);
    driver.stop();
}
