// The fourth chapter on the generated data, without a window: its set-up, the stag at node "26",
// the stick, the seed heads the bee blows apart, what each set does where it is dropped, marker 2
// travelling with the bee, the beetle's glow, the two puzzles' endings, the closing events, and a
// level document lacking what the chapter needs.

#include "h/cstategame4.h"

#include "chapter_state_fixture.h"

#include "kiln2/kiln_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
class chapter4 : public chapter_state_fixture<c_state_game_4>
{
protected:
    c_scene_character& bee() { return *chapter->scene.character.get(); }

    // The bee at rest at the end of a path, as if walked there.
    void put_bee(const char* from, const char* to, float t)
    {
        bee().node = node(from);
        bee().path = chapter->scene.find_path(from, to);
        bee().path_t = t;
        bee().state = c_scene_character::state_idle;
    }

    // The icon of a puzzle in the bar, as the add-puzzle event puts it there.
    c_ui_puzzle* add_icon(uint16_t index, uint16_t remaining)
    {
        c_ui_puzzle* icon =
            chapter->puzzle_bar->add_puzzle(platform, chapter->glow, chapter->glow, chapter->glow, chapter->circle_material,
                                            chapter->font, remaining, static_cast<uint16_t>(index + c_state_game::first_set_id));
        chapter->puzzles.emplace(index, icon);
        return icon;
    }

    static uint8_t alpha(const c_vertex_buffer_quad& quad) { return quad.m_p_colours[0].a; }

    std::vector<c_object_collectible*> collectibles_of(uint16_t index) const
    {
        std::vector<c_object_collectible*> out;
        for (c_object_collectible* c : chapter->scene.collectibles)
            if (c->puzzle_index == index)
                out.push_back(c);
        return out;
    }
};
}

TEST_F(chapter4, SetUp)
{
    enter();
    ASSERT_EQ(chapter->unplayable, 0);
    EXPECT_EQ(chapter->current_puzzle, &chapter->peg_puzzle);
    EXPECT_EQ(chapter->peg_puzzle.slots.size(), 13u);
    EXPECT_EQ(chapter->jigsaw_puzzle.pieces.size(), 6u);
    for (c_object_puzzle* marker : chapter->markers())
        EXPECT_EQ(marker->active, marker->puzzle_index == 5 ? 0 : 1) << marker->puzzle_index;

    // The bee on its level at "start", walking at 7 a tick; the trail of path particles.
    ASSERT_TRUE(chapter->scene.character.is_set());
    EXPECT_EQ(bee().node, node("start"));
    EXPECT_EQ(bee().speed, 7.0f);
    EXPECT_EQ(bee().anim_step, 1600);
    EXPECT_EQ(bee().level_name, "focus_0");
    EXPECT_NE(chapter->path_particle_emitter, nullptr);
    ASSERT_NE(chapter->light0, nullptr);
    ASSERT_NE(chapter->light1, nullptr);
    ASSERT_NE(chapter->pollen, nullptr);

    // The stag's jump path: node "26"'s own, to "10", animated, closed.
    c_scene_path_node::path* jump = chapter->jump_path;
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump, node("26")->paths.back());
    EXPECT_EQ(jump->target, node("10"));
    EXPECT_EQ(jump->animation_name, "jump");
    EXPECT_EQ(jump->animtion_speed, 1024);
    EXPECT_EQ(jump->anim_path, 1);
    EXPECT_EQ(jump->enabled, 0);
    for (c_scene_path_node::path* gate : {chapter->stag_path, chapter->stick_path, chapter->beetle_path, chapter->maggot_path})
        EXPECT_EQ(gate->enabled, 0);
    EXPECT_EQ(chapter->exit_path->enabled, 1);

    // Hidden: the mask, the carving, the bee's mask and fangs, the poppies under their petals.
    EXPECT_EQ(chapter->mask_collectible->visible, 0);
    EXPECT_EQ(alpha(chapter->mask_collectible->quad.m_quad), 0);
    EXPECT_EQ(alpha(chapter->front_graphic->quad.m_quad), 0);
    for (c_anim_graphic* g : {chapter->bee_mask, chapter->bee_tooth1, chapter->bee_tooth2}) {
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(alpha(g->m_quad), 0);
    }
    EXPECT_EQ(chapter->bee_mask, bee().anim_set.find_graphic("mask"));
    ASSERT_EQ(chapter->seed_heads.size(), 3u);
    for (const c_state_game_4::seed_head* head : chapter->seed_heads) {
        EXPECT_EQ(head->blown, 0);
        EXPECT_EQ(head->collectible->visible, 0);
        EXPECT_NE(head->collectible->texture_file_name.find("c4/p3/poppy"), std::string::npos);
        EXPECT_GE(head->petals.size(), 2u);
        EXPECT_LE(head->petals.size(), 3u);
    }
    EXPECT_EQ(chapter->beetle_glow->quad.m_quad.m_p_positions[0].x, -1800.0f);
    EXPECT_EQ(chapter->beetle_glow->quad.m_quad.m_p_colours[0].g, 255);
    EXPECT_EQ(alpha(chapter->beetle_glow->quad.m_quad), 0);

    // The stag snaps once as the chapter opens, then idles.
    EXPECT_EQ(chapter->stag->play_once_graph, chapter->stag->anim_set.find_graph("snap"));
    EXPECT_EQ(chapter->stag->play_once_speed, 1024);
    EXPECT_EQ(chapter->stag->loop_graph, chapter->stag->anim_set.find_graph("idle"));
    EXPECT_EQ(chapter->stag->loop_speed, 128);
    EXPECT_EQ(chapter->events.size(), 2u);
}

