#pragma once
// A sound engine that plays nothing and records what the game asks of it, one line per call:
// "play <file> <loop> <volume>", "volume <handle> <volume>", "stop <handle>", "drop <handle>";
// volumes in 0..255, handles numbered from 1 in the order they were made.

#include "kiln2/kiln_sound_engine.h"

#include <cmath>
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
