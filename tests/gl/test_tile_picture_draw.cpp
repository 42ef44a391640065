// The picture tiles of the second chapter drawn in a real window (Xvfb with Mesa in CI) on the
// generated data and read back: a player who sees the whole picture must be able to tell every
// wrongly turned tile by its looks alone, and a tile that is right two or four ways must look
// right in each of them.

#include "../test_chapter2_playthrough.h"
#include "chapter_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <vector>

namespace
{
using tiles = c_game_puzzle_c2_p3;

// A square of the window read back, (x0, y0) its top left from the window's top left.
struct square
{
    int x0 = 0, y0 = 0, side = 0;
    std::vector<uint8_t> rgba; // rows bottom up, as read

    // Each channel's mean absolute difference from `other`, 0 .. 255.
    double mean_difference(const square& other) const
    {
        long sum = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c)
                sum += std::abs(rgba[i + c] - other.rgba[i + c]);
        return static_cast<double>(sum) / (3.0 * static_cast<double>(rgba.size() / 4));
    }

    // The share of pixels where some channel moved by more than `by`.
    double share_changed(const square& other, int by) const
    {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            int most = 0;
            for (std::size_t c = 0; c < 3; ++c)
                most = std::max(most, std::abs(rgba[i + c] - other.rgba[i + c]));
            changed += most > by ? 1 : 0;
        }
        return static_cast<double>(changed) / static_cast<double>(rgba.size() / 4);
    }
};

struct tile_picture_draw : chapter_window<c_state_game_2>
{
    void write_data() override { chapter1::link_game_data(true); }
    c_state_game_2* make_chapter() override { return KILN_NEW c_state_game_2(); }

    tiles& puzzle() { return chapter->tile_puzzle; }

    // The tile turned to `rotation` and settled there, as after its swing.
    void turn(std::size_t i, uint8_t rotation)
    {
        tiles::node* n = puzzle().nodes[i];
        n->rotation = rotation;
        n->target_angle = rotation * tiles::quarter_turn;
        n->graphic->transform.set_rotation(n->target_angle);
    }

    void draw()
    {
        platform.clear_screen();
        puzzle().render(platform, data);
        platform.flush();
    }

    // The inside of tile i's square on the screen, a few pixels in from its joints so that no
    // neighbour's edge nor the filtering along the joint counts.
    square read_tile(std::size_t i)
    {
        const tiles::node* n = puzzle().nodes[i];
        const float half = n->graphic->half_width;
        int left = 0, top = 0, right = 0, bottom = 0;
        world_to_pixel(platform, puzzle().scene.camera, n->position.x - half, n->position.y + half, left, top);
        world_to_pixel(platform, puzzle().scene.camera, n->position.x + half, n->position.y - half, right, bottom);
        const int inset = 3;
        square s;
        s.x0 = left + inset;
        s.y0 = top + inset;
        s.side = std::min(right - left, bottom - top) - 2 * inset;
        s.rgba.resize(static_cast<std::size_t>(s.side * s.side * 4));
        glReadBuffer(GL_BACK);
        glReadPixels(s.x0, platform.m_height - s.y0 - s.side, s.side, s.side, GL_RGBA, GL_UNSIGNED_BYTE, s.rgba.data());
        return s;
    }

    // Every tile at the first orientation it accepts: the solved picture.
    void solve()
    {
        for (std::size_t i = 0; i < puzzle().nodes.size(); ++i)
            turn(i, tiles::start_table[i].accepted[0]);
        ASSERT_TRUE(puzzle().solved());
    }
};

// A wrong turn must move something a player follows across a good part of the tile: the vine
// (about a tenth of the tile wide, bright green on dark stone) turned a quarter alone changes a
// quarter of the tile by more than 40, each channel's mean over the tile by about 13; a pale rim
// band, a bend, the moon or a hanging bell moved add to that. A straight tile whose half turn only
// puts its leaves on the other side of the vine, which players could not tell, changes 8% of its
// pixels and the mean by about 4. Alike orientations differ only by how the turned texture is
// filtered.
constexpr double wrong_at_least = 10.0;
constexpr double wrong_share_at_least = 0.2;
constexpr double alike_at_most = 1.0;
constexpr int changed_by = 40;
}

