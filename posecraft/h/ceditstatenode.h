#pragma once
// The nodes mode: the tree of transforms that carry graphics. "add" hangs a new node carrying
// the selected graphic under the selected node (or makes it the root of an empty document),
// "remove" deletes the selected node with everything below it; the select tool picks the node
// nearest a press in the edit view, and the move, rotate and depth tools place the selected one.
// Changes go straight into the open document.

#include "h/cskeletonrenderer.h"
#include "h/cuiselector.h"
#include "h/editlist.h"
#include "h/ieditstate.h"
#include "h/nodetools.h"

#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

class c_edit_state_nodes : public i_edit_state
{
public:
    c_ui_element_group* m_p_panel = nullptr; // owned by the editor's screen
    c_ptr_vector<c_anim_node>* const m_p_node_list;
    c_anim_node* m_p_selected_node = nullptr;
    c_ptr_vector<c_anim_graphic>* const m_p_graphic_list;
    c_anim_graphic* m_p_selected_graphic = nullptr; // what new nodes carry
    // Owned by the panel.
    c_ui_element_creator* m_p_creator = nullptr;
    c_ui_element_selector* m_p_node_selector = nullptr;
    c_ui_element_selector* m_p_graphic_selector = nullptr;
    c_ui_element_button_toggle* m_p_select_tool = nullptr;
    c_ui_element_button_toggle* m_p_move_tool = nullptr;
    c_ui_element_button_toggle* m_p_rotate_tool = nullptr;
    c_ui_element_button_toggle* m_p_depth_tool = nullptr;
    c_ui_element_text* m_p_depth_text = nullptr;
    c_skeleton_renderer m_skeleton;
    c_material* m_p_marker_material = nullptr; // "dot.bmp"

    explicit c_edit_state_nodes(editor_data* data)
        : i_edit_state(data), m_p_node_list(&data->anim_set.m_nodes), m_p_graphic_list(&data->anim_set.m_graphics)
    {
    }

