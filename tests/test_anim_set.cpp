// Animation documents without a window: reading every list, linking indices to pointers (and
// refusing the links that point nowhere or loop), lookups, poses, world transforms, and a table
// of hostile documents that must load, animate and build their draw lists without harm.

#include "kiln2/kiln_anim_set.h"

#include "test_bitmap_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Each test gets a scratch folder at m_root. The platform is never started, so materials are
// created but nothing is drawn.
struct anim_set_test : bmp_test::scratch_folder
{
    c_platform platform; // never started: materials are created, nothing is drawn
    c_anim_set set;

    void load_text(const std::string& text)
    {
        // The document is written as raw bytes into the scratch folder and then loaded by its
        // relative name.
        bmp_test::write_file(m_root / "doc.xml", std::vector<uint8_t>(text.begin(), text.end()));
        set.load(&platform, "doc.xml");
    }

    // A pointer that is not in the node list gives SIZE_MAX, which never equals a real index.
    std::size_t index_of(const c_anim_node* node) const
    {
        for (std::size_t i = 0; i < set.m_nodes.size(); ++i)
            if (set.m_nodes[i] == node)
                return i;
        return SIZE_MAX;
    }
};

// Nodes given as (parent_index, children): each item names itself by its index.
std::string nodes_document(const std::vector<std::pair<int, std::vector<int>>>& nodes)
{
    // {{-1, {1}}, {0, {}}} becomes two nodes: n0 with parent_index -1 and one child index 1, and
    // n1 with parent_index 0 and an empty children list.
    std::string text = "<nodes>";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        text += "<node name=\"n" + std::to_string(i) + "\" parent_index=\"" + std::to_string(nodes[i].first) +
                "\"><children>";
        for (int c : nodes[i].second)
            text += "<index value=\"" + std::to_string(c) + "\"/>";
        text += "</children></node>";
    }
    return text + "</nodes>";
}

void expect_position(const transform& t, float x, float y, float z, const char* where)
{
    SCOPED_TRACE(where);
    EXPECT_NEAR(t.position.x, x, 1e-4f);
    EXPECT_NEAR(t.position.y, y, 1e-4f);
    EXPECT_NEAR(t.position.z, z, 1e-4f);
}
}

