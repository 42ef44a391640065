// The game's application without a window: start, switch requests, the update pass, stop, and
// the loading screen's geometry. The working folder has no textures, so nothing reaches GL.

#include "h/capplication.h"
#include "h/cstateeditor.h"

#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct c_probe_state : i_platform_state<c_application_data>
{
    std::vector<std::string>& log;
    int request_switch_in_update = 0; // the update step that sets the request, 0: never

    explicit c_probe_state(std::vector<std::string>& l) : log(l) {}

    void enter(c_platform&, c_application_data&) override { log.push_back("enter"); }
    void leave(c_platform&, c_application_data&) override { log.push_back("leave"); }
    void resize(c_platform&, c_application_data&) override { log.push_back("resize"); }
    void update(c_platform&, c_application_data& data) override
    {
        log.push_back("update " + std::to_string(data.music_level));
        if (--request_switch_in_update == 0) {
            data.switch_requested = 1;
            data.next_state = 9;
        }
    }
};

struct game_application : game_folders
{
    c_recording_sound_engine engine;
    c_platform platform; // never started
    c_application application;
    std::vector<std::string> log;

    void SetUp() override
    {
        game_folders::SetUp();
        platform.m_p_sound_engine = &engine;
        // Whatever the build's report hosts, these tests send nothing anywhere.
        application.m_data.persistent.set_report_hosts("", "", 80);
        platform.m_width = 800;
        platform.m_height = 600;
    }

    void TearDown() override
    {
        // The application's destructor deletes the state, which writes into log; the handles
        // of the fake engine must go before the engine does.
        application.m_current.reset(nullptr);
        application.m_data.stop_sounds(platform);
        game_folders::TearDown();
    }

    // Starts quietly: the loading screen's textures are missing here.
    void start()
    {
        testing::internal::CaptureStdout();
        application.start(platform);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(console, "ERROR : file read error : qvex_small.bmp\nERROR : file read error : blank.bmp\n");
    }

    c_probe_state* install_probe()
    {
        auto* probe = KILN_NEW c_probe_state(log);
        application.change_state(platform, probe);
        log.clear();
        return probe;
    }
};
}

TEST_F(game_application, StartCountsTheRunFillsTheSlotsAndEntersTheTitleWithMusic)
{
    start();
    c_application_data& data = application.m_data;
    EXPECT_EQ(data.persistent.sessions_count, 2);
    EXPECT_EQ(data.glowworm_sounds[4].file_name, "sounds/glowworms/5.wav");
    EXPECT_NE(dynamic_cast<c_state_menu*>(application.m_current.get()), nullptr);
    EXPECT_EQ(data.music_current, &data.sfx_music_0);
    EXPECT_EQ(engine.m_log.front(), "play sounds/sfx_music_0.wav 1 255");
    // The title's texture is queued, so the next frames are loading frames.
    EXPECT_TRUE(platform.has_pending_loads());
    EXPECT_FALSE(application.is_state_change_pending());
    // Reporting is off: the session start built nothing, so nothing waits to be sent.
    EXPECT_TRUE(data.persistent.analytics_hits.empty());
    EXPECT_TRUE(data.persistent.event_reports.empty());
}

// No state of these numbers exists: the current one stays, the file is saved, the request is
// cleared.
TEST_F(game_application, AnUnknownStateNumberSwitchesNothingButSavesAndClears)
{
    start();
    c_probe_state* probe = install_probe();
    for (uint16_t number : {uint16_t(9), uint16_t(0), uint16_t(65535)}) {
        SCOPED_TRACE(number);
        std::filesystem::remove(user_path("data.xml"));
        application.m_data.switch_requested = 1;
        application.m_data.next_state = number;
        EXPECT_TRUE(application.is_state_change_pending());
        application.apply_state_change(platform);
        EXPECT_EQ(application.m_current.get(), probe);
        EXPECT_TRUE(log.empty());
        EXPECT_NE(read_user_file("data.xml").find("sessions_count=\"2\""), std::string::npos);
        EXPECT_EQ(application.m_data.switch_requested, 0);
        EXPECT_EQ(application.m_data.next_state, 0);
        EXPECT_FALSE(application.is_state_change_pending());
    }
}

// The menu's editor button asks for state 2: the level editor, on its file panel, with the
// music playing on.
TEST_F(game_application, StateTwoIsTheLevelEditor)
{
    start();
    application.m_data.switch_requested = 1;
    application.m_data.next_state = c_application_data::state_editor;
    application.apply_state_change(platform);
    const auto* editor = dynamic_cast<c_state_editor*>(application.m_current.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->panels[c_state_editor::panel_file]->m_enabled);
    EXPECT_EQ(application.m_data.music_current, &application.m_data.sfx_music_0);
    EXPECT_FALSE(application.is_state_change_pending());
}

