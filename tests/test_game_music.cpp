// The sound slots and the music cross-fade, against a sound engine that records every call.

#include "h/capplicationdata.h"

#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each expected play line for a music track ends in its volume on 0..255, so the tests append
// "255" for a track started at once or "1" for one started by a switch.
const std::string track_0 = "play sounds/sfx_music_0.wav 1 ";
const std::string track_1 = "play sounds/sfx_music_1.wav 1 ";

struct game_music : testing::Test
{
    c_recording_sound_engine engine;
    c_platform platform; // never started
    c_application_data data;

    void SetUp() override
    {
        // The engine is in place before the sound table is built, and each test starts with no
        // music and a level of 255.
        platform.m_p_sound_engine = &engine;
        data.build_sound_table();
    }

    void TearDown() override
    {
        // Stopping the sounds must drop each tracked handle, so a test that leaves music playing
        // still ends with no handle alive.
        data.stop_sounds(platform);
        EXPECT_EQ(engine.m_handles_alive, 0);
    }

    // Steps until the music is steady, at most limit steps; returns the number taken.
    int steps_until_steady(int limit = 1000)
    {
        int n = 0;
        // Steady means no change pending and the level back at 255; the limit keeps a fade that
        // never settles from looping forever.
        while (n < limit && (data.music_change_requested || data.music_level != 255)) {
            data.music_step(platform);
            ++n;
        }
        return n;
    }
};
}

TEST_F(game_music, FirstRequestPlaysAtFullVolumeAtOnce)
{
    data.request_music(platform, &data.sfx_music_0);
    // With nothing playing there is no fade: the track starts on handle 1 at 255, its volume is
    // set once more to 255, and a step afterwards has nothing to do.
    EXPECT_EQ(engine.take_log(), (std::vector<std::string>{track_0 + "255", "volume 1 255"}));
    EXPECT_EQ(data.music_current, &data.sfx_music_0);
    EXPECT_EQ(data.music_pending, nullptr);
    data.music_step(platform);
    EXPECT_TRUE(engine.m_log.empty());
}

// 84 steps down to 3, one to 1, the switch (the new track starts at 1), 85 up to 255.
TEST_F(game_music, ChangeFadesOutSwitchesAndFadesIn)
{
    data.request_music(platform, &data.sfx_music_0);
    engine.take_log();
    data.request_music(platform, &data.sfx_music_1);
    EXPECT_EQ(data.music_current, &data.sfx_music_0);
    EXPECT_EQ(data.music_pending, &data.sfx_music_1);

    std::vector<std::string> expected;
    // The fade out lowers handle 1 by 3 per step, 252, 249 ... 3, which is 84 steps.
    for (int level = 252; level >= 3; level -= 3)
        expected.push_back("volume 1 " + std::to_string(level));
    // From 3 a further step of 3 would reach zero, so the level stops at 1.
    expected.push_back("volume 1 1");
    // The switch is a step of its own: the old handle is stopped and dropped before the new track
    // plays at the level 1 reached, on the next handle number, 2.
    expected.insert(expected.end(), {"stop 1", "drop 1", track_1 + "1", "volume 2 1"});
    // The fade in climbs by 3 from 1: 4, 7 ... 253 is 84 steps, and one more step clamps 253 + 3
    // to 255.
    for (int level = 4; level <= 253; level += 3)
        expected.push_back("volume 2 " + std::to_string(level));
    expected.push_back("volume 2 255");

    EXPECT_EQ(steps_until_steady(), 84 + 1 + 1 + 85);
    EXPECT_EQ(engine.take_log(), expected);
    EXPECT_EQ(data.music_current, &data.sfx_music_1);
    // The old slot forgets its handle once it has been dropped.
    EXPECT_EQ(data.sfx_music_0.handle, nullptr);
}