TEST_F(anim_set_test, ReadsEveryListAndLinksInRangeIndices)
{
    // A 40 by 24 image at 24 bits needs 40 * 3 = 120 bytes per row, so 120 * 24 zero bytes fill
    // it.
    texture("parts.bmp", bmp_test::make_bmp(40, 24, 24, std::vector<uint8_t>(120 * 24, 0)));
    // Every list holds at least one index outside its range: material 2 of 2, child 7 and parent 5
    // of 3 nodes, graphic 9 and 4 of 2, pose node 9 and graph node 3 of 3.
    load_text(R"(<?xml version="1.0" encoding="UTF-8"?>
<materials><material texture_file_name="parts.bmp"/><material texture_file_name="c1/missing.bmp"/></materials>
<graphics>
  <graphic name="leaf" material_index="1">
    <v0 x="-1" y="2" z="0.5"/><v1 x="1" y="2" z="0"/><v2 x="1" y="-2" z="0"/><v3 x="-1" y="-2" z="0"/>
    <t0 x="0" y="0"/><t1 x="0.5" y="0"/><t2 x="0.5" y="1"/><t3 x="0" y="1"/>
    <c0 r="10" g="20" b="30" a="40"/><c1 r="255" g="255" b="255" a="255"/><c2 r="1" g="2" b="3" a="4"/><c3 r="0" g="0" b="0" a="0"/>
  </graphic>
  <graphic name="stray" material_index="2"><v1 x="7"/></graphic>
</graphics>
<nodes>
  <node name="root" graphic_index="0" parent_index="-1"><transform x="1" y="2" z="3" rotation="1.5"/>
    <children><index value="1"/><index value="7"/><index value="2"/></children></node>
  <node name="a" graphic_index="1" parent_index="0"><children/></node>
  <node name="b" graphic_index="9" parent_index="5"/>
</nodes>
<poses><pose name="default"><transforms>
  <transform node_index="2"><transform x="4" y="5" z="6" rotation="0.25"/></transform>
  <transform node_index="9"/>
</transforms></pose></poses>
<graphs><graph name="walk">
  <transforms><graph node_index="1"><values><value index="0"><value x="1"/></value></values></graph>
              <graph node_index="3"/></transforms>
  <graphics><graph node_index="2"><values><value index="5"><object graphic_index="1"/></value>
                                          <value index="6"><object graphic_index="4"/></value></values></graph></graphics>
</graph></graphs>)");

    ASSERT_EQ(set.m_materials.size(), 2u);
    EXPECT_EQ(set.m_materials[0]->m_texture_file_name, "parts.bmp");
    EXPECT_EQ(set.m_materials[0]->m_width, 40);
    EXPECT_EQ(set.m_materials[0]->m_height, 24);
    // Asking the platform again for the same name returns the same material pointer, which is how
    // the link is confirmed.
    EXPECT_EQ(set.m_materials[0]->m_p_material, platform.get_material("parts.bmp", false));
    EXPECT_FALSE(set.m_materials[0]->m_p_material->m_additive);
    // A texture that cannot be opened leaves the size at 0, but the material exists.
    EXPECT_EQ(set.m_materials[1]->m_width, 0);
    EXPECT_EQ(set.m_materials[1]->m_height, 0);
    EXPECT_EQ(set.m_materials[1]->m_p_material, platform.get_material("c1/missing.bmp", false));

    ASSERT_EQ(set.m_graphics.size(), 2u);
    const c_anim_graphic* leaf = set.m_graphics[0];
    EXPECT_EQ(leaf->get_name(), "leaf");
    // material_index 1 points to the second material, the one whose texture is missing.
    EXPECT_EQ(leaf->m_p_material, set.m_materials[1]);
    EXPECT_EQ(leaf->m_quad.m_p_positions[0], vec3(-1, 2, 0.5f));
    EXPECT_EQ(leaf->m_quad.m_p_uvs[2], vec2(0.5f, 1));
    EXPECT_EQ(leaf->m_quad.m_p_colours[0], rgba(10, 20, 30, 40));
    EXPECT_EQ(leaf->m_quad.m_p_colours[3], rgba(0, 0, 0, 0));
    // Corners the document leaves out stay at the origin with uv 0, in white.
    const c_anim_graphic* stray = set.m_graphics[1];
    // material_index 2 lies past the two materials, so the graphic has no material.
    EXPECT_EQ(stray->m_p_material, nullptr);
    EXPECT_EQ(stray->m_quad.m_p_positions[1], vec3(7, 0, 0));
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(stray->m_quad.m_p_positions[i], vec3());
        EXPECT_EQ(stray->m_quad.m_p_uvs[i], vec2());
        EXPECT_EQ(stray->m_quad.m_p_colours[i], rgba(255, 255, 255, 255));
    }

    ASSERT_EQ(set.m_nodes.size(), 3u);
    c_anim_node* root = set.m_nodes[0];
    EXPECT_EQ(set.m_p_root, root);
    EXPECT_EQ(root->m_name, "root");
    EXPECT_EQ(root->m_p_parent, nullptr);
    EXPECT_EQ(root->m_p_graphic, leaf);
    expect_position(root->m_local, 1, 2, 3, "root");
    EXPECT_FLOAT_EQ(root->m_local.get_rotation(), 1.5f);
    EXPECT_NEAR(root->m_local.matrix[0][1], std::sin(1.5f), 1e-6f);
    // Index 7 stays in the document's list but links to nothing.
    EXPECT_EQ(root->m_child_indices, (std::vector<unsigned short>{1, 7, 2}));
    // The child links come from the children list, skipping 7 and keeping the listed order.
    EXPECT_EQ(root->m_children, (std::vector<c_anim_node*>{set.m_nodes[1], set.m_nodes[2]}));
    EXPECT_EQ(set.m_nodes[1]->m_p_parent, root);
    EXPECT_EQ(set.m_nodes[1]->m_p_graphic, stray);
    // A node with no transform element stands at the origin, unturned.
    expect_position(set.m_nodes[1]->m_local, 0, 0, 0, "a");
    EXPECT_EQ(set.m_nodes[1]->m_local.matrix[0], vec3(1, 0, 0));
    EXPECT_EQ(set.m_nodes[2]->m_parent_index, 5);
    // Node b becomes the root's child through the children list, yet its own parent pointer stays
    // null because parent_index 5 is out of range. The two links are made independently.
    EXPECT_EQ(set.m_nodes[2]->m_p_parent, nullptr);
    EXPECT_EQ(set.m_nodes[2]->m_p_graphic, nullptr);

    ASSERT_EQ(set.m_poses.size(), 1u);
    ASSERT_EQ(set.m_poses[0]->m_transforms.size(), 2u);
    EXPECT_EQ(set.m_poses[0]->m_transforms[0]->m_p_node, set.m_nodes[2]);
    // The pose keeps its entry for node 9, but that entry reaches no node.
    EXPECT_EQ(set.m_poses[0]->m_transforms[1]->m_p_node, nullptr);

    ASSERT_EQ(set.m_graphs.size(), 1u);
    const c_anim_graph* walk = set.m_graphs[0];
    ASSERT_EQ(walk->m_transforms.size(), 2u);
    EXPECT_EQ(walk->m_transforms[0]->m_p_node, set.m_nodes[1]);
    EXPECT_EQ(walk->m_transforms[0]->m_values.at(0).position, vec3(1, 0, 0));
    EXPECT_EQ(walk->m_transforms[1]->m_p_node, nullptr);
    // A track with no values element keeps an empty key map and no node.
    EXPECT_TRUE(walk->m_transforms[1]->m_values.empty());
    ASSERT_EQ(walk->m_graphics.size(), 1u);
    EXPECT_EQ(walk->m_graphics[0]->m_p_node, set.m_nodes[2]);
    EXPECT_EQ(walk->m_graphics[0]->m_values.at(5)->m_p_graphic, stray);
    // A graphic key whose index 4 is out of range links to a null graphic rather than being
    // dropped.
    EXPECT_EQ(walk->m_graphics[0]->m_values.at(6)->m_p_graphic, nullptr);
}