// Without the mask and with the way shut, the bee reaching "26" is thrown back along the jump
// path to "10", and the stag snaps.
TEST_F(chapter4, StagThrowsTheBeeBack)
{
    enter();
    put_bee("25", "26", 1.0f);
    ticks(1);
    EXPECT_EQ(bee().node, node("26"));
    EXPECT_EQ(bee().path, chapter->jump_path);
    EXPECT_EQ(bee().path_t, 0.0f);
    EXPECT_EQ(bee().state, c_scene_character::state_auto_path);
    EXPECT_EQ(bee().current_graph, bee().anim_set.find_graph("jump"));
    EXPECT_EQ(bee().anim_time, 0);
    EXPECT_EQ(chapter->stag->play_once_graph, chapter->stag->anim_set.find_graph("snap"));
    EXPECT_EQ(chapter->stag->play_once_speed, 600);
    EXPECT_EQ(chapter->stag->anim_position, 0);
    EXPECT_EQ(chapter->stag->loop_speed, 128);
    EXPECT_EQ(sounds(), std::vector<std::string>{"stag"});
    EXPECT_EQ(chapter->stag_retreated, 0);

    ASSERT_GT(ticks_until([&] { return bee().path != chapter->jump_path; }, 100), 60);
    EXPECT_LT(std::fabs(bee().get_position().x - node("10")->transform.position.x), 1.0f);
}

// With the mask on, or the way to "27" open however it was opened, the stag retreats once and
// the way opens; after that nothing more happens there.
TEST_F(chapter4, StagRetreats)
{
    for (const bool by_mask : {true, false}) {
        SCOPED_TRACE(by_mask);
        enter();
        if (by_mask)
            chapter->mask_worn = 1;
        else
            chapter->stag_path->enabled = 1;
        put_bee("25", "26", 1.0f);
        ticks(1);
        EXPECT_EQ(bee().path, chapter->scene.find_path("25", "26"));
        EXPECT_EQ(chapter->stag_retreated, 1);
        EXPECT_EQ(chapter->stag_path->enabled, 1);
        EXPECT_EQ(chapter->stag->play_once_graph, chapter->stag->anim_set.find_graph("retreat"));
        EXPECT_EQ(chapter->stag->play_once_speed, 256);
        EXPECT_EQ(chapter->stag->loop_graph, chapter->stag->anim_set.find_graph("retreat_idle"));
        EXPECT_EQ(chapter->stag->loop_speed, 512);
        ticks(5);
        EXPECT_EQ(chapter->stag->anim_position, 5 * 256); // not started again
        EXPECT_TRUE(sounds().empty());
    }
}

// Set 1 lays the stick: its route clock runs 180 a tick and stops once at 32000 or beyond.
TEST_F(chapter4, StickIsLaidAcross)
{
    enter();
    const vec3 at = chapter->marker_1->get_position();
    ASSERT_TRUE(chapter->use_set(platform, data, 1, at.x, at.y, 0.0f));
    EXPECT_EQ(chapter->stick_path->enabled, 1);
    ticks(177);
    EXPECT_EQ(chapter->stick->route_time, 177 * 180);
    ticks(1);
    EXPECT_EQ(chapter->stick->route_time, 178 * 180);
    ticks(10);
    EXPECT_EQ(chapter->stick->route_time, 178 * 180);
    EXPECT_NEAR(chapter->stick->anim_set.m_base_transform.rotation, -3.14159265f / 2.0f, 1e-4f);
}