    void build_ui(c_platform& platform) override
    {
        m_p_panel = add_panel(platform);
        c_ui_font* font = m_p_data->font;
        m_p_graphic_selector = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_selector(&platform, -768.0f, 832.0f, ui_anchor_left, font, "graphics:",
                                                      edit_id_second_previous, edit_id_second_next));
        m_p_node_selector = m_p_panel->add(
            &platform, KILN_NEW c_ui_element_selector(&platform, -768.0f, 448.0f, ui_anchor_left, font, "nodes:",
                                                      edit_id_previous, edit_id_next));
        m_p_creator = m_p_panel->add(&platform, KILN_NEW c_ui_element_creator(&platform, -768.0f, 64.0f, ui_anchor_left,
                                                                             font, edit_id_add, edit_id_remove,
                                                                             edit_id_rename));
        node_tools::add_column(platform, m_p_panel, font, m_p_select_tool, m_p_move_tool, m_p_rotate_tool,
                               m_p_depth_tool, m_p_depth_text);
        m_p_marker_material = platform.get_material("dot.bmp", false);
    }

    void enter(c_platform& platform) override
    {
        m_p_panel->m_enabled = true;
        m_p_selected_node = edit_list::first_or_none(*m_p_node_list);
        show_current(platform);
        m_p_selected_graphic = edit_list::first_or_none(*m_p_graphic_list);
        show_graphic();
    }

    void leave(c_platform&) override { m_p_panel->m_enabled = false; }

    void render(c_platform& platform) override
    {
        const c_anim_set& set = m_p_data->anim_set;
        set.render(&platform);
        m_skeleton.draw(platform, set, m_p_selected_node, m_p_marker_material);
    }

    virtual void show_selection(c_platform&)
    {
        m_p_node_selector->set_item_text(m_p_selected_node->m_name);
        show_depth();
    }

    virtual void show_none(c_platform&)
    {
        m_p_node_selector->set_item_text("none");
        m_p_depth_text->set_text("");
    }

    virtual void on_list_changed(c_platform&) {}

    // The select tool picks on presses only; the other tools act on every phase, a release
    // carrying the movement since the last event.
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        if (m_p_select_tool->is_on()) {
            if (phase != pointer_press)
                return;
            m_p_selected_node = m_skeleton.pick_nearest_node(platform, m_p_data->anim_set, m_p_data);
            show_current(platform);
            return;
        }
        if (!m_p_selected_node)
            return;
        const node_tools::tool t = node_tools::first_on(m_p_move_tool, m_p_rotate_tool, m_p_depth_tool);
        node_tools::apply(t, *m_p_selected_node, static_cast<int16_t>(dx), static_cast<int16_t>(dy));
        if (t == node_tools::tool::depth)
            show_depth();
    }

    void ui_event(c_platform& platform, c_application_data&, uint16_t id) override
    {
        switch (id) {
        case edit_id_add:
            add(platform);
            break;
        case edit_id_remove:
            remove(platform);
            break;
        case edit_id_rename:
            if (edit_list::rename(m_p_selected_node, m_p_creator->get_text()))
                show_selection(platform);
            break;
        case edit_id_previous:
        case edit_id_next:
            if (edit_list::step(*m_p_node_list, m_p_selected_node, id == edit_id_previous ? -1 : 1))
                show_selection(platform);
            break;
        case edit_id_second_previous:
        case edit_id_second_next:
            if (edit_list::step(*m_p_graphic_list, m_p_selected_graphic, id == edit_id_second_previous ? -1 : 1))
                show_graphic();
            break;
        default:
            edit_list::exclude_tools({m_p_select_tool, m_p_move_tool, m_p_rotate_tool, m_p_depth_tool}, id);
            break;
        }
    }

    // Deletes the node and every node below it, children before parents, after one sweep of
    // the document drops their tracks and pose entries and every link to them. Walked with a
    // stack of its own: a chain of any depth is removed without exhausting the program's.
    void remove_subtree(c_anim_node* top)
    {
        std::vector<c_anim_node*> order;
        std::unordered_set<const c_anim_node*> seen;
        std::vector<std::pair<c_anim_node*, std::size_t>> stack; // a node and its next child
        stack.emplace_back(top, 0);
        seen.insert(top);
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next < node->m_children.size()) {
                c_anim_node* child = node->m_children[next++];
                if (child && seen.insert(child).second)
                    stack.emplace_back(child, 0);
                continue;
            }
            order.push_back(node);
            stack.pop_back();
        }
        m_p_data->anim_set.remove_nodes(order);
    }

private:
    // Only with a graphic to carry: the new node goes last in the list and under the selected
    // node, or becomes the root without one.
    void add(c_platform& platform)
    {
        if (!m_p_selected_graphic)
            return;
        c_anim_node* node = m_p_node_list->add(KILN_NEW c_anim_node(m_p_selected_graphic));
        node->set_name(m_p_creator->get_text());
        if (m_p_selected_node)
            m_p_selected_node->add_child(node);
        else
            m_p_data->anim_set.m_p_root = node;
        m_p_selected_node = node;
        show_selection(platform);
    }

    void remove(c_platform& platform)
    {
        c_anim_node* node = m_p_selected_node;
        if (edit_list::index_of(*m_p_node_list, node) < 0)
            return;
        c_anim_set& set = m_p_data->anim_set;
        if (set.m_p_root == node)
            set.m_p_root = nullptr;
        node->detach_from_parent();
        remove_subtree(node);
        m_p_selected_node = edit_list::first_or_none(*m_p_node_list);
        show_current(platform);
        on_list_changed(platform);
    }

    void show_current(c_platform& platform)
    {
        if (m_p_selected_node)
            show_selection(platform);
        else
            show_none(platform);
    }

    void show_graphic()
    {
        m_p_graphic_selector->set_item_text(m_p_selected_graphic ? m_p_selected_graphic->m_name : "none");
    }

    void show_depth() { node_tools::show_depth(m_p_depth_text, m_p_selected_node); }
};