TEST_F(anim_set_test, MissingListsStayEmptyAndAReloadStartsAfresh)
{
    load_text(nodes_document({{-1, {}}}));
    EXPECT_TRUE(set.m_materials.empty());
    EXPECT_TRUE(set.m_graphics.empty());
    EXPECT_TRUE(set.m_poses.empty());
    EXPECT_TRUE(set.m_graphs.empty());
    ASSERT_EQ(set.m_nodes.size(), 1u);
    EXPECT_EQ(set.m_p_root, set.m_nodes[0]);

    // Loading a missing file clears everything from the earlier load, including the root.
    set.load(&platform, "no_such_file.xml");
    EXPECT_TRUE(set.m_nodes.empty());
    EXPECT_EQ(set.m_p_root, nullptr);
    EXPECT_EQ(set.find_graph(""), nullptr);
    // With no root, drawing the set must simply return.
    set.render(&platform);
}

TEST_F(anim_set_test, KeysReadTwiceKeepTheFirstTransformAndTheLastGraphic)
{
    // Transform keys keep the first value at a time, and a value with no index attribute counts as
    // time 0, so it is dropped too. Graphic keys keep the last value that has an object. The bare
    // value with no object leaves key 0 as it was.
    load_text(R"(<graphics><graphic name="a"/><graphic name="b"/></graphics>
<nodes><node parent_index="-1"/></nodes>
<graphs><graph name="g">
  <transforms><graph node_index="0"><values>
    <value index="0"><value x="1"/></value><value index="0"><value x="2"/></value><value><value x="3"/></value>
  </values></graph></transforms>
  <graphics><graph node_index="0"><values>
    <value index="0"><object graphic_index="0"/></value><value index="0"><object graphic_index="1"/></value>
    <value index="0"/>
  </values></graph></graphics>
</graph></graphs>)");
    const c_anim_graph* g = set.find_graph("g");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->m_transforms[0]->m_values.size(), 1u);
    EXPECT_EQ(g->m_transforms[0]->m_values.at(0).position.x, 1.0f);
    ASSERT_EQ(g->m_graphics[0]->m_values.size(), 1u);
    EXPECT_EQ(g->m_graphics[0]->m_values.at(0)->m_p_graphic, set.m_graphics[1]);
}