// A tap on the bee blows the seed heads strictly within squared 800000 of it, once: the poppy
// shows, each petal takes three draws; blown petals fall and are let go below -10000.
TEST_F(chapter4, SeedHeadsBlow)
{
    enter();
    c_state_game_4::seed_head* first = chapter->seed_heads.front();
    const vec3 poppy = first->collectible->get_position();

    bee().anim_set.m_base_transform.position = poppy - vec3(895, 0, 0); // 801025
    chapter->on_character_tapped(platform, data);
    EXPECT_EQ(first->blown, 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"bee"});

    bee().anim_set.m_base_transform.position = poppy - vec3(894, 0, 0); // 799236
    kiln::srand(1234);
    chapter->on_character_tapped(platform, data);
    ASSERT_EQ(first->blown, 1);
    EXPECT_EQ(first->collectible->visible, 1);
    for (const c_state_game_4::seed_head* other : chapter->seed_heads)
        EXPECT_EQ(other->blown, other == first ? 1 : 0);
    kiln::srand(1234);
    for (const c_state_game_4::seed_head::petal* p : first->petals) {
        const float r1 = static_cast<float>(kiln::rand()), r2 = static_cast<float>(kiln::rand()),
                    r3 = static_cast<float>(kiln::rand());
        EXPECT_FLOAT_EQ(p->spin, (r1 / 32767.0f - 0.5f) * 0.3f);
        EXPECT_FLOAT_EQ(p->velocity.x, (r2 / 32767.0f - 0.5f) * 60.0f);
        EXPECT_FLOAT_EQ(p->velocity.y, r3 / 32767.0f * 30.0f);
        EXPECT_EQ(p->velocity.z, 0.0f);
    }

    // A second tap changes nothing.
    const float spin = first->petals.front()->spin;
    chapter->on_character_tapped(platform, data);
    EXPECT_EQ(first->petals.front()->spin, spin);

    // The petals fly off and are let go far below; their graphics stay in the scene.
    const c_scene_graphic* petal = first->petals.front()->graphic;
    const size_t graphics = chapter->scene.graphics.size();
    ASSERT_GT(ticks_until([&] { return first->petals.empty(); }, 2000), 0);
    EXPECT_LT(petal->transform.position.y, -10000.0f);
    EXPECT_EQ(chapter->scene.graphics.size(), graphics);

    // A blown poppy picked from the scene is gone; its seed head no longer reads it.
    const std::string picked = first->collectible->texture_file_name;
    add_icon(3, 3);
    tap_world(poppy);
    EXPECT_EQ(chapter->scene.find_collectible(picked), nullptr);
    bee().anim_set.m_base_transform.position = poppy;
    chapter->on_character_tapped(platform, data);
    ticks(2);
}

