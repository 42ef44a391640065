// The walking character without a window: construction, touching (press, tap, drag), walking
// towards the pointer, turning, stopping at nodes, paths crossed by themselves, the scene's
// hold on it, and what it survives.

#include "h/cscene.h"
#include "h/cscenecharacter.h"

#include "test_scene_character_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
struct scene_character : character_network
{
    // A walker on the path b -> c, 10 units a tick.
    std::unique_ptr<c_scene_character> make(c_scene_path_node* from, c_scene_path_node* to, float t = 0.0f)
    {
        auto character = std::make_unique<c_scene_character>(&platform, walker, "l", from, path_to(from, to), 1,
                                                             walker_speed, walker_step);
        character->path_t = t;
        update_position(*character);
        return character;
    }

    // Where a chapter put it, as the next update would: an idle character stays put.
    void update_position(c_scene_character& character)
    {
        lerp_transform(character.node->transform, character.path->target->transform, character.path_t,
                       character.anim_set.m_base_transform);
    }

    c_anim_node* head(c_scene_character& character) { return character.anim_set.m_nodes[1]; }
};
}

TEST_F(scene_character, ConstructionTakesTheTableValues)
{
    auto ch = make(b, c);
    EXPECT_EQ(ch->state, 0);
    EXPECT_EQ(ch->level_name, "l");
    EXPECT_EQ(ch->anim_file_name, walker);
    EXPECT_EQ(ch->node, b);
    EXPECT_EQ(ch->path, path_to(b, c));
    EXPECT_EQ(ch->path_t, 0.0f);
    EXPECT_EQ(ch->touch_radius, 512.0f);
    EXPECT_EQ(ch->speed, walker_speed);
    EXPECT_EQ(ch->anim_step, walker_step);
    EXPECT_EQ(ch->turn_frames, 20);
    EXPECT_EQ(ch->art_facing, 1);
    EXPECT_EQ(ch->facing, 0); // 1 - the path's facing (b -> c points to +x)
    EXPECT_EQ(ch->current_graph, nullptr);
    EXPECT_EQ(ch->walk_graph, ch->anim_set.find_graph("walk"));
    EXPECT_EQ(ch->turn_graph, ch->anim_set.find_graph("turn"));
    EXPECT_EQ(ch->idle_graph, ch->anim_set.find_graph("idle"));
    EXPECT_EQ(ch->action_graph, ch->anim_set.find_graph("action"));
    EXPECT_NE(ch->walk_graph, nullptr);
    EXPECT_EQ(ch->m_p_default_pose, ch->anim_set.find_pose("default"));
    EXPECT_EQ(ch->anim_set.m_base_transform.position, b->transform.position);
    ASSERT_NE(ch->glow.m_p_material, nullptr);
    EXPECT_TRUE(ch->glow.m_p_material->m_additive);
    EXPECT_EQ(ch->glow.m_p_material->m_p_texture->m_name, "glow.bmp");
    EXPECT_EQ(ch->glow.m_quad.m_p_colours[0], rgba(0, 255, 96, 96));
    EXPECT_EQ(ch->glow.m_quad.m_p_positions[1], vec3(480, 480, 0));
}

