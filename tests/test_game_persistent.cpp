// The progress record and "data.xml" in a temporary user folder: first run, round trips,
// merging, missing attributes, a corrupt file kept aside, failed saves, and play time.

#include "h/cpersistentdata.h"

#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace
{
uint32_t g_now = 0;
uint32_t test_clock() { return g_now; }

struct game_persistent : game_folders
{
    c_platform platform; // never started

    void SetUp() override
    {
        game_folders::SetUp();
        platform.m_p_clock = test_clock;
        g_now = 0;
    }

    void TearDown() override
    {
        c_file::m_rename = ::rename;
        game_folders::TearDown();
    }
};

int failing_rename(const char*, const char*) { return -1; }
}

TEST_F(game_persistent, FirstRunCountsTwoSessionsAndDrawsAnInstallId)
{
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    c_persistent_data record;
    const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
    // The product of the first two numbers of the engine's generator seeded with the time.
    bool seeded_with_time = false;
    for (uint32_t t = before; t <= after; ++t) {
        kiln::srand(t);
        const uint32_t a = static_cast<uint32_t>(kiln::rand());
        seeded_with_time |= record.install_id == a * static_cast<uint32_t>(kiln::rand());
    }
    EXPECT_TRUE(seeded_with_time);
    EXPECT_LE(record.install_id, 32767u * 32767u);

    record.load(platform);
    EXPECT_EQ(record.sessions_count, 2);
    EXPECT_EQ(record.chapters_complete, 0);
    EXPECT_EQ(record.total_time.total_ms, 0u);
    EXPECT_FALSE(user_file_exists("data.xml.bad"));
    ASSERT_TRUE(record.save(platform));

    const std::string text = read_user_file("data.xml");
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    const std::string start_tag = "<persistent_data install_id=\"" + std::to_string(record.install_id) +
                                  "\" chapters_complete=\"0\" total_time=\"0\" message_counter=\"0\" "
                                  "sessions_count=\"2\">";
    EXPECT_NE(text.find(start_tag), std::string::npos) << text;
    EXPECT_NE(text.find("<message_queue>"), std::string::npos) << text;

    c_persistent_data next_run;
    next_run.load(platform);
    EXPECT_EQ(next_run.sessions_count, 3);
    EXPECT_EQ(next_run.install_id, record.install_id);
}

// Unsigned values of 2^31 and more are written negative and read back to the same bits.
TEST_F(game_persistent, LargeValuesSurviveTheRoundTrip)
{
    c_persistent_data record;
    record.install_id = 32767u * 32767u;
    record.chapters_complete = 5;
    record.total_time.total_ms = 3000000000u;
    record.message_counter = 4000000000u;
    record.sessions_count = 65535;
    ASSERT_TRUE(record.save(platform));
    EXPECT_NE(read_user_file("data.xml").find("total_time=\"-1294967296\""), std::string::npos);

    c_persistent_data copy;
    copy.load(platform);
    EXPECT_EQ(copy.install_id, 32767u * 32767u);
    EXPECT_EQ(copy.chapters_complete, 5);
    EXPECT_EQ(copy.total_time.total_ms, 3000000000u);
    EXPECT_EQ(copy.message_counter, 4000000000u);
    EXPECT_EQ(copy.sessions_count, 0); // wraps
}

TEST_F(game_persistent, MissingAttributesReadAsZero)
{
    write_user_file("data.xml", "<persistent_data install_id=\"77\"/>");
    c_persistent_data record;
    record.chapters_complete = 3;
    record.total_time.total_ms = 5;
    record.message_counter = 9;
    record.load(platform);
    EXPECT_EQ(record.install_id, 77u);
    EXPECT_EQ(record.chapters_complete, 0);
    EXPECT_EQ(record.total_time.total_ms, 0u);
    EXPECT_EQ(record.message_counter, 0u);
    EXPECT_EQ(record.sessions_count, 1);
}

TEST_F(game_persistent, TwoRecordsInOneFileMergeAndTheLaterWins)
{
    write_user_file("data.xml", "<persistent_data install_id=\"1\" chapters_complete=\"4\" sessions_count=\"9\"/>"
                                "<persistent_data install_id=\"2\" total_time=\"1234\" sessions_count=\"6\"/>");
    c_persistent_data record;
    record.load(platform);
    EXPECT_EQ(record.install_id, 2u);
    EXPECT_EQ(record.chapters_complete, 0); // missing from the later one
    EXPECT_EQ(record.total_time.total_ms, 1234u);
    EXPECT_EQ(record.sessions_count, 7);
}