TEST_F(anim_set_test, LookupsReturnTheFirstExactMatch)
{
    load_text(R"(<graphics><graphic name="eye"/><graphic name="eye"/></graphics>
<poses><pose name="default"/><pose name="Default"/></poses>
<graphs><graph name="walk"/><graph name="idle"/><graph name="walk"/></graphs>)");
    // Lookups compare exactly and are case-sensitive: "Walk" and "walk " both miss. Among
    // duplicate names, the earliest entry wins.
    EXPECT_EQ(set.find_graph("walk"), set.m_graphs[0]);
    EXPECT_EQ(set.find_graph("idle"), set.m_graphs[1]);
    EXPECT_EQ(set.find_graph("Walk"), nullptr);
    EXPECT_EQ(set.find_graph("walk "), nullptr);
    EXPECT_EQ(set.find_pose("Default"), set.m_poses[1]);
    EXPECT_EQ(set.find_pose("hang"), nullptr);
    EXPECT_EQ(set.find_graphic("eye"), set.m_graphics[0]);
    EXPECT_EQ(set.m_graphs[1]->get_name(), "idle");
    EXPECT_EQ(set.m_poses[0]->get_name(), "default");
}

TEST_F(anim_set_test, PoseApplyByIndexAndBlendByLink)
{
    // Only node 0 lists a child. Nodes 2 and 3 name parents but stay off the tree, which makes no
    // difference to the pose.
    load_text(nodes_document({{-1, {1}}, {0, {}}, {1, {}}, {2, {}}}) +
              R"(<poses><pose name="p"><transforms>
  <transform node_index="1"><transform x="10" y="-4" z="1" rotation="2"/></transform>
  <transform node_index="9"><transform x="99"/></transform>
</transforms></pose></poses>)");
    c_anim_pose* pose = set.find_pose("p");
    ASSERT_NE(pose, nullptr);
    // This starting place sets up the blend: from (2, 4, 0) at rotation 1 halfway to (10, -4, 1)
    // at rotation 2 gives (6, 0, 0.5) at rotation 1.5.
    set.m_nodes[1]->m_local.position = vec3(2, 4, 0);
    set.m_nodes[1]->m_local.set_rotation(1);

    // Halfway from where the node stands, the angle as a plain number.
    pose->blend(0.5f);
    expect_position(set.m_nodes[1]->m_local, 6, 0, 0.5f, "blend");
    EXPECT_FLOAT_EQ(set.m_nodes[1]->m_local.get_rotation(), 1.5f);
    EXPECT_NEAR(set.m_nodes[1]->m_local.matrix[0][0], std::cos(1.5f), 1e-6f);

    // apply takes a node list and reaches its nodes by index, unlike blend, which goes through the
    // pose's linked pointers.
    pose->apply(set.m_nodes);
    expect_position(set.m_nodes[1]->m_local, 10, -4, 1, "apply");
    EXPECT_FLOAT_EQ(set.m_nodes[1]->m_local.get_rotation(), 2.0f);
    // The rotation matrix holds -sin in row 1, column 0, so a mismatch between the stored angle
    // and the matrix shows up here.
    EXPECT_NEAR(set.m_nodes[1]->m_local.matrix[1][0], -std::sin(2.0f), 1e-6f);
    // The entry for node 9 of 4 reaches nothing.
    for (std::size_t i : {0u, 2u, 3u})
        expect_position(set.m_nodes[i]->m_local, 0, 0, 0, "untouched");
    // A blend weight of 1 lands exactly on the pose.
    pose->blend(1.0f);
    expect_position(set.m_nodes[1]->m_local, 10, -4, 1, "blend to the end");
}

