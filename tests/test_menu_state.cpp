// The title menu without a window: its UI ids, locking, the fade, the flights, the washes, the
// layers it widens, drifts and drops, its reports, re-entering through the application, and
// title scenes that are missing or damaged.

#include "h/capplication.h"
#include "h/cstatemenu.h"

#include "test_scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Flattens every parameter into "name=value" in message order. The test uses this to count how
// many parameters an event carries.
std::vector<std::string> params_of(const c_http_message& message)
{
    std::vector<std::string> out;
    for (const c_http_message::param* p : message.params)
        out.push_back(p->name + "=" + p->value);
    return out;
}

std::string param(const c_http_message& message, const std::string& name)
{
    for (const c_http_message::param* p : message.params)
        if (p->name == name)
            return p->value;
    return "<none>";
}

// Fixture holding the scene-file helpers plus a recording sound engine, application data and the
// menu under test. The menu is owned by the holder, so each enter replaces and frees the previous
// menu.
struct menu_state : scene_files
{
    c_recording_sound_engine engine;
    c_application_data data;
    c_ptr_holder<c_state_menu> menu;

    void SetUp() override
    {
        scene_files::SetUp();
        // Sound calls from the menu go to this engine, whose take_log lets tests check play,
        // volume, stop and drop order.
        platform.m_p_sound_engine = &engine;
        set_window(800, 600);
        data.build_sound_table();
        // Empty hosts turn reporting off, so ordinary tests build no analytics hits or event
        // reports.
        data.persistent.set_report_hosts("", "", 80);
    }

    void TearDown() override
    {
        // The menu is destroyed before its sounds are stopped and before the base fixture's files
        // go away.
        menu.reset(nullptr);
        data.stop_sounds(platform);
        scene_files::TearDown();
    }

    // The generated data folder, read only.
    void use_generated_data() const
    {
        // Changes the process working directory, so every later relative file read comes from the
        // generated data folder.
        std::filesystem::current_path(std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere");
    }

    c_state_menu& enter(uint8_t chapters_complete = 0)
    {
        data.persistent.chapters_complete = chapters_complete;
        // Enter runs before resize, so the layout is computed for the 800x600 window set in SetUp.
        menu.reset(KILN_NEW c_state_menu());
        menu->enter(platform, data);
        menu->resize(platform, data);
        return *menu.get();
    }

    void updates(int n)
    {
        for (int i = 0; i < n; ++i)
            menu->update(platform, data);
    }

    // A press at a point in UI units of the 800x600 window.
    void press(float ui_x, float ui_y)
    {
        // 2048 UI units span the window's 600-pixel height, with the origin at the centre and y
        // up. x uses the same scale. For example, tile_x(1) = -600 maps to 400 - 175.8 ≈ 224, and
        // y = -100 maps to 300 + 29.3 ≈ 329.
        platform.m_previous.x = static_cast<int16_t>(std::lround(400.0f + ui_x * 600.0f / 2048.0f));
        platform.m_previous.y = static_cast<int16_t>(std::lround(300.0f - ui_y * 600.0f / 2048.0f));
        platform.m_previous.down = 1;
        menu->pointer(platform, pointer_press, 0, 0, data);
    }

    // Chapter 1 sits at -600, each next chapter 300 further right, so chapter 5 is at 600.
    static float tile_x(int chapter) { return static_cast<float>(-600 + 300 * (chapter - 1)); }

    // A title scene with the named levels and layer_count layers spread over them, each with a
    // two-tile file; the second layer gets second_scale. With insects, both anims with "fly".
    void write_title(const std::vector<std::string>& levels, int layer_count, bool insects,
                     float second_scale = 4.0f) const
    {
        // Writes c0.xml into the current directory. Levels are handed to layers round-robin by i %
        // levels.size(). With six layers over four levels, layers 4 and 5 land in the first two
        // levels again.
        c_scene scene;
        for (const std::string& name : levels)
            scene.levels.add(KILN_NEW c_scene_level(name));
        for (int i = 0; i < layer_count; ++i) {
            const std::string file = "layers/t" + std::to_string(i) + ".xml";
            write_tiles(file, 512, 512, 2);
            // With no levels, layers name "nowhere", a level that is not in the scene.
            const std::string level = levels.empty() ? "nowhere" : levels[size_t(i) % levels.size()];
            scene.layers.add(KILN_NEW c_scene_layer(nullptr, file, i == 1 ? second_scale : 4.0f, 0, -500, i == 0 ? 1.0f : 0.0f,
                                                    level));
        }
        if (insects) {
            write_anim("anims/1hover.xml", {"fly"});
            write_anim("anims/3dragonfly.xml", {"fly"});
            const std::string level = levels.empty() ? "nowhere" : levels.back();
            scene.anims.add(KILN_NEW c_scene_anim(nullptr, 2000, 900, "anims/1hover.xml", level, 0, 0));
            scene.anims.add(KILN_NEW c_scene_anim(nullptr, 5000, -300, "anims/3dragonfly.xml", level, 0, 0));
        }
        // The single camera sits at x = 1000 with a scene width of 4096.
        c_scene_camera_node* camera = scene.cameras.add(KILN_NEW c_scene_camera_node);
        camera->position = vec3(1000, 0, 0);
        camera->scene_width = 4096;
        camera->name = "camera1";
        write("c0.xml", text_of(scene));
    }

    // The x range a layer's tiles cover now, checking that they leave no gap.
    static void covered(const c_scene_layer& layer, const c_scene_camera& camera, float& left, float& right)
    {
        // Sorts the tile x values in tile units and fails on any gap wider than one tile. The
        // ASSERT returns early, leaving left and right unchanged.
        std::vector<int> xs;
        for (const c_scene_layer::c_tile* tile : layer.tiles)
            xs.push_back(tile->x);
        std::sort(xs.begin(), xs.end());
        for (size_t i = 1; i < xs.size(); ++i)
            ASSERT_LE(xs[i] - xs[i - 1], layer.tile_size) << layer.file_name;
        // World edges are the placed layer x plus the outermost tile x times tile_scale, widened
        // by half a scaled tile on each side.
        const float x = layer.placement(camera.position.x, camera.position.y).position.x;
        const float half_tile = static_cast<float>(layer.tile_size) * layer.tile_scale / 2.0f;
        left = x + static_cast<float>(xs.front()) * layer.tile_scale - half_tile;
        right = x + static_cast<float>(xs.back()) * layer.tile_scale + half_tile;
    }
};
}

