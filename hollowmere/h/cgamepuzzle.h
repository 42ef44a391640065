#pragma once
// A one-screen puzzle played inside a chapter. The chapter state fades to black, hands the frame
// to the puzzle until it sets completed, and fades back. Puzzles are members of their chapter
// class and are loaded by the chapter's enter; each has its own scene and, most of them, a UI.

#include "h/capplicationdata.h"

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ui.h"

#include <cstdint>

class i_game_puzzle : public c_ui_callback
{
public:
    uint8_t completed = 0; // set by the puzzle once solved; read by the chapter after each update

    virtual void update(c_platform&, c_application_data&) {}
    virtual void render(c_platform&, c_application_data&) {}
    // True discards the ids still queued behind this one.
    virtual bool ui_event(c_platform&, c_application_data&, uint16_t /*id*/) { return false; }
    virtual void pointer(c_platform&, uint8_t /*phase*/, uint16_t /*dx*/, uint16_t /*dy*/, c_application_data&) {}
    // The puzzle's number within its chapter, as in its file names and its reports.
    virtual uint16_t index() { return 0; }

protected:
    // How a puzzle with a UI screen begins its update: the UI steps with the puzzle as the
    // receiver of ids, then the ids are handled as a state handles its own.
    void update_ui(c_platform& platform, c_application_data& data, c_ui_system& ui)
    {
        ui.update(&platform, this);
        process_ui_events(platform, data);
    }

    // In arrival order, ids pushed meanwhile included; true empties the queue.
    void process_ui_events(c_platform& platform, c_application_data& data)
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
