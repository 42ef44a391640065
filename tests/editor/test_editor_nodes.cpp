// The nodes mode without a window: its panel, adding nodes under the selection or as the root,
// removing subtrees, renaming and stepping, the tools and their exclusion, the select tool's
// press and what the other tools do on every phase.

#include "editor_fixture.h"

#include <string>
#include <vector>

namespace
{
class nodes_mode : public editor_test::editor_fixture
{
protected:
    // The static_cast assumes m_p_nodes_state holds a c_edit_state_nodes; the tests reach the
    // mode's widgets and its selection through it.
    c_edit_state_nodes& mode() { return *static_cast<c_edit_state_nodes*>(m_p_state->m_p_nodes_state); }

    // Adds the graphic straight to the document, not through the mode, so the graphic selector
    // only lists it after the nodes mode is entered again.
    c_anim_graphic* add_graphic(const std::string& name)
    {
        c_anim_graphic* g = document().m_graphics.add(KILN_NEW c_anim_graphic);
        g->set_name(name);
        return g;
    }

    // Types the name into the creator's box and presses add, then returns whatever the mode has
    // selected; when the add does nothing this is the earlier selection, or nullptr if there was
    // none.
    c_anim_node* add(const std::string& name)
    {
        type(mode().m_p_creator->m_p_name_box, name);
        send(edit_id_add);
        return mode().m_p_selected_node;
    }

    // Turns the toggle on before sending its id, as a click would leave it; the mode then turns
    // the other tools off.
    void use(c_ui_element_button_toggle* tool)
    {
        tool->turn_on();
        send(tool->m_id);
    }

    // An event in the edit view at the window pixel.
    void pointer_at(int16_t x, int16_t y, uint8_t phase, int16_t dx = 0, int16_t dy = 0)
    {
        cursor(x, y);
        // Negative deltas travel as their uint16_t two's complement, e.g. -10 as 65526; the tool
        // checks show the mode reads them back as signed.
        state().pointer(m_platform, phase, uint16_t(dx), uint16_t(dy), data());
    }

    // Reads the node selector's text: the selected node's name, or "none" with no selection.
    std::string shown() { return mode().m_p_node_selector->m_p_item_text->m_text.m_text; }
    // The selected node's depth as text, empty when no node is selected.
    std::string depth_shown() { return mode().m_p_depth_text->m_text.m_text; }

    // Names in document list order, each followed by a space, e.g. "body head ".
    std::string names() const
    {
        std::string s;
        for (const c_anim_node* n : m_p_state->m_data.anim_set.m_nodes)
            s += n->m_name + " ";
        return s;
    }
};
}

