#pragma once
// The application as a state machine: one current state, the data block all states share, and
// state switches in a fixed order around the platform's texture and material caches.

#include "kiln2/kiln_flavour.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_machine.h"
#include "kiln2/kiln_ptr_container.h"

#include <cstdint>
#include <list>

// The queue of UI event ids that UI elements fill and the owner drains in its update.
class c_ui_callback
{
public:
    std::list<uint16_t> m_events;

    virtual ~c_ui_callback() = default;

    void push_event(uint16_t id) { m_events.push_back(id); }
};

template <typename DATA> class i_platform_state : public c_ui_callback
{
public:
    virtual void enter(c_platform&, DATA&) {}
    virtual void leave(c_platform&, DATA&) {}
    virtual void resize(c_platform&, DATA&) {}
    virtual void pre_update(c_platform&, DATA&) {}
    virtual void update(c_platform&, DATA&) {}
    virtual void render(c_platform&, DATA&) {}
    virtual void pointer(c_platform&, uint8_t /*phase*/, uint16_t /*dx*/, uint16_t /*dy*/, DATA&) {}
    virtual void key(c_platform&, uint16_t /*code*/, DATA&) {}
    // True discards the ids still queued behind this one.
    virtual bool ui_event(c_platform&, DATA&, uint16_t /*id*/) { return false; }

    // Handles the queued ids in arrival order, including ids pushed while handling.
    void process_ui_events(c_platform& platform, DATA& data)
    {
        while (!m_events.empty()) {
            const uint16_t id = m_events.front();
            if (ui_event(platform, data, id))
                m_events.clear();
            else
                m_events.pop_front();
        }
    }
};

template <typename DATA> class c_platform_state_machine : public i_platform_state_machine
{
public:
    DATA m_data;
    c_ptr_holder<i_platform_state<DATA>> m_current;

    void stop(c_platform& platform) override { change_state(platform, nullptr); }

    // The loop calls these only while a state is current; without one they do nothing.
    void pre_update(c_platform& platform) override
    {
        if (auto* state = m_current.get())
            state->pre_update(platform, m_data);
    }
    void update(c_platform& platform) override
    {
        if (auto* state = m_current.get())
            state->update(platform, m_data);
    }
    void render(c_platform& platform) override
    {
        if (auto* state = m_current.get())
            state->render(platform, m_data);
    }
    void resize(c_platform& platform) override
    {
        if (auto* state = m_current.get())
            state->resize(platform, m_data);
    }
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy) override
    {
        if (auto* state = m_current.get())
            state->pointer(platform, phase, dx, dy, m_data);
    }
    void key(c_platform& platform, uint16_t code) override
    {
        if (auto* state = m_current.get())
            state->key(platform, code, m_data);
    }

    // The old state leaves while its textures still exist and is deleted after they are gone;
    // the new state's enter requests its own afresh. next may be null; the machine owns it.
    // The editor keeps its caches: what it loaded stays loaded until the loop's end.
    void change_state(c_platform& platform, i_platform_state<DATA>* next)
    {
        platform.clear_screen();
        render_loading(platform, 0.0f);
        platform.swap_buffers();
        if (auto* old = m_current.get())
            old->leave(platform, m_data);
        if constexpr (!kiln::editor_forms)
            platform.release_resources();
        m_current.reset(next);
        if (next) {
            next->enter(platform, m_data);
            next->resize(platform, m_data);
        }
    }
};
