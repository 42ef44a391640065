#pragma once
// The graphics mode: textured quads cut out of a material. "add" makes a graphic of the whole
// texture of the selected material; three tools then drag its top-left corner, its bottom-right
// corner or the whole quad. In the middle of the window the graphic's own texture shows faintly
// over a white backdrop of the texture's size, the graphic and a translucent outline over it,
// and a marker on the origin of the graphic's units.

#include "h/cuiselector.h"
#include "h/editlist.h"
#include "h/ieditstate.h"

#include "kiln2/kiln_anim_graphic.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_rgba.h"

class c_edit_state_graphics : public i_edit_state
{
public:
    c_ui_element_group* m_p_panel = nullptr; // owned by the editor's screen
    c_ptr_vector<c_anim_graphic>* const m_p_graphic_list;
    c_anim_graphic* m_p_selected_graphic = nullptr;
    c_ptr_vector<c_anim_material>* const m_p_material_list;
    c_anim_material* m_p_selected_material = nullptr; // what "add" cuts from
    // Owned by the panel.
    c_ui_element_creator* m_p_creator = nullptr;
    c_ui_element_selector* m_p_graphic_selector = nullptr;
    c_ui_element_selector* m_p_material_selector = nullptr;
    c_ui_element_button_toggle* m_p_top_left_tool = nullptr;
    c_ui_element_button_toggle* m_p_bottom_right_tool = nullptr;
    c_ui_element_button_toggle* m_p_pan_tool = nullptr;
    c_ui_element_graphic* m_p_texture_preview = nullptr;
    c_ui_element_graphic* m_p_backdrop = nullptr;
    c_ui_element_graphic* m_p_graphic_view = nullptr;
    c_ui_element_graphic* m_p_outline = nullptr;
    c_ui_element_graphic* m_p_marker = nullptr;

    static inline const rgba texture_preview_colour{255, 255, 255, 127};
    static inline const rgba backdrop_colour{255, 255, 255, 32};
    static inline const rgba graphic_view_colour{255, 255, 255, 255};
    static inline const rgba outline_colour{255, 255, 255, 64};

    explicit c_edit_state_graphics(editor_data* data)
        : i_edit_state(data), m_p_graphic_list(&data->anim_set.m_graphics),
          m_p_material_list(&data->anim_set.m_materials)
    {
    }

