// The level editor in a real 800x600 window with the generated pictures, read back: the camera
// areas in every panel, the path network (its marks, the selected one red, and its lines) only
// in the paths panel, and the selected puzzle marker's click circle only in the puzzles panel.

#include "h/cstateeditor.h"

#include "../test_game_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace
{
struct editor_window : game_folders
{
    c_platform platform;
    c_application_data data;
    c_ptr_holder<c_state_editor> editor;

    // The generated data, linked into the scratch folder so that nothing is written beside it.
    void SetUp() override
    {
        game_folders::SetUp();
        const std::filesystem::path source = std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere";
        for (const auto& entry : std::filesystem::directory_iterator(source))
            std::filesystem::create_symlink(entry.path(), std::filesystem::current_path() / entry.path().filename());
        platform.init();
        i_platform_state_machine machine;
        uint16_t width = 0, height = 0;
        platform.update_screen_size(width, height);
        platform.set_screen_size(machine, width, height, platform);
        editor.reset(KILN_NEW c_state_editor());
        editor->enter(platform, data);
        editor->resize(platform, data);
        while (platform.has_pending_loads())
            platform.load_next();
    }

    // Ends like the platform does, without terminating the window library: that unloads Mesa's
    // driver, whose remaining blocks the leak checker would then report as ours.
    void TearDown() override
    {
        editor.reset(nullptr);
        platform.release_resources();
        if (platform.m_p_sound_engine) {
            platform.m_p_sound_engine->drop();
            platform.m_p_sound_engine = nullptr;
        }
        game_folders::TearDown();
    }

    void draw(int panel)
    {
        editor->show_panel(editor->panels[panel]);
        platform.clear_screen();
        editor->render(platform, data);
        platform.flush();
    }

    // x from the left, y from the top.
    rgba pixel(int x, int y) const
    {
        uint8_t p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(x, platform.m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return rgba(p[0], p[1], p[2], 255);
    }

    // The window pixel of a world point; the view is centred on the origin, 1024 units half wide.
    static int px(float x) { return static_cast<int>(std::lround(400.0f + x / 2.56f)); }
    static int py(float y) { return static_cast<int>(std::lround(300.0f - y / 2.56f)); }

    static bool grey(const rgba& c) { return c.r > 8 && c.r < 64 && c.r == c.g && c.g == c.b; }
    static bool black(const rgba& c) { return c.r < 4 && c.g < 4 && c.b < 4; }
    static bool white(const rgba& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool red(const rgba& c) { return c.r > 80 && c.r > c.g + 60 && c.g == c.b; }
};
}

TEST_F(editor_window, CameraAreasAlwaysPathsAndTheCircleOnlyInTheirPanels)
{
    c_state_editor& e = *editor.get();
    c_scene& scene = e.scene;
    scene.camera.width = 1024.0f;

    c_scene_level* level = scene.levels.add(KILN_NEW c_scene_level("l"));
    e.current_level = level;
    c_scene_camera_node* area = scene.cameras.add(KILN_NEW c_scene_camera_node);
    area->position = vec3(-3300, 0, 0); // its inner rectangle reaches x -100, its outer 796

    c_scene_path_node* a = scene.path_nodes.add(KILN_NEW c_scene_path_node("a"));
    c_scene_path_node* b = scene.path_nodes.add(KILN_NEW c_scene_path_node("b"));
    a->transform.position = vec3(256, 256, 0);
    b->transform.position = vec3(512, 256, 0);
    b->transform.set_rotation(1.0f);
    connect_path_nodes(a, b, scene.cameras, "", 0);
    e.current_path_node = b;

    c_object_puzzle* marker = scene.puzzles.add(KILN_NEW c_object_puzzle(&platform, 0, -512, "", 1, "l"));
    marker->click_radius = 200.0f;
    marker->anim_set.m_base_transform.set_rotation(0.7f);
    level->puzzles.push_back(marker);
    e.current_puzzle = marker;

    for (int panel = 0; panel < c_state_editor::panel_count; ++panel) {
        SCOPED_TRACE(panel);
        draw(panel);
        // The camera area: its outer rectangle lighter, its inner one darker, nothing beyond.
        const rgba outer = pixel(px(500), py(-350));
        const rgba inner = pixel(px(-250), py(-350));
        EXPECT_TRUE(grey(outer)) << int(outer.r) << " " << int(outer.g) << " " << int(outer.b);
        EXPECT_TRUE(grey(inner)) << int(inner.r);
        EXPECT_LT(inner.r, outer.r);
        EXPECT_TRUE(black(pixel(px(950), py(-350)))) << "beyond the area";

        const bool paths = panel == c_state_editor::panel_paths;
        // Each mark's ring below its node: the lines cover the centres.
        const rgba mark_a = pixel(px(256), py(256 - 54));
        const rgba mark_b = pixel(px(512), py(256 - 54));
        const rgba line = pixel(px(384), py(256));
        if (paths) {
            EXPECT_TRUE(white(mark_a)) << int(mark_a.r) << " " << int(mark_a.g) << " " << int(mark_a.b);
            EXPECT_TRUE(red(mark_b)) << int(mark_b.r) << " " << int(mark_b.g) << " " << int(mark_b.b);
            EXPECT_TRUE(white(line)) << int(line.r) << " " << int(line.g) << " " << int(line.b);
            // The selected mark turns with its node: its arrow points up-right, not right.
            const rgba arrow_turned = pixel(px(512 + 70 * std::cos(1.0f)), py(256 + 70 * std::sin(1.0f)));
            EXPECT_TRUE(red(arrow_turned)) << int(arrow_turned.r) << " " << int(arrow_turned.g);
            EXPECT_TRUE(grey(pixel(px(512 + 80), py(256 - 12)))) << "where an unturned arrow would be";
        } else {
            for (const rgba& c : {mark_a, mark_b, line})
                EXPECT_TRUE(grey(c)) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        }

        // The circle of the click radius around the marker, in the selection's red.
        const rgba rim = pixel(px(0.9f * 200), py(-512));
        const rgba beyond = pixel(px(1.15f * 200), py(-512));
        const rgba middle = pixel(px(0), py(-512));
        EXPECT_TRUE(grey(beyond)) << int(beyond.r) << " " << int(beyond.g);
        if (panel == c_state_editor::panel_puzzles) {
            EXPECT_TRUE(red(rim)) << int(rim.r) << " " << int(rim.g) << " " << int(rim.b);
            EXPECT_TRUE(red(middle)) << int(middle.r) << " " << int(middle.g) << " " << int(middle.b);
            EXPECT_GT(rim.r, middle.r);
        } else {
            EXPECT_TRUE(grey(rim) && grey(middle)) << int(rim.r) << " " << int(middle.r);
        }
    }
}