TEST_F(anim_set_test, WorldTransformComposesParentsUpToTheTop)
{
    load_text(nodes_document({{-1, {1}}, {0, {2}}, {1, {}}}));
    set.m_nodes[0]->m_local.position = vec3(100, 50, 1);
    set.m_nodes[0]->m_local.set_rotation(static_cast<float>(M_PI / 2));
    set.m_nodes[1]->m_local.position = vec3(10, 0, 2);
    set.m_nodes[1]->m_local.set_rotation(static_cast<float>(M_PI / 2));
    set.m_nodes[2]->m_local.position = vec3(5, 1, 0.5f);
    // Only parent locals are composed, so this base offset must not show up in any result.
    set.m_base_transform.position = vec3(1000, 1000, 0); // not part of it

    transform out;
    set.m_nodes[0]->world_transform(out);
    expect_position(out, 100, 50, 1, "root");
    // Turned a quarter: the child's x runs up.
    set.m_nodes[1]->world_transform(out);
    // The root's quarter turn maps the child's (10, 0) to (0, 10), giving (100, 60). The z values
    // add without turning: 1 + 2 = 3.
    expect_position(out, 100, 60, 3, "child");
    // Turned half round by both: x runs left, y runs down.
    set.m_nodes[2]->world_transform(out);
    // Two quarter turns give pi, so (5, 1) maps to (-5, -1): 100 - 5 = 95 and 60 - 1 = 59, with z
    // at 3 + 0.5 = 3.5.
    expect_position(out, 95, 59, 3.5f, "grandchild");
    EXPECT_NEAR(out.get_rotation(), M_PI, 1e-6);
    EXPECT_NEAR(out.matrix[0][0], -1.0f, 1e-6f);
}

