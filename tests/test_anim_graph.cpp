// Evaluating graphs and building draw lists, without a window: transform tracks between, on
// and outside their keys, graphic tracks stepping, the order of tracks, and the depth order of
// the packets.

#include "kiln2/kiln_anim_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
transform at(float x, float rotation = 0.0f)
{
    transform t;
    t.position = vec3(x, 0, 0);
    t.set_rotation(rotation);
    return t;
}

// A set of nodes built in code and linked, with a graphic per node so packets can be told apart.
struct built_set
{
    c_anim_set set;

    // (parent, children, local x, local z) per node.
    built_set(const std::vector<std::pair<int, std::vector<unsigned short>>>& tree, const std::vector<vec3>& places)
    {
        for (std::size_t i = 0; i < tree.size(); ++i) {
            c_anim_graphic* graphic = set.m_graphics.add(KILN_NEW c_anim_graphic);
            graphic->m_name = std::to_string(i);
            c_anim_node* node = set.m_nodes.add(KILN_NEW c_anim_node);
            node->m_graphic_index = static_cast<uint16_t>(i);
            node->m_parent_index = static_cast<int16_t>(tree[i].first);
            node->m_child_indices = tree[i].second;
            node->m_local.position = places[i];
        }
        set.link();
    }

    // The graphic names of the packets in drawing order.
    std::string order()
    {
        c_anim_node::draw_list list;
        set.m_p_root->render(nullptr, set.m_base_transform, list);
        std::string names;
        for (const c_anim_node::render_packet& packet : list)
            names += packet.m_p_graphic->m_name;
        return names;
    }
};
}

TEST(anim_track, TransformTrackInterpolatesBetweenKeysAndHoldsOutsideThem)
{
    c_anim_graph::graph_transform track;
    track.m_values[1000] = at(10);
    track.m_values[3000] = at(30, 1.0f);
    struct row
    {
        uint16_t time;
        float x;
        float rotation;
    };
    const row rows[] = {
        {0, 10, 0},       // before the first key: the first holds
        {999, 10, 0},     //
        {1000, 10, 0},    // on a key
        {2000, 20, 0.5f}, // halfway
        {2500, 25, 0.75f},
        {3000, 30, 1},    // on the last key
        {65535, 30, 1},   // after it: the last holds
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.time);
        transform target = at(-99, -99);
        track.apply(r.time, target);
        EXPECT_NEAR(target.position.x, r.x, 1e-4f);
        EXPECT_NEAR(target.get_rotation(), r.rotation, 1e-6f);
        EXPECT_NEAR(target.matrix[0][1], std::sin(r.rotation), 1e-6f);
    }

    c_anim_graph::graph_transform empty;
    transform target = at(-99, 2);
    empty.apply(500, target);
    EXPECT_EQ(target.position.x, -99.0f);
    EXPECT_EQ(target.get_rotation(), 2.0f);
}

TEST(anim_track, TransformTrackAcrossTheWholeTimeline)
{
    c_anim_graph::graph_transform track;
    track.m_values[0] = at(0, 3.0f);
    track.m_values[65535] = at(100, -3.0f);
    transform target;
    track.apply(0, target);
    EXPECT_EQ(target.position.x, 0.0f);
    track.apply(65535, target);
    EXPECT_EQ(target.position.x, 100.0f);
    track.apply(32768, target);
    EXPECT_NEAR(target.position.x, 100.0 * 32768 / 65535, 1e-4);
    // The long way round, through 0 rather than near pi.
    EXPECT_NEAR(target.get_rotation(), 3.0 - 6.0 * 32768 / 65535, 1e-6);
    EXPECT_LT(std::fabs(target.get_rotation()), 1e-4f);
}

TEST(anim_track, GraphicTrackStepsToTheLastKeyAtOrBeforeTheTime)
{
    c_anim_graphic a, b, before;
    c_anim_graph::graph_graphic track;
    track.m_values.add(1000, KILN_NEW c_anim_graph::graph_graphic::node)->m_p_graphic = &a;
    track.m_values.add(3000, KILN_NEW c_anim_graph::graph_graphic::node)->m_p_graphic = &b;
    struct row
    {
        uint16_t time;
        const c_anim_graphic* shown;
    };
    const row rows[] = {{0, &before}, {999, &before}, {1000, &a}, {2999, &a}, {3000, &b}, {65535, &b}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.time);
        c_anim_graphic* target = &before;
        track.apply(r.time, &target);
        EXPECT_EQ(target, r.shown);
    }

    c_anim_graph::graph_graphic empty;
    c_anim_graphic* target = &before;
    empty.apply(5000, &target);
    EXPECT_EQ(target, &before);
}

