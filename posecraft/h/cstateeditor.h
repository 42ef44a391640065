#pragma once
// The editor's only state: the open document, the UI with its top bar, the edit view and the
// six edit modes, one of them current. The top bar switches modes and zooms the edit view;
// every UI event id goes to the current mode first and then to the bar's own handling.

#include "h/capplicationdata.h"
#include "h/ceditordata.h"
#include "h/ceditstateanim.h"
#include "h/ceditstatefile.h"
#include "h/ceditstategraphic.h"
#include "h/ceditstatematerial.h"
#include "h/ceditstatenode.h"
#include "h/ceditstatepose.h"
#include "h/cuiselector.h"
#include "h/ieditstate.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_ui.h"
#include "kiln2/kiln_ui_element.h"

#include <cstdint>
#include <cstdio>

class c_state_editor : public i_platform_state<c_application_data>
{
public:
    // The top bar's ids, in the order of its buttons.
    enum : uint16_t
    {
        id_materials = 1001,
        id_graphics = 1002,
        id_nodes = 1003,
        id_poses = 1004,
        id_anims = 1005,
        id_file = 1006,
        id_zoom_in = 1007,
        id_zoom_out = 1008,
    };

    static constexpr int top_bar_button_count = 8;
    static constexpr uint16_t autosave_interval = 3000; // update steps
    static inline const char* const autosave_file_name = "autosave.xml";

    // The edit view is set up with 16-bit integer bounds: below 16 or past 8192 it would soon
    // have none that make sense, so zooming stops at these.
    static constexpr float min_scene_width = 16.0f;
    static constexpr float max_scene_width = 8192.0f;

    // Where pointer events, keys, handled ids and mode switches are written, one line each; null
    // writes nothing. Scripts that drive the editor from outside use it to pace their steps.
    static inline std::FILE* s_p_trace = nullptr;

    editor_data m_data;
    c_ui_element_button_push* m_top_bar_buttons[top_bar_button_count] = {}; // owned by the screen
    i_edit_state* m_p_current_edit_state = nullptr;
    c_ptr_vector<i_edit_state> m_edit_states; // owns the six modes
    i_edit_state* m_p_materials_state = nullptr;
    i_edit_state* m_p_graphics_state = nullptr;
    i_edit_state* m_p_nodes_state = nullptr;
    i_edit_state* m_p_poses_state = nullptr;
    i_edit_state* m_p_anims_state = nullptr;
    i_edit_state* m_p_file_state = nullptr;
    uint16_t m_autosave_countdown = 0; // update steps left before the next autosave

    c_state_editor() = default;
    c_state_editor(const c_state_editor&) = delete;
    c_state_editor& operator=(const c_state_editor&) = delete;
    // The modes go first: they hold pointers into the screen, which goes with m_data.
    ~c_state_editor() override = default;

    void enter(c_platform& platform, c_application_data&) override
    {
        c_ui_system& ui = m_data.ui;
        m_data.font = ui.add_font(platform.get_material("font.bmp", false), "font/font_desc.xml");
        m_data.screen = ui.add_screen();
        ui.set_active_screen(m_data.screen);
        m_p_current_edit_state = nullptr;

        m_p_materials_state = m_edit_states.add(KILN_NEW c_edit_state_materials(&m_data));
        m_p_graphics_state = m_edit_states.add(KILN_NEW c_edit_state_graphics(&m_data));
        m_p_nodes_state = m_edit_states.add(KILN_NEW c_edit_state_nodes(&m_data));
        m_p_poses_state = m_edit_states.add(KILN_NEW c_edit_state_poses(&m_data));
        m_p_anims_state = m_edit_states.add(KILN_NEW c_edit_state_anims(&m_data));
        m_p_file_state = m_edit_states.add(KILN_NEW c_edit_state_file(&m_data));
        for (i_edit_state* mode : m_edit_states)
            mode->build_ui(platform);
        set_edit_state(platform, m_p_materials_state);

        // After the panels, so a press is offered to the panels' widgets first; they do not
        // overlap the bar.
        struct bar_button
        {
            uint16_t id;
            const char* caption;
            float x;
        };
        static const bar_button bar[top_bar_button_count] = {
            {id_materials, "materials", -896.0f}, {id_graphics, "graphics", -640.0f},
            {id_nodes, "nodes", -384.0f},         {id_poses, "poses", -128.0f},
            {id_anims, "anims", 128.0f},          {id_file, "file", 384.0f},
            {id_zoom_in, "zoom in", 640.0f},      {id_zoom_out, "zoom out", 896.0f},
        };
        c_material* button = platform.get_material(editor_widgets::button_texture, false);
        for (int i = 0; i < top_bar_button_count; ++i)
            m_top_bar_buttons[i] = m_data.screen->add(
                &platform, KILN_NEW c_ui_element_button_push(bar[i].x, 960.0f, ui_anchor_left, 128.0f, 64.0f, button,
                                                             m_data.font, bar[i].caption, bar[i].id));

        m_autosave_countdown = autosave_interval;
    }

