// The first chapter's grub without a window, on the generated animation: led by a held drag to
// its goal, it blends to its default pose, lets itself down on its thread and hangs there; it
// walks forward only.

#include "h/cscenecharacterc1.h"

#include "test_scene_character_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct scene_grub : character_network
{
    void SetUp() override
    {
        character_network::SetUp();
        link_game_grub();
    }

    std::unique_ptr<c_scene_character_c1> make(c_scene_path_node* from, c_scene_path_node* to, const vec3& goal)
    {
        return std::make_unique<c_scene_character_c1>(&platform, "focus_0", from, path_to(from, to), goal.x, goal.y, goal.z);
    }
};
}

TEST_F(scene_grub, ItIsTheGeneratedGrubAtItsStart)
{
    auto grub = make(a, b, vec3(1, 2, 3));
    EXPECT_EQ(grub->anim_file_name, "anims/grub.xml");
    EXPECT_EQ(grub->art_facing, 1);
    EXPECT_EQ(grub->facing, 0);
    EXPECT_EQ(grub->speed, 2.36f);
    EXPECT_EQ(grub->anim_step, 1360);
    EXPECT_EQ(grub->goal, vec3(1, 2, 3));
    EXPECT_EQ(grub->phase, 0);
    EXPECT_EQ(grub->phase_ticks, 0);
    EXPECT_EQ(grub->hung_touched, 0);
    EXPECT_EQ(grub->level_name, "focus_0");
    EXPECT_EQ(grub->anim_set.m_nodes.size(), 6u);
    for (const char* graph : {"walk", "turn", "idle", "action", "thread", "hang"})
        EXPECT_NE(grub->anim_set.find_graph(graph), nullptr) << graph;
}

TEST_F(scene_grub, LedToItsGoalItThreadsAndHangs)
{
    struct goal_case
    {
        const char* what;
        c_scene_path_node *from, *to, *goal;
        float pointer_x;
    };
    for (const goal_case& g_case : {goal_case{"a goal at a dead end", b, a, a, -3000},
                                    goal_case{"a goal at a node it would walk through", a, b, b, 2000}}) {
        SCOPED_TRACE(g_case.what);
        auto grub = make(g_case.from, g_case.to, g_case.goal->transform.position);
        lead(*grub, g_case.pointer_x, 0);
        int ticks = 0;
        while (grub->phase == 0 && ticks < 2000) {
            update(*grub);
            ++ticks;
        }
        EXPECT_NEAR(ticks, 2000 / 2.36, 2);
        ASSERT_EQ(grub->phase, 1);
        EXPECT_EQ(grub->current_graph, nullptr);
        EXPECT_EQ(grub->anim_time, 0);
        const vec3 at = grub->get_position() - g_case.goal->transform.position;
        EXPECT_LT(at.length_squared_2d(), 2.36f * 2.36f);
        uint32_t result = 9;
        EXPECT_TRUE(release(*grub, result));
        EXPECT_EQ(result, 0u);

        // 51 ticks moving 6 % of the way to the default pose each, the last one starting the
        // thread graph.
        c_anim_node* head = grub->anim_set.m_nodes[2];
        head->m_local.position.y += 100;
        update(*grub, 50);
        EXPECT_EQ(grub->phase, 1);
        EXPECT_NEAR(head->m_local.position.y - grub->m_p_default_pose->m_transforms[2]->m_transform.position.y,
                    100 * std::pow(0.94, 50), 1e-2);
        update(*grub);
        EXPECT_EQ(grub->phase, 2);
        EXPECT_EQ(grub->current_graph, grub->anim_set.find_graph("thread"));
        EXPECT_EQ(grub->anim_time, 0);

        // Letting itself down: 468 ticks of 140, pointer events ignored.
        EXPECT_FALSE(press(*grub, grub->get_position(), result));
        EXPECT_EQ(result, 0u);
        update(*grub, 468);
        EXPECT_EQ(grub->phase, 2);
        EXPECT_EQ(grub->anim_time, 468 * 140);
        update(*grub);
        EXPECT_EQ(grub->phase, 3);
        EXPECT_EQ(grub->current_graph, grub->anim_set.find_graph("hang"));
        EXPECT_EQ(grub->anim_time, 0);
        update(*grub, 500);
        EXPECT_EQ(grub->anim_time, static_cast<uint16_t>(500 * 140));

        // Hanging: a press beside it is not taken; a press on it marks it and is not taken
        // either. From then on the chapter places it.
        EXPECT_FALSE(press(*grub, grub->get_position() + vec3(600, 0, 0), result));
        EXPECT_EQ(grub->hung_touched, 0);
        EXPECT_FALSE(press(*grub, grub->get_position(), result));
        EXPECT_EQ(grub->hung_touched, 1);
        grub->anim_set.m_base_transform.position = vec3(5, 6, 0);
        update(*grub);
        grub->render(platform);
        EXPECT_EQ(grub->get_position(), vec3(5, 6, 0));
    }
}

TEST_F(scene_grub, ItWalksForwardOnly)
{
    auto grub = make(a, b, vec3(100000, 0, 0));
    grub->path_t = 0.5f;
    lead(*grub, -1000 - 3000, 0);
    update(*grub, 30);
    EXPECT_EQ(grub->path_t, 0.5f);
    EXPECT_EQ(grub->state, 1);
    EXPECT_EQ(grub->facing, 0);

    // Forward it turns first when it faces the other way, as the base character does.
    grub->facing = 1;
    point_at(2000, 0);
    update(*grub);
    EXPECT_EQ(grub->state, 3);
    update(*grub, 21);
    EXPECT_EQ(grub->facing, 0);
    update(*grub);
    EXPECT_GT(grub->path_t, 0.5f);
}