// Every set is taken strictly inside its marker's radius and refused on it; set 2 is taken on
// the bee with marker 2's radius, wherever marker 2 is.
TEST_F(chapter4, UseSet)
{
    enter();
    for (uint16_t set : {1, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(set);
        c_object_puzzle* marker = chapter->markers()[set - 1];
        const vec3 at = marker->get_position();
        EXPECT_FALSE(chapter->use_set(platform, data, set, at.x + marker->click_radius, at.y, 0.0f));
        EXPECT_TRUE(chapter->use_set(platform, data, set, at.x + marker->click_radius - 1.0f, at.y, 0.0f));
        chapter->sub_state = c_state_game::sub_scene;
    }
    EXPECT_EQ(chapter->stick_moving, 1);
    EXPECT_EQ(chapter->maggot_path->enabled, 1);
    EXPECT_EQ(chapter->maggot->play_once_graph, chapter->maggot->anim_set.find_graph("curl"));
    EXPECT_EQ(chapter->maggot->play_once_speed, 256);
    EXPECT_EQ(chapter->maggot->loop_graph, chapter->maggot->anim_set.find_graph("curl_idle"));
    EXPECT_EQ(chapter->maggot->loop_speed, 320);
    EXPECT_EQ(sounds(), std::vector<std::string>{"maggot"});
    EXPECT_EQ(chapter->beetle_path->enabled, 1);
    EXPECT_EQ(chapter->marker_5->active, 1);
    EXPECT_EQ(chapter->current_puzzle, &chapter->jigsaw_puzzle);
    for (uint16_t set : {0, 8})
        EXPECT_FALSE(chapter->use_set(platform, data, set, 0.0f, 0.0f, 0.0f));

    // The mask: not on marker 2's own spot away from the bee, but on the bee.
    const vec3 spot = chapter->marker_2->get_position();
    ASSERT_GT(distance_squared_2d(spot, bee().get_position()), chapter->marker_2->click_radius_squared());
    EXPECT_FALSE(chapter->use_set(platform, data, 2, spot.x, spot.y, 0.0f));
    EXPECT_EQ(chapter->mask_worn, 0);
    const vec3 on_bee = bee().get_position() + vec3(0, 511, 0);
    EXPECT_TRUE(chapter->use_set(platform, data, 2, on_bee.x, on_bee.y, 0.0f));
    EXPECT_EQ(chapter->mask_worn, 1);
    for (c_anim_graphic* g : {chapter->bee_mask, chapter->bee_tooth1, chapter->bee_tooth2})
        EXPECT_EQ(alpha(g->m_quad), 255);
}

// Once found, marker 2 travels with the bee.
TEST_F(chapter4, MarkerTwoFollowsTheBee)
{
    enter();
    const vec3 spot = chapter->marker_2->get_position();
    ticks(1);
    EXPECT_EQ(chapter->marker_2->get_position(), spot);
    tap_world(spot);
    ASSERT_EQ(chapter->marker_2->visited, 1);
    put_bee("1", "2", 0.5f);
    ticks(1);
    EXPECT_EQ(chapter->marker_2->get_position(), bee().get_position());
}

// The beetle's glow stays dark until its way opens, then pulses between 96 and 224.
TEST_F(chapter4, BeetleGlowPulsesOnceTheGateOpens)
{
    enter();
    ticks(30);
    EXPECT_EQ(alpha(chapter->beetle_glow->quad.m_quad), 0);
    const vec3 at = chapter->marker_5->get_position();
    chapter->marker_5->active = 1;
    ASSERT_TRUE(chapter->use_set(platform, data, 5, at.x, at.y, 0.0f));
    int low = 255, high = 0;
    for (int i = 0; i < 300; ++i) {
        ticks(1);
        low = std::min<int>(low, alpha(chapter->beetle_glow->quad.m_quad));
        high = std::max<int>(high, alpha(chapter->beetle_glow->quad.m_quad));
    }
    EXPECT_GE(low, 96);
    EXPECT_LE(high, 224);
    EXPECT_GT(high - low, 40);
}

// The peg board solved shows the mask, to be picked.
TEST_F(chapter4, PegBoardShowsTheMask)
{
    enter();
    chapter->sub_state = c_state_game::sub_puzzle;
    chapter->peg_puzzle.completed = 1;
    ticks(1);
    EXPECT_NE(chapter->sub_state, c_state_game::sub_puzzle);
    EXPECT_EQ(chapter->mask_collectible->visible, 1);
    EXPECT_EQ(alpha(chapter->mask_collectible->quad.m_quad), 255);
}

// The jigsaw reports puzzle 6, its own: solving it while a collectable flies to puzzle 5's icon
// leaves that icon in the bar, the flight lands, and the mended carving shows.
TEST_F(chapter4, JigsawLeavesPuzzleFiveAlone)
{
    enter();
    c_ui_puzzle* icon5 = add_icon(5, 2);
    const std::vector<c_object_collectible*> dew = collectibles_of(5);
    ASSERT_EQ(dew.size(), 2u);
    tap_world(dew.front()->get_position());
    ASSERT_EQ(chapter->collectables.size(), 1u);

    chapter->current_puzzle = &chapter->jigsaw_puzzle;
    chapter->sub_state = c_state_game::sub_puzzle;
    for (c_game_puzzle_c4_p5::c_jigsaw_piece* piece : chapter->jigsaw_puzzle.pieces)
        piece->placed = 1;
    ticks(1);
    EXPECT_EQ(chapter->jigsaw_puzzle.completed, 1);
    EXPECT_EQ(alpha(chapter->front_graphic->quad.m_quad), 255);
    ASSERT_EQ(chapter->puzzles.count(5), 1u);
    EXPECT_EQ(chapter->puzzles.at(5), icon5);
    ASSERT_GT(ticks_until([&] { return chapter->collectables.empty(); }, 600), 0);
    EXPECT_EQ(icon5->remaining, 1);
}

// Onto the way out: the closing events are queued once, and the chapter ends complete.
TEST_F(chapter4, EndsOnce)
{
    enter();
    put_bee("90", "91", 0.2f);
    ticks(1);
    EXPECT_EQ(chapter->ending, 1);
    EXPECT_EQ(chapter->events.size(), 5u);
    ticks(1);
    EXPECT_EQ(chapter->events.size(), 5u);
    ASSERT_GT(ticks_until([&] { return data.switch_requested != 0; }, 2000), 0);
    EXPECT_EQ(data.next_state, c_application_data::state_menu);
    EXPECT_GE(data.persistent.chapters_complete, 4);
}

TEST(chapter4_puzzles, FoundPuzzlesAndTheirPictures)
{
    // Tested through the events it queues: index, icon and id.
    c_state_game_4 chapter;
    for (uint16_t index = 1; index <= 7; ++index)
        chapter.on_puzzle_found(index);
    ASSERT_EQ(chapter.events.size(), 7u);
    uint16_t index = 1;
    for (i_game_event* e : chapter.events) {
        auto* add = dynamic_cast<c_game_event_add_puzzle*>(e);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->index, index);
        EXPECT_EQ(add->ui_id, index + 3);
        ++index;
    }
}

