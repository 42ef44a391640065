#pragma once
// What the game's tests share: a sound engine that records, and a fixture that keeps the user
// folder and the working folder in a temporary place.
//
// The sound engine plays nothing and records what the game asks of it, one line per call:
// "play <file> <loop> <volume>", "volume <handle> <volume>", "stop <handle>", "drop <handle>";
// volumes in 0..255, handles numbered from 1 in the order they were made.

#include "kiln2/kiln_file.h"
#include "kiln2/kiln_sound_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class c_recording_sound_engine final : public i_sound_engine
{
public:
    std::vector<std::string> m_log;
    int m_handles_made = 0;
    int m_handles_alive = 0;

    ~c_recording_sound_engine() override = default;

    i_sound* play_2d(const std::string& path, bool loop, float volume) override
    {
        m_log.push_back("play " + path + " " + (loop ? "1" : "0") + " " + level(volume));
        if (!loop)
            return nullptr;
        ++m_handles_alive;
        return KILN_NEW c_fake_sound(*this, ++m_handles_made);
    }

    void drop() override {}

    static std::string level(float volume) { return std::to_string(std::lround(volume * 255.0f)); }

    std::vector<std::string> take_log()
    {
        std::vector<std::string> log;
        log.swap(m_log);
        return log;
    }

    // The sounds played since the last look, without ".wav": past the first slash of their path
    // (their slot) or, with `file_only`, past the last (their file name).
    std::vector<std::string> take_played(bool file_only)
    {
        std::vector<std::string> out;
        for (const std::string& line : take_log()) {
            const size_t slash = file_only ? line.rfind('/') : line.find('/');
            const size_t dot = line.find(".wav");
            if (line.rfind("play ", 0) == 0 && slash != std::string::npos && dot != std::string::npos)
                out.push_back(line.substr(slash + 1, dot - slash - 1));
        }
        return out;
    }

private:
    class c_fake_sound final : public i_sound
    {
    public:
        c_fake_sound(c_recording_sound_engine& engine, int id) : m_engine(engine), m_id(std::to_string(id)) {}

        void set_volume(float volume) override { m_engine.m_log.push_back("volume " + m_id + " " + level(volume)); }
        void stop() override { m_engine.m_log.push_back("stop " + m_id); }
        void drop() override
        {
            m_engine.m_log.push_back("drop " + m_id);
            --m_engine.m_handles_alive;
            delete this;
        }

    private:
        c_recording_sound_engine& m_engine;
        std::string m_id;
    };
};

// XDG_DATA_HOME points into a fresh temporary folder, so the real user folder is never touched,
// and the working folder is another one (without textures, so nothing reaches GL).
class game_folders : public testing::Test
{
protected:
    std::filesystem::path m_previous_cwd;
    std::filesystem::path m_root;
    std::string m_previous_data_home;
    bool m_had_data_home = false;

    void SetUp() override
    {
        m_previous_cwd = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "kiln_game_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        std::filesystem::create_directories(m_root / "work");
        std::filesystem::current_path(m_root / "work");
        if (const char* v = std::getenv("XDG_DATA_HOME")) {
            m_had_data_home = true;
            m_previous_data_home = v;
        }
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_previous_cwd);
        if (m_had_data_home)
            setenv("XDG_DATA_HOME", m_previous_data_home.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string user_path(const std::string& name) const { return c_file::get_user_folder() + name; }

    bool user_file_exists(const std::string& name) const { return std::filesystem::exists(user_path(name)); }

    std::string read_user_file(const std::string& name) const
    {
        std::ifstream in(user_path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void write_user_file(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories(c_file::get_user_folder());
        std::ofstream(user_path(name), std::ios::binary) << text;
    }
};
