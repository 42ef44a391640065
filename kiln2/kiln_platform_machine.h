#pragma once
// What the main loop drives: the application, seen as a state machine.

#include <cstdint>

class c_platform;

class i_platform_state_machine
{
public:
    virtual ~i_platform_state_machine() = default;

    virtual void start(c_platform&) {}
    virtual void stop(c_platform&) {}
    virtual void pre_update(c_platform&) {}
    virtual void update(c_platform&) {}
    virtual bool is_state_change_pending() { return false; }
    virtual void apply_state_change(c_platform&) {}
    virtual void render(c_platform&) {}
    virtual void resize(c_platform&) {}
    // phase 0 press, 1 drag, 2 release; offsets are 16-bit two's complement, y down.
    virtual void pointer(c_platform&, uint8_t /*phase*/, uint16_t /*dx*/, uint16_t /*dy*/) {}
    virtual void key(c_platform&, uint16_t /*code*/) {}
    virtual void render_loading(c_platform&, float /*progress*/) {}
};
