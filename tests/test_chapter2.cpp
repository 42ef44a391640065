// The second chapter without a window, on the generated data: the sets and their markers, the
// weevil's gate, the jelly drops, the catcher, the ending, and a level document that lacks what
// the chapter needs.

#include "h/cstategame2.h"

#include "test_chapter1_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class chapter2 : public chapter_state_fixture<c_state_game_2>
{
protected:
    c_scene_path_node* node(const char* name) const { return chapter->scene.find_path_node(name); }

    // The aphid stood on the path from one node to another, t of the way.
    void place_aphid(const char* from, const char* to, float t)
    {
        c_scene_character* aphid = chapter->aphid;
        aphid->node = node(from);
        aphid->path = chapter->scene.find_path(from, to);
        aphid->path_t = t;
        aphid->state = c_scene_character::state_idle;
        aphid->facing = static_cast<uint8_t>(1 - aphid->path->facing); // looking along it
        ticks(1);
    }
};
}

// Each set is taken only inside its marker's radius; set 4 never.
TEST_F(chapter2, SetsAreTakenOnlyOnTheirMarkers)
{
    enter();
    const struct
    {
        uint16_t set;
        c_object_puzzle* c_state_game_2::*marker;
    } cases[] = {{0, &c_state_game_2::marker0}, {1, &c_state_game_2::marker1}, {2, &c_state_game_2::marker2},
                 {3, &c_state_game_2::marker3}, {5, &c_state_game_2::marker5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        const vec3 at = (chapter->*c.marker)->get_position();
        EXPECT_FALSE(chapter->use_set(platform, data, c.set, at.x + 520.0f, at.y, 0.0f));
        EXPECT_TRUE(chapter->use_set(platform, data, c.set, at.x + 500.0f, at.y, 0.0f));
        chapter->sub_state = c_state_game::sub_scene;
    }
    for (c_object_puzzle* marker : chapter->scene.puzzles)
        EXPECT_FALSE(chapter->use_set(platform, data, 4, marker->get_position().x, marker->get_position().y, 0.0f));
    EXPECT_EQ(chapter->marker5->active, 1);
    EXPECT_EQ(chapter->cricket_before->visible, 0);
    EXPECT_EQ(chapter->cricket_after->visible, 1);
    EXPECT_EQ(chapter->gate_path->enabled, 1);
    EXPECT_EQ(chapter->weevil->current_graph->m_name, "retreat");
    EXPECT_EQ(chapter->cricket_glowing, 1);
    EXPECT_EQ(chapter->exit_gate_path->enabled, 1);

    // Set 1 starts the chimes and silences the music; solved, they bring back a leg.
    enter();
    const vec3 log = chapter->marker1->get_position();
    ASSERT_TRUE(chapter->use_set(platform, data, 1, log.x, log.y, 0.0f));
    EXPECT_EQ(chapter->current_puzzle, &chapter->chime_puzzle);
    EXPECT_EQ(chapter->sub_state, c_state_game::sub_fade_to_puzzle);
    EXPECT_EQ(chapter->leg_a->visible, 0);
    chapter->on_puzzle_completed(platform, data, 1);
    EXPECT_EQ(chapter->leg_a->visible, 1);
    EXPECT_EQ(chapter->leg_a->quad.m_quad.m_p_colours[0].a, 255);
    chapter->on_puzzle_completed(platform, data, 3);
    EXPECT_EQ(chapter->leg_b->visible, 1);
}

// An aphid that reaches the guarded gate goes down the drop path to "e" in about 41 updates,
// while the weevil's tongue lashes out; 4 units short, or once the gate is open, it stays.
TEST_F(chapter2, TheWeevilFlicksTheAphidOffTheGate)
{
    enter();
    c_scene_character* aphid = chapter->aphid;
    const float length = chapter->scene.find_path("w", "weavel_gate")->length;
    place_aphid("w", "weavel_gate", 1.0f - 4.0f / length);
    EXPECT_NE(aphid->path, chapter->drop_path);

    place_aphid("w", "weavel_gate", 1.0f);
    ASSERT_EQ(aphid->path, chapter->drop_path);
    EXPECT_EQ(aphid->state, c_scene_character::state_auto_path);
    EXPECT_EQ(aphid->current_graph->m_name, "drop");
    EXPECT_EQ(chapter->weevil->current_graph->m_name, "tongue");
    int n = 0;
    while (aphid->path == chapter->drop_path && n < 100) {
        ticks(1);
        ++n;
    }
    EXPECT_NEAR(n, 41, 1);
    EXPECT_EQ(aphid->node, node("e"));

    const vec3 weevil = chapter->marker2->get_position();
    ASSERT_TRUE(chapter->use_set(platform, data, 2, weevil.x, weevil.y, 0.0f));
    place_aphid("w", "weavel_gate", 1.0f);
    EXPECT_NE(aphid->path, chapter->drop_path);
}

// Tapped at the dead end looking on, the aphid lets both drops drain: 2 a tick down to 10. A drop
// whose tube was picked is passed over; at exactly halfway nothing happens.
TEST_F(chapter2, TheJellyDrainsOnce)
{
    enter();
    ASSERT_EQ(chapter->drops.size(), 2u);
    place_aphid("p", "d", 0.5f);
    chapter->on_character_tapped(platform, data);
    for (const c_state_game_2::c_liquid_drop* drop : chapter->drops)
        EXPECT_EQ(drop->draining, 0);

    place_aphid("p", "d", 1.0f);
    chapter->on_character_tapped(platform, data);
    c_state_game_2::c_liquid_drop* first = chapter->drops.front();
    for (const c_state_game_2::c_liquid_drop* drop : chapter->drops) {
        EXPECT_EQ(drop->draining, 1);
        EXPECT_EQ(drop->collectible->visible, 1);
    }
    ticks(10);
    EXPECT_EQ(first->size, 256.0f - 2.0f * 10.0f);
    ticks(200);
    EXPECT_EQ(first->size, 10.0f);
    EXPECT_EQ(first->jelly->quad.m_quad.m_p_positions[0].x, -10.0f);

    // The tube picked, as the scene does it: the drop forgets it, and a second tap passes it.
    c_object_collectible* tube = first->collectible;
    chapter->on_collectible_picked(platform, data, tube);
    chapter->scene.remove_collectible(tube);
    EXPECT_EQ(first->collectible, nullptr);
    chapter->on_character_tapped(platform, data);
    ticks(1);
}

// The catcher wakes once at "as" and snaps once at "ax"; the ending is queued once.
TEST_F(chapter2, TheCatcherAndTheEndingHappenOnce)
{
    enter();
    place_aphid("as", "ax", 0.0f);
    EXPECT_EQ(chapter->catcher->current_graph->m_name, "wake");
    chapter->catcher->current_graph = nullptr;
    ticks(5);
    EXPECT_EQ(chapter->catcher->current_graph, nullptr);
    place_aphid("ax", "h", 0.0f);
    EXPECT_EQ(chapter->catcher->current_graph->m_name, "eat");

    const std::size_t queued = chapter->events.size();
    place_aphid("meta1", "meta2", 0.0f);
    EXPECT_EQ(chapter->ending_started, 1);
    const std::size_t after = chapter->events.size();
    EXPECT_GT(after, queued);
    ticks(10);
    EXPECT_LE(chapter->events.size(), after);
}

// Without an object it uses, the chapter says which and goes back to the title menu.
TEST_F(chapter2, ALevelWithoutWhatItNeedsGoesBack)
{
    c_scene scene;
    scene.load(nullptr, "c2.xml");
    scene.find_path_node("weavel_gate")->name = "gate";
    c_xml_document document;
    c_xml_serializer s(&document, c_xml_serializer::mode_write);
    scene.serialize(nullptr, s, &document);
    std::filesystem::remove("c2.xml");
    ASSERT_TRUE(write_xml_document(document, "c2.xml"));

    testing::internal::CaptureStdout();
    enter();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR : level : c2.xml : missing weavel_gate\n"), std::string::npos) << out;
    ticks(1);
    EXPECT_EQ(data.switch_requested, 1);
    EXPECT_EQ(data.next_state, c_application_data::state_menu);
}
