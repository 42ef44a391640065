#pragma once
// The block the editor's application passes to every state call. The editor has one state and
// never asks for a switch; the request fields are kept so that a switch could be asked for.

#include <cstdint>

class c_application_data
{
public:
    // State numbers of next_state.
    enum : uint16_t
    {
        state_editor = 1,
    };

    uint8_t switch_requested = 0; // 1 when a switch is requested
    uint16_t next_state = 0;
};