TEST_F(game_music, TheLastRequestOfATickWins)
{
    data.request_music(platform, &data.sfx_music_0);
    // The first request plays at once; the second and third only mark a pending track, and the
    // third replaces the second before any step, so track 1 is never played.
    data.request_music(platform, &data.sfx_music_1);
    data.request_music(platform, &data.sfx_music_2);
    steps_until_steady();
    for (const std::string& line : engine.m_log)
        EXPECT_EQ(line.find("sfx_music_1"), std::string::npos) << line;
    EXPECT_EQ(data.music_current, &data.sfx_music_2);
    EXPECT_EQ(data.music_level, 255);
}

TEST_F(game_music, RequestDuringTheFadeInFadesOutFromTheLevelReached)
{
    data.request_music(platform, &data.sfx_music_0);
    data.request_music(platform, &data.sfx_music_1);
    for (int i = 0; i < 86 + 10; ++i) // the switch, then ten steps up: 1 + 30
        data.music_step(platform);
    ASSERT_EQ(data.music_level, 31);
    engine.take_log();

    data.request_music(platform, &data.sfx_music_3);
    data.music_step(platform);
    // The fade out starts from the 31 reached, not from 255: one step gives 28.
    EXPECT_EQ(engine.take_log(), (std::vector<std::string>{"volume 2 28"}));
    // 28 down to 1 in nine steps, then the switch.
    for (int i = 0; i < 9; ++i) {
        data.music_step(platform);
        EXPECT_GE(data.music_level, 1);
    }
    EXPECT_EQ(data.music_level, 1);
    data.music_step(platform);
    EXPECT_EQ(data.music_current, &data.sfx_music_3);
    const std::vector<std::string> log = engine.take_log();
    ASSERT_GE(log.size(), 4u);
    // The third track takes handle 3, the third the engine made; only the last four lines are
    // compared, not the volume lines of the fade before them.
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"stop 2", "drop 2", "play sounds/sfx_music_3.wav 1 1", "volume 3 1"}));
}

TEST_F(game_music, RequestingTheCurrentTrackRestartsIt)
{
    data.request_music(platform, &data.sfx_music_0);
    // A request for the track already current is still a change: it fades out in 85 steps, and the
    // next step plays the same track anew.
    data.request_music(platform, &data.sfx_music_0);
    for (int i = 0; i < 85; ++i)
        data.music_step(platform);
    engine.take_log();
    data.music_step(platform);
    // The restarted track gets a new handle, 2, not the old one.
    EXPECT_EQ(engine.take_log(), (std::vector<std::string>{"stop 1", "drop 1", track_0 + "1", "volume 2 1"}));
    EXPECT_EQ(data.music_current, &data.sfx_music_0);
    EXPECT_EQ(data.sfx_music_0.volume, 1);
}

// Without a sound engine the fields follow the same course and no handle appears.
TEST_F(game_music, WithoutAnEngineOnlyTheFieldsChange)
{
    platform.m_p_sound_engine = nullptr;
    data.request_music(platform, &data.sfx_music_0);
    EXPECT_EQ(data.music_current, &data.sfx_music_0);
    data.request_music(platform, &data.sfx_music_1);
    // Without an engine, 85 steps still take the level from 255 to 1, and the slot's volume
    // follows the level.
    for (int i = 0; i < 85; ++i)
        data.music_step(platform);
    EXPECT_EQ(data.music_level, 1);
    EXPECT_EQ(data.sfx_music_0.volume, 1);
    // One step for the switch and 85 back up to 255, the same count as with an engine.
    EXPECT_EQ(steps_until_steady(), 1 + 85);
    EXPECT_EQ(data.music_current, &data.sfx_music_1);
    EXPECT_EQ(data.sfx_music_1.volume, 255);
    EXPECT_EQ(data.sfx_music_1.handle, nullptr);
    EXPECT_TRUE(engine.m_log.empty());
}

TEST_F(game_music, NoTrackWhileNothingPlaysDoesNothing)
{
    data.request_music(platform, nullptr);
    EXPECT_EQ(data.music_current, nullptr);
    // A request for no track while none is current marks no change, so not a single step is
    // needed.
    EXPECT_FALSE(data.music_change_requested);
    EXPECT_EQ(steps_until_steady(), 0);
    EXPECT_TRUE(engine.m_log.empty());
}

