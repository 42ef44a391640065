// What the nodes, poses and animations modes share, without a window: the pointer in edit-view
// units, the nearest-node pick, the move, rotate and depth tools, the depth read-out, the
// overlay's buffers, and the world transforms it computes once per node.

#include "editor_fixture.h"

#include "h/cskeletonrenderer.h"
#include "h/cworldtransforms.h"
#include "h/nodetools.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
class skeleton : public editor_test::editor_fixture
{
protected:
    c_skeleton_renderer m_overlay;
    c_anim_graphic m_graphic;

    c_anim_node* add_node(float x, float y, c_anim_node* parent = nullptr, float rotation = 0.0f)
    {
        c_anim_node* node = document().m_nodes.add(KILN_NEW c_anim_node(&m_graphic));
        node->m_local.position = vec3(x, y, 0.0f);
        node->m_local.set_rotation(rotation);
        if (parent)
            parent->add_child(node);
        else if (!document().m_p_root)
            document().m_p_root = node;
        return node;
    }

    // The pixel whose position maps to (x, y) in the edit view, at 640 x 480.
    void cursor_at(float x, float y)
    {
        const float units_per_pixel = 2.0f * editor().camera.scene_width / 480.0f;
        cursor(static_cast<int16_t>(std::lround(320.0f + x / units_per_pixel)),
               static_cast<int16_t>(std::lround(240.0f - y / units_per_pixel)));
    }

    c_anim_node* pick() { return m_overlay.pick_nearest_node(m_platform, document(), &editor()); }
};
}

TEST_F(skeleton, ThePointerMapsToTheEditViewAtAnyZoomAndPastTheWindowsEdges)
{
    struct row
    {
        int16_t px, py;
        float scene_width;
        float x, y;
    };
    const row rows[] = {
        {320, 240, 1024.0f, 0.0f, 0.0f},
        {640, 0, 1024.0f, 1365.333f, 1024.0f},
        {0, 480, 1024.0f, -1365.333f, -1024.0f},
        {320, 0, 921.6f, 0.0f, 921.6f},
        // Left of and above the window the stored position is negative, not 65535 and more.
        {-48, -10, 1024.0f, -1570.133f, 1066.667f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.px << ", " << r.py << " at " << r.scene_width);
        editor().camera.scene_width = r.scene_width;
        cursor(r.px, r.py);
        float x = -1.0f, y = -1.0f;
        screen_to_edit_view(m_platform, x, y, &editor());
        EXPECT_NEAR(x, r.x, 0.01f);
        EXPECT_NEAR(y, r.y, 0.01f);
    }

    // A window of odd width keeps the half pixel.
    m_platform.set_screen_size(m_application, 641, 480, m_platform);
    editor().camera.scene_width = 1024.0f;
    cursor(320, 240);
    float x = 0.0f, y = 0.0f;
    screen_to_edit_view(m_platform, x, y, &editor());
    EXPECT_NEAR(x, -0.5f / 480.0f * 2048.0f, 1e-3f);
}