// Ids 1..6 ask for the editor and the five chapters; every id leaves the ids behind it queued.
TEST_F(menu_state, UiEventsAskForTheEditorAndTheChapters)
{
    enter();
    // Runs 0 to 7 to cover ids just outside 1 to 6. Each id in range asks for state id + 1, and
    // ui_event returns false every time.
    for (uint16_t id = 0; id <= 7; ++id) {
        SCOPED_TRACE(id);
        data.switch_requested = 0;
        data.next_state = 0;
        EXPECT_FALSE(menu->ui_event(platform, data, id));
        const bool asks = id >= 1 && id <= 6;
        EXPECT_EQ(data.switch_requested, asks ? 1 : 0);
        EXPECT_EQ(data.next_state, asks ? id + 1 : 0);
    }
}

// Chapter k + 1 opens once k chapters are complete; locked tiles are dimmed and carry id 0.
TEST_F(menu_state, TilesOpenWithTheCompletedChapters)
{
    // Tile k opens once complete >= k. The value 200 checks that a completion count past five
    // unlocks nothing further. For example, complete = 1 opens tiles 0 and 1.
    for (const uint8_t complete : {0, 1, 4, 5, 200}) {
        SCOPED_TRACE(int(complete));
        c_state_menu& m = enter(complete);
        for (int k = 0; k < 5; ++k) {
            const bool open = k == 0 || complete >= k;
            const c_ui_element_button_push* tile = m.chapter_buttons[k];
            ASSERT_NE(tile, nullptr);
            // An open tile k carries id k + 2, so chapter 1's id 2 leads to next_state 3.
            EXPECT_EQ(tile->m_id, open ? k + 2 : 0) << k;
            for (int v = 0; v < 4; ++v)
                EXPECT_EQ(tile->m_quad.m_quad.m_p_colours[v].a, open ? 255 : 64) << k;
        }
    }
}

