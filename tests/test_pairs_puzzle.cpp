// The pairs puzzle without a window, on small level documents of its own: the deal, the places,
// picking leaves at window pixels, the reveal and its outcome, completion, and the turning leaf.

#include "h/cgamepuzzlec3p2.h"

#include "game_driver.h"
#include "test_game_fakes.h"

#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using pairs = c_game_puzzle_c3_p2;

// The twelve places as the game's document lays them: two rows of six.
std::vector<vec3> grid_places()
{
    std::vector<vec3> places;
    for (float y : {1150.0f, -1150.0f})
        for (int i = 0; i < 6; ++i)
            places.emplace_back(-3000.0f + 1200.0f * static_cast<float>(i), y, 0.0f);
    return places;
}

// "c3p2.xml" with a camera "camera1" and one graphic at each place, in order.
void write_places(const std::vector<vec3>& places)
{
    c_scene scene;
    scene.levels.add(KILN_NEW c_scene_level("back"));
    for (const vec3& p : places)
        scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, p.x, p.y, 512.0f, 1024.0f, "leaf", "blank.bmp", "back"));
    c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
    camera->name = "camera1";
    camera->scene_width = 4800.0f;
    c_xml_document document;
    c_xml_serializer s(&document, c_xml_serializer::mode_write);
    scene.serialize(nullptr, s, &document);
    ASSERT_TRUE(write_xml_document(document, "c3p2.xml"));
}

struct pairs_puzzle : game_folders
{
    c_platform platform; // never started
    i_platform_state_machine machine;
    c_application_data data;
    pairs puzzle;

    void SetUp() override
    {
        game_folders::SetUp();
        platform.set_screen_size(machine, 800, 600, platform);
        write_places(grid_places());
        kiln::srand(7);
        puzzle.load(platform);
    }

    std::vector<pairs::leaf*> leaves() const { return {puzzle.leaves.begin(), puzzle.leaves.end()}; }

    void event(uint8_t phase, const vec3& world)
    {
        aim_at_world(platform, puzzle.scene.camera, world);
        puzzle.pointer(platform, phase, 0, 0, data);
    }

    void tap(const pairs::leaf* l)
    {
        event(pointer_press, l->transform.position);
        event(pointer_release, l->transform.position);
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            puzzle.update(platform, data);
    }

    // The first leaf of the pair, and one of another pair.
    pairs::leaf* partner_of(const pairs::leaf* l) const
    {
        for (pairs::leaf* other : puzzle.leaves)
            if (other != l && other->pair == l->pair)
                return other;
        return nullptr;
    }
    pairs::leaf* stranger_to(const pairs::leaf* l) const
    {
        for (pairs::leaf* other : puzzle.leaves)
            if (other->pair != l->pair)
                return other;
        return nullptr;
    }

    // The pair numbers in dealt order after a load with the seed.
    std::vector<uint16_t> deal(uint32_t seed)
    {
        kiln::srand(seed);
        puzzle.load(platform);
        std::vector<uint16_t> numbers;
        for (const pairs::leaf* l : puzzle.leaves)
            numbers.push_back(l->pair);
        return numbers;
    }
};

// The half width of a quad of a leaf, from its corners.
float half_width(const c_textured_quad& q) { return q.m_quad.m_p_positions[1].x; }
}

TEST_F(pairs_puzzle, TheDealKeepsEveryPairNumberTwiceAndDependsOnTheSequence)
{
    const std::vector<uint16_t> first = deal(1);
    ASSERT_EQ(first.size(), 12u);
    std::array<int, 6> count{};
    for (uint16_t n : first) {
        ASSERT_LT(n, 6);
        ++count[n];
    }
    EXPECT_EQ(count, (std::array<int, 6>{2, 2, 2, 2, 2, 2}));
    EXPECT_NE(deal(2), first);
    EXPECT_EQ(deal(1), first);

    // Each pair shows its two poses of one beetle, face down, with the leaf's two faces.
    for (const pairs::leaf* l : puzzle.leaves) {
        const pairs::leaf* other = partner_of(l);
        ASSERT_NE(other, nullptr);
        const std::string kind = "beetle" + std::to_string(l->pair + 1);
        EXPECT_NE(l->picture.m_p_material->m_p_texture->m_name.find(kind), std::string::npos);
        EXPECT_NE(l->picture.m_p_material, other->picture.m_p_material);
        EXPECT_EQ(l->front.m_p_material->m_p_texture->m_name, "c3/p2/pair/leaf_front.bmp");
        EXPECT_EQ(l->back.m_p_material->m_p_texture->m_name, "c3/p2/pair/leaf_back.bmp");
        EXPECT_EQ(l->hidden, 1);
        EXPECT_EQ(l->flip, 0.0f);
    }
    EXPECT_EQ(puzzle.index(), 2);
}

