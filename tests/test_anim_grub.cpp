// The generated grub, without a window: it reads back into the same document it was written
// from, and its pose and graphs put its parts where the keys say.

#include "kiln2/kiln_anim_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
struct grub_test : testing::Test
{
    std::filesystem::path m_previous;
    c_platform platform;
    c_anim_set set;

    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        // Moving into the test data folder before loading lets the relative path "anims/grub.xml"
        // resolve; the round-trip test opens the same relative path again.
        std::filesystem::current_path(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere");
        set.load(&platform, "anims/grub.xml");
        // A fatal failure here stops gtest from running the test body, so no test works on a
        // half-read grub.
        ASSERT_EQ(set.m_nodes.size(), 6u);
    }

    // Restores the folder saved in SetUp, so later tests in the same process see the original
    // working directory.
    void TearDown() override { std::filesystem::current_path(m_previous); }

    c_anim_node* node(const std::string& name)
    {
        for (c_anim_node* n : set.m_nodes)
            if (n->m_name == name)
                return n;
        // An unknown name records a failure but still returns node 0, so the caller can keep
        // checking without dereferencing null.
        ADD_FAILURE() << "no node " << name;
        return set.m_nodes[0];
    }

    // Poses the grub at rest, then plays graph at time.
    void play(const char* graph, uint16_t time)
    {
        // The default pose goes on first so each graph starts from rest and does not inherit
        // transforms left by an earlier play.
        set.find_pose("default")->apply(set.m_nodes);
        const c_anim_graph* g = set.find_graph(graph);
        // ASSERT_NE in a void helper returns only from play, so the calling test carries on after
        // the failure is recorded.
        ASSERT_NE(g, nullptr) << graph;
        g->apply(time);
    }

    // The places below are given as drawn in the atlas, head to the right; the document holds
    // them at world scale, mirrored so the grub faces left (rotations turn the other way).
    static constexpr double scale_x = -3.0;
    static constexpr double scale_y = 3.0;
    // Expected values are scaled before comparison: an atlas point (70, 14) with rotation 0.075 is
    // checked against world (-210, 42) with rotation -0.075.
    static constexpr double turn = -1.0;

    void expect_world(const char* name, double x, double y, double z, double rotation)
    {
        SCOPED_TRACE(name);
        transform world;
        node(name)->world_transform(world);
        // The position tolerance is multiplied by the same factor of 3 as the scale.
        EXPECT_NEAR(world.position.x, x * scale_x, 1e-3 * 3);
        EXPECT_NEAR(world.position.y, y * scale_y, 1e-3 * 3);
        EXPECT_NEAR(world.position.z, z, 1e-5);
        EXPECT_NEAR(world.get_rotation(), rotation * turn, 1e-5);
    }
};

// (x, y) turned by a.
double turned_x(double x, double y, double a) { return x * std::cos(a) - y * std::sin(a); }
// turned_x and turned_y rotate (x, y) counterclockwise by a, for example (1, 0) turned by pi/2
// gives (0, 1).
double turned_y(double x, double y, double a) { return x * std::sin(a) + y * std::cos(a); }
}