// The screen holds the eight elements of the menu, the tiles in their places.
TEST_F(menu_state, TheScreenHoldsTitleEditorTilesAndLogo)
{
    c_state_menu& m = enter();
    ASSERT_EQ(m.ui.m_p_active_screen, m.screen);
    ASSERT_EQ(m.screen->m_elements.size(), 8u);
    // Copied into a vector for indexing. The order is title, editor, five tiles, then the logo
    // last.
    std::vector<i_ui_element*> e(m.screen->m_elements.begin(), m.screen->m_elements.end());
    const auto* title = dynamic_cast<c_ui_element_graphic*>(e[0]);
    const auto* editor = dynamic_cast<c_ui_element_button_push*>(e[1]);
    const auto* logo = dynamic_cast<c_ui_element_graphic*>(e[7]);
    ASSERT_TRUE(title && editor && logo);
    EXPECT_EQ(title->m_quad.m_p_material->m_p_texture->m_name, "title_big.bmp");
    EXPECT_EQ(title->m_transform.position, vec3(0, 200, 0));
    EXPECT_EQ(editor->m_caption.m_text, "editor");
    EXPECT_EQ(editor->m_id, 1);
    EXPECT_EQ(editor->m_transform.position, vec3(512, -640, 0));
    EXPECT_EQ(logo->m_quad.m_p_material->m_p_texture->m_name, "qvex.bmp");
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(e[size_t(k) + 2], m.chapter_buttons[k]);
        EXPECT_EQ(m.chapter_buttons[k]->m_transform.position, vec3(tile_x(k + 1), -100, 0));
        EXPECT_EQ(m.chapter_buttons[k]->m_quad.m_p_material->m_p_texture->m_name,
                  "chapter0" + std::to_string(k + 1) + ".bmp");
        EXPECT_EQ(m.chapter_buttons[k]->m_caption.m_text, "");
    }
}

// A press on a locked tile is the tile's: nothing behind it sees it, and nothing happens.
TEST_F(menu_state, PressesOnTilesAndTheEditor)
{
    c_state_menu& m = enter(0);
    // With nothing complete, chapter 2 is locked with id 0. ui.pointer still returns true, showing
    // the press was taken by the tile.
    press(tile_x(2), -100);
    EXPECT_TRUE(m.ui.pointer(&platform, pointer_press, 0, 0, &m));
    updates(1);
    EXPECT_EQ(data.switch_requested, 0);
    EXPECT_EQ(data.next_state, 0);
    EXPECT_TRUE(m.m_events.empty());

    press(0, 900); // beside the logo: nobody's
    EXPECT_FALSE(m.ui.pointer(&platform, pointer_press, 0, 0, &m));

    // A press 79 units right of and 159 below tile 1's centre still lands on the tile.
    press(tile_x(1) + 79, -100 - 159);
    updates(1);
    EXPECT_EQ(data.switch_requested, 1);
    EXPECT_EQ(data.next_state, 3);

    // switch_requested is cleared so the next request shows up. next_state is simply overwritten.
    data.switch_requested = 0;
    press(512, -640);
    updates(1);
    EXPECT_EQ(data.switch_requested, 1);
    EXPECT_EQ(data.next_state, 2);

    // Re-entering with four chapters complete opens chapter 5, whose id 6 asks for state 7.
    enter(4);
    data.switch_requested = 0;
    press(tile_x(5), -100);
    updates(1);
    EXPECT_EQ(data.switch_requested, 1);
    EXPECT_EQ(data.next_state, 7);
}

TEST_F(menu_state, FadesInOverAHundredSteps)
{
    c_state_menu& m = enter();
    // The overlay starts fully opaque and reaches zero on the hundredth update.
    EXPECT_EQ(m.fade_overlay.m_colour.a, 255);
    EXPECT_EQ(m.fade_overlay.m_p_material->m_p_texture->m_name, "blank.bmp");
    updates(1);
    EXPECT_EQ(m.fade_overlay.m_colour.a, 252);
    updates(98);
    EXPECT_GT(m.fade_overlay.m_colour.a, 0);
    updates(1);
    EXPECT_EQ(m.fade_overlay.m_colour.a, 0);
    // Fifty more updates check that the fade stops at 0 and does not wrap or go negative.
    updates(50);
    EXPECT_EQ(m.fade, 0.0f);
    EXPECT_EQ(m.fade_overlay.m_colour.a, 0);
}