TEST_F(scene_character, PressesTapsAndDrags)
{
    uint32_t result = 7;
    auto ch = make(b, c);

    // Events without a press, and a press outside the touch radius, are not taken.
    EXPECT_FALSE(drag_to(*ch, 100, 0, result));
    EXPECT_EQ(result, 0u);
    EXPECT_FALSE(release(*ch, result));
    EXPECT_FALSE(press(*ch, vec3(300, 420, 0), result)); // 516 units away
    EXPECT_EQ(ch->touched, 0);

    // A press inside, released without 16 pixels of drag: a tap that plays the action once,
    // over 200 ticks, and then idles.
    ASSERT_TRUE(press(*ch, vec3(300, 400, 0), result)); // 500 units away
    EXPECT_EQ(ch->touched, 1);
    EXPECT_EQ(ch->press_x, 460);
    EXPECT_EQ(ch->press_y, 220);
    ASSERT_TRUE(drag_to(*ch, 300 + 5 * 15, 400, result)); // 15 pixels
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(ch->dragging, 0);
    ASSERT_TRUE(release(*ch, result));
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(ch->touched, 0);
    EXPECT_EQ(ch->state, 5);
    EXPECT_EQ(ch->current_graph, ch->action_graph);
    EXPECT_EQ(ch->countdown, 200);
    update(*ch);
    EXPECT_EQ(ch->anim_time, 327);
    update(*ch, 199);
    EXPECT_EQ(ch->anim_time, 65400);
    EXPECT_EQ(ch->state, 5);
    // Not idle: a tap is taken but plays nothing.
    ASSERT_TRUE(press(*ch, vec3(), result));
    ASSERT_TRUE(release(*ch, result));
    EXPECT_EQ(result, 0u);
    update(*ch);
    EXPECT_EQ(ch->state, 0);
    EXPECT_EQ(ch->current_graph, ch->idle_graph);
    update(*ch);
    EXPECT_EQ(ch->anim_time, 65400 + 256 - 65536);

    // The drag distance sums the distance from the press at every drag event: 8 + 8 pixels.
    ASSERT_TRUE(press(*ch, vec3(), result));
    ASSERT_TRUE(drag_to(*ch, 40, 0, result));
    EXPECT_EQ(ch->drag_total, 8);
    EXPECT_EQ(ch->dragging, 0);
    ASSERT_TRUE(drag_to(*ch, 40, 0, result));
    EXPECT_EQ(ch->drag_total, 16);
    EXPECT_EQ(ch->dragging, 1);
    EXPECT_EQ(result, 2u);
    // A release after a drag is no tap.
    ASSERT_TRUE(release(*ch, result));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(ch->state, 0);
    EXPECT_EQ(ch->dragging, 0);
}

TEST_F(scene_character, WalksTowardsThePointerStandsNearItTurnsAndStops)
{
    auto ch = make(b, c);
    lead(*ch, 1000, 0);
    update(*ch);
    EXPECT_EQ(ch->state, 1);
    EXPECT_EQ(ch->current_graph, ch->walk_graph);
    EXPECT_FLOAT_EQ(ch->path_t, 10.0f / 2000.0f);
    EXPECT_EQ(ch->anim_time, walker_step);
    // The position read by the next update (and by hit_test) is this update's.
    EXPECT_FLOAT_EQ(ch->get_position().x, 10.0f);
    EXPECT_TRUE(ch->hit_test(vec3(521, 0, 0)));
    EXPECT_FALSE(ch->hit_test(vec3(523, 0, 0)));

    // Within width / 8 (250 units) of the pointer it stands in its walk.
    point_at(ch->get_position().x + 240, 0);
    update(*ch, 5);
    EXPECT_FLOAT_EQ(ch->path_t, 10.0f / 2000.0f);
    EXPECT_EQ(ch->state, 1);
    EXPECT_EQ(ch->current_graph, ch->walk_graph);
    point_at(ch->get_position().x + 260, 0);
    update(*ch);
    EXPECT_FLOAT_EQ(ch->path_t, 20.0f / 2000.0f);

    // Dragging back the other way: a turn of 20 ticks after the one that starts it, the facing
    // flipping at countdown 10 and the turn graph running up and back down; then it walks back.
    point_at(-1000, 0);
    update(*ch);
    EXPECT_EQ(ch->state, 3);
    EXPECT_EQ(ch->current_graph, ch->turn_graph);
    EXPECT_EQ(ch->countdown, 20);
    const uint16_t step = 65535 / 10;
    const uint16_t turn_times[] = {step,     2 * step, 3 * step, 4 * step, 5 * step, 6 * step, 7 * step,
                                   8 * step, 9 * step, 9 * step, 9 * step, 8 * step, 7 * step, 6 * step,
                                   5 * step, 4 * step, 3 * step, 2 * step, step,     0};
    for (int tick = 1; tick <= 20; ++tick) {
        SCOPED_TRACE(tick);
        update(*ch);
        EXPECT_EQ(ch->state, 3);
        EXPECT_EQ(ch->facing, tick < 10 ? 0 : 1);
        EXPECT_EQ(ch->anim_time, turn_times[tick - 1]);
        EXPECT_FLOAT_EQ(ch->path_t, 20.0f / 2000.0f);
    }
    update(*ch);
    EXPECT_EQ(ch->state, 1);
    EXPECT_EQ(ch->current_graph, ch->walk_graph);
    update(*ch);
    EXPECT_FLOAT_EQ(ch->path_t, 10.0f / 2000.0f);

    // No path within 1.4 radians of the drag at the node: it stops there, on the path's end
    // when walking forward, on its start when walking backward.
    struct stop_case
    {
        const char* what;
        c_scene_path_node *from, *to;
        uint8_t facing;
        float t_stop;
        c_scene_path_node* at;
    };
    for (const stop_case& s : {stop_case{"forward along b -> a", b, a, 1, 1.0f, a},
                               stop_case{"backward along a -> b", a, b, 1, 0.0f, a}}) {
        SCOPED_TRACE(s.what);
        auto walker_at = make(s.from, s.to, s.t_stop == 1.0f ? 0.999f : 0.001f);
        walker_at->facing = s.facing;
        lead(*walker_at, -3000, 0);
        update(*walker_at, 3);
        EXPECT_EQ(walker_at->path_t, s.t_stop);
        EXPECT_EQ(walker_at->node, s.from);
        EXPECT_EQ(walker_at->state, 1);
        EXPECT_EQ(walker_at->get_position(), s.at->transform.position);
    }
}

