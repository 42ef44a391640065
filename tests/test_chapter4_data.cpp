// The generated data of the fourth chapter holds what the chapter uses and a player needs: the
// level document's levels, camera and way (two-way but for its gates, gently turning, stopped at
// the stag, its exit behind all four gates), markers and collectibles placed to be found and
// reached, and the creatures' animation documents with the graphs and graphics the chapter plays.

#include "h/cscene.h"

#include "kiln2/kiln_anim_set.h"
#include "kiln2/kiln_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
const std::filesystem::path data_dir = std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere";

// The gates: one-way paths the chapter keeps shut until their set is used, and the exit.
const std::set<std::pair<std::string, std::string>> one_way = {
    {"26", "27"}, {"15", "4"}, {"32", "33"}, {"42", "43"}, {"90", "91"}};

struct chapter4_data : testing::Test
{
    c_scene scene;
    std::filesystem::path previous;

    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(data_dir);
        ASSERT_TRUE(scene.load(nullptr, "c4.xml"));
    }

    void TearDown() override { std::filesystem::current_path(previous); }

    c_scene_path_node* node(const char* name) const { return scene.find_path_node(name); }

    // The nodes of the way from "start" to node `to`, following the paths to the right.
    std::vector<const c_scene_path_node*> way_to(const char* to) const
    {
        std::vector<const c_scene_path_node*> way = {node("start")};
        while (way.back() != node(to)) {
            const c_scene_path_node* next = nullptr;
            for (const c_scene_path_node::path* p : way.back()->paths)
                if (p->target->transform.position.x > way.back()->transform.position.x)
                    next = p->target;
            if (!next)
                break;
            way.push_back(next);
        }
        return way;
    }

    // Whether "91" can be reached from "start" with the gates from these nodes shut.
    bool reaches_exit(const std::set<std::string>& shut) const
    {
        std::set<const c_scene_path_node*> seen;
        std::vector<const c_scene_path_node*> open = {node("start")};
        while (!open.empty()) {
            const c_scene_path_node* n = open.back();
            open.pop_back();
            if (!seen.insert(n).second)
                continue;
            for (const c_scene_path_node::path* p : n->paths)
                if (!shut.count(n->name) || !one_way.count({n->name, p->target->name}))
                    open.push_back(p->target);
        }
        return seen.count(node("91")) != 0;
    }
};

// The distance from p to the segment a-b.
float distance_to_segment(const vec3& p, const vec3& a, const vec3& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t = std::fmax(0.0f, std::fmin(1.0f, ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy)));
    return std::sqrt(distance_squared_2d(p, vec3(a.x + t * dx, a.y + t * dy, 0.0f)));
}
}

TEST_F(chapter4_data, LevelsCameraAndWay)
{
    std::vector<std::string> levels;
    for (const c_scene_level* level : scene.levels)
        levels.push_back(level->name);
    EXPECT_EQ(levels, (std::vector<std::string>{"back", "focus_1", "focus_0", "focus_3"}));
    ASSERT_EQ(scene.cameras.size(), 1u);
    const c_scene_camera_node& camera = *scene.cameras.front();
    EXPECT_EQ(camera.name, "camera1");
    EXPECT_EQ(camera.position, vec3());
    EXPECT_EQ(camera.scene_width, 4096.0f);

    for (const c_scene_path_node* n : scene.path_nodes) {
        SCOPED_TRACE(n->name);
        EXPECT_LT(std::fabs(n->transform.position.x), 4096.0f);
        EXPECT_LT(std::fabs(n->transform.position.y), 2048.0f);
        for (const c_scene_path_node::path* p : n->paths) {
            const bool back = n->find_return_path(p) != nullptr;
            EXPECT_EQ(back, !one_way.count({n->name, p->target->name})) << p->target->name;
            // Gentle turns: whatever way the bee came in, the way on turns less than 60 degrees.
            for (const c_scene_path_node::path* q : p->target->paths) {
                if (q->target == n)
                    continue;
                const float turn = std::acos(p->direction.x * q->direction.x + p->direction.y * q->direction.y);
                EXPECT_LT(turn, 3.14159265f / 3.0f) << p->target->name << " to " << q->target->name;
            }
        }
    }
    EXPECT_TRUE(node("91")->paths.empty());
    EXPECT_LT(node("10")->transform.position.x, node("26")->transform.position.x);
    EXPECT_EQ(way_to("91").back(), node("91"));

    // The stag's stop: with the gate shut nothing leads on from "26" within 1.4 rad of forward.
    c_scene_path_node::path* gate = scene.find_path("26", "27");
    ASSERT_NE(gate, nullptr);
    gate->enabled = 0;
    EXPECT_EQ(node("26")->pick_path(scene.find_path("25", "26")->direction), nullptr);

    EXPECT_TRUE(reaches_exit({}));
    for (const char* shut : {"26", "15", "32", "42"})
        EXPECT_FALSE(reaches_exit({shut})) << shut;
}

