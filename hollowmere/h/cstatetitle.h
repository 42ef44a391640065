#pragma once
// The title state the game starts into until the title menu exists: the title music and a
// slowly breathing dusk colour, to show that the game is running. It counts play time as the
// title menu will.

#include "h/capplicationdata.h"

#include "kiln2/kiln_draw.h"
#include "kiln2/kiln_platform_state.h"

#include <cmath>
#include <cstdint>

class c_state_title : public i_platform_state<c_application_data>
{
public:
    c_fill_overlay m_fill;
    uint32_t m_ticks = 0;

    void enter(c_platform& platform, c_application_data& data) override
    {
        data.request_music(platform, &data.sfx_music_0);
        m_fill.m_p_material = platform.get_material("blank.bmp", false);
    }

    void update(c_platform& platform, c_application_data& data) override
    {
        data.persistent.update_play_time(platform);
        ++m_ticks;
    }

    // One breath every four seconds, between deep and lighter green.
    void render(c_platform& platform, c_application_data&) override
    {
        const float phase = static_cast<float>(m_ticks % 240u) / 240.0f;
        const float t = 0.5f - 0.5f * std::cos(phase * 6.2831853f);
        m_fill.m_colour = rgba(static_cast<uint8_t>(24 + 20 * t), static_cast<uint8_t>(52 + 40 * t),
                               static_cast<uint8_t>(40 + 24 * t), 255);
        m_fill.m_quad.set_colour(m_fill.m_colour);
        platform.set_view_contain(1024.0f, 0.0f, 0.0f);
        m_fill.render(platform);
    }
};