// Links are accepted in list order; the one that would close a loop is refused, and a node that
// is someone's child already is not taken again.
TEST_F(anim_set_test, LinkRefusesLoopsAndSecondParents)
{
    struct row
    {
        const char* name;
        std::vector<std::pair<int, std::vector<int>>> nodes;
        std::vector<int> parents;               // linked parent index per node, -1 for none
        std::vector<std::vector<int>> children; // linked children per node
    };
    // In "child loop", links 0→1 and 1→2 are taken. Then 2→0 would close a loop, and 2→1 names a
    // node that is already a child, so both are refused. In "parent loop", node 2's parent 1 would
    // close the ring 0→2→1→0.
    const row rows[] = {
        {"self parent", {{0, {0}}, {0, {}}}, {-1, 0}, {{}, {}}},
        {"parent loop", {{2, {}}, {0, {}}, {1, {}}}, {2, 0, -1}, {{}, {}, {}}},
        {"child loop", {{-1, {1}}, {-1, {2}}, {-1, {0, 1}}}, {-1, -1, -1}, {{1}, {2}, {}}},
        {"shared child", {{-1, {1, 2}}, {0, {2}}, {0, {}}}, {-1, 0, 0}, {{1, 2}, {}, {}}},
        {"repeated child", {{-1, {1, 1, 1}}, {0, {}}}, {-1, 0}, {{1}, {}}},
        {"root as a child", {{-1, {1}}, {0, {0}}}, {-1, 0}, {{1}, {}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        load_text(nodes_document(r.nodes));
        ASSERT_EQ(set.m_nodes.size(), r.nodes.size());
        for (std::size_t i = 0; i < r.nodes.size(); ++i) {
            const c_anim_node* node = set.m_nodes[i];
            EXPECT_EQ(node->m_p_parent ? int(index_of(node->m_p_parent)) : -1, r.parents[i]) << "node " << i;
            std::vector<int> children;
            for (const c_anim_node* c : node->m_children)
                children.push_back(int(index_of(c)));
            EXPECT_EQ(children, r.children[i]) << "node " << i;
        }
    }
}

TEST_F(anim_set_test, ANodeWithoutParentIndexReadsZeroAndIsNotItsOwnParent)
{
    // The first node has no parent_index, so it reads 0 and would be its own parent. Linking
    // refuses that, while node 1 still links to it.
    load_text(R"(<nodes><node name="root"><children><index value="1"/></children></node><node parent_index="0"/></nodes>)");
    EXPECT_EQ(set.m_nodes[0]->m_parent_index, 0);
    EXPECT_EQ(set.m_nodes[0]->m_p_parent, nullptr);
    EXPECT_EQ(set.m_nodes[1]->m_p_parent, set.m_nodes[0]);
    transform out;
    // The test only needs this call to return, since the root names itself as parent.
    set.m_nodes[1]->world_transform(out);
}

// Broken documents: each loads, links, gives every node a world transform, plays every graph at
// the start, middle and end of the timeline, and builds its draw list with each reachable node
// in it once.
TEST_F(anim_set_test, HostileDocumentsNeitherCrashNorHang)
{
    // Each 2-pixel row takes 6 bytes and is padded to 8, so two rows need 16 bytes.
    texture("t.bmp", bmp_test::make_bmp(2, 2, 24, std::vector<uint8_t>(16, 0)));
    const std::string valid_head = R"(<materials><material texture_file_name="t.bmp"/></materials>
<graphics><graphic name="g" material_index="0"/></graphics>)";

    struct row
    {
        const char* name;
        std::string text;
        std::size_t packets; // nodes reachable from the root
    };
    // In "out of range everywhere", child 65535 is dropped and node 1 is kept, giving 2 packets.
    // In "child cycle", node 2's links back to 1 and 0 are refused, leaving 0→1→2. A truncated
    // document leaves no root at all.
    const row rows[] = {
        {"missing file", "", 0},
        {"truncated", valid_head + R"(<nodes><node parent_index="-1"><children><index value="1"/></chil)", 0},
        {"self parent", R"(<nodes><node><children><index value="0"/></children></node></nodes>)", 1},
        {"child cycle", valid_head + nodes_document({{-1, {1}}, {2, {2}}, {1, {1, 0}}}), 3},
        {"out of range everywhere", R"(<materials><material/></materials>
<graphics><graphic material_index="7"/></graphics>
<nodes><node graphic_index="3" parent_index="9"><children><index value="65535"/><index value="1"/></children></node>
       <node graphic_index="0" parent_index="-7"/></nodes>
<poses><pose><transforms><transform node_index="40"/></transforms></pose></poses>
<graphs><graph><transforms><graph node_index="12"><values><value index="3"/></values></graph></transforms>
<graphics><graph node_index="1"><values><value index="0"><object graphic_index="30"/></value></values></graph>
          <graph node_index="30"><values><value index="0"><object graphic_index="0"/></value></values></graph></graphics>
</graph></graphs>)",
         2},
        {"empty tracks", valid_head + nodes_document({{-1, {}}}) + R"(<graphs><graph>
<transforms><graph node_index="0"/><graph node_index="0"><values/></graph></transforms>
<graphics><graph node_index="0"/></graphics></graph></graphs>)",
         1},
        {"no key at 0", valid_head + nodes_document({{-1, {}}}) + R"(<graphs><graph>
<transforms><graph node_index="0"><values><value index="30000"><value x="1"/></value></values></graph></transforms>
<graphics><graph node_index="0"><values><value index="65535"><object graphic_index="0"/></value></values></graph></graphics>
</graph></graphs>)",
         1},
        {"graph names a missing node", valid_head + nodes_document({{-1, {}}}) + R"(<graphs><graph name="walk">
<transforms><graph node_index="5"><values><value index="0"/><value index="65535"/></values></graph></transforms>
<graphics><graph node_index="5"><values><value index="0"><object graphic_index="0"/></value></values></graph></graphics>
</graph></graphs>)",
         1},
        {"not a number", valid_head + R"(<nodes><node parent_index="-1"><transform x="nan" z="nan" rotation="inf"/>
<children><index value="1"/></children></node><node parent_index="0"><transform z="-nan"/></node></nodes>)",
         2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // An empty text stands for loading a file that does not exist.
        if (r.text.empty())
            set.load(&platform, "missing.xml");
        else
            load_text(r.text);
        // load has already linked, so this second link must not add duplicate children, or the
        // packet counts would grow.
        set.link();
        transform out;
        for (const c_anim_node* node : set.m_nodes)
            node->world_transform(out);
        for (const c_anim_pose* pose : set.m_poses) {
            pose->apply(set.m_nodes);
            pose->blend(0.5f);
        }
        for (const c_anim_graph* graph : set.m_graphs)
            for (uint16_t t : {uint16_t(0), uint16_t(30000), uint16_t(65535)})
                graph->apply(t);

        c_anim_node::draw_list list;
        // Documents that give no root produce an empty list, matching their expected count of 0.
        if (set.m_p_root)
            set.m_p_root->render(&platform, set.m_base_transform, list);
        EXPECT_EQ(list.size(), r.packets);
        for (const c_anim_node::render_packet& packet : list)
            EXPECT_FALSE(std::isnan(packet.m_z));
        // Drawing the whole set must return even though the platform was never started.
        set.render(&platform);
    }
}