TEST_F(chapter4_data, MarkersAndCollectibles)
{
    std::vector<vec3> markers;
    for (uint16_t index = 1; index <= 7; ++index) {
        const c_object_puzzle* marker = scene.find_puzzle(index);
        ASSERT_NE(marker, nullptr) << index;
        EXPECT_TRUE(marker->anim_file_name.empty());
        EXPECT_EQ(marker->click_radius, 512.0f);
        markers.push_back(marker->get_position());
    }
    EXPECT_LT(std::sqrt(distance_squared_2d(markers[1], node("start")->transform.position)), 800.0f);

    // Everything tapped lies in the view, 800 units or more right of its left edge.
    auto tappable = [](const vec3& p) { return p.x >= -4096.0f + 800.0f && p.x < 4096.0f - 300.0f && std::fabs(p.y) < 1800.0f; };
    for (const vec3& m : markers)
        EXPECT_TRUE(tappable(m)) << m.x << "," << m.y;

    const std::vector<const c_scene_path_node*> before_stag = way_to("26");
    int counts[8] = {};
    for (const c_object_collectible* c : scene.collectibles) {
        SCOPED_TRACE(c->texture_file_name);
        ASSERT_GE(c->puzzle_index, 1);
        ASSERT_LE(c->puzzle_index, 7);
        ++counts[c->puzzle_index];
        const vec3 p = c->get_position();
        EXPECT_TRUE(tappable(p));
        for (const vec3& m : markers)
            EXPECT_GE(std::sqrt(distance_squared_2d(p, m)), 600.0f);
        if (c->puzzle_index != 3)
            continue;
        // A poppy: by the way before the stag, within the bee's blow from a node of it, under
        // two or three petals.
        EXPECT_EQ(c->texture_file_name.rfind("c4/p3/poppy", 0), 0u);
        float nearest = 1e9f, blow = 1e9f;
        for (size_t k = 0; k + 1 < before_stag.size(); ++k)
            nearest = std::fmin(nearest, distance_to_segment(p, before_stag[k]->transform.position,
                                                             before_stag[k + 1]->transform.position));
        for (const c_scene_path_node* n : before_stag)
            blow = std::fmin(blow, distance_squared_2d(p, n->transform.position));
        EXPECT_LE(nearest, 300.0f);
        EXPECT_LT(blow, 800000.0f);
        int petals = 0;
        for (const c_scene_graphic* g : scene.graphics)
            if (g->name == "petal" && distance_squared_2d(g->transform.position, p) < 400.0f * 400.0f) {
                ++petals;
                EXPECT_EQ(g->file_name, "c4/petal.bmp");
            }
        EXPECT_GE(petals, 2);
        EXPECT_LE(petals, 3);
    }
    EXPECT_EQ(counts[3], 3);
    EXPECT_EQ(counts[2], 1);
    EXPECT_NE(scene.find_collectible("c4/p2/mask1.bmp"), nullptr);
    for (int index : {1, 4, 5, 6, 7})
        EXPECT_EQ(counts[index], 2) << index;
}

TEST_F(chapter4_data, AnimationsAndGraphics)
{
    const c_scene_anim* stick = scene.find_anim("anims/4stick.xml");
    ASSERT_NE(stick, nullptr);
    ASSERT_EQ(stick->m_transforms.count(0), 1u);
    ASSERT_EQ(stick->m_transforms.count(32000), 1u);
    const c_scene_path_node* gap_left = node("15");
    const c_scene_path_node* gap_right = node("4");
    EXPECT_GT(stick->m_transforms.at(0).position.x, gap_left->transform.position.x);
    EXPECT_LT(stick->m_transforms.at(0).position.x, gap_right->transform.position.x);
    EXPECT_NEAR(stick->m_transforms.at(32000).rotation, -3.14159265f / 2.0f, 1e-4f);
    const c_scene_anim* stag = scene.find_anim("anims/4stag.xml");
    ASSERT_NE(stag, nullptr);
    EXPECT_LT(std::sqrt(distance_squared_2d(stag->anim_set.m_base_transform.position, node("26")->transform.position)), 400.0f);
    ASSERT_NE(scene.find_anim("anims/4maggotb.xml"), nullptr);
    ASSERT_NE(scene.find_graphic("front"), nullptr);
    ASSERT_NE(scene.find_graphic("beetle_glow"), nullptr);
    EXPECT_EQ(scene.find_graphic("beetle_glow")->file_name, "glow.bmp");

    struct creature
    {
        const char* file;
        std::vector<const char*> graphs; // the first is the set's first graph
        std::vector<const char*> graphics;
    };
    const creature creatures[] = {
        {"anims/4bee.xml", {"walk", "turn", "idle", "action", "jump"}, {"mask", "tooth1", "tooth2"}},
        {"anims/4stag.xml", {"idle", "snap", "retreat", "retreat_idle"}, {}},
        {"anims/4stick.xml", {"idle"}, {}},
        {"anims/4maggotb.xml", {"idle", "curl", "curl_idle"}, {}},
    };
    for (const creature& c : creatures) {
        SCOPED_TRACE(c.file);
        c_anim_set set;
        set.load(nullptr, c.file);
        ASSERT_NE(set.m_p_root, nullptr);
        EXPECT_EQ(set.m_nodes.front()->m_parent_index, -1);
        EXPECT_NE(set.find_pose("default"), nullptr);
        EXPECT_EQ(set.m_graphs.front()->m_name, c.graphs.front());
        for (const char* g : c.graphs)
            EXPECT_NE(set.find_graph(g), nullptr) << g;
        for (const char* g : c.graphics)
            EXPECT_NE(set.find_graphic(g), nullptr) << g;
        const std::string atlas = std::string(c.file).replace(std::string(c.file).size() - 3, 3, "bmp");
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path("textures") / atlas));
    }
}
