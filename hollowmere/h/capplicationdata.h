#pragma once
// The block every state call receives: the switch request, the progress record, the 29 sound
// slots and the music cross-fade. It lives in the application, so music plays on across state
// switches.

#include "h/cpersistentdata.h"
#include "h/csound.h"

#include "kiln2/kiln_platform_desktop.h"

#include <cstdint>
#include <string>

class c_application_data
{
public:
    // State numbers of next_state.
    enum : uint16_t
    {
        state_menu = 1,
        state_editor = 2,
        state_game_1 = 3,
        state_game_2 = 4,
        state_game_3 = 5,
        state_game_4 = 6,
        state_game_5 = 7,
    };

    static constexpr int glowworm_count = 9;

    uint8_t switch_requested = 0;
    uint16_t next_state = 0;
    c_persistent_data persistent;

    c_sound sfx_music_0;
    c_sound sfx_music_1;
    c_sound sfx_music_2;
    c_sound sfx_music_3;
    c_sound sfx_music_4;
    c_sound sfx_music_5;
    c_sound item_found;
    c_sound error;
    c_sound puzzle_complete;
    c_sound puzzle_discovery;
    c_sound aphid;
    c_sound bee;
    c_sound cricket;
    c_sound dragonfly;
    c_sound fly_loop; // a one-shot effect despite its name
    c_sound grub;
    c_sound maggot;
    c_sound moth;
    c_sound roll_stone;
    c_sound stag;
    c_sound glowworm_sounds[glowworm_count];

    c_sound* music_current = nullptr;
    c_sound* music_pending = nullptr; // null with music_change_requested: fade to silence
    uint8_t music_level = 255;
    // A change waits for the fade-out. Kept apart from music_pending, so that a request for no
    // track fades the music out instead of being lost.
    bool music_change_requested = false;

    c_application_data() = default;
    c_application_data(const c_application_data&) = delete;
    c_application_data& operator=(const c_application_data&) = delete;

    void build_sound_table()
    {
        sfx_music_0.assign("sounds/sfx_music_0.wav", true);
        sfx_music_1.assign("sounds/sfx_music_1.wav", true);
        sfx_music_2.assign("sounds/sfx_music_2.wav", true);
        sfx_music_3.assign("sounds/sfx_music_3.wav", true);
        sfx_music_4.assign("sounds/sfx_music_4.wav", true);
        sfx_music_5.assign("sounds/sfx_music_5.wav", true);
        item_found.assign("sounds/item_found.wav", false);
        error.assign("sounds/error.wav", false);
        puzzle_complete.assign("sounds/puzzle_complete.wav", false);
        puzzle_discovery.assign("sounds/puzzle_discovery.wav", false);
        aphid.assign("sounds/effects/aphid.wav", false);
        bee.assign("sounds/effects/bee.wav", false);
        cricket.assign("sounds/effects/cricket.wav", false);
        dragonfly.assign("sounds/effects/dragonfly.wav", false);
        fly_loop.assign("sounds/effects/fly_loop.wav", false);
        grub.assign("sounds/effects/grub.wav", false);
        maggot.assign("sounds/effects/maggot.wav", false);
        moth.assign("sounds/effects/moth.wav", false);
        roll_stone.assign("sounds/effects/roll_stone.wav", false);
        stag.assign("sounds/effects/stag.wav", false);
        for (int k = 0; k < glowworm_count; ++k)
            glowworm_sounds[k].assign("sounds/glowworms/" + std::to_string(k + 1) + ".wav", false);
    }

    // While a track plays, the change waits for music_step to fade it out; otherwise the track
    // starts at once at the present level. No track means silence.
    void request_music(c_platform& platform, c_sound* track)
    {
        if (music_current) {
            music_pending = track;
            music_change_requested = true;
            return;
        }
        music_pending = nullptr;
        music_change_requested = false;
        if (!track)
            return;
        music_current = track;
        start_current(platform);
    }

    // One cross-fade step, before the state's update: 3 levels per step down to 1, the switch,
    // then 3 levels per step up to 255.
    void music_step(c_platform& platform)
    {
        if (music_change_requested) {
            if (music_level > 3) {
                music_level -= 3;
                set_current_volume(music_level);
            } else if (music_level > 1) {
                music_level = 1;
                set_current_volume(1);
            } else {
                if (music_current)
                    music_current->stop(platform);
                music_current = music_pending;
                music_pending = nullptr;
                music_change_requested = false;
                if (music_current)
                    start_current(platform);
            }
        } else if (music_level != 255) {
            music_level = music_level >= 252 ? 255 : static_cast<uint8_t>(music_level + 3);
            set_current_volume(music_level);
        }
    }

    // Releases every tracked sound before the platform releases its sound engine.
    void stop_sounds(c_platform& platform)
    {
        c_sound* slots[] = {&sfx_music_0, &sfx_music_1, &sfx_music_2,     &sfx_music_3,      &sfx_music_4,
                            &sfx_music_5, &item_found,  &error,           &puzzle_complete,  &puzzle_discovery,
                            &aphid,       &bee,         &cricket,         &dragonfly,        &fly_loop,
                            &grub,        &maggot,      &moth,            &roll_stone,       &stag};
        for (c_sound* sound : slots)
            sound->stop(platform);
        for (c_sound& sound : glowworm_sounds)
            sound.stop(platform);
        music_current = nullptr;
        music_pending = nullptr;
        music_change_requested = false;
    }

private:
    // The volume is set before the sound is started, and again through its handle.
    void start_current(c_platform& platform)
    {
        music_current->volume = music_level;
        music_current->play(platform);
        music_current->set_volume(music_level);
    }

    void set_current_volume(uint8_t level)
    {
        if (music_current)
            music_current->set_volume(level);
    }
};