    void resize(c_platform& platform, c_application_data&) override { m_data.ui.resize(&platform); }

    void update(c_platform& platform, c_application_data& data) override
    {
        m_data.ui.update(&platform, this);
        process_ui_events(platform, data);
        if (m_p_current_edit_state)
            m_p_current_edit_state->update(platform);
        autosave(platform);
    }

    // The edit view's content is drawn after, and over, the UI.
    void render(c_platform& platform, c_application_data&) override
    {
        m_data.ui.render(&platform);
        if (!m_p_current_edit_state)
            return;
        m_data.camera.apply(platform);
        m_p_current_edit_state->render(platform);
    }

    // The UI first; what it leaves goes to the current mode.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data& data) override
    {
        trace("pointer", phase);
        if (m_data.ui.pointer(&platform, phase, dx, dy, this))
            return;
        if (m_p_current_edit_state)
            m_p_current_edit_state->pointer(platform, phase, dx, dy, data);
    }

    // Only an edit box with the focus takes keys; the modes get none.
    void key(c_platform& platform, uint16_t code, c_application_data&) override
    {
        trace("key", code);
        m_data.ui.key(&platform, code, this);
    }

    // The current mode sees every id first, the bar's included. Never true: nothing queued
    // behind an id is dropped.
    bool ui_event(c_platform& platform, c_application_data& data, uint16_t id) override
    {
        trace("ui event", id);
        if (m_p_current_edit_state)
            m_p_current_edit_state->ui_event(platform, data, id);
        switch (id) {
        case id_materials:
            set_edit_state(platform, m_p_materials_state);
            break;
        case id_graphics:
            set_edit_state(platform, m_p_graphics_state);
            break;
        case id_nodes:
            set_edit_state(platform, m_p_nodes_state);
            break;
        case id_poses:
            set_edit_state(platform, m_p_poses_state);
            break;
        case id_anims:
            set_edit_state(platform, m_p_anims_state);
            break;
        case id_file:
            set_edit_state(platform, m_p_file_state);
            break;
        case id_zoom_in:
            zoom(9.0f, 10.0f);
            break;
        case id_zoom_out:
            zoom(10.0f, 9.0f);
            break;
        default:
            break;
        }
        return false;
    }

    // Selecting the current mode again leaves and enters it again.
    void set_edit_state(c_platform& platform, i_edit_state* mode)
    {
        if (m_p_current_edit_state)
            m_p_current_edit_state->leave(platform);
        m_p_current_edit_state = mode;
        if (mode)
            mode->enter(platform);
        trace("edit state", mode_number(mode));
    }

private:
    // Every 3001st update step writes the document to "autosave.xml", within that step. An
    // empty document is not written: the editor starts empty, and the last session's autosave
    // must not be replaced by nothing. The countdown restarts either way, and after a failed
    // write too.
    void autosave(c_platform& platform)
    {
        if (m_autosave_countdown != 0) {
            --m_autosave_countdown;
            return;
        }
        m_autosave_countdown = autosave_interval;
        if (!m_data.anim_set.empty())
            m_data.anim_set.save(&platform, autosave_file_name);
    }

    static void trace(const char* what, int value)
    {
        if (!s_p_trace)
            return;
        std::fprintf(s_p_trace, "%s %d\n", what, value);
        std::fflush(s_p_trace);
    }

    // Each product and quotient is rounded to a float, so in and then out gives back the width
    // up to float rounding. A step that would leave the range is not taken.
    void zoom(float multiplier, float divisor)
    {
        float width = m_data.camera.scene_width * multiplier;
        width = width / divisor;
        if (width >= min_scene_width && width <= max_scene_width)
            m_data.camera.scene_width = width;
    }

    // 1 to 6 for the modes in bar order, 0 for none or another.
    int mode_number(const i_edit_state* mode) const
    {
        for (std::size_t i = 0; i < m_edit_states.size(); ++i)
            if (m_edit_states[i] == mode)
                return static_cast<int>(i) + 1;
        return 0;
    }
};