// The first update starts both flights; each insect then crosses to x = -4000 and starts anew.
TEST_F(menu_state, InsectsFlyAcrossAgainAndAgain)
{
    // The insects exist only in the generated title scene, so that data is needed here.
    use_generated_data();
    c_state_menu& m = enter();
    ASSERT_NE(m.hover_anim, nullptr);
    ASSERT_NE(m.dragonfly_anim, nullptr);
    for (c_scene_anim* anim : {m.hover_anim, m.dragonfly_anim}) {
        EXPECT_EQ(anim->state, c_scene_anim::state_play_once);
        EXPECT_EQ(anim->play_once_speed, 2048);
        EXPECT_EQ(anim->loop_speed, 2048);
        ASSERT_NE(anim->loop_graph, nullptr);
        EXPECT_EQ(anim->loop_graph->m_name, "fly");
    }
    EXPECT_EQ(m.hover_countdown, 0);
    EXPECT_EQ(m.dragonfly_countdown, 0);
    struct flight
    {
        c_scene_anim* anim;
        const uint16_t* countdown;
        float speed;
        int starts = 0;
    };
    // The speeds are units per update. An insect sits at countdown × speed − 4000, so it reaches x
    // = −4000 at countdown 0. For example, a restart at 300 puts the hover at 300 × 70 − 4000 =
    // 17000.
    flight flights[] = {{m.hover_anim, &m.hover_countdown, 70.0f}, {m.dragonfly_anim, &m.dragonfly_countdown, 50.0f}};
    // A flight lasts at most 1300 updates, so within 4000 steps the starts fall at 1, ≤1301, ≤2601
    // and ≤3901, giving at least four.
    for (int step = 1; step <= 4000; ++step) {
        // Countdowns are read before the update, so a restart (was 0) can be told apart from a
        // plain decrement.
        uint16_t before[2] = {m.hover_countdown, m.dragonfly_countdown};
        updates(1);
        for (int i = 0; i < 2; ++i) {
            flight& f = flights[i];
            if (before[i] == 0) {
                ++f.starts;
                ASSERT_GE(*f.countdown, 300) << step;
                ASSERT_LE(*f.countdown, 1299) << step;
            } else {
                ASSERT_EQ(*f.countdown, before[i] - 1) << step;
            }
            // Exact float equality holds because the test repeats the same product and
            // subtraction.
            ASSERT_EQ(f.anim->anim_set.m_base_transform.position.x, *f.countdown * f.speed - 4000.0f) << step;
        }
    }
    EXPECT_GE(flights[0].starts, 4);
    EXPECT_GE(flights[1].starts, 4);
}

