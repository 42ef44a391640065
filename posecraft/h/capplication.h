#pragma once
// The editor's application: the state machine with its one state, the editor state, created
// at start and deleted at stop. The textures the editor requests stay loaded for the whole run.

#include "h/capplicationdata.h"
#include "h/cstateeditor.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_state.h"

class c_application : public c_platform_state_machine<c_application_data>
{
public:
    ~c_application() override = default;

    void start(c_platform& platform) override { change_state(platform, KILN_NEW c_state_editor); }

    // Leaves and deletes the editor state.
    void stop(c_platform& platform) override { change_state(platform, nullptr); }

    // Performs a requested switch: number 1 makes a new editor state, any other number none.
    // The request is cleared either way. False, and nothing changes, when none was requested.
    // Nothing in the editor asks for a switch.
    virtual bool apply_requested_state(c_platform& platform)
    {
        if (m_data.switch_requested == 0)
            return false;
        if (m_data.next_state == c_application_data::state_editor)
            change_state(platform, KILN_NEW c_state_editor);
        m_data.switch_requested = 0;
        m_data.next_state = 0;
        return true;
    }
};
