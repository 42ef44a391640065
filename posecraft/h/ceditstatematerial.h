#pragma once
// The materials mode: the textures the document's graphics are cut from. One list, stepped
// with "<" and ">"; "add" makes a material of the texture named in the name box; the selected
// texture is previewed whole in the middle of the window, at four UI units per pixel.

#include "h/cuiselector.h"
#include "h/editlist.h"
#include "h/ieditstate.h"

#include "kiln2/kiln_anim_graphic.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"

class c_edit_state_materials : public i_edit_state
{
public:
    c_ui_element_group* m_p_panel = nullptr; // owned by the editor's screen
    c_ptr_vector<c_anim_material>* const m_p_material_list;
    c_anim_material* m_p_selected_material = nullptr;
    // Owned by the panel.
    c_ui_element_creator* m_p_creator = nullptr;
    c_ui_element_selector* m_p_material_selector = nullptr;
    c_ui_element_graphic* m_p_preview = nullptr;

    explicit c_edit_state_materials(editor_data* data)
        : i_edit_state(data), m_p_material_list(&data->anim_set.m_materials)
    {
    }

    void build_ui(c_platform& platform) override
    {
        m_p_panel = add_panel(platform);
        c_ui_font* font = m_p_data->font;
        m_p_material_selector = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_selector(&platform, -768.0f, 832.0f, ui_anchor_left, font, "materials:",
                                                      edit_id_previous, edit_id_next));
        m_p_creator = m_p_panel->add(&platform, KILN_NEW c_ui_element_creator(&platform, -768.0f, 448.0f, ui_anchor_left,
                                                                             font, edit_id_add, edit_id_remove,
                                                                             edit_id_rename));
        m_p_preview = m_p_panel->add(&platform, KILN_NEW c_ui_element_graphic(0.0f, 0.0f, ui_anchor_centre, 1.0f, 1.0f,
                                                                             blank_material(platform)));
    }

    void enter(c_platform& platform) override
    {
        m_p_panel->m_enabled = true;
        m_p_selected_material = edit_list::first_or_none(*m_p_material_list);
        show_current(platform);
    }

    void leave(c_platform&) override { m_p_panel->m_enabled = false; }

    // The whole texture, centred, at its size: 2 x its pixel size is half of 4 units per pixel.
    virtual void show_selection(c_platform& platform)
    {
        const c_anim_material* m = m_p_selected_material;
        m_p_material_selector->set_item_text(m->m_texture_file_name);
        m_p_preview->set_material(m->m_p_material ? m->m_p_material : blank_material(platform));
        m_p_preview->set_half_size(2.0f * m->m_width, 2.0f * m->m_height);
    }

    virtual void show_none(c_platform& platform)
    {
        m_p_material_selector->set_item_text("none");
        m_p_preview->set_material(blank_material(platform));
        m_p_preview->set_half_size(1.0f, 1.0f);
    }

    virtual void on_list_changed(c_platform&) {}

    void ui_event(c_platform& platform, c_application_data&, uint16_t id) override
    {
        switch (id) {
        case edit_id_add:
            // Any name: a texture that cannot be read still makes a material, of size 0.
            edit_list::add(*m_p_material_list, KILN_NEW c_anim_material(&platform, m_p_creator->get_text()),
                           m_p_selected_material);
            show_selection(platform);
            break;
        case edit_id_remove:
            // Graphics cut from the material are left without one.
            if (!m_p_data->anim_set.remove_material(m_p_selected_material))
                break;
            m_p_selected_material = edit_list::first_or_none(*m_p_material_list);
            show_current(platform);
            on_list_changed(platform);
            break;
        case edit_id_rename:
            // A material is its texture: renaming keeps the file name it was made with.
            if (m_p_selected_material)
                show_selection(platform);
            break;
        case edit_id_previous:
        case edit_id_next:
            if (edit_list::step(*m_p_material_list, m_p_selected_material, id == edit_id_previous ? -1 : 1))
                show_selection(platform);
            break;
        default:
            break;
        }
    }

private:
    void show_current(c_platform& platform)
    {
        if (m_p_selected_material)
            show_selection(platform);
        else
            show_none(platform);
    }
};
