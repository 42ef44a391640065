// The jigsaw of chapters 4 and 5 on small scenes written here: how graphics pair into pieces,
// picking, dragging at the camera's scale, snapping in or going back, and completion.

#include "h/cgamepuzzlec4p5.h"
#include "h/cgamepuzzlec5p1.h"

#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace
{
struct placed_graphic
{
    const char* texture;
    float x, y;
};

// At 800 by 600 a camera of scene width 800 shows 2 world units per window pixel.
constexpr float units_per_pixel = 2.0f;

template <typename JIGSAW> struct jigsaw : game_folders
{
    c_platform platform; // never started
    i_platform_state_machine machine;
    c_application_data data;
    JIGSAW puzzle;

    void SetUp() override
    {
        game_folders::SetUp();
        platform.set_screen_size(machine, 800, 600, platform);
    }

    // The puzzle's scene: these graphics in order, camera "camera1" at the origin.
    void load(std::initializer_list<placed_graphic> graphics)
    {
        {
            c_scene scene;
            for (const placed_graphic& g : graphics)
                scene.graphics.add(KILN_NEW c_scene_graphic(nullptr, g.x, g.y, 300.0f, 300.0f, "piece", g.texture, "puzzle"));
            c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
            camera->name = "camera1";
            camera->scene_width = 800.0f;
            ASSERT_TRUE(scene.save(nullptr, puzzle.scene_file()));
        }
        puzzle.load(platform);
    }

    // A pointer event with the pointer at a world point (exact at 2 units a pixel).
    void event(uint8_t phase, float x, float y, int dx = 0, int dy = 0)
    {
        platform.m_previous.x = static_cast<int16_t>(x / units_per_pixel + 400.0f);
        platform.m_previous.y = static_cast<int16_t>(300.0f - y / units_per_pixel);
        puzzle.pointer(platform, phase, static_cast<uint16_t>(dx), static_cast<uint16_t>(dy), data);
    }

    c_game_puzzle_jigsaw::c_jigsaw_piece& piece(size_t i) { return **std::next(puzzle.pieces.begin(), long(i)); }

    c_scene_graphic& graphic(size_t i) { return **std::next(puzzle.scene.graphics.begin(), long(i)); }

    static uint8_t alpha(const c_scene_graphic& g) { return g.quad.m_quad.m_p_colours[0].a; }
    static uint8_t red(const c_scene_graphic& g) { return g.quad.m_quad.m_p_colours[0].r; }

    void tick()
    {
        puzzle.update(platform, data);
    }
};

using both_jigsaws = testing::Types<c_game_puzzle_c4_p5, c_game_puzzle_c5_p1>;
TYPED_TEST_SUITE(jigsaw, both_jigsaws);
}

TEST(jigsaw_classes, FilesAndNumbers)
{
    c_game_puzzle_c4_p5 chapter4;
    c_game_puzzle_c5_p1 chapter5;
    EXPECT_EQ(chapter4.scene_file(), "c4p5.xml");
    EXPECT_EQ(chapter4.index(), 6); // its marker, set and icon are 6
    EXPECT_EQ(chapter5.scene_file(), "c5p1.xml");
    EXPECT_EQ(chapter5.index(), 1);
}

// Two of a texture make a piece: dark at its start, both graphics there, the coloured one hidden.
// One alone is hidden and dropped; a third takes over as the loose piece, the second stays dark.
TYPED_TEST(jigsaw, PairsGraphicsByTexture)
{
    this->load({{"a.bmp", -200, 0},
                {"lone.bmp", 0, 200},
                {"b.bmp", -200, -200},
                {"a.bmp", 600, 0},
                {"b.bmp", 600, -300},
                {"b.bmp", 700, 300}});
    ASSERT_EQ(this->puzzle.pieces.size(), 2u);

    auto& a = this->piece(0);
    EXPECT_EQ(a.placed_graphic, &this->graphic(0));
    EXPECT_EQ(a.loose, &this->graphic(3));
    EXPECT_EQ(a.home, vec3(-200, 0, 0));
    EXPECT_EQ(a.start, vec3(600, 0, 0));
    EXPECT_EQ(a.placed, 0);
    EXPECT_EQ(a.placed_graphic->transform.position, a.start);
    EXPECT_EQ(this->alpha(*a.placed_graphic), 0);
    EXPECT_EQ(this->red(*a.loose), 0);
    EXPECT_EQ(this->alpha(*a.loose), 255);

    EXPECT_EQ(this->alpha(this->graphic(1)), 0); // alone: no piece

    auto& b = this->piece(1);
    EXPECT_EQ(b.loose, &this->graphic(5));
    EXPECT_EQ(b.start, vec3(700, 300, 0));
    EXPECT_EQ(b.placed_graphic->transform.position, b.start);
    EXPECT_EQ(this->graphic(4).transform.position, vec3(600, -300, 0)); // inert where it lay
    EXPECT_EQ(this->red(this->graphic(4)), 0);

    this->tick();
    EXPECT_EQ(this->puzzle.completed, 0);
}

