/*
 * Keeps pointers to the open document's pose and node lists and to the one pose and one node
 * currently selected in each. The node half (selector, select pick and the move, rotate and depth
 * tools) works on the nodes' live transforms, while the pose half copies those transforms into a
 * pose with capture or back onto the nodes with apply. Removing a pose also applies the pose
 * selected after it. build_ui has to run once before enter, pointer or ui_event, since those reach
 * the panel and widgets it creates.
 */
#pragma once
// The poses mode: a pose records the local transform of every node. The nodes are arranged with
// the select, move, rotate and depth tools, then recorded as a new pose ("add") or into the
// selected one ("save pose"). Stepping through the poses puts each back onto the nodes; entering
// the mode, adding and renaming apply nothing.

#include "h/cskeletonrenderer.h"
#include "h/cuiselector.h"
#include "h/editlist.h"
#include "h/ieditstate.h"
#include "h/nodetools.h"

#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_anim_pose.h"
#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"

#include <cstdint>

class c_edit_state_poses : public i_edit_state
{
public:
    c_ui_element_group* m_p_panel = nullptr; // owned by the editor's screen
    // Bound to the document's list at construction and never reseated, so every add and remove
    // edits the document directly.
    c_ptr_vector<c_anim_pose>* const m_p_pose_list;
    c_anim_pose* m_p_selected_pose = nullptr;
    c_ptr_vector<c_anim_node>* const m_p_node_list;
    c_anim_node* m_p_selected_node = nullptr; // what the tools act on
    // Owned by the panel.
    c_ui_element_creator* m_p_creator = nullptr;
    c_ui_element_selector* m_p_pose_selector = nullptr;
    c_ui_element_selector* m_p_node_selector = nullptr;
    // The four tool toggles and the depth read-out are made by node_tools::add_column.
    c_ui_element_button_toggle* m_p_select_tool = nullptr;
    c_ui_element_button_toggle* m_p_move_tool = nullptr;
    c_ui_element_button_toggle* m_p_rotate_tool = nullptr;
    c_ui_element_button_push* m_p_save_pose_button = nullptr;
    c_ui_element_button_toggle* m_p_depth_tool = nullptr;
    c_ui_element_text* m_p_depth_text = nullptr;
    c_skeleton_renderer m_skeleton;
    c_material* m_p_marker_material = nullptr; // "dot.bmp"

    explicit c_edit_state_poses(editor_data* data)
        : i_edit_state(data), m_p_pose_list(&data->anim_set.m_poses), m_p_node_list(&data->anim_set.m_nodes)
    {
    }