// The cross-fade steps before the state's update, and a request stops the pass at once.
TEST_F(game_application, ASwitchRequestedInTheFirstStepRunsNoFurtherStep)
{
    start();
    c_probe_state* probe = install_probe();
    application.m_data.request_music(platform, &application.m_data.sfx_music_1);
    probe->request_switch_in_update = 1;
    platform.m_last_tick = 100;
    EXPECT_TRUE(platform.run_updates(application, 105, platform));
    EXPECT_EQ(log, (std::vector<std::string>{"update 252"}));
}

TEST_F(game_application, StopSavesReleasesTheMusicAndEmptiesTheEventQueue)
{
    start();
    install_probe();
    application.m_data.persistent.chapters_complete = 4;
    application.stop(platform);
    EXPECT_EQ(log, (std::vector<std::string>{"leave"}));
    EXPECT_EQ(application.m_current.get(), nullptr);
    EXPECT_EQ(engine.m_handles_alive, 0);
    EXPECT_EQ(application.m_data.music_current, nullptr);
    EXPECT_EQ(application.m_engine_kernel.m_logo_texture.get(), nullptr);
    EXPECT_NE(read_user_file("data.xml").find("chapters_complete=\"4\""), std::string::npos);
}

// A folder left where the progress file's temporary goes: quitting still saves, whole.
TEST_F(game_application, QuittingSavesPastAFolderNamedLikeTheTemporary)
{
    std::filesystem::create_directories(user_path("data.xml.tmp"));
    start();
    install_probe();
    application.m_data.persistent.chapters_complete = 3;
    testing::internal::CaptureStdout();
    application.stop(platform);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    c_persistent_data read;
    read.load(platform);
    EXPECT_EQ(read.chapters_complete, 3);
    EXPECT_EQ(read.install_id, application.m_data.persistent.install_id);
    EXPECT_FALSE(user_file_exists("data.xml.bad"));
    EXPECT_TRUE(std::filesystem::is_directory(user_path("data.xml.tmp")));
}

// The loading screen owns its textures: emptying the platform's caches leaves them.
TEST_F(game_application, TheLoadingScreenKeepsItsTexturesAcrossASwitch)
{
    start();
    const c_texture* logo = application.m_engine_kernel.m_logo_texture.get();
    ASSERT_NE(logo, nullptr);
    install_probe();
    EXPECT_EQ(platform.m_textures.m_loaded.size() + platform.m_textures.m_pending.size(), 0u);
    EXPECT_EQ(application.m_engine_kernel.m_logo_texture.get(), logo);
    EXPECT_EQ(application.m_engine_kernel.m_logo_material->m_p_texture, logo);
    EXPECT_EQ(application.m_engine_kernel.m_bar_texture->m_name, "blank.bmp");
}

// Pixels with the origin at the window's centre: the bar from the left edge, one pixel high.
TEST_F(game_application, LoadingBarGrowsFromTheLeftEdge)
{
    struct row
    {
        uint16_t width, height;
        float progress;
        float x0, x1;
    };
    const row rows[] = {
        {800, 600, 0.0f, -400.0f, -400.0f},
        {800, 600, 0.25f, -400.0f, -200.0f},
        {800, 600, 1.0f, -400.0f, 400.0f},
        {801, 600, 1.0f, -400.0f, 401.0f}, // odd width: the left end at -(W - 1) / 2
    };
    c_engine_kernel kernel;
    testing::internal::CaptureStdout();
    kernel.init(platform);
    testing::internal::GetCapturedStdout();
    for (const row& r : rows) {
        platform.m_width = r.width;
        platform.m_height = r.height;
        kernel.draw(platform, r.progress);
        const vec3* p = kernel.m_bar_quad.m_p_positions;
        EXPECT_EQ(p[0], vec3(r.x0, 0.0f, 0.0f));
        EXPECT_EQ(p[1], vec3(r.x1, 0.0f, 0.0f));
        EXPECT_EQ(p[2], vec3(r.x1, 1.0f, 0.0f));
        EXPECT_EQ(p[3], vec3(r.x0, 1.0f, 0.0f));
    }
    // The 64 by 32 logo, 2 to 34 pixels above the centre line.
    const vec3* logo = kernel.m_logo_quad.m_p_positions;
    EXPECT_EQ(logo[0], vec3(-32.0f, 34.0f, 0.0f));
    EXPECT_EQ(logo[2], vec3(32.0f, 2.0f, 0.0f));
    EXPECT_EQ(kernel.m_logo_quad.m_p_uvs[2], vec2(1.0f, 1.0f));
    kernel.release(platform);
    EXPECT_EQ(kernel.m_bar_material.get(), nullptr);
}
