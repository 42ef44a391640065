// The fifth chapter's night view and ring lock, on a platform without a window, with small
// scene files of their own written into the working folder.

#include "h/cgamepuzzlec5p4.h"
#include "h/cgamepuzzlec5p7.h"

#include "game_driver.h"
#include "test_game_fakes.h"

#include "kiln2/kiln_random.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace
{
// A scene document of the given levels and a camera "camera1" at the origin, 4096 wide.
void write_puzzle_scene(const std::string& file, std::initializer_list<const char*> levels)
{
    // The scene is built in memory and written through its own serializer, so the file matches
    // whatever the loader expects to read back.
    c_scene scene;
    for (const char* name : levels)
        scene.levels.add(KILN_NEW c_scene_level(name));
    c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
    camera->name = "camera1";
    camera->scene_width = 4096.0f;
    c_xml_document document;
    c_xml_serializer s(&document, c_xml_serializer::mode_write);
    scene.serialize(nullptr, s, &document);
    // A failed write ends only this helper, not the calling test, because ASSERT_TRUE returns from
    // the function it is in.
    ASSERT_TRUE(write_xml_document(document, file));
}

using arrangement = std::array<c_game_puzzle_c5_p7::tile*, c_game_puzzle_c5_p7::slot_count>;
}

// Each puzzle test shares one unstarted platform set to 800x600 and one application data object;
// event turns a world point into a pointer call.
class chapter5_puzzle : public game_folders
{
protected:
    c_platform platform; // never started
    i_platform_state_machine machine;
    c_application_data data;

    void SetUp() override
    {
        game_folders::SetUp();
        // world_to_pixel needs a screen size to map against, so it is set before any test converts
        // a world point.
        platform.set_screen_size(machine, 800, 600, platform);
    }

    // The position reaches the puzzle only through platform.m_previous; the coordinates passed to
    // pointer itself are zero.
    void event(i_game_puzzle& puzzle, uint8_t phase, const c_scene_camera& camera, const vec3& world)
    {
        int x = 0, y = 0;
        world_to_pixel(platform, camera, world.x, world.y, x, y);
        // Pixel values are narrowed to int16_t; points inside an 800x600 screen fit easily.
        platform.m_previous.x = static_cast<int16_t>(x);
        platform.m_previous.y = static_cast<int16_t>(y);
        puzzle.pointer(platform, phase, 0, 0, data);
    }
};

// The night view.

TEST_F(chapter5_puzzle, TheNightViewIsSolvedOnTheUpdateThatFindsTheCountAtZero)
{
    write_puzzle_scene("c5p4.xml", {"back"});
    c_game_puzzle_c5_p4 view;
    view.load(platform);
    EXPECT_EQ(view.countdown, 500);
    EXPECT_EQ(view.index(), 4);
    // 500 updates take the count from 500 to 0 without completing; only the 501st update, finding
    // zero, sets completed.
    for (int k = 0; k < 500; ++k)
        view.update(platform, data);
    EXPECT_EQ(view.countdown, 0);
    EXPECT_EQ(view.completed, 0);
    view.update(platform, data);
    EXPECT_EQ(view.completed, 1);
}

TEST_F(chapter5_puzzle, TheNightViewIgnoresThePointerAndShowsEvenWithoutItsFile)
{
    c_game_puzzle_c5_p4 view; // no "c5p4.xml": an empty view
    view.load(platform);
    EXPECT_TRUE(view.scene.levels.empty());
    view.update(platform, data);
    for (uint8_t phase : {pointer_press, pointer_drag, pointer_release})
        event(view, phase, view.scene.camera, vec3(100, 100, 0));
    // The one update took the count from 500 to 499; the three pointer phases left it there.
    EXPECT_EQ(view.countdown, 499);
    EXPECT_EQ(view.completed, 0);
    EXPECT_TRUE(view.ui_event(platform, data, 3));
}

// The ring lock.

class ring_puzzle : public chapter5_puzzle
{
protected:
    c_game_puzzle_c5_p7 rings;

    void SetUp() override
    {
        chapter5_puzzle::SetUp();
        // The ring scene needs the level "focus_3" for its tiles; the last test shows load failing
        // without it.
        write_puzzle_scene("c5p7.xml", {"back", "focus_3"});
        ASSERT_TRUE(rings.load(platform));
        // Load scrambles the tiles, as the seed test shows, so each test starts from the table's
        // arrangement instead.
        set_solved();
    }