// The washes pulse in their own ranges and stay on the camera.
TEST_F(menu_state, WashesFollowTheirPulsesAndTheCamera)
{
    use_generated_data();
    c_state_menu& m = enter();
    ASSERT_NE(m.light0, nullptr);
    ASSERT_NE(m.light1, nullptr);
    EXPECT_EQ(m.scene.find_graphic("light0"), m.light0);
    EXPECT_EQ(m.scene.find_graphic("light1"), m.light1);
    const auto listed = [](const c_scene_level* level, const c_scene_graphic* g) {
        return std::find(level->graphics.begin(), level->graphics.end(), g) != level->graphics.end();
    };
    EXPECT_TRUE(listed(m.scene.find_level("focus_1"), m.light0));
    EXPECT_TRUE(listed(m.scene.find_level("focus_3"), m.light1));
    // The pollen floats in the same level as the blue wash.
    ASSERT_NE(m.pollen, nullptr);
    EXPECT_EQ(m.scene.particles.size(), 1u);
    EXPECT_EQ(m.scene.particles.front(), m.pollen);
    const std::vector<c_scene_particle*>& motes = m.scene.find_level("focus_3")->particles;
    EXPECT_EQ(std::count(motes.begin(), motes.end(), m.pollen), 1);
    EXPECT_EQ(m.pollen->level_name, "focus_3");
    EXPECT_EQ(m.pollen->particles.size(), 256u);
    EXPECT_EQ(m.pollen->material->m_p_texture->m_name, "c1/pollen.bmp");
    for (const c_scene_graphic* wash : {m.light0, m.light1}) {
        EXPECT_EQ(wash->file_name, "c1/light0.bmp");
        EXPECT_EQ(wash->half_width, 5000.0f);
        EXPECT_EQ(wash->half_height, 5000.0f);
        EXPECT_EQ(wash->quad.m_quad.m_p_colours[0].a, 32);
    }

    // Moving the camera's target makes the camera travel, so the washes are checked while it moves
    // rather than at rest.
    m.scene.camera.target = vec3(4000, 300, 0); // the camera swings over
    int low0 = 255, high0 = 0, low1 = 255, high1 = 0;
    for (int i = 0; i < 3000; ++i) {
        // Placed before the scene's step moves the camera on.
        const vec3 camera = m.scene.camera.position;
        updates(1);
        // Colour 3 of each quad is sampled. Its alpha must equal the pulse's byte value on every
        // step.
        const rgba c0 = m.light0->quad.m_quad.m_p_colours[3];
        const rgba c1 = m.light1->quad.m_quad.m_p_colours[3];
        ASSERT_EQ(c0.a, m.light0_pulse.byte_value());
        ASSERT_EQ(c1.a, m.light1_pulse.byte_value());
        ASSERT_TRUE(c0.r == 255 && c0.g == 255 && c0.b == 255);
        ASSERT_TRUE(c1.r == 160 && c1.g == 180 && c1.b == 255);
        ASSERT_EQ(m.light0->transform.position, camera);
        ASSERT_EQ(m.light1->transform.position, camera);
        low0 = std::min<int>(low0, c0.a), high0 = std::max<int>(high0, c0.a);
        low1 = std::min<int>(low1, c1.a), high1 = std::max<int>(high1, c1.a);
    }
    // The washes must stay within 16–64 and 38–70 and must swing by more than 30 and 20, so they
    // really pulse.
    EXPECT_GE(low0, 16);
    EXPECT_LE(high0, 64);
    EXPECT_GE(low1, 38);
    EXPECT_LE(high1, 70);
    EXPECT_GT(high0 - low0, 30);
    EXPECT_GT(high1 - low1, 20);
    EXPECT_NE(m.light0->transform.position.x, 3290.0f);
}