// Every orientation of every tile against the solved picture: the orientations the puzzle
// accepts look the same as the solved tile, the others clearly not.
TEST_F(tile_picture_draw, EveryWrongTurnShowsAndEveryRightOneLooksRight)
{
    ASSERT_EQ(puzzle().nodes.size(), tiles::tile_count);
    solve();
    draw();
    std::vector<square> solved;
    for (std::size_t i = 0; i < tiles::tile_count; ++i)
        solved.push_back(read_tile(i));
    ASSERT_GT(solved[0].side, 50);

    for (std::size_t i = 0; i < tiles::tile_count; ++i) {
        for (uint8_t rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE(testing::Message() << "tile " << i << " turned " << int(rotation));
            turn(i, rotation);
            draw();
            const square seen = read_tile(i);
            if (tiles::right(*puzzle().nodes[i])) {
                EXPECT_LE(seen.mean_difference(solved[i]), alike_at_most);
            } else {
                EXPECT_GE(seen.mean_difference(solved[i]), wrong_at_least);
                EXPECT_GE(seen.share_changed(solved[i], changed_by), wrong_share_at_least);
            }
        }
        turn(i, tiles::start_table[i].accepted[0]);
    }
}

// Put right, the tiles join into one picture: the vine runs on across every joint it meets, and
// the pale rim runs along the whole edge of the stone. A tile saved turned the wrong way would
// look alike in its accepted orientations and still break the picture here.
TEST_F(tile_picture_draw, TheSolvedTilesJoinIntoOneVineInsideOneRim)
{
    solve();
    draw();
    const c_scene_camera& camera = puzzle().scene.camera;
    auto vine = [](const rgba& p) { return p.g > p.r + 30 && p.g > p.b + 30; };
    auto rim = [](const rgba& p) { return p.r > 110 && p.g > 110 && p.b > 100; };

    // The joints the vine crosses: each tile with its neighbour to the right or below.
    const struct
    {
        std::size_t from, to;
    } joints[] = {{0, 1},  {1, 2},  {2, 3},   {3, 4},   {0, 5},   {1, 6},   {4, 9},   {6, 7},
                  {7, 8},  {8, 9},  {9, 14},  {14, 19}, {15, 16}, {16, 17}, {17, 18}, {18, 19}};
    for (const auto& j : joints) {
        SCOPED_TRACE(testing::Message() << "joint " << j.from << " - " << j.to);
        const vec3 a = puzzle().nodes[j.from]->position, b = puzzle().nodes[j.to]->position;
        const bool across = std::abs(a.y - b.y) < 1.0f; // side by side: the joint stands upright
        int x = 0, y = 0;
        world_to_pixel(platform, camera, (a.x + b.x) / 2, (a.y + b.y) / 2, x, y);
        for (int step : {-4, 4}) {
            const rgba p = across ? pixel(x + step, y) : pixel(x, y + step);
            EXPECT_TRUE(vine(p)) << int(p.r) << "," << int(p.g) << "," << int(p.b) << " at " << step;
        }
    }

    // The rim: on every tile along the stone's edge, a quarter and three quarters along that edge,
    // in the middle of the band.
    const float half = puzzle().nodes[0]->graphic->half_width, band = half - 40.0f;
    for (std::size_t i = 0; i < tiles::tile_count; ++i) {
        const vec3 c = puzzle().nodes[i]->position;
        const std::size_t column = i % 5, row = i / 5;
        const struct
        {
            bool edge;
            float x, y; // from the tile's centre to its side
        } sides[] = {{row == 0, 0, band}, {row == 3, 0, -band}, {column == 0, -band, 0}, {column == 4, band, 0}};
        for (const auto& s : sides) {
            if (!s.edge)
                continue;
            for (float along : {-half / 2, half / 2}) {
                const float wx = c.x + s.x + (s.x == 0 ? along : 0), wy = c.y + s.y + (s.y == 0 ? along : 0);
                int x = 0, y = 0;
                world_to_pixel(platform, camera, wx, wy, x, y);
                const rgba p = pixel(x, y);
                EXPECT_TRUE(rim(p)) << "tile " << i << " at " << s.x << "," << s.y << " " << int(p.r) << ","
                                    << int(p.g) << "," << int(p.b);
            }
        }
    }
}