    // The table's arrangement, every tile in its slot.
    void set_solved()
    {
        // After this loop slot k holds tile k: slots 0 to 11 make the four quarters of three
        // rings, and 12 to 14 are the spares.
        for (int k = 0; k < c_game_puzzle_c5_p7::slot_count; ++k)
            rings.ring_slots[k] = &rings.tiles[k];
        rings.layout(true);
    }

    // Arrangements compare tile pointers, so two are equal only when every slot holds the very
    // same tile.
    arrangement current() const
    {
        arrangement a;
        for (int k = 0; k < c_game_puzzle_c5_p7::slot_count; ++k)
            a[static_cast<size_t>(k)] = rings.ring_slots[k];
        return a;
    }

    // What one turn of ring k (or the spare exchange, k = -1) makes of the current arrangement.
    arrangement after(int k)
    {
        // Only the slot pointers are put back after the move; whatever the move set going on the
        // graphics is not undone.
        const arrangement before = current();
        if (k < 0)
            rings.swap_spares();
        else
            rings.rotate_ring(k);
        const arrangement a = current();
        for (int s = 0; s < c_game_puzzle_c5_p7::slot_count; ++s)
            rings.ring_slots[s] = before[static_cast<size_t>(s)];
        return a;
    }

    void updates(int n)
    {
        for (int i = 0; i < n; ++i)
            rings.update(platform, data);
    }
};

TEST_F(ring_puzzle, LoadsItsCentresAndTilesAsTheTableSays)
{
    EXPECT_EQ(rings.centre, vec3(0, -550, 0));
    EXPECT_EQ(rings.swap_spot, vec3(0, 950, 0));
    EXPECT_EQ(rings.spare_offset, 1100.0f);
    EXPECT_EQ(rings.index(), 7);
    ASSERT_NE(rings.tile_level, nullptr);
    EXPECT_EQ(rings.tile_level->graphics.size(), 15u);
    EXPECT_EQ(rings.scene.graphics.size(), 15u);

    const char* names[15] = {"1a", "1b", "1c", "2a", "2b", "2c", "3a", "3b", "3c", "4a", "4b", "4c", "5a", "5b", "5c"};
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE(k);
        const c_scene_graphic* g = rings.tiles[k].graphic;
        EXPECT_EQ(g->file_name, std::string("c5/p7/scarab") + names[k] + ".bmp");
        EXPECT_EQ(g->name, "");
        // The number is the name's first digit, so "3b" gives '3' - '0' = 3, and each group of
        // three shares one number.
        EXPECT_EQ(rings.tiles[k].number, names[k][0] - '0');
        // The table's arrangement: the quarters at their angles, the spares raised.
        const float angle = k < 12 ? static_cast<float>(k / 3) * c_game_puzzle_c5_p7::pi / 2.0f : 0.0f;
        EXPECT_FLOAT_EQ(g->transform.rotation, angle);
        EXPECT_EQ(g->transform.position, k < 12 ? rings.centre : rings.centre + vec3(0, 1100, 0));
    }

    // The quads by letter: x -512..512, y the ring's band.
    const float tops[3] = {1256, 976, 992}, bottoms[3] = {744, 464, -32};
    // Rings 0, 1 and 2 are the letters a, b and c of tiles 0 to 2; the corners run top-left,
    // top-right, bottom-right, bottom-left.
    for (int ring = 0; ring < 3; ++ring) {
        SCOPED_TRACE(ring);
        const vec3* p = rings.tiles[ring].graphic->quad.m_quad.m_p_positions;
        EXPECT_EQ(p[0], vec3(-512, tops[ring], 0));
        EXPECT_EQ(p[1], vec3(512, tops[ring], 0));
        EXPECT_EQ(p[2], vec3(512, bottoms[ring], 0));
        EXPECT_EQ(p[3], vec3(-512, bottoms[ring], 0));
    }
}

