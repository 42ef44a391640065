// The generated "c3.xml" against what the third chapter relies on: every object it looks up, its
// way through the two gates, pods the cricket can open, and things to tap where a player can
// tap them.

#include "h/cscene.h"

#include "chapter_state_fixture.h"

#include "kiln2/kiln_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
struct chapter3_data : game_folders
{
    c_scene scene;

    void SetUp() override
    {
        game_folders::SetUp();
        game_data::link_game_data(false);
        ASSERT_TRUE(scene.load(nullptr, "c3.xml"));
    }

    c_scene_path_node::path* gate(const char* from, const char* to) const
    {
        c_scene_path_node::path* p = scene.find_path(from, to);
        EXPECT_NE(p, nullptr) << from << " " << to;
        return p;
    }

    // Whether "bb" can be walked to from "start" over enabled paths.
    bool exit_reachable() const
    {
        std::set<const c_scene_path_node*> seen{scene.find_path_node("start")};
        std::vector<const c_scene_path_node*> open(seen.begin(), seen.end());
        while (!open.empty()) {
            const c_scene_path_node* n = open.back();
            open.pop_back();
            for (const c_scene_path_node::path* p : n->paths)
                if (p->enabled && seen.insert(p->target).second)
                    open.push_back(p->target);
        }
        return seen.count(scene.find_path_node("bb")) == 1;
    }
};
}

TEST_F(chapter3_data, EveryNameTheChapterLooksUpIsThere)
{
    for (const char* level : {"back", "focus_1", "character_level", "focus_3"})
        EXPECT_NE(scene.find_level(level), nullptr) << level;
    for (const char* anim : {"anims/3poda.xml", "anims/3podb.xml", "anims/3balance.xml", "anims/3dragonfly.xml",
                             "anims/3bee.xml", "anims/3beea.xml"})
        EXPECT_NE(scene.find_anim(anim), nullptr) << anim;
    for (const char* file : {"c3/p3/antennaa.bmp", "c3/p3/leg3b.bmp", "c3/p3/leg2a.bmp", "c3/p3/leg3a.bmp"})
        EXPECT_NE(scene.find_collectible(file), nullptr) << file;
    EXPECT_NE(scene.find_graphic("bee_glow"), nullptr);
    int petals = 0;
    for (const c_scene_graphic* g : scene.graphics)
        petals += g->name == "petal" ? 1 : 0;
    EXPECT_GE(petals, 4);
    gate("ak", "al");
    gate("az", "ba");
    gate("bb", "bc");
    ASSERT_NE(scene.find_path_node("start"), nullptr);
    EXPECT_FALSE(scene.find_path_node("start")->paths.empty());

    // One marker of each index 0 to 4, each invisible.
    std::vector<int> markers(5, 0);
    for (const c_object_puzzle* m : scene.puzzles) {
        ASSERT_LT(m->puzzle_index, 5);
        ++markers[m->puzzle_index];
        EXPECT_TRUE(m->anim_file_name.empty());
        EXPECT_EQ(m->click_radius, 512.0f);
    }
    EXPECT_EQ(markers, std::vector<int>(5, 1));

    // The dragonfly sits at its perch from 0 to 6200, then flies off to the left.
    const c_scene_anim* dragonfly = scene.find_anim("anims/3dragonfly.xml");
    ASSERT_TRUE(dragonfly->m_transforms.count(0) && dragonfly->m_transforms.count(6200));
    EXPECT_EQ(dragonfly->m_transforms.at(0).position, dragonfly->m_transforms.at(6200).position);
    EXPECT_LT(dragonfly->m_transforms.rbegin()->second.position.x, -4096.0f);
    EXPECT_EQ(dragonfly->anim_change_graph.count(6248), 1u);
    for (const c_scene_anim* a : scene.anims)
        EXPECT_NE(a->anim_speed, 0) << a->anim_file_name;
}