// Every tile gets a copy one picture width further right; the layer moves left by half that.
// Scales that leave no int offset, and copies that would leave the int range, add nothing.
TEST_F(menu_state, WideningCopiesEveryTileOnePictureFurther)
{
    struct row
    {
        float scale;
        std::vector<int> tiles;  // x of the two tiles
        std::vector<int> copies; // x of the copies, in order
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The copy offset in tile units is width / scale, truncated. 9580 / (9580/2048) = 2048, and
    // 9580 / 3 = 3193.3, giving 3193. −2 gives −4790, and infinity gives 0, so copies sit on the
    // originals. 0, 1e-9 and NaN give no int, so nothing is added.
    const float title = 9580.0f / 2048.0f;
    for (const row& r : {row{title, {0, 512}, {2048, 2560}}, row{3.0f, {0, 512}, {3193, 3705}},
                         row{-2.0f, {0, 512}, {-4790, -4278}}, row{inf, {0, 512}, {0, 512}}, row{0.0f, {0, 512}, {}},
                         row{1e-9f, {0, 512}, {}}, row{nan, {0, 512}, {}},
                         row{title, {INT_MAX - 1000, 0}, {2048}}, row{-1.0f, {INT_MIN + 5000, 0}, {-9580}}}) {
        SCOPED_TRACE(r.scale);
        c_scene_layer layer(&platform, "none.xml", r.scale, 100, -700, 0, "focus_3");
        for (int i = 0; i < 2; ++i) {
            c_scene_layer::c_tile* tile = layer.tiles.add(KILN_NEW c_scene_layer::c_tile);
            tile->filename = "tile" + std::to_string(i) + ".bmp";
            tile->x = r.tiles[size_t(i)];
            tile->y = 7 * i;
            tile->size = 512;
            tile->set_up(&platform);
        }
        // The layer always moves left by half the width, 4790, whatever the scale: 100 becomes
        // −4690.
        c_state_menu::widen_layer(layer, 9580);
        EXPECT_EQ(layer.transform.position.x, 100.0f - 4790.0f);
        EXPECT_EQ(layer.transform.position.y, -700.0f);
        ASSERT_EQ(layer.tiles.size(), 2 + r.copies.size());
        std::vector<int> copies;
        for (size_t i = 2; i < layer.tiles.size(); ++i)
            copies.push_back(layer.tiles[i]->x);
        EXPECT_EQ(copies, r.copies);
        // Each copy keeps its original's picture, row, size and material.
        for (size_t i = 2; i < layer.tiles.size(); ++i) {
            const c_scene_layer::c_tile& copy = *layer.tiles[i];
            // When only one copy exists, it always comes from tile 1, the one at x = 0.
            const c_scene_layer::c_tile& original = *layer.tiles[r.copies.size() == 2 ? i - 2 : 1];
            EXPECT_EQ(copy.filename, original.filename);
            EXPECT_EQ(copy.y, original.y);
            EXPECT_EQ(copy.size, original.size);
            EXPECT_EQ(copy.material, original.material);
            EXPECT_NE(copy.material, nullptr);
        }
    }
}

TEST_F(menu_state, ScrollingWrapsBelowTheWidthAndAMargin)
{
    struct row
    {
        float x, speed, expected;
    };
    // Each step subtracts speed. A result below −(9580 + 300) = −9880 gets the width added. −9878
    // − 2 = −9880 stays, while −9879 − 2 = −9881 wraps to −301.
    for (const row& r : {row{0, 2, -2}, row{-9878, 2, -9880}, row{-9879, 2, -301}, row{-9873, 8, -9881 + 9580},
                         row{-4790, 4, -4794}}) {
        c_scene_layer layer(&platform, "none.xml", 1, r.x, 0, 0, "l");
        c_state_menu::scroll_layer(layer, r.speed, 9580.0f);
        EXPECT_EQ(layer.transform.position.x, r.expected) << r.x;
    }
}

// The three strips of the generated scene, doubled and drifting, cover the view at 800x600 and
// at 2.3:1 at every step of a full turn of the slowest.
TEST_F(menu_state, TheGeneratedStripsCoverTheViewThroughAFullDrift)
{
    use_generated_data();
    c_state_menu& m = enter();
    // The generated scene keeps four layers. Strips 1 to 3 each double to eight tiles and start at
    // −4790, half the width left of 0.
    ASSERT_EQ(m.scene.layers.size(), 4u);
    std::vector<c_scene_layer*> layers(m.scene.layers.begin(), m.scene.layers.end());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(layers[size_t(i)]->tiles.size(), 8u);
        EXPECT_EQ(layers[size_t(i)]->transform.position.x, -4790.0f);
    }
    // Half the width of the view: the 4:3 cover view spans the band's width; a 2.3:1 window
    // contains the band's height and shows 2.3 times that across.
    const float half_views[] = {4096.0f, 2048.0f * 2.3f};
    float lowest = 0.0f;
    // Each step first checks that all three strips reach past both view halves, 4096 and 4710.4,
    // around the camera, then advances the menu.
    for (int step = 0; step <= 4791; ++step) {
        for (int i = 1; i <= 3; ++i) {
            float left = 0, right = 0;
            covered(*layers[size_t(i)], m.scene.camera, left, right);
            for (const float half : half_views) {
                ASSERT_LE(left, m.scene.camera.position.x - half) << "layer " << i << " step " << step;
                ASSERT_GE(right, m.scene.camera.position.x + half) << "layer " << i << " step " << step;
            }
        }
        // The lowest x reached by strip 1 shows whether the slowest strip completed a full wrap.
        lowest = std::min(lowest, layers[1]->transform.position.x);
        updates(1);
    }
    EXPECT_LT(lowest, -9870.0f); // the slowest strip went all the way round
}

// Layers from the fifth on leave the scene and their levels.
TEST_F(menu_state, OnlyTheFirstFourLayersStay)
{
    // Six layers over four levels. Layers 4 and 5 must be dropped from both the scene and their
    // levels' lists, and ten updates show the menu still runs afterwards.
    write_title({"focus_3", "focus_2", "focus_0", "focus_1"}, 6, true);
    c_state_menu& m = enter();
    ASSERT_EQ(m.scene.layers.size(), 4u);
    // Every layer linked from a level must be one of the kept layers, and the total number of
    // links must be 4.
    int linked = 0;
    for (const c_scene_level* level : m.scene.levels)
        for (const c_scene_layer* layer : level->layers) {
            ++linked;
            EXPECT_NE(std::find(m.scene.layers.begin(), m.scene.layers.end(), layer), m.scene.layers.end());
        }
    EXPECT_EQ(linked, 4);
    std::vector<std::string> files;
    for (const c_scene_layer* layer : m.scene.layers)
        files.push_back(layer->file_name);
    EXPECT_EQ(files, (std::vector<std::string>{"layers/t0.xml", "layers/t1.xml", "layers/t2.xml", "layers/t3.xml"}));
    updates(10);
}

