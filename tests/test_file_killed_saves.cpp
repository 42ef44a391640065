// Saves killed at random moments, one saver or two at once on the same file: the file always
// holds one whole save, at most one temporary file is left beside it, and the next save removes
// that one.

#include "kiln2/kiln_file.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_xml_parse.h"

#include "save_loop_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

struct killed_saves : testing::Test
{
    fs::path m_root;
    fs::path m_path;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kiln_kill_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_path = m_root / "data.xml";
    }

    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    pid_t start_saver(const char* tag)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            execl(KILN_SAVE_LOOP_PROGRAM, KILN_SAVE_LOOP_PROGRAM, m_path.c_str(), tag, static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    static void kill_and_reap(pid_t pid)
    {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Ended by the kill, not by a failed save of its own.
        EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
    }

    std::vector<std::string> temporaries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_root))
            if (entry.path().filename() != "data.xml")
                names.push_back(entry.path().filename().string());
        return names;
    }

    // The file parses and is exactly the save its own tag and counter name.
    void expect_one_whole_save()
    {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        c_xml_document document;
        testing::internal::CaptureStdout();
        document.load_file(m_path.string());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        const xml_node* save = document.first_node("save");
        ASSERT_NE(save, nullptr) << text.substr(0, 80);
        const xml_attribute* tag = save->first_attribute("tag");
        const xml_attribute* counter = save->first_attribute("counter");
        ASSERT_TRUE(tag && counter);
        EXPECT_EQ(text, save_loop_document(tag->value(), std::atol(counter->value())));
    }
};
}

TEST_F(killed_saves, FileStaysWholeAndOneTemporaryAtMostRemains)
{
    const std::string first = save_loop_document("first", 0);
    ASSERT_TRUE(c_file::write_file_atomic(m_path.string(), first.data(), first.size()));
    kiln::srand(static_cast<uint32_t>(std::time(nullptr)));
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // Every other round two programs save the same file at once.
        const bool two = round % 2 == 1;
        const pid_t a = start_saver("a");
        const pid_t b = two ? start_saver("b") : -1;
        // A program's start-up takes a while under the sanitizers; the kills land anywhere from
        // before its first save to deep in its saving.
        std::this_thread::sleep_for(std::chrono::milliseconds(kiln::rand() % 400));
        kill_and_reap(a);
        if (two) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kiln::rand() % 20));
            kill_and_reap(b);
        }
        expect_one_whole_save();
        EXPECT_LE(temporaries().size(), 1u);
        if (HasFailure())
            break;
    }

    const std::string last = save_loop_document("last", 1);
    ASSERT_TRUE(c_file::write_file_atomic(m_path.string(), last.data(), last.size()));
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    expect_one_whole_save();
}

// Temporaries that saves of earlier versions left, one per killed save, go with the next save;
// files that only look alike stay.
TEST_F(killed_saves, LeftoversOfEarlierVersionsAreRemoved)
{
    const std::vector<std::string> leftovers = {"data.xml.tmp123_0", "data.xml.tmp4567_12", "data.xml.tmp"};
    const std::vector<std::string> others = {"data.xml.tmp12", "data.xml.tmp_1", "data.xml.tmp1_2x", "other.xml.tmp1_2",
                                             "data.xml.bad"};
    for (const std::string& name : leftovers)
        std::ofstream(m_root / name) << "<save";
    for (const std::string& name : others)
        std::ofstream(m_root / name) << "keep";
    ASSERT_TRUE(c_file::write_file_atomic(m_path.string(), "<a/>", 4));
    std::vector<std::string> left = temporaries();
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = others;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}