TEST_F(ring_puzzle, APressActsByItsDistanceFromTheCentre)
{
    const vec3 down(0, -1, 0), up(0, 1, 0);
    struct press_case
    {
        float r;
        vec3 direction;
        int move; // the ring turned, -1 the spares exchanged, -2 nothing
    };
    // Downward, r < 700 picks ring 2, r < 860 ring 1, and r < 1200 ring 0. The swap spot lies 1500
    // above the centre, so up 1200 and up 1700 land 300 and 200 from it, while up 2050 lands 550
    // away and does nothing.
    const press_case cases[] = {
        {699.9f, down, 2}, {700.0f, down, 1},  {859.9f, down, 1}, {860.0f, down, 0},  {1199.9f, down, 0},
        {1200.0f, down, -2}, {1200.0f, up, -1}, {1700.0f, up, -1}, {2050.0f, up, -2},
        // Within 500 of the spares' spot, but the rings come first.
        {1100.0f, up, 0}, {650.0f, up, 2},
    };
    for (const press_case& c : cases) {
        SCOPED_TRACE(c.r);
        const arrangement before = current();
        // after() runs the move and restores the slots, so the expected arrangement is taken
        // before the real press.
        const arrangement expected = c.move == -2 ? before : after(c.move);
        rings.press_at(rings.centre + c.direction * c.r);
        EXPECT_EQ(current(), expected);
        // Each case starts again from the table's arrangement.
        set_solved();
    }
}

TEST_F(ring_puzzle, OnlyAPressOfThePointerActs)
{
    // 1000 down from the centre falls in ring 0's band of 860 to 1200.
    const vec3 outer = rings.centre + vec3(0, -1000, 0);
    const arrangement before = current();
    event(rings, pointer_drag, rings.scene.camera, outer);
    event(rings, pointer_release, rings.scene.camera, outer);
    EXPECT_EQ(current(), before);
    const arrangement turned = after(0);
    event(rings, pointer_press, rings.scene.camera, outer);
    EXPECT_EQ(current(), turned);
}

TEST_F(ring_puzzle, FourTurnsAndTwoExchangesComeBackAndSolvedMeansEveryGroupShowsOneNumber)
{
    const arrangement solved = current();
    EXPECT_TRUE(rings.solved());
    for (int k = 0; k < 3; ++k) {
        rings.rotate_ring(k);
        EXPECT_FALSE(rings.solved());
        for (int i = 0; i < 3; ++i)
            rings.rotate_ring(k);
        EXPECT_EQ(current(), solved);
    }
    rings.swap_spares();
    EXPECT_NE(current(), solved);
    EXPECT_TRUE(rings.solved()); // the whole top group exchanged: still one number a group
    rings.swap_spares();
    EXPECT_EQ(current(), solved);

    // Any alignment counts, not only the table's.
    for (int k = 0; k < 3; ++k)
        rings.rotate_ring(k);
    EXPECT_TRUE(rings.solved());
    rings.update(platform, data);
    EXPECT_EQ(rings.completed, 1);
}

TEST_F(ring_puzzle, AnExchangeGlidesFiftyFiveTicksAndStopsExactlyOnItsSlot)
{
    // After set_solved, slot 0 holds tile 0; the exchange sends it up to slot 12.
    c_scene_graphic* top = rings.ring_slots[0]->graphic;
    const vec3 spares = rings.centre + vec3(0, 1100, 0);
    rings.swap_spares();
    updates(54);
    // 1100 over 55 ticks is 20 a tick, so after 54 ticks it is one step short.
    EXPECT_EQ(top->transform.position, spares - vec3(0, 20, 0));
    updates(1);
    EXPECT_EQ(top->transform.position, spares);
    updates(30);
    EXPECT_EQ(top->transform.position, spares);
    EXPECT_EQ(rings.ring_slots[12]->graphic, top);
}

TEST_F(ring_puzzle, AQuarterTurnStopsAfterThirtyNineStepsWithinAStepOfItsAngle)
{
    // pi/2 at 0.04 a step: after 38 steps 0.0508 is left, above 0.04; the 39th step leaves 0.0108
    // and stops.
    c_scene_graphic* moving = rings.ring_slots[3]->graphic; // from pi/2 to 0
    rings.rotate_ring(0);
    updates(38);
    EXPECT_GT(moving->transform.rotation, 0.04f);
    updates(1);
    const float stopped = moving->transform.rotation;
    EXPECT_LE(std::fabs(stopped), 0.04f);
    updates(5);
    EXPECT_EQ(moving->transform.rotation, stopped);
}

