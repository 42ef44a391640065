// The poses mode without a window: its panel, recording arrangements as poses, putting them back
// by stepping and after a removal, "save pose", what entering and renaming leave alone, and the
// select tool that keeps its node when it finds none.

#include "editor_fixture.h"

#include <string>
#include <vector>

namespace
{
class poses_mode : public editor_test::editor_fixture
{
protected:
    // The one graphic every node made by make_nodes refers to.
    c_anim_graphic m_graphic;
    // The nodes in the order they were made, matching the document list.
    std::vector<c_anim_node*> m_nodes;

    c_edit_state_poses& mode() { return *static_cast<c_edit_state_poses*>(m_p_state->m_p_poses_state); }

    // n nodes in a chain, node i at (100 i, 0).
    void make_nodes(int n)
    {
        for (int i = 0; i < n; ++i) {
            c_anim_node* node = document().m_nodes.add(KILN_NEW c_anim_node(&m_graphic));
            node->m_name = "n" + std::to_string(i);
            node->m_local.position = vec3(100.0f * i, 0, 0);
            if (!m_nodes.empty())
                m_nodes.back()->add_child(node);
            else
                document().m_p_root = node;
            m_nodes.push_back(node);
        }
    }

    // Types the name and presses add; returns the mode's selected pose afterwards.
    c_anim_pose* add(const std::string& name)
    {
        type(mode().m_p_creator->m_p_name_box, name);
        send(edit_id_add);
        return mode().m_p_selected_pose;
    }

    // Every node's local x, in list order.
    std::vector<float> xs() const
    {
        std::vector<float> v;
        for (const c_anim_node* n : m_nodes)
            v.push_back(n->m_local.position.x);
        return v;
    }

    // Writes only the first v.size() nodes; any later ones keep their x.
    void set_xs(const std::vector<float>& v)
    {
        for (std::size_t i = 0; i < v.size(); ++i)
            m_nodes[i]->m_local.position.x = v[i];
    }

    std::string pose_shown() { return mode().m_p_pose_selector->m_p_item_text->m_text.m_text; }
    std::string node_shown() { return mode().m_p_node_selector->m_p_item_text->m_text.m_text; }
    std::string depth_shown() { return mode().m_p_depth_text->m_text.m_text; }
};
}

TEST_F(poses_mode, ThePanelFollowsItsTableWithSavePoseLast)
{
    send(c_state_editor::id_poses);
    c_edit_state_poses& m = mode();
    const std::vector<i_ui_element*> children(m.m_p_panel->m_children.begin(), m.m_p_panel->m_children.end());
    // Unlike the nodes mode, the node selector sits on top (832, ids 6 and 7) above the pose
    // selector (448, ids 4 and 5), and "save pose" comes last at -960 with id 10.
    const std::vector<i_ui_element*> expected = {m.m_p_node_selector, m.m_p_pose_selector, m.m_p_creator,
                                                 m.m_p_select_tool,   m.m_p_move_tool,     m.m_p_rotate_tool,
                                                 m.m_p_depth_tool,    m.m_p_depth_text,    m.m_p_save_pose_button};
    EXPECT_EQ(children, expected);
    EXPECT_EQ(m.m_p_node_selector->m_p_title->m_text.m_text, "nodes:");
    EXPECT_EQ(m.m_p_node_selector->m_position.m_y, 832.0f);
    EXPECT_EQ(m.m_p_node_selector->m_p_previous_button->m_id, 6);
    EXPECT_EQ(m.m_p_node_selector->m_p_next_button->m_id, 7);
    EXPECT_EQ(m.m_p_pose_selector->m_p_title->m_text.m_text, "poses:");
    EXPECT_EQ(m.m_p_pose_selector->m_position.m_y, 448.0f);
    EXPECT_EQ(m.m_p_pose_selector->m_p_previous_button->m_id, 4);
    EXPECT_EQ(m.m_p_pose_selector->m_p_next_button->m_id, 5);
    EXPECT_EQ(m.m_p_creator->m_position.m_y, 64.0f);
    EXPECT_EQ(m.m_p_select_tool->m_position.m_y, -448.0f);
    EXPECT_EQ(m.m_p_depth_tool->m_position.m_y, -832.0f);
    EXPECT_EQ(m.m_p_depth_tool->m_id, 18);
    const c_ui_element_button_push* save = m.m_p_save_pose_button;
    EXPECT_EQ(save->m_position.m_x, -768.0f);
    EXPECT_EQ(save->m_position.m_y, -960.0f);
    EXPECT_EQ(save->m_position.m_anchor, ui_anchor_left);
    EXPECT_EQ(save->m_half_width, 256.0f);
    EXPECT_EQ(save->m_half_height, 64.0f);
    EXPECT_EQ(save->m_caption.m_text, "save pose");
    EXPECT_EQ(save->m_id, 10);
    EXPECT_EQ(save->m_quad.m_p_material->m_p_texture->m_name, "ui_button.bmp");
    EXPECT_EQ(m.m_p_marker_material->m_p_texture->m_name, "dot.bmp");
    EXPECT_EQ(pose_shown(), "none");
    EXPECT_EQ(node_shown(), "none");
}

