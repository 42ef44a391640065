// Removing nodes never leaves a reference to a deleted one: their tracks and pose entries go,
// the remaining entries take their nodes' new positions, and links and the root that pointed
// into the removed subtree are cleared, in documents whose parents and children disagree too.
// Then documents that hold every kind of bad reference, and a chain 60,000 deep, go through the
// nodes, poses and animations modes without a crash or a hang.

#include "editor_fixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
template <typename T> int position(const c_ptr_vector<T>& list, const T* item)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (item && list[i] == item)
            return static_cast<int>(i);
    return -1;
}

class node_removal : public editor_test::editor_fixture
{
protected:
    c_edit_state_nodes& nodes() { return *static_cast<c_edit_state_nodes*>(m_p_state->m_p_nodes_state); }
    c_edit_state_poses& poses() { return *static_cast<c_edit_state_poses*>(m_p_state->m_p_poses_state); }
    c_edit_state_anims& anims() { return *static_cast<c_edit_state_anims*>(m_p_state->m_p_anims_state); }

    c_anim_node* node_named(const std::string& name)
    {
        for (c_anim_node* n : document().m_nodes)
            if (n->m_name == name)
                return n;
        return nullptr;
    }

    // Selects the node in the nodes mode and removes it there.
    void remove_in_nodes_mode(c_anim_node* node)
    {
        send(c_state_editor::id_nodes);
        nodes().m_p_selected_node = node;
        send(edit_id_remove);
    }

    void load(const std::string& text)
    {
        editor_test::write_text("doc.xml", text);
        send(c_state_editor::id_file);
        ASSERT_TRUE(static_cast<c_edit_state_file*>(m_p_state->m_p_file_state)->load(m_platform, "doc.xml"));
    }

    // Every reference in the document points into its lists: what a removal must keep true.
    void expect_no_stale_reference()
    {
        const c_anim_set& set = document();
        const auto in_list = [&](const c_anim_node* n) { return n == nullptr || position(set.m_nodes, n) >= 0; };
        EXPECT_TRUE(in_list(set.m_p_root));
        for (const c_anim_node* n : set.m_nodes) {
            EXPECT_TRUE(in_list(n->m_p_parent)) << n->m_name;
            for (const c_anim_node* c : n->m_children)
                EXPECT_TRUE(in_list(c) && c) << n->m_name;
        }
        for (const c_anim_pose* p : set.m_poses)
            for (const c_anim_pose::node_transform* e : p->m_transforms) {
                EXPECT_TRUE(in_list(e->m_p_node));
                if (e->m_p_node) {
                    EXPECT_EQ(e->m_node_index, position(set.m_nodes, e->m_p_node)) << e->m_p_node->m_name;
                }
            }
        for (const c_anim_graph* g : set.m_graphs) {
            for (const c_anim_graph::graph_transform* t : g->m_transforms)
                EXPECT_TRUE(in_list(t->m_p_node));
            for (const c_anim_graph::graph_graphic* t : g->m_graphics)
                EXPECT_TRUE(in_list(t->m_p_node));
        }
    }

    // The three modes with the document as it is: entered, drawn, a pick, a drag with each tool,
    // a few updates of playback, every id of their panels; nothing may crash or hang.
    void exercise_modes()
    {
        for (uint16_t mode : {c_state_editor::id_nodes, c_state_editor::id_poses, c_state_editor::id_anims}) {
            SCOPED_TRACE(mode);
            send(mode);
            state().render(m_platform, data());
            i_edit_state* current = state().m_p_current_edit_state;
            std::vector<c_ui_element_button_toggle*> tools;
            if (mode == c_state_editor::id_nodes)
                tools = {nodes().m_p_select_tool, nodes().m_p_move_tool, nodes().m_p_rotate_tool,
                         nodes().m_p_depth_tool};
            else if (mode == c_state_editor::id_poses)
                tools = {poses().m_p_select_tool, poses().m_p_move_tool, poses().m_p_rotate_tool,
                         poses().m_p_depth_tool};
            else
                tools = {anims().m_p_select_tool, anims().m_p_move_tool, anims().m_p_rotate_tool,
                         anims().m_p_depth_tool};
            for (c_ui_element_button_toggle* tool : tools) {
                tool->turn_on();
                send(tool->m_id);
                drag(7, -3);
            }
            if (mode == c_state_editor::id_anims) {
                send(c_edit_state_anims::id_play);
                for (int i = 0; i < 70; ++i)
                    state().update(m_platform, data());
                send(c_edit_state_anims::id_stop);
            }
            for (uint16_t id : {4, 5, 6, 7, 8, 9, 10, 11, 20, 21, 22, 3})
                current->ui_event(m_platform, data(), id);
            state().render(m_platform, data());
        }
        expect_no_stale_reference();
    }
};