// The broken file is kept for whoever wants to look at it; the game starts afresh. A later
// broken file never replaces an earlier copy: the copies are numbered, and once all are taken
// only the newest one is replaced.
TEST_F(game_persistent, AnUnparsableFileIsMovedAsideAndDefaultsStay)
{
    const std::vector<std::string> broken_files = {
        "<persistent_data install_id=\"5\" chapters_complete=\"3", "", "\x01\x02garbage", "<a>&#0;</a>", "<b",
        "<c", "<d"};
    ASSERT_EQ(c_persistent_data::bad_copy_count, 5);
    const char* copies[] = {"data.xml.bad", "data.xml.bad.2", "data.xml.bad.3", "data.xml.bad.4", "data.xml.bad.5"};
    for (size_t i = 0; i < broken_files.size(); ++i) {
        const std::string& broken = broken_files[i];
        SCOPED_TRACE(broken);
        write_user_file("data.xml", broken);
        c_persistent_data record;
        const uint32_t id = record.install_id;
        testing::internal::CaptureStdout();
        record.load(platform);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(record.install_id, id);
        EXPECT_EQ(record.chapters_complete, 0);
        EXPECT_EQ(record.sessions_count, 2);
        EXPECT_FALSE(user_file_exists("data.xml"));
        EXPECT_EQ(read_user_file(copies[std::min<size_t>(i, 4)]), broken);

        ASSERT_TRUE(record.save(platform));
        c_persistent_data again;
        again.load(platform);
        EXPECT_EQ(again.install_id, id);
        EXPECT_EQ(again.sessions_count, 3);
        // The copies made so far are all still there, oldest first.
        for (size_t k = 0; k < std::min<size_t>(i, 4); ++k)
            EXPECT_EQ(read_user_file(copies[k]), broken_files[k]);
        EXPECT_FALSE(user_file_exists("data.xml.bad.6"));
    }
}

// A save that cannot be completed leaves the old file whole and says so.
TEST_F(game_persistent, AFailedSaveKeepsTheOldFileAndReportsIt)
{
    c_persistent_data record;
    record.chapters_complete = 1;
    ASSERT_TRUE(record.save(platform));
    const std::string before = read_user_file("data.xml");

    record.chapters_complete = 2;
    c_file::m_rename = failing_rename;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(record.save(platform));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, "ERROR : file write error : " + user_path("data.xml") + "\n");
    EXPECT_EQ(read_user_file("data.xml"), before);
    EXPECT_EQ(record.chapters_complete, 2);
}

// Differences of a second or more are loading, switches or the level editor, not play.
TEST_F(game_persistent, PlayTimeAddsStepsBelowOneSecond)
{
    struct row
    {
        uint32_t now;
        uint32_t expected_total;
    };
    const row rows[] = {
        {400, 400},          // the first step measures from the clock's start
        {1399, 1399},        // 999 ms
        {2399, 1399},        // exactly 1000 ms: dropped
        {2415, 1415},        // one 60 Hz tick
        {100000, 1415},      // a long switch
        {100016, 1431},
        {0xfffffff8u, 1431}, // the clock jumps ahead
        {8, 1447},           // and wraps: 16 ms
    };
    c_persistent_data record;
    record.total_time.total_ms = 0;
    for (const row& r : rows) {
        g_now = r.now;
        record.update_play_time(platform);
        EXPECT_EQ(record.total_time.total_ms, r.expected_total) << r.now;
        EXPECT_EQ(record.session_time.total_ms, r.expected_total) << r.now;
        EXPECT_EQ(record.total_time.last_ms, r.now);
    }
}

TEST_F(game_persistent, ChaptersCompleteOnlyRises)
{
    c_persistent_data record;
    record.raise_chapters_complete(3);
    EXPECT_EQ(record.chapters_complete, 3);
    record.raise_chapters_complete(2);
    EXPECT_EQ(record.chapters_complete, 3);
    record.raise_chapters_complete(5);
    EXPECT_EQ(record.chapters_complete, 5);
}