// Entering reports the screen and the event; leaving reports the event. Nothing is built
// while reporting is off.
TEST_F(menu_state, ReportsOnEnterAndLeave)
{
    // Non-empty hosts switch reporting on for this test.
    data.persistent.set_report_hosts("127.0.0.1", "127.0.0.1", 9);
    c_state_menu& m = enter();
    ASSERT_EQ(data.persistent.analytics_hits.size(), 1u);
    const c_http_message& hit = *data.persistent.analytics_hits.front();
    EXPECT_EQ(param(hit, "t"), "appview");
    EXPECT_EQ(param(hit, "cd"), "main_menu");
    ASSERT_EQ(data.persistent.event_reports.size(), 1u);
    const c_http_message& start = *data.persistent.event_reports.front();
    EXPECT_EQ(start.host, "127.0.0.1");
    EXPECT_EQ(param(start, "event"), "start_menu");
    EXPECT_EQ(param(start, "current_chapter"), "0");
    EXPECT_EQ(param(start, "current_puzzles"), "");
    // The start event carries exactly eleven parameters.
    EXPECT_EQ(params_of(start).size(), 11u);

    m.leave(platform, data);
    ASSERT_EQ(data.persistent.event_reports.size(), 2u);
    const c_http_message& leave = *data.persistent.event_reports.back();
    EXPECT_EQ(param(leave, "event"), "leave_menu");
    EXPECT_EQ(param(leave, "message_id"), "1");
    EXPECT_EQ(param(leave, "current_chapter"), "0");
    EXPECT_EQ(param(leave, "current_puzzles"), "");
    // Leaving adds an event report but no new analytics hit.
    EXPECT_EQ(data.persistent.analytics_hits.size(), 1u);

    data.persistent.analytics_hits.clear();
    data.persistent.event_reports.clear();
    // With the hosts emptied again, a full enter and leave must queue nothing at all.
    data.persistent.set_report_hosts("", "", 80);
    enter().leave(platform, data);
    EXPECT_TRUE(data.persistent.analytics_hits.empty());
    EXPECT_TRUE(data.persistent.event_reports.empty());
}