TEST_F(pairs_puzzle, LeavesTakeTheFirstTwelvePlacesInFileOrderAndTheMarksGo)
{
    EXPECT_TRUE(puzzle.scene.graphics.empty());
    for (const c_scene_level* level : puzzle.scene.levels)
        EXPECT_TRUE(level->graphics.empty());
    // Dealt order is shuffled, place order is not: leaf k of the deal lies on place k.
    const std::vector<vec3> places = grid_places();
    const std::vector<pairs::leaf*> dealt = leaves();
    for (size_t k = 0; k < places.size(); ++k)
        EXPECT_EQ(dealt[k]->transform.position, places[k]) << k;

    // Five places: the other seven leaves lie at the origin.
    write_places({places.begin(), places.begin() + 5});
    puzzle.load(platform);
    const std::vector<pairs::leaf*> few = leaves();
    ASSERT_EQ(few.size(), 12u);
    for (size_t k = 0; k < few.size(); ++k)
        EXPECT_EQ(few[k]->transform.position, k < 5 ? places[k] : vec3()) << k;

    // Fourteen marks, as a level editor may leave them: the first twelve are the places, and none
    // of the marks stays to be drawn.
    std::vector<vec3> many = places;
    many.emplace_back(-500.0f, 0.0f, 0.0f);
    many.emplace_back(500.0f, 0.0f, 0.0f);
    write_places(many);
    puzzle.load(platform);
    EXPECT_TRUE(puzzle.scene.graphics.empty());
    const std::vector<pairs::leaf*> dealt_again = leaves();
    ASSERT_EQ(dealt_again.size(), 12u);
    for (size_t k = 0; k < dealt_again.size(); ++k)
        EXPECT_EQ(dealt_again[k]->transform.position, places[k]) << k;
}

TEST_F(pairs_puzzle, TheFirstPickTurnsALeafUpAndPickingItAgainDoesNothing)
{
    pairs::leaf* a = leaves()[3];
    tap(a);
    EXPECT_EQ(puzzle.m_p_selection_0, a);
    EXPECT_EQ(a->hidden, 0);
    EXPECT_EQ(puzzle.m_p_selection_1, nullptr);
    tap(a);
    EXPECT_EQ(puzzle.m_p_selection_0, a);
    EXPECT_EQ(puzzle.m_p_selection_1, nullptr);
    EXPECT_EQ(puzzle.reveal_timer, 0);
    EXPECT_EQ(a->hidden, 0);
}

// The second pick happens on the drag: no release needed.
TEST_F(pairs_puzzle, APressOnOneLeafAndADragNearerAnotherSelectsBoth)
{
    pairs::leaf* a = leaves()[0];
    pairs::leaf* b = leaves()[7];
    event(pointer_press, a->transform.position);
    event(pointer_drag, b->transform.position + vec3(300, -200, 0));
    EXPECT_EQ(puzzle.m_p_selection_0, a);
    EXPECT_EQ(puzzle.m_p_selection_1, b);
    EXPECT_EQ(b->hidden, 0);
    EXPECT_EQ(puzzle.reveal_timer, 160);
}

