// The animation editor's generated data read with the game's reader: the beetle sample and the
// grub load with the names and links they were made with, their graphics are cut in the
// editor's corner order, and every texture the editor asks for is there.

#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Moves the working directory into the posecraft data so relative names such as beetle.xml and
// textures/ resolve there.
struct editor_data_test : testing::Test
{
    // Restored in TearDown, so later tests do not run inside the data directory.
    std::filesystem::path m_previous;
    // Passed to every load and print call in these tests.
    c_platform platform;

    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(KILN_TEST_DATA_DIR) / "posecraft");
    }

    void TearDown() override { std::filesystem::current_path(m_previous); }

    // Index of the pointer in the list, or -1 when absent; a null parent therefore maps to -1, as
    // the root's row expects.
    template <typename T> static int position(const c_ptr_vector<T>& list, const T* item)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == item)
                return static_cast<int>(i);
        return -1;
    }

    // Reads the file's bytes unchanged for exact comparisons.
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Corners 0 to 3 bottom-left, bottom-right, top-right, top-left, with v growing downwards
    // in the image: the corner tools move the edges they name.
    static void expect_editor_corner_order(const c_anim_graphic* g)
    {
        SCOPED_TRACE(g->m_name);
        const vec3* p = g->m_quad.m_p_positions;
        const vec2* t = g->m_quad.m_p_uvs;
        // Corners 0 and 2 are opposite, so equal positions mean a quad of no area, which has no
        // corner order to check.
        if (p[0] == p[2])
            return; // drawn as nothing
        // Positions go right along the bottom from 0 to 1, up from 1 to 2, and 3 shares x with 0
        // and y with 2: an axis-aligned rectangle counter-clockwise from bottom-left.
        EXPECT_LT(p[0].x, p[1].x);
        EXPECT_EQ(p[0].y, p[1].y);
        EXPECT_EQ(p[1].x, p[2].x);
        EXPECT_LT(p[1].y, p[2].y);
        EXPECT_EQ(p[3].x, p[0].x);
        EXPECT_EQ(p[3].y, p[2].y);
        // Texture u grows left to right like x, while v is larger on the bottom edge.
        EXPECT_LT(t[0].x, t[1].x);
        EXPECT_GT(t[0].y, t[3].y) << "the bottom edge lies lower in the image";
        EXPECT_EQ(t[0].y, t[1].y);
        EXPECT_EQ(t[2].y, t[3].y);
    }
};
}

TEST_F(editor_data_test, TheBeetleLoadsWithItsNamesAndLinks)
{
    c_anim_set set;
    ASSERT_TRUE(set.load(&platform, "beetle.xml"));

    // Materials come in file order, each with its image size.
    ASSERT_EQ(set.m_materials.size(), 2u);
    EXPECT_EQ(set.m_materials[0]->m_texture_file_name, "beetle.bmp");
    EXPECT_EQ(set.m_materials[1]->m_texture_file_name, "leaf.bmp");
    EXPECT_EQ(set.m_materials[0]->m_width, 256);
    EXPECT_EQ(set.m_materials[0]->m_height, 256);
    EXPECT_EQ(set.m_materials[1]->m_width, 128);
    EXPECT_EQ(set.m_materials[1]->m_height, 128);

    const std::vector<std::string> graphics = {"shell", "head", "head_blink", "leg", "antenna", "leaf"};
    ASSERT_EQ(set.m_graphics.size(), graphics.size());
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        EXPECT_EQ(set.m_graphics[i]->m_name, graphics[i]);
        // Only the leaf graphic uses the second material; every other graphic uses the first.
        EXPECT_EQ(set.m_graphics[i]->m_p_material, set.m_materials[graphics[i] == "leaf" ? 1 : 0]);
        expect_editor_corner_order(set.m_graphics[i]);
    }

    struct node_row
    {
        const char* name;
        const char* graphic;
        int parent;
        std::vector<int> children;
    };
    // Rows follow m_nodes order; parents and children are node indices, found by position.
    const node_row nodes[] = {
        {"body", "shell", -1, {1, 3, 4, 5}}, {"head", "head", 0, {2}}, {"antenna", "antenna", 1, {}},
        {"leg_front", "leg", 0, {}},         {"leg_back", "leg", 0, {}}, {"leaf", "leaf", 0, {}},
    };
    ASSERT_EQ(set.m_nodes.size(), 6u);
    EXPECT_EQ(set.m_p_root, set.m_nodes[0]);
    EXPECT_EQ(set.m_nodes[0]->m_parent_index, -1);
    for (std::size_t i = 0; i < 6; ++i) {
        const c_anim_node* n = set.m_nodes[i];
        SCOPED_TRACE(nodes[i].name);
        EXPECT_EQ(n->m_name, nodes[i].name);
        ASSERT_NE(n->m_p_graphic, nullptr);
        EXPECT_EQ(n->m_p_graphic->m_name, nodes[i].graphic);
        EXPECT_EQ(position(set.m_nodes, n->m_p_parent), nodes[i].parent);
        std::vector<int> children;
        for (const c_anim_node* c : n->m_children)
            children.push_back(position(set.m_nodes, c));
        EXPECT_EQ(children, nodes[i].children);
    }
    // The legs stand under the shell.
    EXPECT_LT(set.m_nodes[3]->m_local.position.z, 0.0f);
    EXPECT_LT(set.m_nodes[4]->m_local.position.z, 0.0f);

    // The default pose holds one entry per node, in node order.
    const c_anim_pose* pose = set.find_pose("default");
    ASSERT_NE(pose, nullptr);
    ASSERT_EQ(pose->m_transforms.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(pose->m_transforms[i]->m_p_node, set.m_nodes[i]);

    // Written the way the editor writes: printing its pointers again gives the same bytes.
    set.store_indices();
    // The indices are stored first so the printed document matches the loaded file; == inside
    // EXPECT_TRUE reports a mismatch without printing either document.
    EXPECT_TRUE(set.print_document(&platform) == read("beetle.xml"));

    // Walking: the body bobs and the legs swing against each other.
    const c_anim_graph* walk = set.find_graph("walk");
    ASSERT_NE(walk, nullptr);
    // Each graph is applied on top of the default pose, so what an earlier graph left on the nodes
    // does not count.
    pose->apply(set.m_nodes);
    walk->apply(16384);
    EXPECT_GT(set.m_nodes[0]->m_local.position.y, 0.0f);
    walk->apply(0);
    // A negative product means the two legs are turned to opposite sides.
    EXPECT_LT(set.m_nodes[3]->m_local.get_rotation() * set.m_nodes[4]->m_local.get_rotation(), 0.0f);
    EXPECT_EQ(set.m_nodes[1]->m_p_graphic, set.find_graphic("head"));

    // Idle: the antenna sways and the head blinks.
    const c_anim_graph* idle = set.find_graph("idle");
    ASSERT_NE(idle, nullptr);
    pose->apply(set.m_nodes);
    idle->apply(32768);
    EXPECT_NE(set.m_nodes[2]->m_local.get_rotation(), 0.0f);
    // The head shows head_blink at 42000 and is back to head at 50000.
    idle->apply(42000);
    EXPECT_EQ(set.m_nodes[1]->m_p_graphic, set.find_graphic("head_blink"));
    idle->apply(50000);
    EXPECT_EQ(set.m_nodes[1]->m_p_graphic, set.find_graphic("head"));

}

