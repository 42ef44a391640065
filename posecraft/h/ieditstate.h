#pragma once
// The interface of the editor's six edit modes. Each mode has a panel on the editor's one
// screen, shown while the mode is current; the editor state forwards its update, render,
// unconsumed pointer events and every UI event id (the top bar's too) to the current mode.
// The modes' widgets push their ids to the editor state's queue, never to a mode.

#include "h/capplicationdata.h"
#include "h/ceditordata.h"
#include "h/cuiselector.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ui_element.h"

#include <cstdint>

class i_edit_state
{
public:
    editor_data* const m_p_data; // the document, font, screen and camera the modes share

    explicit i_edit_state(editor_data* data) : m_p_data(data) {}
    i_edit_state(const i_edit_state&) = delete;
    i_edit_state& operator=(const i_edit_state&) = delete;
    virtual ~i_edit_state() = default;

    // The mode becomes current.
    virtual void enter(c_platform&) {}
    // The mode stops being current.
    virtual void leave(c_platform&) {}
    // Creates the mode's panel and widgets; called once, before the mode is first entered.
    virtual void build_ui(c_platform&) {}
    // Draws the mode's content in the edit view, over the UI.
    virtual void render(c_platform&) {}
    // One 60 Hz step.
    virtual void update(c_platform&) {}
    // A press (0), drag (1) or release (2) that no UI element consumed; dx and dy are window
    // pixels as signed 16-bit values, y down.
    virtual void pointer(c_platform&, uint8_t /*phase*/, uint16_t /*dx*/, uint16_t /*dy*/, c_application_data&) {}
    // One queued UI event id, in arrival order.
    virtual void ui_event(c_platform&, c_application_data&, uint16_t /*id*/) {}

protected:
    static c_material* blank_material(c_platform& platform)
    {
        return platform.get_material(editor_widgets::blank_texture, false);
    }

    // A new group on the editor's screen, hidden: only the current mode's widgets show and react.
    c_ui_element_group* add_panel(c_platform& platform) const
    {
        c_ui_element_group* panel = m_p_data->screen->add(&platform, KILN_NEW c_ui_element_group);
        panel->m_enabled = false;
        return panel;
    }
};