TEST_F(pairs_puzzle, AnEqualPairGoesOnTick160AndAThirdPickMeanwhileIsIgnored)
{
    pairs::leaf* a = leaves()[0];
    pairs::leaf* b = partner_of(a);
    pairs::leaf* c = stranger_to(a);
    const uint16_t taken = a->pair;
    tap(a);
    tap(b);
    ticks(80);
    tap(c);
    EXPECT_EQ(c->hidden, 1);
    EXPECT_EQ(puzzle.m_p_selection_1, b);
    ticks(79);
    EXPECT_EQ(puzzle.leaves.size(), 12u);
    EXPECT_EQ(puzzle.reveal_timer, 1);
    ticks(1);
    EXPECT_EQ(puzzle.leaves.size(), 10u);
    for (const pairs::leaf* l : puzzle.leaves)
        EXPECT_NE(l->pair, taken);
    EXPECT_EQ(puzzle.m_p_selection_0, nullptr);
    EXPECT_EQ(puzzle.m_p_selection_1, nullptr);
    EXPECT_EQ(puzzle.completed, 0);
    // The next pick starts a new turn.
    tap(c);
    EXPECT_EQ(puzzle.m_p_selection_0, c);
}

TEST_F(pairs_puzzle, AnUnequalPairTurnsBackAfter160Ticks)
{
    pairs::leaf* a = leaves()[0];
    pairs::leaf* c = stranger_to(a);
    tap(a);
    tap(c);
    ticks(159);
    EXPECT_EQ(a->hidden, 0);
    EXPECT_EQ(c->hidden, 0);
    ticks(1);
    EXPECT_EQ(a->hidden, 1);
    EXPECT_EQ(c->hidden, 1);
    EXPECT_EQ(puzzle.leaves.size(), 12u);
    EXPECT_EQ(puzzle.m_p_selection_0, nullptr);
    EXPECT_EQ(puzzle.m_p_selection_1, nullptr);
    EXPECT_EQ(puzzle.reveal_timer, 0);
}

TEST_F(pairs_puzzle, CompletedOnTheUpdateAfterTheSixthPair)
{
    for (int pair = 0; pair < 6; ++pair) {
        pairs::leaf* a = puzzle.leaves.front();
        tap(a);
        tap(partner_of(a));
        ticks(160);
        EXPECT_EQ(puzzle.completed, 0) << pair;
    }
    EXPECT_TRUE(puzzle.leaves.empty());
    ticks(1);
    EXPECT_EQ(puzzle.completed, 1);
    // No leaves: picks find nothing.
    event(pointer_press, vec3());
    EXPECT_EQ(puzzle.m_p_selection_0, nullptr);
}

// One render turns the leaf a step and draws the side it has reached, narrowed.
TEST_F(pairs_puzzle, ALeafShowsTheSideItHasTurnedTo)
{
    pairs::leaf* l = puzzle.leaves.front();
    l->flip = 0.28f;
    l->hidden = 1;
    l->render(platform);
    EXPECT_FLOAT_EQ(l->flip, 0.25f);
    EXPECT_NEAR(half_width(l->front), 256.0f, 0.01f);
    EXPECT_EQ(l->front.m_quad.m_p_positions[0].y, 1024.0f);

    l->flip = 0.72f;
    l->hidden = 0;
    l->render(platform);
    EXPECT_FLOAT_EQ(l->flip, 0.75f);
    EXPECT_NEAR(half_width(l->back), 256.0f, 0.01f);
    EXPECT_NEAR(half_width(l->picture), 256.0f, 0.01f);
    EXPECT_EQ(l->back.m_quad.m_p_positions[0].y, 1024.0f);
    EXPECT_EQ(l->picture.m_quad.m_p_positions[0].y, 512.0f);

    // The turn ends on its ends.
    for (const auto& [from, hidden, to] : std::vector<std::tuple<float, uint8_t, float>>{
             {0.03f, 1, 0.0f}, {0.02f, 1, 0.0f}, {0.97f, 0, 1.0f}, {0.99f, 0, 1.0f}, {0.5f, 0, 0.53f}}) {
        l->flip = from;
        l->hidden = hidden;
        l->render(platform);
        EXPECT_FLOAT_EQ(l->flip, to) << from;
    }
}