TEST_F(scene_character, PathsCrossedByThemselves)
{
    // Into another camera area: the view is sent there, the drag ends, the path is crossed at
    // walking speed, and at its end the character blends back to its default pose for 32
    // ticks and idles.
    {
        auto ch = make(c, e, 0.999f);
        lead(*ch, 8000, -1000);
        update(*ch);
        ASSERT_EQ(ch->path, path_to(e, f));
        EXPECT_EQ(ch->node, e);
        EXPECT_EQ(ch->state, 2);
        EXPECT_EQ(camera.target, east->position);
        EXPECT_EQ(camera.target_width, 4096.0f);
        EXPECT_EQ(ch->dragging, 0);
        EXPECT_EQ(ch->touched, 1);
        int crossing = 1;
        while (ch->state == 2 && crossing < 1000) {
            update(*ch);
            ++crossing;
        }
        EXPECT_NEAR(crossing, 350, 1); // 3500 units at 10 a tick
        EXPECT_EQ(ch->state, 1);
        EXPECT_EQ(ch->path_t, 1.0f);
        EXPECT_EQ(ch->get_position(), f->transform.position);

        head(*ch)->m_local.position = vec3(0, 0, 0);
        update(*ch);
        EXPECT_EQ(ch->state, 4);
        EXPECT_EQ(ch->current_graph, nullptr);
        update(*ch, 31);
        EXPECT_EQ(ch->state, 4);
        EXPECT_NEAR(head(*ch)->m_local.position.x, 100 * (1 - std::pow(0.91, 32)), 1e-2);
        update(*ch);
        EXPECT_EQ(ch->state, 0);
        EXPECT_EQ(ch->current_graph, ch->idle_graph);
    }

    // Animated: the path's speed is the graph clock's step and 65535 is the whole path, so at
    // 1024 the crossing takes about 64 ticks. At speed 0 (the level editor's starting value)
    // it would never end: such a path is walked.
    struct animated_case
    {
        uint16_t speed;
        int ticks;
        uint16_t clock_step;
    };
    for (const animated_case& a_case : {animated_case{1024, 64, 1024}, animated_case{0, 100, walker_step}}) {
        SCOPED_TRACE(a_case.speed);
        path_to(d, g)->animtion_speed = a_case.speed;
        auto ch = make(c, d, 0.999f);
        lead(*ch, 3000, 5000);
        update(*ch);
        ASSERT_EQ(ch->path, path_to(d, g));
        EXPECT_EQ(ch->state, 2);
        EXPECT_EQ(ch->current_graph, ch->anim_set.find_graph("climb"));
        EXPECT_EQ(ch->dragging, 1);
        const uint16_t time = ch->anim_time;
        update(*ch);
        EXPECT_EQ(static_cast<uint16_t>(ch->anim_time - time), a_case.clock_step);
        int crossing = 2;
        while (ch->state == 2 && crossing < 1000) {
            update(*ch);
            ++crossing;
        }
        EXPECT_NEAR(crossing, a_case.ticks, 1);
        EXPECT_EQ(ch->state, 1);
        EXPECT_EQ(ch->path_t, 1.0f);
        EXPECT_EQ(ch->get_position(), g->transform.position);
        if (a_case.speed) {
            EXPECT_EQ(ch->current_graph, ch->walk_graph);
        }
    }
}