// Both walks go without recursion, so a chain as deep as 16-bit indices allow fits.
TEST_F(anim_set_test, ADeepChainWalksWithoutRecursion)
{
    // The chain has 60000 nodes, which stays below the 65536 that unsigned 16-bit child indices
    // can reach.
    const int depth = 60000;
    std::string text = "<nodes>";
    for (int i = 0; i < depth; ++i)
        text += "<node parent_index=\"" + std::to_string(i - 1) + "\"><transform x=\"1\"/><children><index value=\"" +
                std::to_string(i + 1) + "\"/></children></node>";
    load_text(text + "</nodes>");
    ASSERT_EQ(set.m_nodes.size(), std::size_t(depth));
    // Parent indices are signed 16-bit: the chain of parents runs up from node 32767.
    transform out;
    // Node 32767 has parent index 32766, and every index up the chain to the root fits in a signed
    // 16-bit value. Its chain therefore holds 32768 nodes, each at x 1, giving x 32768.
    set.m_nodes[32767]->world_transform(out);
    EXPECT_FLOAT_EQ(out.position.x, 32768.0f);
    c_anim_node::draw_list list;
    set.m_p_root->render(&platform, set.m_base_transform, list);
    // The draw walk follows child lists, which reach all 60000 nodes. All depths are equal, so
    // walk order holds: the root comes first at x 1 and the deepest node last at x 60000.
    EXPECT_EQ(list.size(), std::size_t(depth));
    EXPECT_FLOAT_EQ(list.begin()->m_transform.position.x, 1.0f);
    EXPECT_FLOAT_EQ(list.rbegin()->m_transform.position.x, float(depth));
}