// Four nodes a > (b, c > d), two graphics, a pose of every node, and an animation with a
// transform track on every node and graphic tracks on b and d.
const char* const family = R"(<graphics><graphic name="g0"/><graphic name="g1"/></graphics>
<nodes>
<node name="a" graphic_index="0" parent_index="-1"><children><index value="1"/><index value="2"/></children></node>
<node name="b" graphic_index="0" parent_index="0"><transform x="10"/><children/></node>
<node name="c" graphic_index="0" parent_index="0"><transform x="20"/><children><index value="3"/></children></node>
<node name="d" graphic_index="0" parent_index="2"><transform x="30"/><children/></node>
</nodes>
<poses><pose name="p"><transforms>
<transform node_index="0"><transform x="1"/></transform><transform node_index="1"><transform x="11"/></transform>
<transform node_index="2"><transform x="21"/></transform><transform node_index="3"><transform x="31"/></transform>
</transforms></pose></poses>
<graphs><graph name="walk"><transforms>
<graph node_index="0"><values><value index="0"><value x="2"/></value></values></graph>
<graph node_index="1"><values><value index="0"><value x="12"/></value></values></graph>
<graph node_index="2"><values><value index="0"><value x="22"/></value></values></graph>
<graph node_index="3"><values><value index="0"><value x="32"/></value></values></graph>
</transforms><graphics>
<graph node_index="1"><values><value index="0"><object graphic_index="1"/></value></values></graph>
<graph node_index="3"><values><value index="0"><object graphic_index="1"/></value></values></graph>
</graphics></graph></graphs>)";
}

TEST_F(node_removal, ARemovedNodesTracksAndPoseEntriesGoAndTheRestMoveTheRightNodes)
{
    load(family);
    c_anim_node* a = node_named("a");
    c_anim_node* c = node_named("c");
    c_anim_node* d = node_named("d");
    remove_in_nodes_mode(node_named("b"));
    ASSERT_EQ(document().m_nodes.size(), 3u);
    expect_no_stale_reference();
    const c_anim_pose* pose = document().m_poses[0];
    ASSERT_EQ(pose->m_transforms.size(), 3u);
    EXPECT_EQ(pose->m_transforms[1]->m_p_node, c);
    EXPECT_EQ(pose->m_transforms[1]->m_node_index, 1) << "c moved up the list; so did its entry's position";
    const c_anim_graph* walk = document().m_graphs[0];
    EXPECT_EQ(walk->m_transforms.size(), 3u);
    ASSERT_EQ(walk->m_graphics.size(), 1u);
    EXPECT_EQ(walk->m_graphics[0]->m_p_node, d);

    // Played: each node takes its own track.
    send(c_state_editor::id_anims);
    send(c_edit_state_anims::id_play);
    state().update(m_platform, data());
    EXPECT_EQ(a->m_local.position.x, 2.0f);
    EXPECT_EQ(c->m_local.position.x, 22.0f);
    EXPECT_EQ(d->m_local.position.x, 32.0f);
    EXPECT_EQ(d->m_p_graphic, document().m_graphics[1]);
    send(c_edit_state_anims::id_stop);

    // The pose applied by index, and loaded into keys by node: each node gets its own entry.
    anims().m_p_timeline->m_value = 1000;
    send(edit_id_load);
    EXPECT_EQ(a->m_local.position.x, 1.0f);
    EXPECT_EQ(c->m_local.position.x, 21.0f);
    EXPECT_EQ(d->m_local.position.x, 31.0f);
    EXPECT_EQ(walk->find_transform_track(c)->m_values.at(1000).position.x, 21.0f);
    send(c_state_editor::id_poses);
    for (c_anim_node* n : document().m_nodes)
        n->m_local.position.x = -5;
    poses().m_p_selected_pose->apply(document().m_nodes);
    EXPECT_EQ(c->m_local.position.x, 21.0f);
    EXPECT_EQ(d->m_local.position.x, 31.0f);

    // Saved: nothing names the removed node, and what is read back moves the same nodes.
    ASSERT_TRUE(document().save(&m_platform, "saved.xml"));
    const std::string text = editor_test::read_text("saved.xml");
    EXPECT_EQ(text.find("\"b\""), std::string::npos);
    EXPECT_EQ(text.find("node_index=\"3\""), std::string::npos) << "no position past the three nodes";
    EXPECT_EQ(text.find("node_index=\"65535\""), std::string::npos) << "no node reference written as none";
    c_anim_set read;
    ASSERT_TRUE(read.load(&m_platform, "saved.xml"));
    ASSERT_EQ(read.m_nodes.size(), 3u);
    read.m_poses[0]->apply(read.m_nodes);
    EXPECT_EQ(read.m_nodes[1]->m_name, "c");
    EXPECT_EQ(read.m_nodes[1]->m_local.position.x, 21.0f);
    EXPECT_EQ(read.m_nodes[2]->m_local.position.x, 31.0f);
    read.m_graphs[0]->apply(0);
    EXPECT_EQ(read.m_nodes[2]->m_local.position.x, 32.0f);
    EXPECT_EQ(read.m_nodes[2]->m_p_graphic, read.m_graphics[1]);
}

