// The two jigsaws drawn on the generated data in an 800x600 window and read back: every loose
// piece, drawn black, stands out from the backdrop round it, whole inside the band the letterbox
// leaves, and the picture's place shows on the backdrop, each piece's place outlined.

#include "h/cstategame4.h"
#include "h/cstategame5.h"

#include "../chapter_state_fixture.h"
#include "chapter_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A black piece needs a backdrop at least this much brighter round it to be seen at a glance:
// near a third of the range keeps it well clear of black on a dim screen in a lit room. The old
// bark round chapter 4's pieces stood only 0.07 to 0.10 above them, and players missed them.
constexpr float piece_contrast = 0.3f;
// The picture's place only has to be told from the backdrop, and each piece's place by its edge:
// a tenth of the range is a plain step in brightness, well above the grain of bark or stone.
constexpr float outline_contrast = 0.1f;

constexpr int inset = 6;      // pixels kept off a piece's edge: soft edges and rounded corners
constexpr int ring_gap = 3;   // the ring starts this far outside the piece
constexpr int ring_width = 12;
constexpr int rim = 12; // the backdrop round the picture's place is measured beyond its rim

// A rectangle of window pixels, x0 <= x < x1, y0 <= y < y1, y down.
struct pixel_box
{
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    pixel_box grown(int d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    bool inside(const pixel_box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

// The whole frame's luminance, 0..1 (Rec. 709 weights on the stored values), row 0 at the top.
struct frame
{
    int width = 0, height = 0;
    std::vector<float> luminance;

    void read(c_platform& platform)
    {
        width = platform.m_width;
        height = platform.m_height;
        const std::vector<rgba> pixels = read_back_frame(platform);
        luminance.resize(pixels.size());
        std::transform(pixels.begin(), pixels.end(), luminance.begin(), [](const rgba& p) {
            return (0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b) / 255.0f;
        });
    }

    // The mean over the pixels of `box` inside the window for which `take` holds, and their count.
    template <typename T> float mean(const pixel_box& box, T&& take, int& count) const
    {
        double sum = 0.0;
        count = 0;
        for (int y = std::max(box.y0, 0); y < std::min(box.y1, height); ++y)
            for (int x = std::max(box.x0, 0); x < std::min(box.x1, width); ++x)
                if (take(x, y)) {
                    sum += luminance[static_cast<size_t>(y * width + x)];
                    ++count;
                }
        return count ? static_cast<float>(sum / count) : 0.0f;
    }
};

pixel_box box_of(const c_platform& platform, const c_scene_camera& camera, const vec3& at, float half_w, float half_h)
{
    pixel_box b{};
    world_to_pixel(platform, camera, at.x - half_w, at.y + half_h, b.x0, b.y0);
    world_to_pixel(platform, camera, at.x + half_w, at.y - half_h, b.x1, b.y1);
    return b;
}

// The window rows between the letterbox's bars, all of its width.
pixel_box band_of(const c_platform& platform, const c_scene_camera& camera)
{
    const vec3 c = camera.position + camera.pan_offset;
    pixel_box b = box_of(platform, camera, c, 0.0f, camera.width / 2.0f);
    b.x0 = 0;
    b.x1 = platform.m_width;
    return b;
}

// A chapter entered on the generated data with its jigsaw drawn once and read back, and where its
// pieces show: each loose piece at its start, each piece's place in the picture, and the band
// between the bars.
template <typename Chapter> struct jigsaw_window : chapter_window<Chapter>
{
    frame f;
    pixel_box band{};
    std::vector<pixel_box> loose, homes;

    void write_data() override { game_data::link_game_data(true); }
    Chapter* make_chapter() override { return KILN_NEW Chapter(); }

    template <typename Jigsaw> void draw(Jigsaw& jigsaw)
    {
        c_platform& platform = this->platform;
        ASSERT_EQ(jigsaw.pieces.size(), 6u);
        platform.clear_screen();
        jigsaw.render(platform, this->data);
        f.read(platform);
        const c_scene_camera& camera = jigsaw.scene.camera;
        band = band_of(platform, camera);
        for (const auto* piece : jigsaw.pieces) {
            const c_scene_graphic& g = *piece->loose;
            loose.push_back(box_of(platform, camera, piece->start, g.half_width, g.half_height));
            const c_scene_graphic& p = *piece->placed_graphic;
            homes.push_back(box_of(platform, camera, piece->home, p.half_width, p.half_height));
        }
    }

    // Scenery: between the bars and clear of every loose piece.
    bool backdrop(int x, int y) const
    {
        if (!band.contains(x, y))
            return false;
        for (const pixel_box& piece : loose)
            if (piece.grown(ring_gap).contains(x, y))
                return false;
        return true;
    }

    void expect_loose_pieces_stand_out() const
    {
        for (size_t k = 0; k < loose.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "piece " << k + 1);
            const pixel_box& piece = loose[k];
            // Whole, with its ring, between the bars: a piece cut by a black bar loses its shape.
            EXPECT_TRUE(piece.grown(ring_gap + ring_width).inside(band));
            int inner_count = 0, ring_count = 0;
            const float inside = f.mean(piece.grown(-inset), [](int, int) { return true; }, inner_count);
            const pixel_box outer = piece.grown(ring_gap + ring_width), hole = piece.grown(ring_gap);
            const float around =
                f.mean(outer, [&](int x, int y) { return !hole.contains(x, y) && backdrop(x, y); }, ring_count);
            ASSERT_GT(inner_count, 0);
            ASSERT_GT(ring_count, 0);
            EXPECT_GE(around - inside, piece_contrast) << "inside " << inside << ", around " << around;
        }
    }

    void expect_places_show() const
    {
        // The whole picture's place against the backdrop beyond its rim.
        pixel_box place = homes.front();
        for (const pixel_box& h : homes)
            place = {std::min(place.x0, h.x0), std::min(place.y0, h.y0), std::max(place.x1, h.x1),
                     std::max(place.y1, h.y1)};
        int panel_count = 0, beyond_count = 0;
        const float panel = f.mean(place.grown(-inset), [](int, int) { return true; }, panel_count);
        const pixel_box beyond = place.grown(rim + ring_width), rim_box = place.grown(rim);
        const float around =
            f.mean(beyond, [&](int x, int y) { return !rim_box.contains(x, y) && backdrop(x, y); }, beyond_count);
        ASSERT_GT(panel_count, 0);
        ASSERT_GT(beyond_count, 0);
        EXPECT_GE(std::fabs(panel - around), outline_contrast) << "place " << panel << ", backdrop " << around;

        // Each piece's place: its edge against the ground just inside it.
        for (size_t k = 0; k < homes.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "place of piece " << k + 1);
            const pixel_box& home = homes[k];
            const pixel_box edge_out = home.grown(2), edge_in = home.grown(-2);
            const pixel_box strip_out = home.grown(-5), strip_in = home.grown(-10);
            int edge_count = 0, strip_count = 0;
            const float edge = f.mean(edge_out, [&](int x, int y) { return !edge_in.contains(x, y); }, edge_count);
            const float ground =
                f.mean(strip_out, [&](int x, int y) { return !strip_in.contains(x, y); }, strip_count);
            ASSERT_GT(edge_count, 0);
            ASSERT_GT(strip_count, 0);
            EXPECT_GE(std::fabs(edge - ground), outline_contrast) << "edge " << edge << ", ground " << ground;
        }
    }
};

// Chapter 4's carving on its bark, chapter 5's picture on its stone.
using both_chapters = ::testing::Types<c_state_game_4, c_state_game_5>;
TYPED_TEST_SUITE(jigsaw_window, both_chapters);
}

TYPED_TEST(jigsaw_window, LoosePiecesStandOutFromTheBackdrop)
{
    ASSERT_NO_FATAL_FAILURE(this->draw(this->chapter->jigsaw_puzzle));
    this->expect_loose_pieces_stand_out();
}

TYPED_TEST(jigsaw_window, ThePictureAndEachPiecesPlaceShowOnTheBackdrop)
{
    ASSERT_NO_FATAL_FAILURE(this->draw(this->chapter->jigsaw_puzzle));
    this->expect_places_show();
}