TEST(anim_track, GraphAppliesTrackByTrackAndSkipsUnlinkedOnes)
{
    built_set s({{-1, {1}}, {0, {}}}, {vec3(), vec3()});
    c_anim_graph* graph = s.set.m_graphs.add(KILN_NEW c_anim_graph);
    // Two tracks on node 1: the later one wins. A track on node 7 links to nothing.
    for (uint16_t node : {1, 1, 7}) {
        c_anim_graph::graph_transform* track = graph->m_transforms.add(KILN_NEW c_anim_graph::graph_transform);
        track->m_node_index = node;
        track->m_values[0] = at(float(graph->m_transforms.size()));
    }
    // A graphic key whose index points nowhere leaves the node with no graphic.
    c_anim_graph::graph_graphic* shown = graph->m_graphics.add(KILN_NEW c_anim_graph::graph_graphic);
    shown->m_node_index = 0;
    shown->m_values.add(100, KILN_NEW c_anim_graph::graph_graphic::node)->m_graphic_index = 1;
    shown->m_values.add(200, KILN_NEW c_anim_graph::graph_graphic::node)->m_graphic_index = 9;
    s.set.link();

    graph->apply(0);
    EXPECT_EQ(s.set.m_nodes[1]->m_local.position.x, 2.0f);
    EXPECT_EQ(s.set.m_nodes[0]->m_p_graphic, s.set.m_graphics[0]);
    graph->apply(150);
    EXPECT_EQ(s.set.m_nodes[0]->m_p_graphic, s.set.m_graphics[1]);
    graph->apply(250);
    EXPECT_EQ(s.set.m_nodes[0]->m_p_graphic, nullptr);
    // The graphic a node shows stays until a track changes it.
    graph->apply(50);
    EXPECT_EQ(s.set.m_nodes[0]->m_p_graphic, nullptr);
}

TEST(anim_render, PacketsGoByWorldDepthThenWalkOrder)
{
    // 0 has children 1 and 4; 1 has 2 and 3. Local z: 0.5, -1, 0, 0.5, 0.
    built_set s({{-1, {1, 4}}, {0, {2, 3}}, {1, {}}, {1, {}}, {0, {}}},
                {vec3(0, 0, 0.5f), vec3(0, 0, -1), vec3(0, 0, 0), vec3(0, 0, 0.5f), vec3(0, 0, 0)});
    // World z: 0.5, -0.5, -0.5, 0, 0.5. Equal z keep the depth-first order: 1 before 2, 0 before 4.
    EXPECT_EQ(s.order(), "12304");
    s.set.m_base_transform.position = vec3(0, 0, -10);
    EXPECT_EQ(s.order(), "12304");
}

TEST(anim_render, PacketsCarryWorldTransformsUnderTheBase)
{
    built_set s({{-1, {1}}, {0, {}}}, {vec3(10, 0, 1), vec3(0, 5, 1)});
    s.set.m_base_transform.position = vec3(100, 200, 3);
    s.set.m_base_transform.set_rotation(static_cast<float>(M_PI / 2));
    c_anim_node::draw_list list;
    s.set.m_p_root->render(nullptr, s.set.m_base_transform, list);
    ASSERT_EQ(list.size(), 2u);
    auto it = list.begin();
    EXPECT_FLOAT_EQ(it->m_z, 4.0f);
    EXPECT_NEAR(it->m_transform.position.x, 100, 1e-4);
    EXPECT_NEAR(it->m_transform.position.y, 210, 1e-4);
    ++it;
    EXPECT_FLOAT_EQ(it->m_z, 5.0f);
    // The root's quarter turn makes the child's y run towards -x.
    EXPECT_NEAR(it->m_transform.position.x, 95, 1e-4);
    EXPECT_NEAR(it->m_transform.position.y, 210, 1e-4);
    EXPECT_NEAR(it->m_transform.get_rotation(), M_PI / 2, 1e-6);
}

TEST(anim_render, NodesOffTheTreeOrWithoutAGraphicStillLetTheirChildrenDraw)
{
    // Node 3 names 0 as its parent but no one lists it: it is not drawn.
    built_set s({{-1, {1}}, {0, {2}}, {1, {}}, {0, {}}}, {vec3(), vec3(), vec3(), vec3()});
    EXPECT_EQ(s.order(), "012");
    s.set.m_nodes[1]->m_p_graphic = nullptr;
    c_anim_node::draw_list list;
    s.set.m_p_root->render(nullptr, s.set.m_base_transform, list);
    ASSERT_EQ(list.size(), 3u);
    auto it = list.begin();
    EXPECT_EQ((++it)->m_p_graphic, nullptr);
    EXPECT_EQ((++it)->m_p_graphic, s.set.m_graphics[2]);
    // No window: drawing the set skips every quad, materials or not.
    c_platform platform;
    s.set.render(&platform);
}