TEST_F(node_removal, ASubtreeGoesWithEverythingThatReferredToItAndTheRootInsideIt)
{
    load(family);
    remove_in_nodes_mode(node_named("c"));
    EXPECT_EQ(document().m_nodes.size(), 2u) << "c and d";
    EXPECT_EQ(document().m_graphs[0]->m_transforms.size(), 2u);
    EXPECT_EQ(document().m_graphs[0]->m_graphics.size(), 1u);
    expect_no_stale_reference();

    // Parents and children that disagree: x lists r and y as children, y names r as parent,
    // z names y; the root r lies inside x's subtree.
    load(R"(<graphics><graphic name="g"/></graphics>
<nodes><node name="r" parent_index="-1"/>
<node name="x" parent_index="-1"><children><index value="0"/><index value="2"/></children></node>
<node name="y" parent_index="0"/>
<node name="z" parent_index="2"/></nodes>
<poses><pose name="p"><transforms><transform node_index="0"/><transform node_index="1"/><transform node_index="2"/>
<transform node_index="3"><transform x="7"/></transform><transform node_index="9"/></transforms></pose></poses>
<graphs><graph name="g"><transforms><graph node_index="0"/><graph node_index="3"><values><value index="0"/></values></graph>
<graph node_index="8"/></transforms></graph></graphs>)");
    c_anim_node* r = node_named("r");
    c_anim_node* x = node_named("x");
    c_anim_node* y = node_named("y");
    c_anim_node* z = node_named("z");
    ASSERT_EQ(document().m_p_root, r);
    ASSERT_EQ(y->m_p_parent, r);
    ASSERT_EQ(x->m_children, (std::vector<c_anim_node*>{r, y}));

    // y leaves a parent that does not list it; the node that does list it lets go too.
    remove_in_nodes_mode(y);
    EXPECT_EQ(x->m_children, (std::vector<c_anim_node*>{r}));
    EXPECT_EQ(z->m_p_parent, nullptr);
    expect_no_stale_reference();

    remove_in_nodes_mode(x);
    ASSERT_EQ(document().m_nodes.size(), 1u);
    EXPECT_EQ(document().m_nodes[0], z);
    EXPECT_EQ(document().m_p_root, nullptr) << "the root went with x's subtree";
    const c_anim_pose* pose = document().m_poses[0];
    ASSERT_EQ(pose->m_transforms.size(), 2u) << "z's entry and the one that pointed nowhere";
    EXPECT_EQ(pose->m_transforms[0]->m_node_index, 0);
    EXPECT_EQ(pose->m_transforms[1]->m_p_node, nullptr);
    EXPECT_EQ(pose->m_transforms[1]->m_node_index, c_anim_set::no_index);
    EXPECT_EQ(document().m_graphs[0]->m_transforms.size(), 2u) << "z's track and the unlinked one";
    z->m_local.position.x = 0;
    pose->apply(document().m_nodes);
    EXPECT_EQ(z->m_local.position.x, 7.0f);
    expect_no_stale_reference();
    exercise_modes();
}

TEST_F(node_removal, DocumentsWithBadReferencesGoThroughEveryNodeMode)
{
    const char* const documents[] = {
        // Tracks and pose entries on nodes that are not there, keys on graphics that are not.
        R"(<graphics><graphic name="g"/></graphics>
<nodes><node name="a" parent_index="-1"><children><index value="1"/><index value="5"/></children></node>
<node name="b" parent_index="0" graphic_index="4"/></nodes>
<poses><pose name="p"><transforms><transform node_index="7"/><transform node_index="1"/></transforms></pose></poses>
<graphs><graph name="w"><transforms><graph node_index="6"><values><value index="0"/></values></graph></transforms>
<graphics><graph node_index="1"><values><value index="5"><object graphic_index="3"/></value></values></graph>
<graph node_index="9"><values><value index="5"><object graphic_index="0"/></value></values></graph></graphics></graph></graphs>)",
        // A node listed as a child by one node while naming another as its parent.
        R"(<graphics><graphic name="g"/></graphics>
<nodes><node name="a" parent_index="-1"><children><index value="2"/></children></node>
<node name="b" parent_index="-1"/>
<node name="c" parent_index="1"><children><index value="3"/></children></node>
<node name="d" parent_index="0"/></nodes>
<poses><pose name="p"><transforms><transform node_index="2"/><transform node_index="3"/></transforms></pose></poses>
<graphs><graph name="w"><transforms><graph node_index="2"><values><value index="0"/><value index="65535"><value x="9"/></value></values></graph></transforms></graph></graphs>)",
        // Tracks without keys.
        R"(<graphics><graphic name="g"/></graphics>