TYPED_TEST(jigsaw, WithoutPiecesSolvedAtOnce)
{
    this->load({{"a.bmp", 0, 0}, {"b.bmp", 300, 0}});
    EXPECT_TRUE(this->puzzle.pieces.empty());
    EXPECT_EQ(this->alpha(this->graphic(0)), 0);
    this->tick();
    EXPECT_EQ(this->puzzle.completed, 1);
}

// A press picks a loose piece strictly within 512 units; otherwise the drag moves nothing.
TYPED_TEST(jigsaw, PressReach)
{
    this->load({{"a.bmp", -600, 0}, {"a.bmp", -302, 0}});
    this->event(pointer_press, 210, 0); // 512 units away
    EXPECT_EQ(this->puzzle.selected, nullptr);
    this->event(pointer_drag, 210, 0, -10, 0);
    EXPECT_EQ(this->piece(0).loose->transform.position, vec3(-302, 0, 0));
    this->event(pointer_press, 208, 0); // 510
    EXPECT_EQ(this->puzzle.selected, &this->piece(0));
}

// A drag of (-5, -5) pixels (65531 as the platform sends it) moves both graphics by 5 pixels'
// worth of world to the left and up.
TYPED_TEST(jigsaw, DragAtTheCameraScale)
{
    this->load({{"a.bmp", -600, 0}, {"a.bmp", 400, 0}});
    this->event(pointer_press, 400, 0);
    this->puzzle.pointer(this->platform, pointer_drag, 65531, 65531, this->data);
    const vec3 moved(400 - 5 * units_per_pixel, 5 * units_per_pixel, 0);
    EXPECT_EQ(this->piece(0).loose->transform.position, moved);
    EXPECT_EQ(this->piece(0).placed_graphic->transform.position, moved);
}

// Released strictly within 128 units of its place it snaps in; at 128 it goes back.
TYPED_TEST(jigsaw, SnapsInOrGoesBack)
{
    for (const float off : {127.0f, 128.0f}) {
        this->load({{"a.bmp", -600, 0}, {"a.bmp", 400, 0}, {"b.bmp", 0, 300}, {"b.bmp", 600, 300}});
        auto& a = this->piece(0);
        this->event(pointer_press, 400, 0);
        a.loose->transform.position = a.home + vec3(0, off, 0);
        this->event(pointer_release, 400, 0);
        EXPECT_EQ(this->puzzle.selected, nullptr);
        const bool snapped = off < 128.0f;
        EXPECT_EQ(a.placed, snapped ? 1 : 0) << off;
        EXPECT_EQ(a.placed_graphic->transform.position, snapped ? a.home : a.start) << off;
        EXPECT_EQ(this->alpha(*a.placed_graphic), snapped ? 255 : 0) << off;
        EXPECT_EQ(this->alpha(*a.loose), snapped ? 0 : 255) << off;
        if (!snapped) {
            EXPECT_EQ(a.loose->transform.position, a.start);
            continue;
        }
        // A placed piece cannot be picked again.
        this->event(pointer_press, a.loose->transform.position.x, a.loose->transform.position.y);
        EXPECT_EQ(this->puzzle.selected, nullptr);
        this->tick();
        EXPECT_EQ(this->puzzle.completed, 0);
    }
}

// The release carries the movement since the last drag: it counts before the snap, so a piece
// let go at once over its place lands there.
TYPED_TEST(jigsaw, ReleaseMovementCounts)
{
    this->load({{"a.bmp", -600, 0}, {"a.bmp", 400, 0}});
    this->event(pointer_press, 400, 0);
    this->event(pointer_release, -600, 0, -500, 0);
    EXPECT_EQ(this->piece(0).placed, 1);
    this->tick();
    EXPECT_EQ(this->puzzle.completed, 1);
}

// Overlapping loose pieces: the nearest wins, and of equally near ones the first.
TYPED_TEST(jigsaw, OverlapNearestThenFirst)
{
    this->load({{"a.bmp", -600, 0}, {"b.bmp", -600, 400}, {"a.bmp", 400, 0}, {"b.bmp", 420, 0}});
    this->event(pointer_press, 412, 0);
    EXPECT_EQ(this->puzzle.selected, &this->piece(1));
    this->event(pointer_release, 412, 0);
    this->piece(1).loose->transform.position = vec3(400, 0, 0);
    this->event(pointer_press, 410, 0);
    EXPECT_EQ(this->puzzle.selected, &this->piece(0));
}
