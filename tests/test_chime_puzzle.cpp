// The glow-worm chimes without a window, on the generated "c2p1.xml": the opening wait, the
// rounds played and repeated, mistakes, presses out of turn or out of reach, the last round,
// and a document with too few glow-worms.

#include "h/cgamepuzzlec2p1.h"

#include "test_chapter2_puzzles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using chimes = c_game_puzzle_c2_p1;

class chime_puzzle : public chapter2_puzzle<chimes>
{
protected:
    void SetUp() override
    {
        chapter2_puzzle::SetUp();
        load();
    }

    // Updates until the player's turn; the sounds on the way.
    std::vector<std::string> play_until_turn()
    {
        for (int i = 0; i < 1000 && puzzle.mode != chimes::mode_repeat; ++i)
            puzzle.update(platform, data);
        EXPECT_EQ(puzzle.mode, chimes::mode_repeat);
        return sounds();
    }

    void press_node(uint16_t n) { press(puzzle.nodes[n]->position); }

    // The sequence played, then repeated on the nodes.
    void repeat_round()
    {
        play_until_turn();
        std::vector<uint16_t> sequence;
        for (const chimes::chime* c : puzzle.chimes)
            sequence.push_back(c->node);
        for (uint16_t n : sequence)
            press_node(n);
    }

    static std::string note(uint16_t n) { return "glowworms/" + std::to_string(n + 1); }
};
}

TEST_F(chime_puzzle, LoadsTheNineGlowWormsUnlit)
{
    ASSERT_EQ(puzzle.nodes.size(), 9u);
    for (std::size_t i = 0; i < puzzle.nodes.size(); ++i) {
        const chimes::node* n = puzzle.nodes[i];
        EXPECT_EQ(n->graphic->file_name, "c2/p1/light.bmp");
        EXPECT_EQ(n->position, n->graphic->transform.position);
        EXPECT_EQ(n->glow, 0);
        EXPECT_EQ(n->graphic->quad.m_quad.m_p_colours[0].a, 0);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(distance_squared_2d(n->position, puzzle.nodes[j]->position), 800.0f * 800.0f - 1.0f);
    }
    ASSERT_NE(puzzle.glow_anim, nullptr);
    ASSERT_NE(puzzle.glow_anim->current_graph, nullptr);
    EXPECT_EQ(puzzle.glow_anim->current_graph->m_name, "idle");
    EXPECT_EQ(puzzle.mode, chimes::mode_play);
    EXPECT_EQ(puzzle.timer, 500);
    EXPECT_EQ(puzzle.chimes.size(), 2u);
}

// Silent for 500 updates; node 3 on the 501st, lit full and fading a step an update; node 2
// 50 updates later; then the player's turn.
TEST_F(chime_puzzle, TheFirstRoundPlaysAfterTheOpeningWait)
{
    ticks(500);
    EXPECT_TRUE(sounds().empty());
    ticks(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{note(3)});
    EXPECT_EQ(puzzle.nodes[3]->glow, 200);
    ticks(1);
    EXPECT_EQ(puzzle.nodes[3]->glow, 199);
    EXPECT_EQ(puzzle.nodes[3]->graphic->quad.m_quad.m_p_colours[0].a, static_cast<uint8_t>(199.0f / 200 * 255));
    ticks(49);
    EXPECT_TRUE(sounds().empty());
    ticks(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{note(2)});
    ticks(50);
    EXPECT_EQ(puzzle.mode, chimes::mode_play);
    ticks(1);
    EXPECT_EQ(puzzle.mode, chimes::mode_repeat);
    EXPECT_EQ(puzzle.position, 0);
}

// Round 0 repeated while node 2 still glows: each press sounds its note, the worm celebrates,
// and round 1 opens with node 6 after the 200-update pause.
TEST_F(chime_puzzle, ARoundRepeatedCelebratesAndTheNextFollowsThePause)
{
    play_until_turn();
    EXPECT_GT(puzzle.nodes[2]->glow, 0);
    press_node(3);
    EXPECT_EQ(sounds(), std::vector<std::string>{note(3)});
    EXPECT_EQ(puzzle.nodes[3]->glow, 200);
    press_node(2);
    EXPECT_EQ(sounds(), std::vector<std::string>{note(2)});
    EXPECT_EQ(puzzle.glow_anim->current_graph->m_name, "celebrate");
    EXPECT_EQ(puzzle.round, 1);
    EXPECT_EQ(puzzle.mode, chimes::mode_play);
    EXPECT_EQ(puzzle.completed, 0);
    ticks(200);
    EXPECT_TRUE(sounds().empty());
    ticks(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{note(6)});
}