TEST_F(scene_character, TheSceneHoldsDrawsAndUpdatesItsCharacter)
{
    c_scene scene;
    scene.levels.add(KILN_NEW c_scene_level("back"));
    scene.levels.add(KILN_NEW c_scene_level("focus_0"));
    const std::string empty = text_of(scene);
    c_scene_character* ch = KILN_NEW c_scene_character(&platform, walker, "focus_0", b, path_to(b, c), 1, 10, 1000);
    scene.character.reset(ch);
    scene.link_levels();
    EXPECT_TRUE(scene.find_level("back")->characters.empty());
    ASSERT_EQ(scene.find_level("focus_0")->characters, std::vector<c_scene_character*>{ch});
    EXPECT_EQ(text_of(scene), empty);

    // The scene's update walks it with the scene's cameras and view camera, before the view
    // camera moves.
    scene.camera.width = scene.camera.target_width = 2000;
    camera = scene.camera;
    lead(*ch, 1000, 0);
    scene.update(platform);
    EXPECT_FLOAT_EQ(ch->path_t, 0.005f);
    scene.render(platform);

    // Cleared last, after the levels that list it.
    scene.clear();
    EXPECT_FALSE(scene.character.is_set());
}

TEST_F(scene_character, BadAnimationsAndPathsAreSurvivedOrStopNamed)
{
    c_scene_path_node::path* bc = path_to(b, c);
    EXPECT_DEATH(c_scene_character(&platform, walker, "l", nullptr, bc, 1, 10, 1000), "Assertion failed: node,");
    EXPECT_DEATH(c_scene_character(&platform, walker, "l", b, nullptr, 1, 10, 1000), "Assertion failed: path,");
    write_walker("anims/no_default.xml", false, true);
    EXPECT_DEATH(c_scene_character(&platform, "anims/no_default.xml", "l", b, bc, 1, 10, 1000),
                 "Assertion failed: m_p_default_pose, file .*cscenecharacter");

    // A default pose and nothing else: no graphs, no root, no glow drawn.
    write_walker("anims/bare.xml", true, false);
    c_scene_character bare(&platform, "anims/bare.xml", "l", b, bc, 1, 10, 1000);
    EXPECT_EQ(bare.anim_set.m_p_root, nullptr);
    lead(bare, 1000, 0);
    update(bare, 3);
    bare.render(platform);
    EXPECT_GT(bare.path_t, 0.0f);
    uint32_t result = 0;
    release(bare, result);
    update(bare, 40);
    EXPECT_EQ(bare.state, 0);
    EXPECT_TRUE(bare.start_action());
    update(bare, 210);
    bare.render(platform);

    // A path of no length and a node at no place: it stands, and nothing hangs.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    c_scene_path_node* same = add_node("same", 0, 0);
    c_scene_path_node* lost = add_node("lost", nan, nan);
    connect(b, same);
    connect(same, c);
    connect(b, lost);
    connect(lost, c);
    for (c_scene_path_node* to : {same, lost}) {
        SCOPED_TRACE(to->name);
        auto ch = make(b, to);
        ch->touched = ch->dragging = 1; // a press cannot find it at no place
        point_at(1000, 0);
        update(*ch, 5);
        ch->render(platform);
        ch->state = 2; // as if it had entered the path
        update(*ch, 5);
        ch->render(platform);
        EXPECT_FALSE(ch->hit_test(vec3(nan, 0, 0)));
    }
}