TEST_F(grub_test, ReadsBackIntoTheDocumentItWasWrittenFrom)
{
    std::ifstream file("anims/grub.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // The file is read in binary, so the printed document must match it byte for byte, including
    // line endings.
    EXPECT_EQ(set.print_document(&platform), text.str());

    ASSERT_EQ(set.m_materials.size(), 1u);
    EXPECT_EQ(set.m_materials[0]->m_width, 256);
    EXPECT_EQ(set.m_materials[0]->m_height, 128);
    EXPECT_NE(set.m_materials[0]->m_p_material, nullptr);
    for (const char* name : {"walk", "turn", "idle", "action", "thread", "hang"})
        EXPECT_NE(set.find_graph(name), nullptr) << name;
    for (const c_anim_node* n : set.m_nodes) {
        EXPECT_NE(n->m_p_graphic, nullptr) << n->m_name;
        EXPECT_NE(n->m_p_graphic->m_p_material, nullptr) << n->m_name;
    }
    EXPECT_EQ(set.m_nodes[0]->m_parent_index, -1);
}

TEST_F(grub_test, TheDefaultPoseIsTheRestingPlacement)
{
    // At the last tick of walk, body, head, tail and thread are expected at their resting places.
    play("walk", 65535);
    expect_world("body", 0, 0, 0, 0);
    expect_world("head", 70, 14, 3, 0);
    expect_world("tail", -66, -6, -3, 0);
    expect_world("thread", 0, 20, -3, 0);
}

TEST_F(grub_test, WalkHumpsTheSegments)
{
    // A quarter in: the body is on its key, the segments halfway to theirs.
    play("walk", 16384);
    expect_world("body", 0, 6, 0, 0);
    expect_world("front", 38, 12, 1, 0.075);
    // The head's world place is the front segment's place plus the head's local offset (36, 11),
    // turned by the front's rotation.
    expect_world("head", 38 + turned_x(36, 11, 0.075), 12 + turned_y(36, 11, 0.075), 3, 0.075);
    expect_world("tail", -34 + turned_x(-30, -4, -0.075), 6 + turned_y(-30, -4, -0.075), -3, -0.075);
    EXPECT_EQ(node("head")->m_p_graphic, set.find_graphic("head"));
    EXPECT_EQ(node("thread")->m_p_graphic, set.find_graphic("none"));
}

TEST_F(grub_test, TurnLooksBack)
{
    play("turn", 32768);
    expect_world("head", 34 + turned_x(30, 18, 0.5), 10 + turned_y(30, 18, 0.5), 3, 1.7);
    play("turn", 0);
    expect_world("head", 70, 14, 3, 0);
}

TEST_F(grub_test, IdleBreathesAndBlinks)
{
    play("idle", 32768);
    expect_world("head", 70, 17, 3, 0);
    struct row
    {
        uint16_t time;
        const char* graphic;
    };
    // Graphic keys step rather than blend: the blink shows from 40000 through 43999, and the
    // normal head returns at 44000.
    for (const row& r : {row{39999, "head"}, row{40000, "head_blink"}, row{43999, "head_blink"}, row{44000, "head"}}) {
        play("idle", r.time);
        EXPECT_EQ(node("head")->m_p_graphic, set.find_graphic(r.graphic)) << r.time;
    }
}

TEST_F(grub_test, ActionLungesAndHolds)
{
    play("action", 10000);
    expect_world("head", 39 + turned_x(42, 8, -0.1), 3 + turned_y(42, 8, -0.1), 3, -0.3);
    play("action", 30000);
    expect_world("head", 42 + turned_x(50, 6, -0.2), 2 + turned_y(50, 6, -0.2), 3, -0.6);
    EXPECT_EQ(node("head")->m_p_graphic, set.find_graphic("head_blink"));
}

TEST_F(grub_test, ThreadLowersItOnItsSilk)
{
    play("thread", 0);
    expect_world("body", 0, 200, 0, 0);
    expect_world("thread", 0, 220, -3, 0);
    EXPECT_EQ(node("thread")->m_p_graphic, set.find_graphic("thread"));
    play("thread", 32768);
    // The body runs from y 200 at time 0 towards 0 at 65535, so at 32768 it is at 200 * (1 -
    // 32768/65535) = 200 * 32767/65535.
    expect_world("body", 0, 200.0 * 32767 / 65535, 0, 0);
    // Another graph hides the thread again.
    play("walk", 0);
    // A graphic stays until a track changes it, so the hidden thread here is set by a key in walk.
    EXPECT_EQ(node("thread")->m_p_graphic, set.find_graphic("none"));
}

TEST_F(grub_test, HangTwistsAboutTheBody)
{
    play("hang", 0);
    expect_world("head", turned_x(70, 14, -0.2), turned_y(70, 14, -0.2), 3, -0.2);
    expect_world("thread", turned_x(0, 20, -0.2), turned_y(0, 20, -0.2), -3, -0.2);
    play("hang", 32768);
    // The tail's place composes two offsets, each turned by 0.2 in atlas terms: the segment above
    // it from the body, then the tail's own local offset.
    expect_world("tail", turned_x(-36, -2, 0.2) + turned_x(-30, -4, 0.2), turned_y(-36, -2, 0.2) + turned_y(-30, -4, 0.2),
                 -3, -0.2);
    EXPECT_EQ(node("thread")->m_p_graphic, set.find_graphic("thread"));
}
