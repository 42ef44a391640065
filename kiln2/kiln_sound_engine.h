#pragma once
// The game's sound engine: exactly what the game asks of one. Backed by SDL2_mixer; decoded
// sounds are cached by file name. Without an audio device there is no engine and the game
// runs silent.

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdio>
#include <map>
#include <string>

// A looped sound the game keeps: its volume can change until it is stopped and released.
class i_sound
{
public:
    virtual void set_volume(float volume) = 0; // 0..1
    virtual void stop() = 0;
    // Releases the handle; it must not be used afterwards.
    virtual void drop() = 0;

protected:
    virtual ~i_sound() = default;
};

class i_sound_engine
{
public:
    // Returns a handle only for looped sounds, and null when the file cannot be played. The
    // sound starts at the given volume (0..1), so a fade-in never begins with a loud blip.
    virtual i_sound* play_2d(const std::string& path, bool loop, float volume) = 0;
    // Stops every sound and releases the engine. Handles it gave out are dropped by their owners
    // first.
    virtual void drop() = 0;

protected:
    virtual ~i_sound_engine() = default;
};

class c_sdl_sound_engine final : public i_sound_engine
{
public:
    // Null when no audio device can be opened.
    static i_sound_engine* create()
    {
        // SDL would otherwise turn SIGINT and SIGTERM into quit events that nobody reads; the
        // platform handles the two itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return nullptr;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        Mix_AllocateChannels(channel_count);
        return KILN_NEW c_sdl_sound_engine();
    }

    i_sound* play_2d(const std::string& path, bool loop, float volume) override
    {
        Mix_Chunk* chunk = find_or_load(path);
        if (!chunk)
            return nullptr;
        // Channel volumes outlive their sounds: set it on a free channel before anything plays
        // there, or an effect would inherit the level a faded track left behind.
        int channel = 0;
        while (channel < channel_count && Mix_Playing(channel))
            ++channel;
        if (channel == channel_count)
            return nullptr;
        Mix_Volume(channel, to_mix_volume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0 || !loop)
            return nullptr;
        return KILN_NEW c_channel_sound(channel);
    }

    void drop() override { delete this; }

private:
    static constexpr int channel_count = 32;

    static int to_mix_volume(float volume)
    {
        const float v = volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f; // NaN too
        return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
    }

    class c_channel_sound final : public i_sound
    {
    public:
        explicit c_channel_sound(int channel) : m_channel(channel) {}

        void set_volume(float volume) override
        {
            if (m_channel >= 0)
                Mix_Volume(m_channel, to_mix_volume(volume));
        }

        void stop() override
        {
            if (m_channel >= 0)
                Mix_HaltChannel(m_channel);
            m_channel = -1;
        }

        void drop() override { delete this; }

    private:
        int m_channel;
    };

    std::map<std::string, Mix_Chunk*> m_chunks;

    c_sdl_sound_engine() = default;

    ~c_sdl_sound_engine() override
    {
        Mix_HaltChannel(-1);
        for (auto& entry : m_chunks)
            if (entry.second)
                Mix_FreeChunk(entry.second);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // A file that cannot be decoded is remembered as such, so it is not read again each time.
    Mix_Chunk* find_or_load(const std::string& path)
    {
        auto it = m_chunks.find(path);
        if (it != m_chunks.end())
            return it->second;
        Mix_Chunk* chunk = load_regular_file(path);
        m_chunks.emplace(path, chunk);
        return chunk;
    }

    // The library is handed an open regular file, never a name: a FIFO or a device named like a
    // sound would block it or feed it without end.
    static Mix_Chunk* load_regular_file(const std::string& path)
    {
        c_file file;
        c_file::read_status status;
        if (!file.open_for_reading(path, status)) {
            if (status == c_file::read_status::failed)
                std::printf("ERROR : file read error : %s\n", path.c_str());
            return nullptr;
        }
        SDL_RWops* source = SDL_RWFromFP(file.stream(), SDL_TRUE);
        if (!source)
            return nullptr;
        file.release_stream(); // closed by the library with its source
        return Mix_LoadWAV_RW(source, 1);
    }
};
