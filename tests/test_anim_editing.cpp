// The editing operations of the animation model, as the editor's modes call them: tracks made
// and keyed, keys and tracks removed, graphic keys replaced in place, nodes linked and
// unlinked, poses captured; and the refusals that keep the tree a tree.

#include "kiln2/kiln_anim_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// Builds a local transform from x, y and rotation with z fixed at 0.5; the cases read keys back
// through key_x, so a key taken while the node stood at at(7) reads 7.0f.
transform at(float x, float y = 0.0f, float rotation = 0.0f)
{
    transform t;
    t.position = vec3(x, y, 0.5f);
    t.set_rotation(rotation);
    return t;
}

// Three nodes, two graphics and an empty graph.
struct editing
{
    // Each node starts at its own x (1, 2 and 3), so the x of a key shows which node and which
    // moment it was taken from.
    c_anim_node a{nullptr}, b{nullptr}, c{nullptr};
    c_anim_graphic g0, g1;
    // Starts with no tracks; every case gets a fresh fixture, so tracks never carry over between
    // cases.
    c_anim_graph graph;

    editing()
    {
        a.m_local = at(1);
        b.m_local = at(2);
        c.m_local = at(3);
    }

    // Lists the times of the node's transform keys in the order the track holds them, which the
    // cases expect to be ascending; a node without a transform track gives an empty list.
    std::vector<unsigned short> transform_keys(const c_anim_node& node) const
    {
        std::vector<unsigned short> keys;
        if (const auto* track = graph.find_transform_track(&node))
            for (const auto& key : track->m_values)
                keys.push_back(key.first);
        return keys;
    }

    // Maps each key time to the graphic its key object points at, so a key replaced in place shows
    // its new graphic.
    std::map<unsigned short, const c_anim_graphic*> graphic_keys(const c_anim_node& node) const
    {
        std::map<unsigned short, const c_anim_graphic*> keys;
        if (const auto* track = graph.find_graphic_track(&node))
            for (const auto& key : track->m_values)
                keys[key.first] = key.second->m_p_graphic;
        return keys;
    }

    // The track pointer is used without a check and at() throws for an absent time, so callers
    // must know both the track and the key exist.
    float key_x(const c_anim_node& node, unsigned short time) const
    {
        return graph.find_transform_track(&node)->m_values.at(time).position.x;
    }
};

// Lets expectations be written as keys{0, 65535}.
typedef std::vector<unsigned short> keys;

// The name goes into SCOPED_TRACE, so a failure shows which case it came from.
struct editing_case
{
    const char* name;
    std::function<void(editing&)> run;
};