TEST_F(nodes_mode, ThePanelFollowsItsTableAndTheToolsStartOff)
{
    // Entering the nodes mode is what fills and enables its panel.
    send(c_state_editor::id_nodes);
    c_edit_state_nodes& m = mode();
    // Copied into a vector so the order of the panel's children can be compared as a whole.
    const std::vector<i_ui_element*> children(m.m_p_panel->m_children.begin(), m.m_p_panel->m_children.end());
    const std::vector<i_ui_element*> expected = {m.m_p_graphic_selector, m.m_p_node_selector, m.m_p_creator,
                                                 m.m_p_select_tool,      m.m_p_move_tool,     m.m_p_rotate_tool,
                                                 m.m_p_depth_tool,       m.m_p_depth_text};
    EXPECT_EQ(children, expected);
    EXPECT_TRUE(m.m_p_panel->m_enabled);

    struct selector_row
    {
        c_ui_element_selector* selector;
        float y;
        const char* title;
        uint16_t previous, next;
    };
    // The graphics selector sits above the nodes selector (832 against 448) and owns buttons 6 and
    // 7, while the nodes selector has 4 and 5.
    for (const selector_row& r : {selector_row{m.m_p_graphic_selector, 832, "graphics:", 6, 7},
                                  selector_row{m.m_p_node_selector, 448, "nodes:", 4, 5}}) {
        SCOPED_TRACE(r.title);
        EXPECT_EQ(r.selector->m_position.m_x, -768.0f);
        EXPECT_EQ(r.selector->m_position.m_y, r.y);
        EXPECT_EQ(r.selector->m_position.m_anchor, ui_anchor_left);
        EXPECT_EQ(r.selector->m_p_title->m_text.m_text, r.title);
        EXPECT_EQ(r.selector->m_p_previous_button->m_id, r.previous);
        EXPECT_EQ(r.selector->m_p_next_button->m_id, r.next);
        EXPECT_EQ(r.selector->m_p_item_text->m_text.m_text, "none");
    }
    EXPECT_EQ(m.m_p_creator->m_position.m_y, 64.0f);
    // The creator's add, remove and rename buttons send 1, 2 and 3.
    EXPECT_EQ(m.m_p_creator->m_p_add_button->m_id, 1);
    EXPECT_EQ(m.m_p_creator->m_p_remove_button->m_id, 2);
    EXPECT_EQ(m.m_p_creator->m_p_rename_button->m_id, 3);

    struct tool_row
    {
        c_ui_element_button_toggle* tool;
        float y;
        const char* caption;
        uint16_t on_id;
    };
    // The four tools stack 128 apart from -448 down to -832; each turns on with its own id (15 to
    // 18), and all share the off id 19.
    for (const tool_row& r : {tool_row{m.m_p_select_tool, -448, "select", 15},
                              tool_row{m.m_p_move_tool, -576, "move", 16},
                              tool_row{m.m_p_rotate_tool, -704, "rotate", 17},
                              tool_row{m.m_p_depth_tool, -832, "depth", 18}}) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.tool->m_position.m_x, -768.0f);
        EXPECT_EQ(r.tool->m_position.m_y, r.y);
        EXPECT_EQ(r.tool->m_position.m_anchor, ui_anchor_left);
        EXPECT_EQ(r.tool->m_half_width, 256.0f);
        EXPECT_EQ(r.tool->m_half_height, 64.0f);
        EXPECT_EQ(r.tool->m_caption.m_text, r.caption);
        EXPECT_EQ(r.tool->m_id, r.on_id);
        EXPECT_EQ(r.tool->m_off_id, 19);
        EXPECT_FALSE(r.tool->is_on());
        EXPECT_EQ(r.tool->m_quad.m_p_material->m_p_texture->m_name, "ui_button.bmp");
    }
    // The depth text stands beside the depth tool, at the same y of -832.
    EXPECT_EQ(m.m_p_depth_text->m_position.m_x, -400.0f);
    EXPECT_EQ(m.m_p_depth_text->m_position.m_y, -832.0f);
    EXPECT_EQ(depth_shown(), "");
    EXPECT_EQ(m.m_p_marker_material->m_p_texture->m_name, "dot.bmp");
    EXPECT_FALSE(m.m_p_marker_material->m_additive);
    EXPECT_EQ(m.m_skeleton.m_enabled, 1);

    send(c_state_editor::id_poses);
    // Switching to the poses mode disables this panel.
    EXPECT_FALSE(m.m_p_panel->m_enabled);
}

