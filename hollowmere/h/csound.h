#pragma once
// One sound slot of the game: a WAV file played through the platform's sound engine. Looped
// sounds are tracked, so their volume can change and they can be stopped; one-shot effects
// play and are forgotten.

#include "kiln2/kiln_platform_desktop.h"

#include <cstdint>
#include <string>

class c_sound
{
public:
    std::string file_name; // relative to the working directory
    uint8_t looped = 0;    // a looped sound is also tracked
    uint8_t volume = 255;  // last volume set, 0..255
    i_sound* handle = nullptr; // the playing tracked sound, owned

    c_sound() = default;
    c_sound(const c_sound&) = delete;
    c_sound& operator=(const c_sound&) = delete;

    void assign(const std::string& name, bool loop)
    {
        file_name = name;
        looped = loop ? 1 : 0;
        volume = 255;
        handle = nullptr;
    }

    // Starts at the slot's current volume, so a track about to fade in is never heard loud
    // first. Without a sound engine nothing happens.
    void play(c_platform& platform)
    {
        i_sound_engine* engine = platform.m_p_sound_engine;
        if (!engine)
            return;
        i_sound* started = engine->play_2d(file_name, looped != 0, volume / 255.0f);
        // Playing again while the tracked sound still plays keeps only the newer handle; the
        // older sound plays on, but its handle object is released rather than lost.
        if (handle)
            handle->drop();
        handle = started;
    }

    void set_volume(uint8_t v)
    {
        volume = v;
        if (handle)
            handle->set_volume(v / 255.0f);
    }

    // Untracked sounds cannot be stopped: nothing happens.
    void stop(c_platform& /*platform*/)
    {
        if (!handle)
            return;
        handle->stop();
        handle->drop();
        handle = nullptr;
    }
};