// Each entry runs on its own editing fixture in the loop of the first test below.
const editing_case editing_cases[] = {
    {"a new transform track holds the node's transform at both ends; ensuring again keeps its keys",
     [](editing& e) {
         // Creating the track seeds keys at 0 and 65535 from the node's current local transform, x
         // = 1.
         e.graph.ensure_transform_track(&e.a);
         ASSERT_EQ(e.graph.m_transforms.size(), 1u);
         EXPECT_EQ(e.graph.m_transforms[0]->m_p_node, &e.a);
         EXPECT_EQ(e.transform_keys(e.a), (keys{0, 65535}));
         EXPECT_EQ(e.key_x(e.a, 0), 1.0f);
         EXPECT_EQ(e.key_x(e.a, 65535), 1.0f);
         // The node moves to x = 7 and is keyed at 30000 before ensuring again; ensuring must
         // neither add a second track nor reseed the existing keys.
         e.a.m_local = at(7);
         e.graph.set_transform_key(30000, &e.a);
         e.graph.ensure_transform_track(&e.a);
         EXPECT_EQ(e.graph.m_transforms.size(), 1u);
         EXPECT_EQ(e.transform_keys(e.a), (keys{0, 30000, 65535}));
         EXPECT_EQ(e.key_x(e.a, 0), 1.0f) << "the old keys stay as they were";
         EXPECT_EQ(e.key_x(e.a, 30000), 7.0f);
     }},
    {"keys at the ends replace the boundary keys, keys between add or replace",
     [](editing& e) {
         // Each set_transform_key copies the node's local transform at that moment, so the node is
         // moved before each call.
         e.graph.ensure_transform_track(&e.a);
         e.a.m_local = at(5, 6, 0.25f);
         e.graph.set_transform_key(0, &e.a);
         e.a.m_local = at(8);
         e.graph.set_transform_key(65535, &e.a);
         e.a.m_local = at(9);
         e.graph.set_transform_key(100, &e.a);
         e.a.m_local = at(10);
         // A second key at 100 replaces the first, leaving one key there with x = 10.
         e.graph.set_transform_key(100, &e.a);
         EXPECT_EQ(e.transform_keys(e.a), (keys{0, 100, 65535}));
         const transform& first = e.graph.m_transforms[0]->m_values.at(0);
         EXPECT_EQ(first.position, vec3(5, 6, 0.5f));
         EXPECT_EQ(first.get_rotation(), 0.25f);
         // A fresh transform with the same rotation supplies the expected matrix, so this proves
         // the key copies the matrix along with position and rotation.
         EXPECT_EQ(first.matrix.columns[0].y, at(0, 0, 0.25f).matrix.columns[0].y) << "the whole transform, matrix too";
         EXPECT_EQ(e.key_x(e.a, 65535), 8.0f);
         EXPECT_EQ(e.key_x(e.a, 100), 10.0f);
     }},
    {"a new graphic track gets only its one key; a second key at that time keeps the key object",
     [](editing& e) {
         // Unlike set_transform_key, which stops on a node without a track (see the last test),
         // this creates the graphic track itself.
         e.graph.set_graphic_key(500, &e.b, &e.g0);
         ASSERT_EQ(e.graph.m_graphics.size(), 1u);
         EXPECT_EQ(e.graph.m_graphics[0]->m_p_node, &e.b);
         // The key object is kept so the replacement below can be checked to reuse it; its graphic
         // index reads 0.
         const c_anim_graph::graph_graphic::node* key = e.graph.m_graphics[0]->m_values.at(500);
         EXPECT_EQ(key->m_graphic_index, 0);
         e.graph.set_graphic_key(500, &e.b, &e.g1);
         EXPECT_EQ(e.graph.m_graphics.size(), 1u);
         EXPECT_EQ(e.graph.m_graphics[0]->m_values.at(500), key) << "the same object";
         EXPECT_EQ(e.graphic_keys(e.b), (std::map<unsigned short, const c_anim_graphic*>{{500, &e.g1}}));
         EXPECT_TRUE(e.graph.m_transforms.empty()) << "no transform track comes with it";
     }},
    {"removing keys at 0, then 30000 and 65535 deletes the track",
     [](editing& e) {
         // The track starts with keys 0 and 65535, and 30000 is added, so three removals leave it
         // empty and it is deleted.
         e.graph.ensure_transform_track(&e.a);
         e.graph.set_transform_key(30000, &e.a);
         e.graph.remove_keys(0, &e.a);
         EXPECT_EQ(e.transform_keys(e.a), (keys{30000, 65535}));
         e.graph.remove_keys(30000, &e.a);
         e.graph.remove_keys(65535, &e.a);
         EXPECT_TRUE(e.graph.m_transforms.empty());
     }},
    {"a time with a transform key only removes just that key",
     [](editing& e) {
         e.graph.ensure_transform_track(&e.a);
         e.graph.set_transform_key(100, &e.a);
         // The graphic key sits at 200, so removing at 100 touches only the transform track.
         e.graph.set_graphic_key(200, &e.a, &e.g0);
         e.graph.remove_keys(100, &e.a);
         EXPECT_EQ(e.transform_keys(e.a), (keys{0, 65535}));
         EXPECT_EQ(e.graphic_keys(e.a).size(), 1u);
         e.graph.remove_keys(200, &e.a);
         EXPECT_TRUE(e.graph.m_graphics.empty()) << "its last key gone, the graphic track goes";
         EXPECT_EQ(e.graph.m_transforms.size(), 1u);
     }},
    {"removing keys deletes a track that had none already, and only the node's first tracks",
     [](editing& e) {
         // An empty track is added directly, without seeded keys; ensuring then finds it by its
         // node and adds none.
         e.graph.m_transforms.add(KILN_NEW c_anim_graph::graph_transform)->m_p_node = &e.a;
         e.graph.ensure_transform_track(&e.a);
         EXPECT_EQ(e.graph.m_transforms.size(), 1u) << "an empty track is still a track";
         // A second transform track for the same node, with a key at 7, and an empty graphic track
         // follow.
         auto* second = e.graph.m_transforms.add(KILN_NEW c_anim_graph::graph_transform);
         second->m_p_node = &e.a;
         second->set_key(7, at(1));
         e.graph.m_graphics.add(KILN_NEW c_anim_graph::graph_graphic)->m_p_node = &e.a;
         // 12345 matches no key, yet the node's first transform track and its graphic track go
         // because they hold no keys; the second transform track, found later in the list, stays.
         e.graph.remove_keys(12345, &e.a);
         ASSERT_EQ(e.graph.m_transforms.size(), 1u);
         EXPECT_EQ(e.graph.m_transforms[0], second);
         EXPECT_TRUE(e.graph.m_graphics.empty());
     }},
    {"removing the tracks of a node with only a graphic track deletes that track and nothing else",
     [](editing& e) {
         e.graph.ensure_transform_track(&e.a);
         // a gets both kinds of track and b only a graphic one, so removing b's tracks must leave
         // a's two alone.
         e.graph.set_graphic_key(0, &e.a, &e.g0);
         e.graph.set_graphic_key(0, &e.b, &e.g1);
         e.b.m_p_graphic = &e.g1;
         e.graph.remove_tracks(&e.b);
         EXPECT_EQ(e.graph.m_transforms.size(), 1u);
         ASSERT_EQ(e.graph.m_graphics.size(), 1u);
         EXPECT_EQ(e.graph.m_graphics[0]->m_p_node, &e.a);
         EXPECT_EQ(e.b.m_p_graphic, &e.g1) << "the node keeps what it shows";
         // c has no tracks; both calls leave the two remaining tracks untouched.
         e.graph.remove_tracks(&e.c);
         e.graph.remove_keys(0, &e.c);
         EXPECT_EQ(e.graph.m_transforms.size() + e.graph.m_graphics.size(), 2u) << "a node without tracks";
     }},
    {"a pose captured from no nodes is empty; capturing again replaces the entries",
     [](editing& e) {
         c_anim_pose pose;
         c_ptr_vector<c_anim_node> none;
         pose.capture(none);
         EXPECT_TRUE(pose.m_transforms.empty());
         c_ptr_vector<c_anim_node> nodes;
         // The list owns these nodes; each is made with a graphic and placed at its own x.
         nodes.add(KILN_NEW c_anim_node(&e.g0))->m_local = at(4);
         nodes.add(KILN_NEW c_anim_node(&e.g1))->m_local = at(5);
         pose.capture(nodes);
         // Node 0 moves to 6 and the pose is captured again; entries are replaced, not appended,
         // so two remain and entry 0 reads 6.
         nodes[0]->m_local = at(6);
         pose.capture(nodes);
         ASSERT_EQ(pose.m_transforms.size(), 2u);
         // Entries follow the node list: entry i records index i and the node at i.
         for (uint16_t i = 0; i < 2; ++i) {
             EXPECT_EQ(pose.m_transforms[i]->m_node_index, i);
             EXPECT_EQ(pose.m_transforms[i]->m_p_node, nodes[i]);
         }
         EXPECT_EQ(pose.m_transforms[0]->m_transform.position.x, 6.0f);
         // Both nodes are zeroed first, so only apply can bring back 6 and 5.
         nodes[0]->m_local = at(0);
         nodes[1]->m_local = at(0);
         pose.apply(nodes);
         EXPECT_EQ(nodes[0]->m_local.position.x, 6.0f) << "applied right after, each node gets its own back";
         EXPECT_EQ(nodes[1]->m_local.position.x, 5.0f);
     }},
    {"detaching the middle of three children keeps the other two in order",
     [](editing& e) {
         // A local parent; the fixture's nodes become its children in the order added.
         c_anim_node parent(nullptr);
         parent.add_child(&e.a);
         parent.add_child(&e.b);
         parent.add_child(&e.c);
         EXPECT_EQ(e.b.m_p_parent, &parent);
         e.b.detach_from_parent();
         EXPECT_EQ(parent.m_children, (std::vector<c_anim_node*>{&e.a, &e.c}));
         EXPECT_EQ(e.b.m_p_parent, nullptr);
         // b no longer has a parent, so the second detach must leave the parent's list at two.
         e.b.detach_from_parent();
         EXPECT_EQ(parent.m_children.size(), 2u) << "without a parent nothing happens";
     }},
    {"a new node carries its graphic at its parent's origin and names change as given",
     [](editing& e) {
         // A new node takes the graphic it is given and default values for everything else.
         const c_anim_node node(&e.g1);
         EXPECT_EQ(node.m_p_graphic, &e.g1);
         EXPECT_EQ(node.m_local.position, vec3());
         EXPECT_EQ(node.m_local.get_rotation(), 0.0f);
         EXPECT_EQ(node.m_graphic_index, 0);
         EXPECT_EQ(node.m_parent_index, -1);
         EXPECT_TRUE(node.m_child_indices.empty() && node.m_children.empty() && !node.m_p_parent);
         e.a.set_name("leg");
         e.graph.set_name("walk");
         c_anim_pose pose;
         pose.set_name("");
         EXPECT_EQ(e.a.m_name, "leg");
         EXPECT_EQ(e.graph.get_name(), "walk");
         // A default entry has index 0 and no node.
         const c_anim_pose::node_transform entry;
         EXPECT_EQ(entry.m_node_index, 0);
         EXPECT_EQ(entry.m_p_node, nullptr);
     }},
};
}

// An ASSERT inside a case returns only from its lambda, so the loop still runs the remaining
// cases.
TEST(anim_editing, OperationsOfGraphsNodesAndPoses)
{
    for (const editing_case& c : editing_cases) {
        SCOPED_TRACE(c.name);
        editing e;
        c.run(e);
    }
}

TEST(anim_editing, KeyingANodeWithoutATrackAndLinkingAParentedNodeStop)
{
    editing e;
    // The pattern expects the failing expression 0 from a file whose path contains
    // kiln_anim_graph.
    EXPECT_DEATH(e.graph.set_transform_key(10, &e.a), "Assertion failed: 0, file .*kiln_anim_graph");

    // No node is ever moved under another parent, nor under itself or its own descendant.
    e.a.add_child(&e.b);
    // Each death statement runs in a child process that dies, so the link of b under a made above
    // stays for the checks that follow.
    EXPECT_DEATH(e.c.add_child(&e.b), "Assertion failed");
    EXPECT_DEATH(e.a.add_child(&e.a), "Assertion failed");
    // b is already a's child, so a under b would make a cycle.
    EXPECT_DEATH(e.b.add_child(&e.a), "Assertion failed");
}