    void build_ui(c_platform& platform) override
    {
        m_p_panel = add_panel(platform);
        c_ui_font* font = m_p_data->font;
        // The node selector uses the second pair of step ids and the pose selector the first pair,
        // which is how ui_event tells their arrows apart.
        m_p_node_selector = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_selector(&platform, -768.0f, 832.0f, ui_anchor_left, font, "nodes:",
                                                      edit_id_second_previous, edit_id_second_next));
        m_p_pose_selector = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_selector(&platform, -768.0f, 448.0f, ui_anchor_left, font, "poses:",
                                                      edit_id_previous, edit_id_next));
        m_p_creator = m_p_panel->add(&platform, KILN_NEW c_ui_element_creator(&platform, -768.0f, 64.0f, ui_anchor_left,
                                                                             font, edit_id_add, edit_id_remove,
                                                                             edit_id_rename));
        node_tools::add_column(platform, m_p_panel, font, m_p_select_tool, m_p_move_tool, m_p_rotate_tool,
                               m_p_depth_tool, m_p_depth_text);
        c_material* button = platform.get_material(editor_widgets::button_texture, false);
        m_p_save_pose_button = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_button_push(-768.0f, -960.0f, ui_anchor_left, 256.0f, 64.0f, button, font,
                                                         "save pose", edit_id_save));
        m_p_marker_material = platform.get_material("dot.bmp", false);
    }

    // The first pose is selected, not applied: the nodes keep their transforms.
    void enter(c_platform& platform) override
    {
        m_p_panel->m_enabled = true;
        // Null on an empty list, which show_current turns into the "none" read-out.
        m_p_selected_pose = edit_list::first_or_none(*m_p_pose_list);
        show_current(platform);
        // The node selection is reset on every entry, so a node picked in an earlier visit is not
        // kept.
        m_p_selected_node = edit_list::first_or_none(*m_p_node_list);
        show_node();
    }

    void leave(c_platform&) override { m_p_panel->m_enabled = false; }

    void render(c_platform& platform) override
    {
        const c_anim_set& set = m_p_data->anim_set;
        set.render(&platform);
        m_skeleton.draw(platform, set, m_p_selected_node, m_p_marker_material);
    }

    // Only called while a pose is selected, since it dereferences the selection; the depth
    // read-out is left to show_node.
    virtual void show_selection(c_platform&) { m_p_pose_selector->set_item_text(m_p_selected_pose->m_name); }

    // The read-out empties even when a node stays selected.
    virtual void show_none(c_platform&)
    {
        m_p_pose_selector->set_item_text("none");
        m_p_depth_text->set_text("");
    }

    virtual void on_list_changed(c_platform&) {}

    // The select tool picks on presses only and keeps the selection when it finds nothing; the
    // other tools act on every phase.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        if (m_p_select_tool->is_on()) {
            if (phase != pointer_press)
                return;
            // pick_nearest_node returns null only when it measures no node, so a press with nodes
            // present always selects one.
            if (c_anim_node* found = m_skeleton.pick_nearest_node(platform, m_p_data->anim_set, m_p_data)) {
                m_p_selected_node = found;
                show_node();
            }
            return;
        }
        if (!m_p_selected_node)
            return;
        const node_tools::tool t = node_tools::first_on(m_p_move_tool, m_p_rotate_tool, m_p_depth_tool);
        // The unsigned deltas are read back as signed 16-bit movement: 65535 becomes -1 and 3
        // stays 3.
        node_tools::apply(t, *m_p_selected_node, static_cast<int16_t>(dx), static_cast<int16_t>(dy));
        if (t == node_tools::tool::depth)
            show_depth();
    }

    void ui_event(c_platform& platform, c_application_data&, uint16_t id) override
    {
        switch (id) {
        case edit_id_add:
            // The following lines treat m_p_selected_pose as the new pose, naming it from the edit
            // box and recording the current node transforms into it.
            edit_list::add(*m_p_pose_list, KILN_NEW c_anim_pose, m_p_selected_pose);
            m_p_selected_pose->set_name(m_p_creator->get_text());
            m_p_selected_pose->capture(*m_p_node_list);
            show_selection(platform);
            break;
        case edit_id_remove:
            // Returns false when nothing was removed; the selection afterwards may be another pose
            // or null.
            if (!edit_list::remove(*m_p_pose_list, m_p_selected_pose))
                break;
            if (m_p_selected_pose) {
                // The pose that takes the selection after removal is put onto the nodes, unlike on
                // entry or add.
                m_p_selected_pose->apply(*m_p_node_list);
                show_selection(platform);
            } else {
                show_none(platform);
            }
            // An empty hook here, run only after a pose was actually removed.
            on_list_changed(platform);
            break;
        case edit_id_rename:
            if (edit_list::rename(m_p_selected_pose, m_p_creator->get_text()))
                show_selection(platform);
            break;
        case edit_id_previous:
        case edit_id_next:
            // True only when the selection moved, and only then is the newly selected pose
            // applied.
            if (edit_list::step(*m_p_pose_list, m_p_selected_pose, id == edit_id_previous ? -1 : 1)) {
                m_p_selected_pose->apply(*m_p_node_list);
                show_selection(platform);
            }
            break;
        case edit_id_second_previous:
        case edit_id_second_next:
            if (edit_list::step(*m_p_node_list, m_p_selected_node, id == edit_id_second_previous ? -1 : 1))
                show_node();
            break;
        case edit_id_save:
            // Overwrites the selected pose's recorded transforms with the nodes' current ones;
            // with no pose selected the press does nothing.
            if (m_p_selected_pose)
                m_p_selected_pose->capture(*m_p_node_list);
            break;
        default:
            // Every other id, the top bar's included, is passed with the four toggles to
            // exclude_tools.
            edit_list::exclude_tools({m_p_select_tool, m_p_move_tool, m_p_rotate_tool, m_p_depth_tool}, id);
            break;
        }
    }

private:
    // Chooses between the two read-outs by the pose selection alone, whatever node is selected.
    void show_current(c_platform& platform)
    {
        if (m_p_selected_pose)
            show_selection(platform);
        else
            show_none(platform);
    }

    // The node's name in its selector, and its depth.
    void show_node()
    {
        m_p_node_selector->set_item_text(m_p_selected_node ? m_p_selected_node->m_name : "none");
        show_depth();
    }

    void show_depth() { node_tools::show_depth(m_p_depth_text, m_p_selected_node); }
};
