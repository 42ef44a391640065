// The generated title scene as the title menu relies on it: its levels, camera, layers, tiles,
// insects and ferns, and every picture they name.

#include "h/cscene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
// Loads c0.xml from the hollowmere test data folder before each test. The working directory is
// switched there so that relative picture names resolve.
struct title_data : testing::Test
{
    // The directory the test started in, restored by TearDown.
    std::filesystem::path m_previous;
    c_platform platform; // never started
    c_scene scene;

    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        // Must come before load, because the scene and its pictures are named relative to this
        // folder.
        std::filesystem::current_path(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere");
        scene.load(&platform, "c0.xml");
    }

    void TearDown() override { std::filesystem::current_path(m_previous); }

    // True only when the bitmap's size can be read and both sides are nonzero.
    static bool readable(const std::string& texture)
    {
        uint16_t w = 0, h = 0;
        return read_bitmap_size(texture, w, h) && w > 0 && h > 0;
    }

    // The creature's length along x at rest, from its graphics' corners.
    static float length_at_rest(const c_anim_set& set)
    {
        // Sentinel bounds. If no node has a graphic, the result is high minus low, which is -2e9.
        float low = 1e9f, high = -1e9f;
        for (const c_anim_node* node : set.m_nodes) {
            if (!node->m_p_graphic)
                continue;
            transform world;
            node->world_transform(world);
            for (int i = 0; i < 4; ++i) {
                // Each of the quad's four corners is turned by the node's world matrix, then the
                // world position's x is added.
                const float x = (world.matrix * node->m_p_graphic->m_quad.m_p_positions[i]).x + world.position.x;
                low = std::min(low, x);
                high = std::max(high, x);
            }
        }
        return high - low;
    }
};
}

TEST_F(title_data, LevelsCameraAndLayers)
{
    std::vector<std::string> levels;
    for (const c_scene_level* level : scene.levels)
        levels.push_back(level->name);
    // Expected in the order the scene holds them, not sorted by name.
    EXPECT_EQ(levels, (std::vector<std::string>{"focus_3", "focus_2", "focus_0", "focus_1"}));
    ASSERT_EQ(scene.cameras.size(), 1u);
    const c_scene_camera_node& camera = *scene.cameras.front();
    EXPECT_EQ(camera.name, "camera1");
    EXPECT_EQ(camera.position, vec3(3290, 0, 0));
    EXPECT_EQ(camera.scene_width, 4096.0f);

    ASSERT_EQ(scene.layers.size(), 4u);
    // Copied into a vector so layers can be indexed by position.
    const std::vector<const c_scene_layer*> layers(scene.layers.begin(), scene.layers.end());
    const char* files[] = {"layers/c0_sky.xml", "layers/c0_hills_far.xml", "layers/c0_hills.xml", "layers/c0_meadow.xml"};
    const char* level_of[] = {"focus_3", "focus_3", "focus_2", "focus_0"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(files[i]);
        const c_scene_layer& layer = *layers[i];
        EXPECT_EQ(layer.file_name, files[i]);
        EXPECT_EQ(layer.level_name, level_of[i]);
        EXPECT_EQ(layer.texture_size, 512);
        EXPECT_EQ(layer.tile_size, 512);
        // The sky has 3 tiles and every other layer 4, laid 512 apart along x starting at 0.
        ASSERT_EQ(layer.tiles.size(), i == 0 ? 3u : 4u);
        for (size_t t = 0; t < layer.tiles.size(); ++t) {
            EXPECT_EQ(layer.tiles[t]->x, int(t) * 512);
            EXPECT_EQ(layer.tiles[t]->y, 0);
            // rfind from position 0 works as a starts-with check.
            EXPECT_EQ(layer.tiles[t]->filename.rfind("c0/", 0), 0u);
            uint16_t w = 0, h = 0;
            EXPECT_TRUE(read_bitmap_size(layer.tiles[t]->filename, w, h)) << layer.tiles[t]->filename;
            EXPECT_EQ(w, 512);
            EXPECT_EQ(h, 512);
        }
        // The sky alone has perspective factor 1, tile scale 8 and a shift of -4096.
        if (i == 0) {
            EXPECT_EQ(layer.perspective_factor, 1.0f);
            EXPECT_EQ(layer.tile_scale, 8.0f);
            EXPECT_EQ(layer.transform.position, vec3(-4096, 0, 0));
            continue;
        }
        EXPECT_EQ(layer.perspective_factor, 0.0f);
        EXPECT_EQ(layer.transform.position.x, 0.0f);
        EXPECT_GT(layer.transform.position.y, -1000.0f);
        EXPECT_LT(layer.transform.position.y, 0.0f);
        // The menu's doubled strip continues exactly where the picture ends.
        EXPECT_EQ(static_cast<int>(9580 / layer.tile_scale), 2048);
        // The layer's x minus half a 512 tile, scaled, gives its left edge. The camera at 3290
        // must sit 3796 to 5184 beyond it.
        const float left_edge = layer.transform.position.x - 256 * layer.tile_scale;
        EXPECT_GE(3290 - left_edge, 3796.0f);
        EXPECT_LE(3290 - left_edge, 5184.0f);
    }
    // The meadow's lower edge must reach below -2048.
    EXPECT_LT(layers[3]->transform.position.y - 256 * layers[3]->tile_scale, -2048.0f);
    EXPECT_EQ(scene.find_level("focus_0")->layers.front(), layers[3]);
}

