#pragma once
// The night view of the fifth chapter: a still picture that asks nothing of the player. It shows
// for 500 ticks, counted from the start of the fade into it, and then reports itself solved so
// the chapter fades back. A missing "c5p4.xml" shows an empty view for as long.

#include "h/capplicationdata.h"
#include "h/cgamepuzzlescene.h"

#include "kiln2/kiln_platform_desktop.h"

#include <cstdint>

class c_game_puzzle_c5_p4 : public c_game_puzzle_scene
{
public:
    static constexpr uint16_t show_ticks = 500;

    uint16_t countdown = 0;

    void load(c_platform& platform)
    {
        load_scene(platform, "c5p4.xml");
        countdown = show_ticks;
    }

    // The scene never moves: only the count runs.
    void update(c_platform& platform, c_application_data& data) override
    {
        update_ui(platform, data, ui);
        if (countdown > 0)
            --countdown;
        else
            completed = 1;
    }

    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        ui.pointer(&platform, phase, dx, dy, this);
    }

    uint16_t index() override { return 4; }
};