// A ring turned round and round: every tile goes a quarter forward each time, never the long way
// back, however far its rotation has fallen.
TEST_F(ring_puzzle, EightTurnsOfARingTurnEveryTileAQuarterForwardEachTime)
{
    const float quarter = c_game_puzzle_c5_p7::pi / 2.0f;
    for (int turn = 1; turn <= 8; ++turn) {
        SCOPED_TRACE(turn);
        float before[4];
        for (int g = 0; g < 4; ++g)
            before[g] = rings.tiles[3 * g + 1].graphic->transform.rotation;
        rings.rotate_ring(1);
        // 45 ticks leave room beyond the 39 a quarter turn needs; every tick is checked so that no
        // rotation ever rises.
        for (int tick = 0; tick < 45; ++tick) {
            rings.update(platform, data);
            for (int g = 0; g < 4; ++g)
                ASSERT_LE(rings.tiles[3 * g + 1].graphic->transform.rotation, before[g]) << "tick " << tick;
        }
        for (int g = 0; g < 4; ++g)
            EXPECT_NEAR(rings.tiles[3 * g + 1].graphic->transform.rotation, before[g] - quarter, 0.041f);
    }
}

TEST_F(ring_puzzle, ATileTurnedAgainMidTurnTakesTheShorterWayAcrossPi)
{
    // Tile 2a at about pi/4, on its way from pi/2 to 0, is sent on to 3pi/2: on down through 0 to
    // -pi/2, not back up through pi.
    c_scene_graphic* moving = rings.tiles[3].graphic;
    rings.rotate_ring(0);
    updates(20);
    const float midway = moving->transform.rotation;
    // 20 steps of 0.04 leave the tile at pi/2 - 0.8, about 0.771.
    EXPECT_NEAR(midway, c_game_puzzle_c5_p7::pi / 2.0f - 0.8f, 1e-4f);
    // From 0.771, the target 3pi/2 is the same angle as -pi/2, which lies 2.34 down against 3.94
    // up, so the tile must keep falling.
    rings.rotate_ring(0);
    updates(1);
    EXPECT_LT(moving->transform.rotation, midway);
    updates(60);
    EXPECT_NEAR(moving->transform.rotation, -c_game_puzzle_c5_p7::pi / 2.0f, 0.04f);

    // A rotation two whole turns down, sent to pi: the short way is 0.14 further down.
    c_game_puzzle_c5_p7::tile& t = rings.tiles[0];
    t.graphic->transform.set_rotation(-3.0f - 4.0f * c_game_puzzle_c5_p7::pi);
    // The rotation moves 0.04 down at once, the first step toward the angle equal to pi below -3,
    // not up toward pi itself.
    rings.place(t, rings.centre, c_game_puzzle_c5_p7::pi, false);
    EXPECT_NEAR(t.graphic->transform.rotation, -3.04f - 4.0f * c_game_puzzle_c5_p7::pi, 1e-4f);
}

TEST_F(ring_puzzle, TheScrambleRepeatsForASeedAndDiffersBetweenSeeds)
{
    auto scramble = [this](uint32_t seed) {
        c_game_puzzle_c5_p7 puzzle;
        // The seed is set just before load, so the scramble depends on it alone.
        kiln::srand(seed);
        EXPECT_TRUE(puzzle.load(platform));
        std::array<int, 15> slots{};
        for (int k = 0; k < 15; ++k)
            slots[static_cast<size_t>(k)] = static_cast<int>(puzzle.ring_slots[k] - puzzle.tiles);
        // Snapped: every tile exactly in its slot.
        for (int k = 0; k < 12; ++k)
            EXPECT_FLOAT_EQ(puzzle.ring_slots[k]->graphic->transform.rotation,
                            static_cast<float>(k / 3) * c_game_puzzle_c5_p7::pi / 2.0f);
        return slots;
    };
    EXPECT_EQ(scramble(7), scramble(7));
    EXPECT_NE(scramble(7), scramble(8));
}

TEST_F(chapter5_puzzle, ARingSceneWithoutItsTileLevelIsReportedAndKeepsTheTilesInTheSceneOnly)
{
    write_puzzle_scene("c5p7.xml", {"back"});
    c_game_puzzle_c5_p7 rings;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(rings.load(platform));
    // The failure is reported on standard output with the file and the missing level's name.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR : level : c5p7.xml : missing focus_3\n");
    EXPECT_EQ(rings.tile_level, nullptr);
    // The 15 tiles are still made, but live only in the scene's graphics, since there is no level
    // to hold them.
    EXPECT_EQ(rings.scene.graphics.size(), 15u);
    // These two calls have no expectations; they only have to return with tile_level null.
    rings.update(platform, data);
    rings.press_at(rings.centre);
}