// Every node strictly inside the one camera's area, so no path changes the view or walks itself.
TEST_F(chapter3_data, TheWayLiesInsideTheCameraAndThroughBothGates)
{
    ASSERT_EQ(scene.cameras.size(), 1u);
    const c_scene_camera_node* camera = scene.cameras.front();
    EXPECT_EQ(camera->name, "camera1");
    for (const c_scene_path_node* n : scene.path_nodes) {
        EXPECT_EQ(find_camera_area(n->transform.position, scene.cameras), camera) << n->name;
        for (const c_scene_path_node::path* p : n->paths) {
            EXPECT_EQ(p->auto_path, 0) << n->name;
            EXPECT_GT(p->length, 0.0f) << n->name;
        }
    }
    EXPECT_TRUE(scene.find_path_node("bc")->paths.empty());

    gate("ak", "al")->enabled = 0;
    gate("az", "ba")->enabled = 0;
    EXPECT_FALSE(exit_reachable());
    gate("ak", "al")->enabled = 1;
    EXPECT_FALSE(exit_reachable());
    gate("ak", "al")->enabled = 0;
    gate("az", "ba")->enabled = 1;
    EXPECT_FALSE(exit_reachable());
    gate("ak", "al")->enabled = 1;
    EXPECT_TRUE(exit_reachable());
}

// Each pod that hides something is the nearest pod, within 2000, of the point under the cricket
// at some node before the dragonfly's gate.
TEST_F(chapter3_data, EveryPodHoldingACollectibleCanBeOpened)
{
    std::vector<const c_scene_anim*> pods;
    for (const c_scene_anim* a : scene.anims)
        if (a->anim_file_name.find("anims/3pod") != std::string::npos)
            pods.push_back(a);
    ASSERT_EQ(pods.size(), 2u);
    EXPECT_GE(std::sqrt(distance_squared_2d(pods[0]->anim_set.m_base_transform.position,
                                            pods[1]->anim_set.m_base_transform.position)),
              2500.0f);
    auto nearest = [&](const vec3& p, float& d) {
        const c_scene_anim* best = nullptr;
        d = std::numeric_limits<float>::max();
        for (const c_scene_anim* pod : pods)
            if (const float e = distance_squared_2d(pod->anim_set.m_base_transform.position, p); e < d) {
                d = e;
                best = pod;
            }
        return best;
    };
    // The nodes before the gate, walking from "start".
    std::vector<const c_scene_path_node*> before_gate;
    for (const c_scene_path_node* n : scene.path_nodes) {
        if (std::string(n->name) == "ak")
            break;
        before_gate.push_back(n);
    }
    for (const c_object_collectible* c : scene.collectibles) {
        const bool in_pod = c->puzzle_index == 0 || c->texture_file_name == "c3/p3/leg2a.bmp" ||
                            c->texture_file_name == "c3/p3/leg3a.bmp";
        if (!in_pod)
            continue;
        float ignored = 0.0f;
        const c_scene_anim* pod = nearest(c->get_position(), ignored);
        bool opens = false;
        for (const c_scene_path_node* n : before_gate) {
            float d = 0.0f;
            opens |= nearest(n->transform.position - vec3(0, 100, 0), d) == pod && d < 4.0e6f;
        }
        EXPECT_TRUE(opens) << c->texture_file_name;
    }
}

// Collectibles clear of the markers, and everything the player taps clear of the bar at the left
// edge and of the corner buttons, inside the view.
TEST_F(chapter3_data, TappedThingsLieWhereTheyCanBeTapped)
{
    std::vector<vec3> tapped;
    for (const c_object_collectible* c : scene.collectibles) {
        for (const c_object_puzzle* m : scene.puzzles)
            EXPECT_GE(std::sqrt(distance_squared_2d(c->get_position(), m->get_position())), 600.0f)
                << c->texture_file_name << " and marker " << m->puzzle_index;
        EXPECT_EQ(c->picked_file_name, c->texture_file_name);
        tapped.push_back(c->get_position());
    }
    for (const c_object_puzzle* m : scene.puzzles)
        tapped.push_back(m->get_position());
    for (const char* node : {"start", "ak"})
        tapped.push_back(scene.find_path_node(node)->transform.position);
    for (const vec3& p : tapped) {
        EXPECT_GE(p.x, -4096.0f + 800.0f) << p.x << "," << p.y;
        EXPECT_LT(p.x, 4096.0f - 200.0f) << p.x << "," << p.y;
        EXPECT_LT(std::fabs(p.y), 1800.0f) << p.x << "," << p.y;
    }
}