// Missing, empty, malformed or partial title scenes: the menu still runs, draws and opens the
// first chapter; what the scene lacks is left out.
TEST_F(menu_state, DamagedTitleScenesStillGiveAWorkingMenu)
{
    const std::vector<std::string> all{"focus_3", "focus_2", "focus_0", "focus_1"};
    struct row
    {
        const char* name;
        std::function<void()> write;
        bool light0, light1, insects;
        size_t layers;
    };
    // light0 needs focus_1, while light1 and the pollen need focus_3. The insects need only the
    // anims, so "no levels" still has them in the level "nowhere".
    const std::vector<row> rows = {
        {"missing", [] {}, false, false, false, 0},
        {"empty", [&] { write("c0.xml", ""); }, false, false, false, 0},
        {"malformed", [&] { write("c0.xml", "<levels><level name=\"focus_1\"/></levels><layers><layer"); }, false, false,
         false, 0},
        {"two layers", [&] { write_title(all, 2, true); }, true, true, true, 2},
        {"one layer", [&] { write_title(all, 1, true); }, true, true, true, 1},
        {"no anims", [&] { write_title(all, 4, false); }, true, true, false, 4},
        {"no focus_0", [&] { write_title({"focus_3", "focus_1"}, 4, true); }, true, true, true, 4},
        {"no focus_1", [&] { write_title({"focus_3", "focus_0"}, 4, true); }, false, true, true, 4},
        {"no focus_3", [&] { write_title({"focus_0", "focus_1"}, 4, true); }, true, false, true, 4},
        {"no levels", [&] { write_title({}, 4, true); }, false, false, true, 4},
        {"tile scale 0", [&] { write_title(all, 4, true, 0.0f); }, true, true, true, 4},
        {"tiny tile scale", [&] { write_title(all, 4, true, 1e-9f); }, true, true, true, 4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // The previous row's file is removed, so "missing" really has no c0.xml.
        std::filesystem::remove("c0.xml");
        r.write();
        // Load messages go to captured output. GetCapturedStdout later ends the capture and drops
        // the text.
        testing::internal::CaptureStdout();
        c_state_menu& m = enter();
        EXPECT_EQ(m.light0 != nullptr, r.light0);
        EXPECT_EQ(m.light1 != nullptr, r.light1);
        EXPECT_EQ(m.pollen != nullptr, r.light1);
        EXPECT_EQ(m.scene.particles.size(), r.light1 ? 1u : 0u);
        EXPECT_EQ(m.hover_anim != nullptr, r.insects);
        EXPECT_EQ(m.dragonfly_anim != nullptr, r.insects);
        EXPECT_EQ(m.scene.layers.size(), r.layers);
        // Three hundred update-and-render pairs show that a damaged scene neither stops the frame
        // loop nor the drawing.
        for (int i = 0; i < 300; ++i) {
            menu->update(platform, data);
            menu->render(platform, data);
        }
        // In the scale rows, the second layer's scale of 0 or 1e-9 yields no int offset, so it
        // keeps its two tiles.
        if (r.layers == 4 && std::string(r.name).find("scale") != std::string::npos) {
            EXPECT_EQ((*std::next(m.scene.layers.begin()))->tiles.size(), 2u); // no copies
        }
        data.switch_requested = 0;
        // Chapter 1 is always open, so its id 2 must still lead to state 3.
        press(tile_x(1), -100);
        updates(1);
        EXPECT_EQ(data.switch_requested, 1);
        EXPECT_EQ(data.next_state, 3);
        testing::internal::GetCapturedStdout();
    }
}

// The application starts into the menu; asking for the menu again builds a new one with a new
// procession and fades the title music out and in from its start.
TEST_F(menu_state, ReenteringRebuildsTheCreditsAndRestartsTheMusic)
{
    // A whole application with reporting off, started into its first state.
    c_application application;
    application.m_data.persistent.set_report_hosts("", "", 80);
    testing::internal::CaptureStdout();
    application.start(platform);
    testing::internal::GetCapturedStdout();
    auto* first = dynamic_cast<c_state_menu*>(application.m_current.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine.take_log(), (std::vector<std::string>{"play sounds/sfx_music_0.wav 1 255", "volume 1 255"}));
    for (int i = 0; i < 400; ++i)
        application.update(platform);
    // After 400 updates the first menu has 23 credits still waiting.
    EXPECT_EQ(first->credits.waiting.size(), 23u);

    application.m_data.switch_requested = 1;
    // State 1 is the menu, so the change builds a second menu while the first is current. The
    // saved data.xml shows the change also writes user data.
    application.m_data.next_state = 1;
    testing::internal::CaptureStdout();
    application.apply_state_change(platform);
    testing::internal::GetCapturedStdout();
    auto* second = dynamic_cast<c_state_menu*>(application.m_current.get());
    ASSERT_NE(second, nullptr);
    // The new menu's procession starts over with all 24 credits waiting and none on screen.
    EXPECT_EQ(second->credits.waiting.size(), 24u);
    EXPECT_TRUE(second->credits.active.empty());
    EXPECT_TRUE(user_file_exists("data.xml"));
    EXPECT_EQ(application.m_data.switch_requested, 0);

    for (int i = 0; i < 200; ++i)
        application.update(platform);
    // The log must show the old music turned down, stopped and dropped, then the same file played
    // again quietly. The last entry is "volume 2 255", and music_current points back at
    // sfx_music_0.
    const std::vector<std::string> log = engine.take_log();
    const auto stop = std::find(log.begin(), log.end(), "stop 1");
    ASSERT_NE(stop, log.end());
    EXPECT_EQ(*std::prev(stop), "volume 1 1");
    EXPECT_EQ(*std::next(stop), "drop 1");
    EXPECT_EQ(*std::next(stop, 2), "play sounds/sfx_music_0.wav 1 1");
    EXPECT_EQ(log.back(), "volume 2 255");
    EXPECT_EQ(application.m_data.music_current, &application.m_data.sfx_music_0);

    // The menu is destroyed before its sounds are stopped, the same order TearDown uses.
    application.m_current.reset(nullptr);
    application.m_data.stop_sounds(platform);
}