<nodes><node name="a" parent_index="-1"/></nodes>
<graphs><graph name="w"><transforms><graph node_index="0"/><graph node_index="0"><values/></graph></transforms>
<graphics><graph node_index="0"/></graphics></graph></graphs>)",
        // Transforms that are not numbers.
        R"(<graphics><graphic name="g"/></graphics>
<nodes><node name="a" parent_index="-1"><transform x="nan" y="inf" z="nan" rotation="nan"/><children><index value="1"/></children></node>
<node name="b" parent_index="0"><transform x="1e39" y="-inf" z="1e38" rotation="inf"/></node></nodes>
<poses><pose name="p"><transforms><transform node_index="1"><transform x="nan" z="-1e39"/></transform></transforms></pose></poses>
<graphs><graph name="w"><transforms><graph node_index="1"><values><value index="0"><value x="nan" rotation="inf"/></value>
<value index="65535"><value y="1e38"/></value></values></graph></transforms></graph></graphs>)",
    };
    int i = 0;
    for (const char* text : documents) {
        SCOPED_TRACE(i++);
        load(text);
        exercise_modes();
        // Removal of the selected node, then of the first, until none is left.
        while (!document().m_nodes.empty()) {
            remove_in_nodes_mode(document().m_nodes.back());
            expect_no_stale_reference();
            exercise_modes();
        }
        ASSERT_TRUE(document().save(&m_platform, "saved.xml"));
    }
}

TEST_F(node_removal, AChain60000DeepIsPickedEditedPlayedAndRemovedWithoutRecursion)
{
    const int depth = 60000;
    c_anim_set& set = document();
    c_anim_graphic* g = set.m_graphics.add(KILN_NEW c_anim_graphic);
    g->set_name("g");
    c_anim_node* above = nullptr;
    for (int i = 0; i < depth; ++i) {
        c_anim_node* node = set.m_nodes.add(KILN_NEW c_anim_node(g));
        node->m_local.position = vec3(1.0f, 0.0f, 0.0f);
        node->m_local.set_rotation(i == 0 ? 0.0f : 0.00001f);
        if (above) {
            above->m_children.push_back(node);
            node->m_p_parent = above;
        }
        above = node;
    }
    set.m_p_root = set.m_nodes.front();
    c_anim_graph* walk = set.m_graphs.add(KILN_NEW c_anim_graph);
    walk->set_name("walk");
    c_anim_pose* pose = set.m_poses.add(KILN_NEW c_anim_pose);
    pose->capture(set.m_nodes);

    // The far end is picked, dragged and keyed; the chain plays and is drawn.
    send(c_state_editor::id_anims);
    c_edit_state_anims& m = anims();
    m.m_p_select_tool->turn_on();
    send(m.m_p_select_tool->m_id);
    transform end;
    set.m_nodes.back()->world_transform(end);
    const float units_per_pixel = 2048.0f / 480.0f;
    cursor(int16_t(320 + std::lround(end.position.x / units_per_pixel)),
           int16_t(240 - std::lround(end.position.y / units_per_pixel)));
    state().pointer(m_platform, pointer_press, 0, 0, data());
    EXPECT_GT(position(set.m_nodes, m.m_p_selected_node), depth - 20) << "a node at the far end";
    m.m_p_move_tool->turn_on();
    send(m.m_p_move_tool->m_id);
    state().pointer(m_platform, pointer_drag, 5, 5, data());
    EXPECT_EQ(walk->m_transforms.size(), 1u);
    send(c_edit_state_anims::id_play);
    state().update(m_platform, data());
    state().render(m_platform, data());
    EXPECT_EQ(m.m_skeleton.m_marker_buffers.size(), std::size_t(depth));
    EXPECT_EQ(m.m_skeleton.m_bone_buffers.size(), std::size_t(depth - 1));

    // Removing the second node takes everything below it, pose entries and the track too.
    remove_in_nodes_mode(set.m_nodes[1]);
    ASSERT_EQ(set.m_nodes.size(), 1u);
    EXPECT_TRUE(set.m_nodes[0]->m_children.empty());
    EXPECT_EQ(pose->m_transforms.size(), 1u);
    EXPECT_TRUE(walk->m_transforms.empty());
    EXPECT_EQ(nodes().m_p_selected_node, set.m_nodes[0]);
}