TEST_F(title_data, InsectsAndFerns)
{
    struct insect
    {
        const char* file;
        const char* level;
        float x, y;
        const char* atlas;
        float length;
    };
    for (const insect& i : {insect{"anims/1hover.xml", "focus_0", 2000, 900, "anims/1hover.bmp", 700},
                            insect{"anims/3dragonfly.xml", "focus_2", 5000, -300, "anims/3dragonfly.bmp", 1000}}) {
        SCOPED_TRACE(i.file);
        const c_scene_anim* anim = scene.find_anim(i.file);
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->level_name, i.level);
        EXPECT_EQ(anim->anim_set.m_base_transform.position, vec3(i.x, i.y, 0));
        EXPECT_EQ(anim->anim_speed, 2048);
        EXPECT_TRUE(anim->m_transforms.empty());
        EXPECT_TRUE(anim->anim_change_graph.empty());

        const c_anim_set& set = anim->anim_set;
        ASSERT_FALSE(set.m_nodes.empty());
        EXPECT_EQ(set.m_nodes.front()->m_parent_index, -1);
        EXPECT_NE(set.find_pose("default"), nullptr);
        ASSERT_NE(anim->current_graph, nullptr);
        EXPECT_EQ(anim->current_graph->m_name, "fly");
        ASSERT_EQ(set.m_materials.size(), 1u);
        EXPECT_EQ(set.m_materials.front()->m_texture_file_name, i.atlas);
        EXPECT_TRUE(readable(i.atlas));
        // The length at rest must be within 10 % of the expected value.
        EXPECT_NEAR(length_at_rest(set), i.length, i.length * 0.1f);
        // The wings beat, and every track loops: its last key repeats its first.
        size_t moving = 0;
        for (const c_anim_graph::graph_transform* track : anim->current_graph->m_transforms) {
            // begin and rbegin give a track's first and last keys, which must sit at times 0 and
            // 65535.
            const transform& first = track->m_values.begin()->second;
            const transform& last = track->m_values.rbegin()->second;
            EXPECT_EQ(track->m_values.begin()->first, 0);
            EXPECT_EQ(track->m_values.rbegin()->first, 65535);
            EXPECT_EQ(first.position, last.position);
            EXPECT_EQ(first.get_rotation(), last.get_rotation());
            // A track with more than 8 keys counts as moving.
            moving += track->m_values.size() > 8 ? 1 : 0;
        }
        // The dragonfly, 1000 long, needs four moving tracks; the hover, 700 long, needs two.
        EXPECT_GE(moving, i.length > 800 ? 4u : 2u); // two or four wings
    }
    EXPECT_EQ(scene.find_level("focus_2")->anims.size(), 1u);

    ASSERT_EQ(scene.graphics.size(), 2u);
    for (const c_scene_graphic* fern : scene.graphics) {
        SCOPED_TRACE(fern->name);
        EXPECT_EQ(fern->level_name, "focus_1");
        EXPECT_TRUE(readable(fern->file_name));
        // In a lower corner of the 4:3 view, clear of its middle half.
        const float x = fern->transform.position.x, y = fern->transform.position.y;
        // Each fern must lie wholly left of 1242 or wholly right of 5338, that is, beyond 2048 on
        // either side of the camera.
        EXPECT_TRUE(x + fern->half_width < 3290 - 2048 || x - fern->half_width > 3290 + 2048);
        EXPECT_LT(y, -1024.0f);
        // Yet each still overlaps the range within 4096 of the camera.
        EXPECT_GT(x + fern->half_width, 3290 - 4096);
        EXPECT_LT(x - fern->half_width, 3290 + 4096);
    }
    EXPECT_EQ(scene.find_level("focus_1")->graphics.size(), 2u);
}