// A right press and then a wrong one in round 2: the error sound on the next update, and node 3
// of round 0 again 100 updates after it.
TEST_F(chime_puzzle, AMistakeStartsAgainFromTheFirstRound)
{
    repeat_round();
    repeat_round();
    ASSERT_EQ(puzzle.round, 2);
    play_until_turn();
    press_node(7);
    press_node(0);
    EXPECT_EQ(puzzle.mode, chimes::mode_mistake);
    EXPECT_EQ(sounds(), std::vector<std::string>{note(7)});
    ticks(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"error"});
    EXPECT_EQ(puzzle.round, 0);
    ticks(100);
    EXPECT_TRUE(sounds().empty());
    ticks(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{note(3)});
}

// While the puzzle waits, plays or pauses after a round, any press, even on the right node, is
// a mistake; drags and releases are not presses.
TEST_F(chime_puzzle, PressesOutOfTurnAreMistakes)
{
    const struct
    {
        const char* moment;
        int rounds_done;
        int updates;
    } cases[] = {{"the opening wait", 0, 10}, {"between two chimes", 0, 520}, {"the pause after a round", 1, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        load();
        for (int r = 0; r < c.rounds_done; ++r)
            repeat_round();
        ticks(c.updates);
        ASSERT_EQ(puzzle.mode, chimes::mode_play);
        press(puzzle.nodes[3]->position, pointer_release);
        press(puzzle.nodes[3]->position, pointer_drag);
        EXPECT_EQ(puzzle.mode, chimes::mode_play);
        press_node(3);
        EXPECT_EQ(puzzle.mode, chimes::mode_mistake);
        sounds();
        ticks(1);
        EXPECT_EQ(sounds(), std::vector<std::string>{"error"});
        EXPECT_EQ(puzzle.round, 0);
        EXPECT_EQ(puzzle.timer, 100);
    }
}

// In the player's turn a press takes the nearest node within about 548 units; farther away it
// does nothing at all.
TEST_F(chime_puzzle, APressOutOfReachDoesNothing)
{
    play_until_turn();
    const vec3 node3 = puzzle.nodes[3]->position;
    press(node3 + vec3(0, -560, 0));
    EXPECT_EQ(puzzle.mode, chimes::mode_repeat);
    EXPECT_EQ(puzzle.position, 0);
    EXPECT_TRUE(sounds().empty());
    press(node3 + vec3(0, -530, 0));
    EXPECT_EQ(puzzle.position, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{note(3)});
}

// The third round repeated sets completed on its last press; no round follows.
TEST_F(chime_puzzle, TheThirdRoundRepeatedCompletesThePuzzle)
{
    repeat_round();
    repeat_round();
    play_until_turn();
    const std::vector<uint16_t> last = {7, 4, 2, 1, 5, 6};
    for (std::size_t k = 0; k < last.size(); ++k) {
        EXPECT_EQ(puzzle.completed, 0) << k;
        press_node(last[k]);
    }
    EXPECT_EQ(puzzle.completed, 1);
    EXPECT_EQ(puzzle.round, 3);
    EXPECT_TRUE(puzzle.chimes.empty());
}

// Fewer than eight glow-worms would name nodes that are not there: one line, and the puzzle
// counts as solved on its first update; presses do nothing.
TEST_F(chime_puzzle, TooFewGlowWormsCompleteAtOnce)
{
    write_with_graphics(7);
    testing::internal::CaptureStdout();
    load();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR : level : c2p1.xml : "), std::string::npos) << out;
    EXPECT_EQ(puzzle.completed, 0);
    press_node(3);
    ticks(1);
    EXPECT_EQ(puzzle.completed, 1);
    ticks(600);
    EXPECT_TRUE(sounds().empty());
}