TEST_F(nodes_mode, AddNeedsAGraphicAndHangsTheNewNodeUnderTheSelection)
{
    send(c_state_editor::id_nodes);
    // With no graphic to hang it on, add creates nothing.
    EXPECT_EQ(add("lost"), nullptr) << "no graphic, no node";
    EXPECT_TRUE(document().m_nodes.empty());

    c_anim_graphic* shell = add_graphic("shell");
    c_anim_graphic* head = add_graphic("head");
    // Re-entering picks up the graphics added directly; the first one is selected.
    send(c_state_editor::id_nodes);
    EXPECT_EQ(mode().m_p_graphic_selector->m_p_item_text->m_text.m_text, "shell");

    c_anim_node* body = add("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(document().m_p_root, body) << "the first node is the root";
    EXPECT_EQ(body->m_p_graphic, shell);
    EXPECT_EQ(body->m_p_parent, nullptr);
    EXPECT_EQ(shown(), "body");
    // A z of 0 shows as "0"; the depth text is z in hundredths.
    EXPECT_EQ(depth_shown(), "0");

    // Body is moved so the check below shows that a child starts at its parent's origin and does
    // not copy the parent's offset.
    body->m_local.position = vec3(100, 50, 0.25f);
    // The second selector steps graphics here; new nodes take the graphic selected at the time of
    // the add.
    send(edit_id_second_next);
    EXPECT_EQ(mode().m_p_graphic_selector->m_p_item_text->m_text.m_text, "head");
    // Add selects the new node, so a is body's child and stepping back in list order (body, a)
    // selects body again.
    c_anim_node* a = add("a");
    send(edit_id_previous); // back to body
    c_anim_node* b = add("b");
    EXPECT_EQ(body->m_children, (std::vector<c_anim_node*>{a, b})) << "the last child";
    EXPECT_EQ(b->m_p_parent, body);
    EXPECT_EQ(b->m_p_graphic, head);
    EXPECT_EQ(document().m_nodes.back(), b) << "last in the list";
    EXPECT_EQ(b->m_local.position, vec3()) << "at its parent's origin";
    EXPECT_EQ(b->m_local.get_rotation(), 0.0f);
    EXPECT_EQ(document().m_p_root, body);

    // An empty name is accepted: the node's name becomes "", and the selector shows "" rather than
    // "none".
    type(mode().m_p_creator->m_p_name_box, "");
    send(edit_id_rename);
    EXPECT_EQ(b->m_name, "");
    EXPECT_EQ(shown(), "");
}

TEST_F(nodes_mode, StepsStopAtTheEndsAndEnteringSelectsTheFirstAgain)
{
    add_graphic("g0");
    add_graphic("g1");
    send(c_state_editor::id_nodes);
    // Each add hangs the new node under the one just added, making the chain first > second >
    // third, with third selected.
    c_anim_node* first = add("first");
    add("second");
    add("third");
    struct row
    {
        uint16_t id;
        const char* shown;
    };
    // From third, next stays at the end; three previous steps reach first and stop there; next
    // then moves to second.
    for (const row& r : {row{edit_id_next, "third"}, row{edit_id_previous, "second"}, row{edit_id_previous, "first"},
                         row{edit_id_previous, "first"}, row{edit_id_next, "second"}}) {
        send(r.id);
        EXPECT_EQ(shown(), r.shown);
    }
    // Graphic selection starts at g0, so stepping back stays there.
    send(edit_id_second_previous);
    EXPECT_EQ(mode().m_p_graphic_selector->m_p_item_text->m_text.m_text, "g0");
    // Two steps forward from g0 stop at g1, the last of the two.
    send(edit_id_second_next);
    send(edit_id_second_next);
    EXPECT_EQ(mode().m_p_selected_graphic, document().m_graphics[1]);

    send(c_state_editor::id_file);
    // Leaving and entering again resets both selections to the first node and the first graphic.
    send(c_state_editor::id_nodes);
    EXPECT_EQ(mode().m_p_selected_node, first);
    EXPECT_EQ(mode().m_p_selected_graphic, document().m_graphics[0]);
}

TEST_F(nodes_mode, RemoveDeletesTheSubtreeAndSelectsTheFirstNode)
{
    add_graphic("g");
    send(c_state_editor::id_nodes);
    c_anim_node* body = add("body");
    c_anim_node* head = add("head");
    // Antenna goes under head because head is selected after its add; the selections set by hand
    // below make the tree body > (head > antenna, leg > foot, tail).
    add("antenna");
    mode().m_p_selected_node = body;
    c_anim_node* leg = add("leg");
    mode().m_p_selected_node = body;
    c_anim_node* tail = add("tail");
    mode().m_p_selected_node = leg;
    add("foot");
    EXPECT_EQ(names(), "body head antenna leg tail foot ");

    // An inner node with its descendants; the parent keeps its other children in order.
    mode().m_p_selected_node = leg;
    // Removing leg also takes foot, its only descendant.
    send(edit_id_remove);
    EXPECT_EQ(names(), "body head antenna tail ");
    EXPECT_EQ(body->m_children, (std::vector<c_anim_node*>{head, tail}));
    EXPECT_EQ(mode().m_p_selected_node, body) << "the first node, not a neighbour";
    EXPECT_EQ(shown(), "body");
    EXPECT_EQ(document().m_p_root, body);

    mode().m_p_selected_node = head;
    // Head goes together with antenna.
    send(edit_id_remove);
    EXPECT_EQ(names(), "body tail ");
    EXPECT_EQ(body->m_children, (std::vector<c_anim_node*>{tail}));

    // The root of a one-tree document: everything goes.
    body->m_local.position.z = 0.5f;
    // The selection is body, the root, so the last two nodes go.
    send(edit_id_remove);
    EXPECT_TRUE(document().m_nodes.empty());
    EXPECT_EQ(document().m_p_root, nullptr);
    EXPECT_EQ(mode().m_p_selected_node, nullptr);
    EXPECT_EQ(shown(), "none");
    EXPECT_EQ(depth_shown(), "");

    // Nothing selected: remove and rename do nothing.
    send(edit_id_remove);
    send(edit_id_rename);
    EXPECT_EQ(shown(), "none");
}

TEST_F(nodes_mode, RemovingTheRootOfSeveralTreesLeavesThemRootlessUntilTheNextLoad)
{
    editor_test::write_text("trees.xml", R"(<graphics><graphic name="g"/></graphics>
<nodes><node name="a" parent_index="-1"><children><index value="1"/></children></node>
<node name="a1" parent_index="0"/>
<node name="b" parent_index="-1"><children><index value="3"/></children></node>
<node name="b1" parent_index="2"/></nodes>)");
    document().load(&m_platform, "trees.xml");
    send(c_state_editor::id_nodes);
    // Entering selects a, the first node, so a and a1 go and b's tree is left.
    send(edit_id_remove);
    EXPECT_EQ(names(), "b b1 ");
    EXPECT_EQ(document().m_p_root, nullptr) << "the document draws nothing";
    // Drawing shows b and b1 as two markers and one bone between them, although there is no root.
    mode().render(m_platform);
    EXPECT_EQ(mode().m_skeleton.m_marker_buffers.size(), 2u) << "the overlay still shows the nodes";
    EXPECT_EQ(mode().m_skeleton.m_bone_buffers.size(), 1u);

    // After the removal the first remaining node, b, is selected.
    c_anim_node* b = mode().m_p_selected_node;
    ASSERT_EQ(b->m_name, "b");
    c_anim_node* c = add("c");
    EXPECT_EQ(c->m_p_parent, b) << "attached to the selection";
    EXPECT_EQ(document().m_p_root, nullptr);

    // On reading back, the loaded set takes b, its first node, as the root, with b1 and c as its
    // two children.
    ASSERT_TRUE(document().save(&m_platform, "again.xml"));
    c_anim_set read;
    ASSERT_TRUE(read.load(&m_platform, "again.xml"));
    ASSERT_EQ(read.m_nodes.size(), 3u);
    EXPECT_EQ(read.m_p_root, read.m_nodes[0]);
    EXPECT_EQ(read.m_nodes[0]->m_name, "b");
    EXPECT_EQ(read.m_nodes[0]->m_children.size(), 2u);
}

TEST_F(nodes_mode, ToolsExcludeEachOtherAndActOnTheSelectedNode)
{
    add_graphic("g");
    send(c_state_editor::id_nodes);
    // Body is at the origin and arm 256 units to the right; at 2048/480 units per pixel that is 60
    // pixels, so arm sits at pixel 380 and body at the centre, 320.
    c_anim_node* body = add("body");
    c_anim_node* arm = add("arm");
    arm->m_local.position = vec3(256, 0, 0);
    c_edit_state_nodes& m = mode();

    // No tool: presses do nothing.
    pointer_at(320, 240, pointer_press);
    pointer_at(330, 240, pointer_drag, 10, 0);
    EXPECT_EQ(arm->m_local.position, vec3(256, 0, 0));
    EXPECT_EQ(m.m_p_selected_node, arm);

    // Select picks on the press only: the nearest node to the pixel.
    use(m.m_p_select_tool);
    pointer_at(320, 240, pointer_press);
    EXPECT_EQ(m.m_p_selected_node, body);
    EXPECT_EQ(shown(), "body");
    // The drag carries the pointer to arm's pixel, yet only a press picks.
    pointer_at(380, 240, pointer_drag, 60, 0);
    pointer_at(380, 240, pointer_release);
    EXPECT_EQ(m.m_p_selected_node, body) << "drags and releases pick nothing";
    pointer_at(380, 240, pointer_press);
    EXPECT_EQ(m.m_p_selected_node, arm);

    // Move turns select off; the move acts on press, drag and release alike.
    use(m.m_p_move_tool);
    EXPECT_FALSE(m.m_p_select_tool->is_on());
    // Every phase adds its delta one unit per pixel with y flipped: x 256+0+10+5 = 271 and y 0+10
    // = 10.
    pointer_at(380, 240, pointer_press);
    pointer_at(390, 230, pointer_drag, 10, -10);
    pointer_at(395, 230, pointer_release, 5, 0);
    EXPECT_EQ(arm->m_local.position, vec3(271, 10, 0));

    use(m.m_p_rotate_tool);
    EXPECT_FALSE(m.m_p_move_tool->is_on());
    // Rotation goes 0.01 per pixel of dx: 50 pixels give 0.5.
    pointer_at(390, 230, pointer_drag, 50, 0);
    EXPECT_NEAR(arm->m_local.get_rotation(), 0.5f, 1e-6f);

    use(m.m_p_depth_tool);
    // Depth goes 0.01 per pixel: 25 pixels give z 0.25, shown as "25".
    pointer_at(390, 230, pointer_drag, 25, 0);
    EXPECT_NEAR(arm->m_local.position.z, 0.25f, 1e-6f);
    EXPECT_EQ(depth_shown(), "25");

    // Pressing the tool that is on turns all off.
    m.m_p_depth_tool->turn_off();
    // The toggle is off again before id 19, the off id all tools share, is sent; after that no
    // tool is on and a drag changes nothing.
    send(19);
    for (c_ui_element_button_toggle* t : {m.m_p_select_tool, m.m_p_move_tool, m.m_p_rotate_tool, m.m_p_depth_tool})
        EXPECT_FALSE(t->is_on());
    pointer_at(390, 230, pointer_drag, 25, 0);
    EXPECT_NEAR(arm->m_local.position.z, 0.25f, 1e-6f);
}

TEST_F(nodes_mode, ASelectPressWithoutNodesClearsTheSelection)
{
    send(c_state_editor::id_nodes);
    use(mode().m_p_select_tool);
    // With no nodes to pick, the press leaves nothing selected and the texts show "none" and "".
    pointer_at(320, 240, pointer_press);
    EXPECT_EQ(mode().m_p_selected_node, nullptr);
    EXPECT_EQ(shown(), "none");
    EXPECT_EQ(depth_shown(), "");
}
