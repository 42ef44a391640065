#pragma once
// The nodes mode: the tree of transforms that carry graphics.
// For now only its panel: empty, shown while the mode is current.

#include "h/ieditstate.h"

class c_edit_state_nodes : public i_edit_state
{
public:
    c_ui_element_group* m_p_panel = nullptr; // owned by the editor's screen

    explicit c_edit_state_nodes(editor_data* data) : i_edit_state(data) {}

    void build_ui(c_platform& platform) override { m_p_panel = add_panel(platform); }
    void enter(c_platform&) override { m_p_panel->m_enabled = true; }
    void leave(c_platform&) override { m_p_panel->m_enabled = false; }
};
