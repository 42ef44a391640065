/*
 * Tests c_file's growable buffer, whole-file reads with their status codes, the user folder taken
 * from the environment, and saves that go through a temporary file and a rename. Each fixture test
 * gets a fresh mkdtemp folder with XDG_DATA_HOME pointed inside it, so user files land under
 * m_root/data/Thistlewick. TearDown puts back the remembered environment variables and the static
 * c_file::m_rename hook, which the fault tests replace. file_save_fault_test first writes an old
 * data.xml, then checks that each failed save returns false, keeps that file byte for byte and
 * leaves no name containing ".tmp".
 */
#include "kiln2/kiln_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

// A fresh folder per test, with the user folder pointed inside it; never the real home.
class file_test : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the XXXXXX in place, so the string must be writable; afterwards it
        // holds the created folder's name.
        std::string pattern = (fs::temp_directory_path() / "kiln_file_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // Both are recorded before anything is changed, because the user-folder tests also set or
        // unset HOME.
        remember("XDG_DATA_HOME");
        remember("HOME");
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    }

    void TearDown() override
    {
        // value.first records whether the variable existed, so one that was absent is unset again
        // rather than set to empty; an empty XDG_DATA_HOME falls back to HOME, as the user-folder
        // cases show.
        for (auto& [name, value] : m_saved_env) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // m_rename is static, so a hook left by the rename fault test would otherwise reach every
        // later test.
        c_file::m_rename = ::rename;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    void remember(const char* name)
    {
        const char* value = std::getenv(name);
        m_saved_env.emplace_back(name, std::make_pair(value != nullptr, value ? std::string(value) : std::string()));
    }

    static void write_plain(const fs::path& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    static std::string read_plain(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static std::vector<std::string> names_in(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Sorted so comparisons against expected name lists do not depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string text_of(const c_file_buffer& b)
    {
        // The length comes from size(), so embedded NUL bytes survive the comparison.
        return std::string(static_cast<const char*>(b.data()), b.size());
    }

    fs::path m_root;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_saved_env;
};

TEST(file_buffer, resize_keeps_contents_and_reset_releases)
{
    c_file_buffer b;
    EXPECT_EQ(b.data(), nullptr);
    b.allocate(3);
    ASSERT_NE(b.data(), nullptr);
    std::memcpy(b.data(), "abc", 3);
    // Growing from 3 to 5 bytes must keep the first 3.
    ASSERT_TRUE(b.resize(5));
    EXPECT_EQ(b.size(), 5u);
    EXPECT_EQ(std::memcmp(b.data(), "abc", 3), 0);
    b.reset(nullptr, 0);
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.size(), 0u);
}

TEST_F(file_test, read_file_reads_whole_regular_files)
{
    // A NUL and a 0xff byte check that nothing treats the file as text.
    std::string binary("a\0b\xff", 4);
    write_plain(m_root / "f.bin", binary);
    write_plain(m_root / "empty", "");

    c_file_buffer b;
    ASSERT_TRUE(c_file::read_file((m_root / "f.bin").string(), b));
    EXPECT_EQ(text_of(b), binary);

    // An empty file is a block of size 0, not a failure.
    ASSERT_TRUE(c_file::read_file((m_root / "empty").string(), b));
    // An empty file still yields a non-null block.
    EXPECT_NE(b.data(), nullptr);
    EXPECT_EQ(b.size(), 0u);
}

TEST_F(file_test, read_file_refuses_what_is_no_regular_file)
{
    fs::create_directory(m_root / "folder");
    write_plain(m_root / "plain", "x");
    // A path through a regular file counts as missing like an absent one, while a folder and the
    // devices /dev/null and /dev/zero are refused as failed rather than read.
    const struct {
        std::string path;
        c_file::read_status status;
    } cases[] = {
        {(m_root / "missing").string(), c_file::read_status::missing},
        {(m_root / "plain" / "below_a_file").string(), c_file::read_status::missing},
        {(m_root / "folder").string(), c_file::read_status::failed},
        {"/dev/null", c_file::read_status::failed},
        {"/dev/zero", c_file::read_status::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        c_file_buffer b;
        // Prefilled so the check after the calls can see that a failed read left the buffer alone.
        b.allocate(2);
        std::memcpy(b.data(), "ok", 2);
        EXPECT_EQ(c_file::read_whole_file(c.path, b, 1), c.status);
        EXPECT_FALSE(c_file::read_file(c.path, b));
        // Nothing was read, so the caller's buffer is untouched.
        EXPECT_EQ(text_of(b), "ok");
    }
}

TEST_F(file_test, read_whole_file_adds_zeroed_extra_bytes)
{
    write_plain(m_root / "t", "<a/>");
    c_file_buffer b;
    // One extra byte: size 5 is 4 read bytes plus 1 zeroed byte, which lets the data be read as a
    // C string.
    ASSERT_EQ(c_file::read_whole_file((m_root / "t").string(), b, 1), c_file::read_status::ok);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_STREQ(static_cast<const char*>(b.data()), "<a/>");
}

TEST_F(file_test, user_folder_follows_the_environment)
{
    // A trailing slash is not doubled, an empty XDG_DATA_HOME falls back to HOME/.local/share, and
    // with neither variable set the folder is an empty string.
    const struct {
        const char* data_home;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/x/data", "/h", "/x/data/Thistlewick/"},
        {"/x/data/", "/h", "/x/data/Thistlewick/"},
        {"", "/h", "/h/.local/share/Thistlewick/"},
        {nullptr, "/h", "/h/.local/share/Thistlewick/"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        c.data_home ? setenv("XDG_DATA_HOME", c.data_home, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(c_file::get_user_folder(), c.folder);
    }
}

TEST_F(file_test, user_folder_is_created_with_its_parents)
{
    setenv("XDG_DATA_HOME", (m_root / "a" / "b").c_str(), 1);
    EXPECT_TRUE(c_file::create_user_folder());
    EXPECT_TRUE(fs::is_directory(m_root / "a" / "b" / "Thistlewick"));
    // Creating a folder that already exists still succeeds.
    EXPECT_TRUE(c_file::create_user_folder());
}

TEST_F(file_test, user_file_round_trip_and_second_save_replaces_the_first)
{
    // The first content is the longer one, so a second save that left a tail of the first would
    // show in the read back.
    const std::string first = "a longer first content";
    const std::string second = "short";
    ASSERT_TRUE(c_file::write_user_file("data.xml", first.data(), static_cast<uint32_t>(first.size())));
    ASSERT_TRUE(c_file::write_user_file("data.xml", second.data(), static_cast<uint32_t>(second.size())));

    c_file_buffer b;
    ASSERT_TRUE(c_file::read_user_file("data.xml", b));
    EXPECT_EQ(text_of(b), second);
    // No temporary file is left beside it.
    EXPECT_EQ(names_in(m_root / "data" / "Thistlewick"), std::vector<std::string>{"data.xml"});
}

TEST_F(file_test, empty_save_writes_an_empty_file)
{
    ASSERT_TRUE(c_file::write_user_file("data.xml", "", 0));
    EXPECT_EQ(fs::file_size(m_root / "data" / "Thistlewick" / "data.xml"), 0u);
}

// Every failed save must report false, keep the old file whole and leave no temporary behind.
class file_save_fault_test : public file_test
{
protected:
    void SetUp() override
    {
        file_test::SetUp();
        ASSERT_TRUE(c_file::create_user_folder());
        m_folder = m_root / "data" / "Thistlewick";
        write_plain(m_folder / "data.xml", m_old);
    }

    void expect_failed_save_kept_old_file(const std::string& name = "data.xml")
    {
        // 4096 bytes, well above the 1000-byte file size limit in write_fails_part_way.
        const std::string big(4096, 'n');
        EXPECT_FALSE(c_file::write_user_file(name, big.data(), static_cast<uint32_t>(big.size())));
        EXPECT_EQ(read_plain(m_folder / "data.xml"), m_old);
        for (const std::string& n : names_in(m_folder))
            EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
    }

    fs::path m_folder;
    const std::string m_old = "<old/>";
};

TEST_F(file_save_fault_test, rename_failure_after_the_write)
{
    // A lambda without captures converts to the function pointer; it fails the way rename does,
    // with errno set and -1 returned.
    c_file::m_rename = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    expect_failed_save_kept_old_file();
}

TEST_F(file_save_fault_test, target_is_a_folder)
{
    // The target name is a non-empty folder, so the final rename onto it cannot succeed; its
    // contents must stay.
    fs::create_directory(m_folder / "taken");
    write_plain(m_folder / "taken" / "inside", "x");
    expect_failed_save_kept_old_file("taken");
    EXPECT_EQ(read_plain(m_folder / "taken" / "inside"), "x");
}

TEST_F(file_save_fault_test, user_folder_cannot_be_created)
{
    // A regular file where a parent folder should be: no one, root included, can create it.
    write_plain(m_root / "blocker", "");
    // SetUp already created the real user folder; this redirect puts the next one below a regular
    // file.
    setenv("XDG_DATA_HOME", (m_root / "blocker" / "data").c_str(), 1);
    EXPECT_FALSE(c_file::create_user_folder());
    expect_failed_save_kept_old_file();
}

TEST_F(file_save_fault_test, write_fails_part_way)
{
    // A file size limit makes the write fail with EFBIG, as a full disk fails with ENOSPC.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // By default SIGXFSZ ends the process when a write passes RLIMIT_FSIZE; ignoring it makes the
    // write fail instead.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old_limit;
    // Only the soft limit is lowered; both it and the handler are put back afterwards.
    limit.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    expect_failed_save_kept_old_file();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
}

TEST_F(file_save_fault_test, read_only_folder)
{
    // Permission bits do not stop root, so the test cannot fail a save that way.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    // Without write permission no temporary can be created in the folder; full permissions come
    // back afterwards so TearDown can remove it.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
    expect_failed_save_kept_old_file();
    fs::permissions(m_folder, fs::perms::owner_all);
}

// A name like the fixed temporary's taken by something other than a regular file is left
// alone, and every save goes through a temporary of its own instead, leaving none behind.
TEST_F(file_test, a_blocked_temporary_name_is_left_alone)
{
    ASSERT_TRUE(c_file::create_user_folder());
    const fs::path folder = m_root / "data" / "Thistlewick";
    const fs::path blocked = folder / "data.xml.tmp";
    const fs::path outside = m_root / "outside.txt";
    struct kind
    {
        const char* name;
        std::function<void()> make;
        fs::file_type type;
    };
    const kind kinds[] = {
        {"folder", [&] { fs::create_directory(blocked); }, fs::file_type::directory},
        {"fifo", [&] { ASSERT_EQ(mkfifo(blocked.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"link to a file", [&] { fs::create_symlink(outside, blocked); }, fs::file_type::symlink},
        {"dangling link", [&] { fs::create_symlink(m_root / "nowhere", blocked); }, fs::file_type::symlink},
    };
    for (const kind& k : kinds) {
        SCOPED_TRACE(k.name);
        std::error_code ec;
        // Clears the previous kind's blocker before making the next one.
        fs::remove_all(blocked, ec);
        write_plain(outside, "not ours");
        k.make();
        // Two saves in a row, so each must find its own temporary beside the blocker.
        for (const std::string text : {"<first/>", "<second/>"})
            ASSERT_TRUE(c_file::write_user_file("data.xml", text.data(), static_cast<uint32_t>(text.size())));
        EXPECT_EQ(read_plain(folder / "data.xml"), "<second/>");
        // symlink_status looks at a link itself, not its target, so the blocker must keep its
        // kind.
        EXPECT_EQ(fs::symlink_status(blocked).type(), k.type);
        // Only the saved file and the untouched blocker remain: neither save left a temporary of
        // its own.
        EXPECT_EQ(names_in(folder), (std::vector<std::string>{"data.xml", "data.xml.tmp"}));
        // Links are not followed: the file a link points to keeps its text and a dangling link's
        // target is never created.
        EXPECT_EQ(read_plain(outside), "not ours");
        EXPECT_FALSE(fs::exists(m_root / "nowhere"));
    }
}

TEST_F(file_test, atomic_write_to_a_relative_path_in_the_working_directory)
{
    const fs::path old_cwd = fs::current_path();
    // The relative name resolves against the working folder, which is put back before any
    // assertion so a failure cannot leave it inside the folder TearDown deletes.
    fs::current_path(m_root);
    const bool ok = c_file::write_file_atomic("plain.xml", "abc", 3);
    fs::current_path(old_cwd);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read_plain(m_root / "plain.xml"), "abc");
}
}
