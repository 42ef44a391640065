#pragma once
// The game's application: a state machine over the data all states share. For now it runs
// one empty state, which keeps the window alive until the player quits.

#include "kiln2/kiln_platform_state.h"

#include <cstdint>

struct c_application_data
{
    bool switch_requested = false;
    uint16_t next_state = 0;
};

class c_state_empty : public i_platform_state<c_application_data>
{
};

class c_application : public c_platform_state_machine<c_application_data>
{
public:
    void start(c_platform& platform) override { change_state(platform, KILN_NEW c_state_empty()); }
};