TEST_F(editor_data_test, TheGrubIsTheGamesOwnInTheEditorsCornerOrder)
{
    // The grub's animation and texture must be byte for byte the game's own copies.
    const std::filesystem::path game = std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere";
    EXPECT_EQ(read("anims/grub.xml"), read(game / "anims/grub.xml"));
    EXPECT_EQ(read("textures/anims/grub.bmp"), read(game / "textures/anims/grub.bmp"));

    c_anim_set set;
    ASSERT_TRUE(set.load(&platform, "anims/grub.xml"));
    ASSERT_EQ(set.m_materials.size(), 1u);
    EXPECT_EQ(set.m_materials[0]->m_width, 256);
    for (const c_anim_graphic* g : set.m_graphics) {
        EXPECT_EQ(g->m_p_material, set.m_materials[0]);
        expect_editor_corner_order(g);
    }
    EXPECT_EQ(set.m_nodes.size(), 6u);
    EXPECT_NE(set.find_pose("default"), nullptr);
    for (const char* graph : {"walk", "turn", "idle", "action", "thread", "hang"})
        EXPECT_NE(set.find_graph(graph), nullptr) << graph;
}

TEST_F(editor_data_test, EveryTextureTheEditorAsksForIsThereAndNoUserFileIsMade)
{
    for (const char* name : {"font.bmp", "ui_button.bmp", "blank.bmp", "marker.bmp", "beetle.bmp", "leaf.bmp",
                             "anims/grub.bmp"}) {
        SCOPED_TRACE(name);
        c_bitmap bitmap;
        // Each name is looked up under textures/ in the working directory.
        ASSERT_TRUE(bitmap.load(std::string("textures/") + name));
        if (std::string(name) == "marker.bmp") {
            EXPECT_EQ(bitmap.m_width, 64);
            EXPECT_EQ(bitmap.m_height, 64);
            EXPECT_EQ(bitmap.m_channels, c_bitmap::channels_rgba);
            // Bright at the centre of the crosshair, clear in the corners.
            const uint8_t* centre = bitmap.m_p_pixels + (32 * 64 + 32) * 4;
            EXPECT_GT(centre[3], 200);
            EXPECT_GT(centre[0] + centre[1] + centre[2], 400);
            // Byte 3 is the alpha of pixel (0, 0), a corner.
            EXPECT_EQ(bitmap.m_p_pixels[3], 0);
        }
        if (std::string(name) == "beetle.bmp" || std::string(name) == "leaf.bmp") {
            EXPECT_EQ(bitmap.m_channels, c_bitmap::channels_rgba);
        }
    }
    // Loading and printing must not leave file.xml or autosave.xml in the data directory.
    EXPECT_FALSE(std::filesystem::exists("file.xml"));
    EXPECT_FALSE(std::filesystem::exists("autosave.xml"));
}
