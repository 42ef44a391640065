#pragma once
// The window-independent half of the platform: window size, the last dispatched mouse
// sample, the fixed-step update pass and the resource caches. All of it runs without a window.

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_machine.h"
#include "kiln2/kiln_resource_cache.h"

#include <algorithm>
#include <cstdint>
#include <string>

struct mouse_state
{
    int16_t x = 0; // window pixels from the top-left corner, y down
    int16_t y = 0;
    uint8_t down = 0; // 1 while the left button is held
};

enum : uint8_t
{
    pointer_press = 0,
    pointer_drag = 1,
    pointer_release = 2,
};

// A slow frame runs at most this many update steps; the surplus ticks are dropped.
constexpr uint32_t max_updates_per_frame = 5;

template <typename TEXTURE, typename MATERIAL> class i_platform
{
public:
    // The machine the editor's platform was built with; the game hands its machine to run.
    i_platform_state_machine* m_p_machine = nullptr;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    uint16_t m_min = 0;
    uint16_t m_max = 0;
    mouse_state m_previous;
    uint32_t m_last_tick = 0;
    c_resource_cache<TEXTURE> m_textures;
    c_resource_cache<MATERIAL> m_materials;

    // Notifies the machine only when the size changed.
    void set_screen_size(i_platform_state_machine& machine, uint16_t width, uint16_t height, c_platform& platform)
    {
        if (width == m_width && height == m_height)
            return;
        m_width = width;
        m_height = height;
        m_min = std::min(width, height);
        m_max = std::max(width, height);
        machine.resize(platform);
    }

    // Turns the sampled button and cursor into a press, drag or release.
    void update_mouse(i_platform_state_machine& machine, const mouse_state& now, c_platform& platform)
    {
        if (!m_previous.down) {
            m_previous = now;
            if (now.down)
                machine.pointer(platform, pointer_press, 0, 0);
            return;
        }
        const auto dx = static_cast<uint16_t>(now.x - m_previous.x);
        const auto dy = static_cast<uint16_t>(now.y - m_previous.y);
        m_previous = now;
        if (!now.down)
            machine.pointer(platform, pointer_release, dx, dy);
        else if (dx != 0 || dy != 0)
            machine.pointer(platform, pointer_drag, dx, dy);
    }

    // One frame's update pass; true when a state switch was requested.
    bool run_updates(i_platform_state_machine& machine, uint32_t now_ticks, c_platform& platform)
    {
        uint32_t n = std::min(now_ticks - m_last_tick, max_updates_per_frame);
        m_last_tick = now_ticks;
        machine.pre_update(platform);
        if (machine.is_state_change_pending())
            return true;
        for (; n > 0; --n) {
            machine.update(platform);
            if (machine.is_state_change_pending())
                return true;
        }
        return false;
    }

    // Never null. The same (file, flag) pair yields the same material until the caches are cleared.
    MATERIAL* get_material(const std::string& texture_name, bool additive)
    {
        TEXTURE* texture = m_textures.find(texture_name);
        if (!texture)
            texture = create_texture(texture_name);
        MATERIAL* material = m_materials.find(texture, additive);
        if (!material)
            material = create_material(texture, additive);
        return material;
    }

    TEXTURE* create_texture(const std::string& name) { return m_textures.add(KILN_NEW TEXTURE(name)); }

    MATERIAL* create_material(TEXTURE* texture, bool additive)
    {
        return m_materials.add(KILN_NEW MATERIAL(texture, additive));
    }

    bool has_pending_loads() const { return m_textures.has_pending() || m_materials.has_pending(); }

    // Every queued texture loads before any material moves.
    void load_next()
    {
        if (m_textures.has_pending())
            m_textures.load_next();
        else if (m_materials.has_pending())
            m_materials.load_next();
    }

    // Textures only; the +1 keeps it below 1 while loading.
    float get_load_progress() const
    {
        const auto loaded = static_cast<float>(m_textures.m_loaded.size());
        const auto pending = static_cast<float>(m_textures.m_pending.size());
        return loaded / (loaded + pending + 1.0f);
    }

    void release_resources()
    {
        m_textures.clear();
        m_materials.clear();
    }
};