// The chapters silence the music with a request for no track.
TEST_F(game_music, NoTrackWhileATrackPlaysFadesToSilence)
{
    data.request_music(platform, &data.sfx_music_2);
    data.request_music(platform, nullptr);
    for (int i = 0; i < 85; ++i)
        data.music_step(platform);
    EXPECT_EQ(data.music_level, 1);
    engine.take_log();
    // The switch to no track stops and drops the handle and plays nothing.
    data.music_step(platform);
    EXPECT_EQ(engine.take_log(), (std::vector<std::string>{"stop 1", "drop 1"}));
    EXPECT_EQ(data.music_current, nullptr);
    // The climb back to 255 with no handle writes nothing to the log.
    steps_until_steady();
    EXPECT_TRUE(engine.m_log.empty());

    // The next request starts at once again.
    data.request_music(platform, &data.sfx_music_0);
    // The new track gets handle 2, since the engine's handle numbers keep counting across the
    // silence.
    EXPECT_EQ(engine.take_log(), (std::vector<std::string>{track_0 + "255", "volume 2 255"}));
}

TEST_F(game_music, EffectsPlayUntrackedAndCannotBeStopped)
{
    data.item_found.play(platform);
    data.glowworm_sounds[8].play(platform);
    // item_found is not looped, so the engine returns no handle for it and stopping the slot has
    // nothing to stop or log.
    data.item_found.stop(platform);
    EXPECT_EQ(data.item_found.handle, nullptr);
    // Effects play once with loop 0 at full volume; glowworm_sounds[8] plays 9.wav, its file
    // number one above its index.
    EXPECT_EQ(engine.take_log(), (std::vector<std::string>{"play sounds/item_found.wav 0 255",
                                                           "play sounds/glowworms/9.wav 0 255"}));
}

// The slot keeps only the newer handle; the older handle object is released, not lost.
TEST_F(game_music, PlayingATrackedSlotAgainKeepsTheNewerHandle)
{
    data.sfx_music_4.play(platform);
    data.sfx_music_4.play(platform);
    // The second play leaves one handle alive, the first being dropped, and the slot's volume now
    // goes to handle 2.
    EXPECT_EQ(engine.m_handles_alive, 1);
    data.sfx_music_4.set_volume(128);
    EXPECT_EQ(engine.m_log.back(), "volume 2 128");
}

TEST(game_sound_table, SlotsNameTheirFilesInOrder)
{
    c_application_data data;
    data.build_sound_table();
    struct row
    {
        const c_sound& slot;
        const char* file;
        uint8_t looped;
    };
    const row rows[] = {
        {data.sfx_music_0, "sounds/sfx_music_0.wav", 1},
        {data.sfx_music_5, "sounds/sfx_music_5.wav", 1},
        {data.item_found, "sounds/item_found.wav", 0},
        {data.error, "sounds/error.wav", 0},
        {data.puzzle_complete, "sounds/puzzle_complete.wav", 0},
        {data.puzzle_discovery, "sounds/puzzle_discovery.wav", 0},
        {data.aphid, "sounds/effects/aphid.wav", 0},
        {data.fly_loop, "sounds/effects/fly_loop.wav", 0},
        {data.stag, "sounds/effects/stag.wav", 0},
        {data.glowworm_sounds[0], "sounds/glowworms/1.wav", 0},
        {data.glowworm_sounds[8], "sounds/glowworms/9.wav", 0},
    };
    for (const row& r : rows) {
        EXPECT_EQ(r.slot.file_name, r.file);
        EXPECT_EQ(r.slot.looped, r.looped) << r.file;
        // Every slot starts at full volume with no handle; fly_loop is expected with looped 0
        // despite its name.
        EXPECT_EQ(r.slot.volume, 255) << r.file;
        EXPECT_EQ(r.slot.handle, nullptr) << r.file;
    }
    EXPECT_EQ(data.music_level, 255);
    EXPECT_EQ(data.music_current, nullptr);
}