// A level document lacking something the chapter uses: one line names it, and the chapter asks
// for the title menu instead of playing.
TEST_F(chapter4, MissingObjects)
{
    struct lack
    {
        const char* line;
        std::function<void(c_scene&)> edit;
    };
    const lack lacks[] = {
        {"node 26", [](c_scene& s) { s.remove_paths_to(s.find_path_node("26")), s.remove_path_node(s.find_path_node("26")); }},
        {"path 42-43", [](c_scene& s) { s.find_path_node("42")->remove_paths_to(s.find_path_node("43")); }},
        {"anims/4stag.xml", [](c_scene& s) { s.remove_anim(s.find_anim("anims/4stag.xml")); }},
        {"marker 5", [](c_scene& s) { s.remove_puzzle(s.find_puzzle(5)); }},
        {"c4/p2/mask1.bmp", [](c_scene& s) { s.remove_collectible(s.find_collectible("c4/p2/mask1.bmp")); }},
        {"front", [](c_scene& s) { s.remove_graphic(s.find_graphic("front")); }},
    };
    for (const lack& l : lacks) {
        SCOPED_TRACE(l.line);
        std::filesystem::remove("c4.xml");
        std::filesystem::copy_file(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere" / "c4.xml", "c4.xml");
        game_data::write_changed_level("c4.xml", l.edit);
        testing::internal::CaptureStdout();
        enter();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, std::string("ERROR : level : c4.xml : missing ") + l.line + "\n");
        EXPECT_EQ(chapter->unplayable, 1);
        ticks(2);
        EXPECT_EQ(data.switch_requested, 1);
        EXPECT_EQ(data.next_state, c_application_data::state_menu);
        data.switch_requested = 0;
    }
}

// Without the bee's level there is no bee: the chapter plays on, and the mask has nowhere to go.
TEST_F(chapter4, WithoutTheBee)
{
    std::filesystem::remove("c4.xml");
    std::filesystem::copy_file(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere" / "c4.xml", "c4.xml");
    game_data::write_changed_level("c4.xml", [](c_scene& s) {
        for (auto it = s.levels.begin(); it != s.levels.end(); ++it)
            if ((*it)->name == "focus_0") {
                s.levels.erase(it);
                return;
            }
    });
    enter();
    ASSERT_EQ(chapter->unplayable, 0);
    EXPECT_FALSE(chapter->scene.character.is_set());
    EXPECT_EQ(chapter->bee_mask, nullptr);
    chapter->marker_2->visited = 1;
    ticks(10);
    EXPECT_FALSE(chapter->use_set(platform, data, 2, 0.0f, 0.0f, 0.0f));
    chapter->on_character_tapped(platform, data);
    EXPECT_EQ(data.switch_requested, 0);
}
