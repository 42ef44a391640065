// The skeleton overlay and the animations mode drawn in a real 640 x 480 window with the
// generated data, read back by pixel: the selected node's red dot and a white bone where their
// places put them, neither once "show skeleton" is off; and the beetle sample, whose node
// origins lie far enough apart to pick, walking visibly when played.

#include "editor_window_fixture.h"

#include <cmath>
#include <vector>

namespace
{
class skeleton_gl : public editor_window_test
{
protected:
    c_edit_state_anims& anims() { return *static_cast<c_edit_state_anims*>(state().m_p_anims_state); }

    // The window pixel of an edit-view position.
    void to_pixel(float x, float y, int& px, int& py) const
    {
        const float pixels_per_unit = 480.0f / (2.0f * state_width());
        px = static_cast<int>(std::lround(320.0f + x * pixels_per_unit));
        py = static_cast<int>(std::lround(240.0f - y * pixels_per_unit));
    }

    float state_width() const
    {
        return static_cast<const c_state_editor*>(m_application.m_current.get())->m_data.camera.scene_width;
    }

    rgba pixel(float x, float y)
    {
        int px = 0, py = 0;
        to_pixel(x, y, px, py);
        return read_pixel(px, py);
    }

    std::vector<uint8_t> frame()
    {
        std::vector<uint8_t> pixels(640 * 480 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static bool red(const rgba& c) { return c.r > 200 && c.g < 40 && c.b < 40; }
    static bool white(const rgba& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool dark(const rgba& c) { return c.r < 30 && c.g < 30 && c.b < 30; }
};
}

TEST_F(skeleton_gl, TheSelectedDotIsRedTheBoneWhiteAndNeitherShowsWithTheSkeletonOff)
{
    // Zoomed in to a quarter so the bone is ten pixels wide; nodes without graphics, so only
    // the overlay draws, in the middle of the window where no widget is.
    state().m_data.camera.scene_width = 256.0f;
    c_anim_node* body = document().m_nodes.add(KILN_NEW c_anim_node(nullptr));
    c_anim_node* head = document().m_nodes.add(KILN_NEW c_anim_node(nullptr));
    body->m_local.position = vec3(-64, 0, 0);
    body->m_local.set_rotation(1.5707963f);
    head->m_local.position = vec3(-96, -128, 0); // under the turned body: world (64, -96)
    body->add_child(head);
    document().m_p_root = body;

    send(c_state_editor::id_anims);
    anims().m_p_selected_node = head;
    render();
    // Each bone is drawn after its node's dot and over both ends: the dots show their colour
    // beside it, 10 units across the bone from their centres.
    EXPECT_TRUE(red(pixel(70, -88))) << "the selected node's dot";
    EXPECT_TRUE(white(pixel(64, -96))) << "under the bone's end";
    EXPECT_TRUE(white(pixel(-58, 8))) << "the body's dot";
    EXPECT_TRUE(white(pixel(0, -48))) << "the bone, halfway from the body's origin to the head's";
    EXPECT_TRUE(dark(pixel(-40, -60))) << "beside the bone";
    EXPECT_TRUE(dark(pixel(64, 64)));

    // Another selection turns the other dot red.
    anims().m_p_selected_node = body;
    render();
    EXPECT_TRUE(red(pixel(-58, 8)));
    EXPECT_TRUE(white(pixel(70, -88)));

    anims().m_p_skeleton_toggle->turn_off();
    send(c_edit_state_anims::id_hide_skeleton);
    render();
    for (const vec2& p : {vec2(70, -88), vec2(-58, 8), vec2(0, -48)})
        EXPECT_TRUE(dark(pixel(p.x, p.y))) << p.x << ", " << p.y;

    // The nodes mode keeps its own overlay.
    send(c_state_editor::id_nodes);
    render();
    EXPECT_TRUE(red(pixel(-58, 8))) << "its selection is the first node";
    EXPECT_TRUE(white(pixel(0, -48)));
}

TEST_F(skeleton_gl, TheBeetleCanBePickedNodeByNodeAndWalksVisiblyWhenPlayed)
{
    auto& file = *static_cast<c_edit_state_file*>(state().m_p_file_state);
    ASSERT_TRUE(file.load(m_platform, "beetle.xml"));
    c_anim_set& set = document();
    ASSERT_GE(set.m_nodes.size(), 2u);

    // Every two origins at least two dots apart at rest and in every fifth of the walk.
    c_anim_graph* walk = set.find_graph("walk");
    ASSERT_NE(walk, nullptr);
    for (uint16_t t : {0, 13107, 26214, 39321, 52428, 65535}) {
        walk->apply(t);
        std::vector<transform> worlds(set.m_nodes.size());
        for (std::size_t i = 0; i < worlds.size(); ++i)
            set.m_nodes[i]->world_transform(worlds[i]);
        for (std::size_t i = 0; i < worlds.size(); ++i)
            for (std::size_t j = i + 1; j < worlds.size(); ++j) {
                const vec3 d = worlds[i].position - worlds[j].position;
                EXPECT_GE(std::hypot(d.x, d.y), 64.0f) << set.m_nodes[i]->m_name << " and " << set.m_nodes[j]->m_name;
            }
    }

    // Played in the animations mode: the frames differ over the legs' swing.
    send(c_state_editor::id_anims);
    c_edit_state_anims& m = anims();
    ASSERT_EQ(m.m_p_selected_graph, walk) << "the first animation";
    m.m_p_skeleton_toggle->turn_off();
    send(c_edit_state_anims::id_hide_skeleton);
    send(c_edit_state_anims::id_timeline);
    render();
    const std::vector<uint8_t> first = frame();
    send(c_edit_state_anims::id_play);
    for (int i = 0; i < 32; ++i) // half a loop at 1024 a step
        state().update(m_platform, m_application.m_data);
    EXPECT_EQ(m.m_p_timeline->m_value, 32768);
    render();
    const std::vector<uint8_t> half = frame();
    int changed = 0;
    for (std::size_t i = 0; i < first.size(); i += 4) {
        int difference = 0;
        for (std::size_t c = 0; c < 3; ++c)
            difference += std::abs(first[i + c] - half[i + c]);
        changed += difference > 60;
    }
    EXPECT_GT(changed, 500) << "pixels that changed between the start and the middle of the walk";

    // A press on each node's origin picks that node.
    m.m_p_select_tool->turn_on();
    send(m.m_p_select_tool->m_id);
    for (c_anim_node* node : set.m_nodes) {
        transform world;
        node->world_transform(world);
        int px = 0, py = 0;
        to_pixel(world.position.x, world.position.y, px, py);
        m_platform.m_previous.x = static_cast<int16_t>(px);
        m_platform.m_previous.y = static_cast<int16_t>(py);
        m.pointer(m_platform, pointer_press, 0, 0, m_application.m_data);
        EXPECT_EQ(m.m_p_selected_node, node) << node->m_name;
    }
}