TEST_F(poses_mode, PosesRecordEveryNodeAndSteppingPutsEachBackOnItsOwn)
{
    send(c_state_editor::id_poses);
    // Before any node exists, a pose records no entries.
    c_anim_pose* empty = add("empty");
    EXPECT_TRUE(empty->m_transforms.empty()) << "no nodes, no entries";
    EXPECT_EQ(pose_shown(), "empty");

    make_nodes(3);
    // Re-entering lets the node selector see the new nodes; n0 is selected, at depth "0".
    send(c_state_editor::id_poses);
    EXPECT_EQ(node_shown(), "n0");
    EXPECT_EQ(depth_shown(), "0");
    // The pose records one entry per node in list order, each holding both its list index and its
    // node.
    c_anim_pose* rest = add("rest");
    ASSERT_EQ(rest->m_transforms.size(), 3u);
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rest->m_transforms[i]->m_node_index, i);
        EXPECT_EQ(rest->m_transforms[i]->m_p_node, m_nodes[i]);
    }
    set_xs({5, 6, 7});
    c_anim_pose* crouch = add("crouch");
    EXPECT_EQ(xs(), (std::vector<float>{5, 6, 7})) << "adding records, it moves nothing";
    set_xs({-1, -2, -3});

    // Stepping back applies rest, putting the x values back to 0, 100 and 200.
    send(edit_id_previous);
    EXPECT_EQ(mode().m_p_selected_pose, rest);
    EXPECT_EQ(xs(), (std::vector<float>{0, 100, 200}));
    send(edit_id_next);
    EXPECT_EQ(xs(), (std::vector<float>{5, 6, 7}));
    set_xs({9, 9, 9});
    // At the last pose, next neither steps nor applies crouch again.
    send(edit_id_next);
    EXPECT_EQ(mode().m_p_selected_pose, crouch) << "no step past the last";
    EXPECT_EQ(xs(), (std::vector<float>{9, 9, 9})) << "and nothing re-applied";

    // The empty pose moves nothing; a pose from before a node was added leaves it alone.
    send(edit_id_previous);
    set_xs({8, 8, 8});
    // The empty pose applies nothing, so the x values stay at 8.
    send(edit_id_previous);
    EXPECT_EQ(mode().m_p_selected_pose, empty);
    EXPECT_EQ(xs(), (std::vector<float>{8, 8, 8}));
    // A fourth node is added; rest has only three entries, so stepping to it leaves the new node
    // at 42.
    make_nodes(1);
    m_nodes[3]->m_local.position.x = 42;
    send(edit_id_next);
    EXPECT_EQ(xs(), (std::vector<float>{0, 100, 200, 42}));

    // Renaming and entering select without applying.
    set_xs({1, 1, 1, 1});
    type(mode().m_p_creator->m_p_name_box, "stand");
    // Rename changes only the name; no pose is applied.
    send(edit_id_rename);
    EXPECT_EQ(rest->m_name, "stand");
    EXPECT_EQ(pose_shown(), "stand");
    send(c_state_editor::id_nodes);
    // Re-entering selects the first pose, empty, and applies nothing.
    send(c_state_editor::id_poses);
    EXPECT_EQ(mode().m_p_selected_pose, empty);
    EXPECT_EQ(xs(), (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(poses_mode, SavePoseRewritesTheSelectedPoseAndRemovingAppliesTheNewFirst)
{
    make_nodes(2);
    send(c_state_editor::id_poses);
    // With no pose selected, save records nothing.
    send(edit_id_save);
    EXPECT_TRUE(document().m_poses.empty()) << "no pose selected, nothing saved";

    add("first");
    set_xs({10, 20});
    c_anim_pose* second = add("second");
    set_xs({30, 40});
    // Save replaces second's entries with the current 30 and 40; it still has one per node.
    send(edit_id_save);
    ASSERT_EQ(second->m_transforms.size(), 2u) << "replaced, not added to";
    EXPECT_EQ(second->m_transforms[1]->m_transform.position.x, 40.0f);

    m_nodes[0]->m_local.position.z = 0.5f;
    // Stepping back selects first; removing it makes second the first pose, and second is applied.
    send(edit_id_previous);
    send(edit_id_remove);
    EXPECT_EQ(mode().m_p_selected_pose, second);
    EXPECT_EQ(xs(), (std::vector<float>{30, 40})) << "the new first pose is applied";
    EXPECT_EQ(pose_shown(), "second");

    mode().m_p_selected_node = m_nodes[1];
    // Removing the last pose clears the pose selection and the depth text, yet the node selection
    // stays.
    send(edit_id_remove);
    EXPECT_EQ(mode().m_p_selected_pose, nullptr);
    EXPECT_EQ(pose_shown(), "none");
    EXPECT_EQ(depth_shown(), "") << "emptied although a node stays selected";
    EXPECT_EQ(mode().m_p_selected_node, m_nodes[1]);
}

TEST_F(poses_mode, TheSelectToolKeepsItsNodeWhenItFindsNoneAndTheToolsActOnEveryPhase)
{
    send(c_state_editor::id_poses);
    c_edit_state_poses& m = mode();
    m.m_p_select_tool->turn_on();
    send(m.m_p_select_tool->m_id);
    cursor(320, 240);
    // No nodes yet: the select press finds nothing and the selection stays null.
    state().pointer(m_platform, pointer_press, 0, 0, data());
    EXPECT_EQ(m.m_p_selected_node, nullptr);

    make_nodes(3);
    send(c_state_editor::id_poses);
    // The second selector steps nodes here: n0 to n1, then stops at n2.
    send(edit_id_second_next);
    EXPECT_EQ(node_shown(), "n1");
    send(edit_id_second_next);
    send(edit_id_second_next);
    EXPECT_EQ(node_shown(), "n2") << "no step past the last";

    cursor(320, 240);
    // The centre pixel is at the origin, where n0 sits.
    state().pointer(m_platform, pointer_press, 0, 0, data());
    EXPECT_EQ(m.m_p_selected_node, m_nodes[0]);
    EXPECT_EQ(node_shown(), "n0");

    // A document emptied under the mode: the press finds nothing and the node stays.
    c_ptr_vector<c_anim_node> kept;
    // Swapping the list out empties the document without deleting the nodes; they are swapped back
    // right after.
    kept.swap(document().m_nodes);
    state().pointer(m_platform, pointer_press, 0, 0, data());
    EXPECT_EQ(m.m_p_selected_node, m_nodes[0]);
    kept.swap(document().m_nodes);

    m.m_p_depth_tool->turn_on();
    send(m.m_p_depth_tool->m_id);
    EXPECT_FALSE(m.m_p_select_tool->is_on());
    // The phases add up: 0 + 30 - 10 = 20 pixels, i.e. z 0.2, shown as "20".
    state().pointer(m_platform, pointer_press, 0, 0, data());
    state().pointer(m_platform, pointer_drag, 30, 0, data());
    state().pointer(m_platform, pointer_release, uint16_t(-10), 0, data());
    EXPECT_NEAR(m_nodes[0]->m_local.position.z, 0.2f, 1e-6f);
    EXPECT_EQ(depth_shown(), "20");
}