    void build_ui(c_platform& platform) override
    {
        m_p_panel = add_panel(platform);
        c_ui_font* font = m_p_data->font;
        m_p_material_selector = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_selector(&platform, -768.0f, 832.0f, ui_anchor_left, font, "materials:",
                                                      edit_id_second_previous, edit_id_second_next));
        m_p_graphic_selector = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_selector(&platform, -768.0f, 448.0f, ui_anchor_left, font, "graphics:",
                                                      edit_id_previous, edit_id_next));
        m_p_creator = m_p_panel->add(&platform, KILN_NEW c_ui_element_creator(&platform, -768.0f, 64.0f, ui_anchor_left,
                                                                             font, edit_id_add, edit_id_remove,
                                                                             edit_id_rename));

        c_material* button = platform.get_material(editor_widgets::button_texture, false);
        auto tool = [&](float y, const char* caption, uint16_t on_id) {
            return m_p_panel->add(&platform, KILN_NEW c_ui_element_button_toggle(-768.0f, y, ui_anchor_left, 256.0f,
                                                                                64.0f, button, font, caption, on_id,
                                                                                edit_id_tool_off));
        };
        m_p_top_left_tool = tool(-448.0f, "move top left", edit_id_tool_top_left);
        m_p_bottom_right_tool = tool(-576.0f, "move bot right", edit_id_tool_bottom_right);
        m_p_pan_tool = tool(-704.0f, "pan graphic", edit_id_tool_pan);

        // Drawn in this order, after the widgets: the graphic and its outline over the texture.
        c_material* blank = blank_material(platform);
        auto picture = [&](float half, c_material* material) {
            return m_p_panel->add(&platform,
                                  KILN_NEW c_ui_element_graphic(0.0f, 0.0f, ui_anchor_centre, half, half, material));
        };
        m_p_texture_preview = picture(1.0f, blank);
        m_p_backdrop = picture(1.0f, blank);
        m_p_graphic_view = picture(1.0f, blank);
        m_p_outline = picture(1.0f, blank);
        m_p_marker = picture(64.0f, platform.get_material("marker.bmp", false));
        m_p_texture_preview->set_colour(texture_preview_colour);
        m_p_backdrop->set_colour(backdrop_colour);
        m_p_graphic_view->set_colour(graphic_view_colour);
        m_p_outline->set_colour(outline_colour);
    }

    void enter(c_platform& platform) override
    {
        m_p_panel->m_enabled = true;
        m_p_selected_graphic = edit_list::first_or_none(*m_p_graphic_list);
        show_current(platform);
        m_p_selected_material = edit_list::first_or_none(*m_p_material_list);
        show_material();
    }

    void leave(c_platform&) override { m_p_panel->m_enabled = false; }

    // The selected graphic over the whole texture of its own material. A graphic without one
    // (its material was removed, or its index pointed nowhere) shows blank, at size 0.
    virtual void show_selection(c_platform& platform)
    {
        const c_anim_graphic* g = m_p_selected_graphic;
        const c_anim_material* m = g->m_p_material;
        m_p_graphic_selector->set_item_text(g->m_name);
        c_material* texture = m && m->m_p_material ? m->m_p_material : blank_material(platform);
        m_p_texture_preview->set_material(texture);
        m_p_graphic_view->set_material(texture);
        const float half_width = m ? 2.0f * m->m_width : 0.0f;
        const float half_height = m ? 2.0f * m->m_height : 0.0f;
        m_p_texture_preview->set_half_size(half_width, half_height);
        m_p_backdrop->set_half_size(half_width, half_height);
        show_shape();
    }

    // The pictures keep what they last showed.
    virtual void show_none(c_platform&) { m_p_graphic_selector->set_item_text("none"); }

    virtual void on_list_changed(c_platform&) {}

    // Every phase: a press carries no movement, a drag and a release the movement since the
    // last event. The view follows even when no tool is on.
    void pointer(c_platform&, uint8_t, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        c_anim_graphic* g = m_p_selected_graphic;
        if (!g)
            return;
        const auto sx = static_cast<int16_t>(dx);
        const auto sy = static_cast<int16_t>(dy);
        if (m_p_top_left_tool->is_on())
            g->move_top_left(sx, sy);
        else if (m_p_bottom_right_tool->is_on())
            g->move_bottom_right(sx, sy);
        else if (m_p_pan_tool->is_on())
            g->pan(sx, sy);
        show_shape();
    }

    void ui_event(c_platform& platform, c_application_data&, uint16_t id) override
    {
        switch (id) {
        case edit_id_add:
            if (!m_p_selected_material)
                break;
            edit_list::add(*m_p_graphic_list, KILN_NEW c_anim_graphic(m_p_selected_material), m_p_selected_graphic);
            m_p_selected_graphic->set_name(m_p_creator->get_text());
            show_selection(platform);
            break;
        case edit_id_remove:
            // Nodes and graphic keys that showed it are left showing nothing.
            if (!m_p_data->anim_set.remove_graphic(m_p_selected_graphic))
                break;
            m_p_selected_graphic = edit_list::first_or_none(*m_p_graphic_list);
            show_current(platform);
            on_list_changed(platform);
            break;
        case edit_id_rename:
            if (!m_p_selected_graphic)
                break;
            m_p_selected_graphic->set_name(m_p_creator->get_text());
            show_selection(platform);
            break;
        case edit_id_previous:
        case edit_id_next:
            if (edit_list::step(*m_p_graphic_list, m_p_selected_graphic, id == edit_id_previous ? -1 : 1))
                show_selection(platform);
            break;
        case edit_id_second_previous:
        case edit_id_second_next:
            // The pictures stay with the selected graphic's own material.
            if (edit_list::step(*m_p_material_list, m_p_selected_material, id == edit_id_second_previous ? -1 : 1))
                show_material();
            break;
        default:
            edit_list::exclude_tools({m_p_top_left_tool, m_p_bottom_right_tool, m_p_pan_tool}, id);
            break;
        }
    }

private:
    void show_current(c_platform& platform)
    {
        if (m_p_selected_graphic)
            show_selection(platform);
        else
            show_none(platform);
    }

    void show_material()
    {
        m_p_material_selector->set_item_text(m_p_selected_material ? m_p_selected_material->m_texture_file_name
                                                                   : "none");
    }

    // The graphic's corners, texture coordinates and colours; the outline keeps its own colour.
    void show_shape()
    {
        m_p_graphic_view->copy_vertices(m_p_selected_graphic->m_quad);
        m_p_outline->copy_vertices(m_p_selected_graphic->m_quad);
        m_p_outline->set_colour(outline_colour);
    }
};