TEST_F(skeleton, ThePickTakesTheNearestWorldOriginTheEarlierOnATieAndHasNoLimit)
{
    EXPECT_EQ(pick(), nullptr) << "no nodes, nothing found";

    // Places on whole pixels: 2048 units over 480 pixels, 128 units are 30 pixels.
    c_anim_node* body = add_node(0, 0);
    c_anim_node* left = add_node(-256, 0, body);
    c_anim_node* right = add_node(256, 0, body);
    // Its world position, not its local one, is measured: under a parent turned a quarter turn
    // its local (192, 0) stands at (-256, 192).
    c_anim_node* arm = add_node(-256, 0, nullptr, 1.5707963f);
    c_anim_node* hand = add_node(192, 0, arm);

    struct row
    {
        float x, y;
        c_anim_node* expected;
        const char* why;
    };
    const row rows[] = {
        {10, 5, body, "nearest"},
        {-250, 5, left, "left and arm share a place: the earlier in the list wins"},
        {0, 0, body, "on the node"},
        {128, 0, body, "halfway between body and right: the earlier"},
        {132, 0, right, "a pixel nearer to right"},
        {-256, 180, hand, "world, not local, position"},
        {2000, -1000, right, "far from everything, still the nearest"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        cursor_at(r.x, r.y);
        EXPECT_EQ(pick(), r.expected);
    }
}

TEST_F(skeleton, TheToolsMoveRotateAndRelayerTheLocalTransform)
{
    c_anim_node* top = add_node(0, 0, nullptr, 1.5707963f);
    c_anim_node* child = add_node(100, 50, top);

    // A drag to the right moves the child right on the screen: under a quarter turn, that is
    // down its local y.
    node_tools::move(*child, 30, 0);
    EXPECT_NEAR(child->m_local.position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(child->m_local.position.y, 20.0f, 1e-3f);
    transform world;
    child->world_transform(world);
    EXPECT_NEAR(world.position.x, -20.0f, 1e-3f) << "was -50, now 30 units further right";

    // Up on the screen (y down in pixels) is up in the view, a pixel a unit at any zoom.
    for (float width : {1024.0f, 921.6f, 100.0f}) {
        editor().camera.scene_width = width;
        node_tools::move(*top, 4, -10);
        EXPECT_EQ(top->m_local.position, vec3(4, 10, 0));
        top->m_local.position = vec3();
    }

    node_tools::rotate(*top, 25);
    EXPECT_NEAR(top->m_local.get_rotation(), 1.5707963f + 0.25f, 1e-6f);
    EXPECT_NEAR(top->m_local.matrix.columns[0].x, std::cos(1.5707963f + 0.25f), 1e-6f) << "the matrix follows";
    node_tools::rotate(*top, -25);

    node_tools::change_depth(*child, 50);
    EXPECT_NEAR(child->m_local.position.z, 0.5f, 1e-6f);
    node_tools::change_depth(*child, -100);
    EXPECT_NEAR(child->m_local.position.z, -0.5f, 1e-6f);
}

TEST_F(skeleton, TheDepthReadOutTruncatesTowardZeroAndStaysDefinedForAnyDepth)
{
    struct row
    {
        float z;
        const char* text;
    };
    const row rows[] = {
        {0.5f, "50"},
        {-0.5f, "-50"},
        {0.999f, "100"},
        {-0.004f, "0"},
        {0.0f, "0"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {1e30f, "2147483647"},
        {-std::numeric_limits<float>::infinity(), "-2147483648"},
    };
    c_anim_node node(nullptr);
    for (const row& r : rows) {
        SCOPED_TRACE(r.z);
        node.m_local.position.z = r.z;
        EXPECT_EQ(node_tools::depth_text(&node), r.text);
    }
    EXPECT_EQ(node_tools::depth_text(nullptr), "");
}

TEST_F(skeleton, TheOverlayHasADotPerNodeABonePerParentedNodeAndReleasesThemWhenOff)
{
    c_material* dot = m_platform.get_material("dot.bmp", false);
    m_overlay.draw(m_platform, document(), nullptr, dot);
    EXPECT_TRUE(m_overlay.m_marker_buffers.empty()) << "no nodes, nothing";
    EXPECT_TRUE(m_overlay.m_bone_buffers.empty());

    c_anim_node* body = add_node(0, 0);
    c_anim_node* head = add_node(200, 100, body);
    add_node(-50, 0, head);
    add_node(500, 500); // a second top
    m_overlay.draw(m_platform, document(), head, dot);
    ASSERT_EQ(m_overlay.m_marker_buffers.size(), 4u);
    ASSERT_EQ(m_overlay.m_bone_buffers.size(), 2u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const c_vertex_buffer_quad* q = m_overlay.m_marker_buffers[i];
        EXPECT_EQ(q->m_p_positions[0], vec3(-16, -16, 0));
        EXPECT_EQ(q->m_p_positions[2], vec3(16, 16, 0));
        EXPECT_EQ(q->m_p_uvs[2], vec2(1, 1));
        EXPECT_EQ(q->m_p_colours[3], i == 1 ? rgba(255, 0, 0, 255) : rgba(255, 255, 255, 255)) << "red when selected";
    }
    // The head's bone from its parent's origin to its own, 5 units either side.
    const c_vertex_buffer_line* bone = m_overlay.m_bone_buffers[0];
    EXPECT_EQ(bone->m_count, 12);
    const vec3 along = (bone->m_p_positions[5] + bone->m_p_positions[6]) / 2.0f;
    EXPECT_NEAR(along.x, 200.0f, 1e-3f);
    EXPECT_NEAR(along.y, 100.0f, 1e-3f);
    EXPECT_NEAR((bone->m_p_positions[5] - bone->m_p_positions[6]).length(), 10.0f, 1e-3f);
    EXPECT_EQ(bone->m_p_colours[11], rgba(255, 255, 255, 255));

    // The same frame again keeps its buffers; one node fewer gives one dot fewer.
    const c_vertex_buffer_quad* first = m_overlay.m_marker_buffers[0];
    document().m_nodes.erase(document().m_nodes.end() - 1);
    m_overlay.draw(m_platform, document(), nullptr, dot);
    EXPECT_EQ(m_overlay.m_marker_buffers[0], first);
    EXPECT_EQ(m_overlay.m_marker_buffers.size(), 3u);
    EXPECT_EQ(m_overlay.m_marker_buffers[1]->m_p_colours[0], rgba(255, 255, 255, 255)) << "no selection, no red";

    m_overlay.m_enabled = 0;
    m_overlay.draw(m_platform, document(), head, dot);
    EXPECT_TRUE(m_overlay.m_marker_buffers.empty()) << "the last enabled frame's buffers are released";
    EXPECT_TRUE(m_overlay.m_bone_buffers.empty());
    m_overlay.m_enabled = 1;
    m_overlay.draw(m_platform, document(), head, dot);
    EXPECT_EQ(m_overlay.m_marker_buffers.size(), 3u);
}

TEST_F(skeleton, WorldTransformsOncePerNodeMatchTheWalkToTheTopInAnyListOrder)
{
    // Children before their parents in the list, two trees, turns along the chains.
    c_ptr_vector<c_anim_node>& nodes = document().m_nodes;
    std::vector<c_anim_node*> made;
    for (int i = 0; i < 9; ++i)
        made.push_back(nodes.add(KILN_NEW c_anim_node(nullptr)));
    const int parents[9] = {3, 8, -1, 2, 3, 0, -1, 6, 5};
    for (int i = 0; i < 9; ++i) {
        made[i]->m_local.position = vec3(10.0f * i, 3.0f - i, 0.1f * i);
        made[i]->m_local.set_rotation(0.3f * (i % 4));
    }
    for (int i : {2, 3, 0, 5, 8, 1, 4, 6, 7})
        if (parents[i] >= 0)
            made[parents[i]]->add_child(made[i]);

    c_world_transforms worlds;
    worlds.compute(nodes);
    ASSERT_EQ(worlds.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        transform walked;
        made[i]->world_transform(walked);
        EXPECT_NEAR(worlds.world(i).position.x, walked.position.x, 1e-3f);
        EXPECT_NEAR(worlds.world(i).position.y, walked.position.y, 1e-3f);
        EXPECT_NEAR(worlds.world(i).position.z, walked.position.z, 1e-5f);
        EXPECT_NEAR(worlds.world(i).get_rotation(), walked.get_rotation(), 1e-5f);
        EXPECT_EQ(worlds.parent(i), parents[i] < 0 ? c_world_transforms::npos : std::size_t(parents[i]));
    }

    // A parent that is not in the list is not followed, and a chain that comes back on itself
    // ends where it meets itself.
    c_anim_node outside(nullptr);
    outside.m_local.position = vec3(1000, 0, 0);
    made[6]->m_p_parent = &outside;
    made[2]->m_p_parent = made[1];
    worlds.compute(nodes);
    EXPECT_EQ(worlds.parent(6), c_world_transforms::npos);
    EXPECT_EQ(worlds.world(6).position.x, 60.0f);
    made[6]->m_p_parent = nullptr;
    made[2]->m_p_parent = nullptr;
}
