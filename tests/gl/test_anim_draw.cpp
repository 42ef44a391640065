// Animation sets drawn in a real window (Xvfb with Mesa software GL in CI) and read back: depth
// order, parts without a graphic or material, and the generated grub playing its graphs.

#include "kiln2/kiln_anim_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
struct anim_draw_gl : testing::Test
{
    c_platform platform;
    i_platform_state_machine machine;

    void SetUp() override
    {
        platform.init();
        uint16_t width = 0, height = 0;
        platform.update_screen_size(width, height);
        platform.set_screen_size(machine, width, height, platform);
        ASSERT_EQ(platform.m_width, 800);
        ASSERT_EQ(platform.m_height, 600);
    }

    void TearDown() override { platform.end(machine); }

    // One world unit per pixel, origin in the middle of the window, y up.
    void draw(const c_anim_set& set)
    {
        platform.clear_screen();
        platform.set_view(-400, 400, 300, -300, 0, 0);
        set.render(&platform);
    }

    // The grub's places are given as drawn in its atlas, head to the right; it is written at
    // three times that size, facing left, so it is looked at through a view as much wider and
    // mirrored (the window's left edge shows +x).
    static constexpr int16_t grub_scale = 3;

    void draw_grub(const c_anim_set& set)
    {
        platform.clear_screen();
        platform.set_view(400 * grub_scale, -400 * grub_scale, 300 * grub_scale, -300 * grub_scale, 0, 0);
        set.render(&platform);
    }

    // World x and y, one unit per pixel from the middle of the window.
    rgba pixel(int x, int y)
    {
        platform.flush();
        uint8_t p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(400 + x, 300 + y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return rgba(p[0], p[1], p[2], 255);
    }
};

// A set of plain coloured squares of half side 20, one per node, drawn in vertex colours.
struct coloured_set
{
    c_texture m_none{"none.bmp"}; // never loaded
    c_material m_plain{&m_none, false};
    c_anim_set set;

    coloured_set()
    {
        c_anim_material* material = set.m_materials.add(KILN_NEW c_anim_material);
        material->m_p_material = &m_plain;
    }

    void add(const rgba& colour, uint16_t material_index, int16_t parent, std::vector<unsigned short> children,
             const vec3& place)
    {
        c_anim_graphic* graphic = set.m_graphics.add(KILN_NEW c_anim_graphic);
        graphic->m_material_index = material_index;
        graphic->m_quad.set_rect(-20, 20, 20, -20);
        graphic->m_quad.set_colour(colour);
        c_anim_node* node = set.m_nodes.add(KILN_NEW c_anim_node);
        node->m_graphic_index = static_cast<uint16_t>(set.m_graphics.size() - 1);
        node->m_parent_index = parent;
        node->m_child_indices = std::move(children);
        node->m_local.position = place;
    }
};

const rgba red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255),
    black(0, 0, 0, 255);
}

TEST_F(anim_draw_gl, DepthOrderAndPartsThatCannotDraw)
{
    coloured_set s;
    s.add(red, 0, -1, {1, 2, 3}, vec3(0, 0, 0.5f)); // 0: world z 0.5
    s.add(green, 0, 0, {}, vec3(20, 0, -1));        // 1: world z -0.5, under the root
    s.add(blue, 0, 0, {}, vec3(-20, 0, 0));         // 2: world z 0.5, after the root: over it
    s.add(white, 5, 0, {4}, vec3(0, -100, 0));      // 3: its material index points nowhere
    s.add(white, 0, 3, {5}, vec3(0, 0, 0));         // 4: its graphic is taken away below
    s.add(blue, 0, 4, {}, vec3(0, 200, 0));         // 5: below both, still drawn
    s.set.link();
    s.set.m_nodes[4]->m_p_graphic = nullptr;
    s.set.m_base_transform.position = vec3(0, 50, 0);

    draw(s.set);
    EXPECT_EQ(pixel(10, 60), red);   // the root over its lower child
    EXPECT_EQ(pixel(30, 50), green); // the lower child where the root is not
    EXPECT_EQ(pixel(-10, 60), blue); // the later child at equal depth over the root
    EXPECT_EQ(pixel(0, -50), black); // neither the part without material nor the one without graphic
    EXPECT_EQ(pixel(0, 150), blue);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(anim_draw_gl, TheGeneratedGrubPlaysEachGraph)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere");
    c_anim_set grub;
    grub.load(&platform, "anims/grub.xml");
    while (platform.has_pending_loads())
        platform.load_next();
    std::filesystem::current_path(previous);
    ASSERT_EQ(grub.m_materials.size(), 1u);
    ASSERT_NE(grub.m_materials[0]->m_p_material->m_p_texture->m_gl_name, 0u);

    auto play = [&](const char* graph, uint16_t time) {
        SCOPED_TRACE(graph);
        grub.find_pose("default")->apply(grub.m_nodes);
        const c_anim_graph* g = grub.find_graph(graph);
        ASSERT_NE(g, nullptr);
        g->apply(time);
        draw_grub(grub);
    };
    auto shows_grub = [&](int x, int y) {
        const rgba c = pixel(x, y);
        return c.r > 100 && c.g > 100;
    };

    // At rest the head's middle is at (70, 14), the body's at the origin, the tail's at (-66, -6).
    play("walk", 0);
    EXPECT_TRUE(shows_grub(70, 14));
    EXPECT_TRUE(shows_grub(0, 0));
    EXPECT_TRUE(shows_grub(-66, -6));
    EXPECT_FALSE(shows_grub(0, 250)); // no thread
    EXPECT_FALSE(shows_grub(0, 60));

    // Coming down: at the start it lies along its branch; at the end it hangs head first, its
    // body's middle about 95 above its resting place (the branch is below it in this picture: the
    // chapter turns the grub by pi), from a short strand at its tail tip.
    play("thread", 0);
    EXPECT_TRUE(shows_grub(70, 14));
    EXPECT_TRUE(shows_grub(-66, -6));
    EXPECT_FALSE(shows_grub(-4, 96));
    play("thread", 65535);
    EXPECT_TRUE(shows_grub(-4, 96));
    EXPECT_TRUE(shows_grub(-16, 168)); // the head
    EXPECT_TRUE(shows_grub(4, -8));    // the strand
    EXPECT_FALSE(shows_grub(70, 14));
    EXPECT_FALSE(shows_grub(-66, -6));

    // Hanging, it swings about the tail tip: the head reaches either side only at that end of
    // the swing.
    play("hang", 0);
    EXPECT_TRUE(shows_grub(-4, 96));
    EXPECT_TRUE(shows_grub(4, -8));
    EXPECT_FALSE(shows_grub(14, 168));
    EXPECT_FALSE(shows_grub(-40, 156));
    play("hang", 16384);
    EXPECT_TRUE(shows_grub(14, 168));
    EXPECT_FALSE(shows_grub(-40, 156));
    play("hang", 49152);
    EXPECT_FALSE(shows_grub(14, 168));
    EXPECT_TRUE(shows_grub(-40, 156));

    for (const char* graph : {"turn", "idle", "action"})
        for (uint16_t t : {uint16_t(0), uint16_t(30000), uint16_t(65535)}) {
            play(graph, t);
            EXPECT_TRUE(shows_grub(0, 0)) << graph << " " << t;
        }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
