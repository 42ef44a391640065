#pragma once
// What the level editor's tests share: the real editor state on a platform without a window,
// 800 by 600, in a scratch working folder with small fixtures (a 16x8 picture, a two-tile file,
// an animation of one graph), and ways to press its controls, type into its boxes and drag over
// the scene as the platform would.

#include "h/cstateeditor.h"

#include "test_scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class level_editor : public scene_files
{
protected:
    c_application_data data;
    c_ptr_holder<c_state_editor> editor;

    // A window pixel over the scene that no control covers.
    static constexpr int16_t scene_x = 600;
    static constexpr int16_t scene_y = 400;

    void SetUp() override
    {
        scene_files::SetUp();
        set_window(800, 600);
        write_bitmap("seed.bmp", 16, 8);
        write_tiles("layers/two.xml", 512, 256, 2);
        write_anim("anims/bug.xml", {"fly"});
        enter();
    }

    void TearDown() override
    {
        editor.reset(nullptr);
        scene_files::TearDown();
    }

    c_state_editor& enter()
    {
        editor.reset(KILN_NEW c_state_editor());
        editor->enter(platform, data);
        editor->resize(platform, data);
        return *editor.get();
    }

    c_state_editor& ed() { return *editor.get(); }
    c_scene& scene() { return editor->scene; }

    // An id as if a control had queued it.
    void id(uint16_t event) { editor->ui_event(platform, data, event); }

    void update(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            editor->update(platform, data);
    }

    // The cursor at a window pixel.
    void cursor(int x, int y)
    {
        platform.m_previous.x = static_cast<int16_t>(x);
        platform.m_previous.y = static_cast<int16_t>(y);
    }

    // The window pixel of a point in UI units.
    static int pixel_x(float ui_x) { return static_cast<int>(std::lround((ui_x / 2048.0f + 0.5f) * 600.0f + 100.0f)); }
    static int pixel_y(float ui_y) { return static_cast<int>(std::lround(600.0f - (ui_y / 2048.0f + 0.5f) * 600.0f)); }

    // A press on the middle of a control, then the update that handles what it queued.
    template <typename ELEMENT> void press(const ELEMENT* element)
    {
        cursor(pixel_x(element->m_position.m_screen_x), pixel_y(element->m_position.m_screen_y));
        platform.m_previous.down = 1;
        editor->pointer(platform, pointer_press, 0, 0, data);
        platform.m_previous.down = 0;
        update();
    }

    void open(int panel) { press(ed().panel_buttons[panel]); }

    static void type(c_ui_element_editbox* box, const std::string& text) { box->set_text(text); }

    // A drag over the scene by (dx, dy) window pixels.
    void drag(int dx, int dy, int x = scene_x, int y = scene_y)
    {
        cursor(x, y);
        editor->pointer(platform, pointer_drag, static_cast<uint16_t>(dx), static_cast<uint16_t>(dy), data);
    }

    // A press over the scene at a window pixel.
    void press_scene(int x, int y)
    {
        cursor(x, y);
        editor->pointer(platform, pointer_press, 0, 0, data);
    }

    // The window pixel that shows a world point (the view never zoomed: 10.24 units a pixel).
    int world_pixel_x(float x) const
    {
        return static_cast<int>(std::lround(400.0f + (x - editor->scene.camera.position.x) * 800.0f / (2.0f * editor->scene.camera.width)));
    }
    int world_pixel_y(float y) const
    {
        return static_cast<int>(std::lround(300.0f - (y - editor->scene.camera.position.y) * 800.0f / (2.0f * editor->scene.camera.width)));
    }

    // A level to put things in, selected.
    c_scene_level* add_level(const std::string& name = "front")
    {
        type(ed().level_name_box, name);
        id(c_state_editor::id_level_add);
        return ed().current_level;
    }

    // A path node at a world point, selected.
    c_scene_path_node* add_node(const std::string& name, float x, float y)
    {
        type(ed().path_name_box, name);
        id(c_state_editor::id_path_add);
        c_scene_path_node* node = ed().current_path_node;
        node->transform.position = vec3(x, y, 0.0f);
        return node;
    }

    static std::string read_file(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    // The console lines printed while f runs.
    template <typename F> static std::vector<std::string> lines_of(F f)
    {
        testing::internal::CaptureStdout();
        f();
        std::fflush(stdout);
        const std::string out = testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(out.substr(start, end - start));
        if (start < out.size())
            lines.push_back(out.substr(start));
        return lines;
    }

    template <typename T> static std::vector<T*> items(const c_ptr_list<T>& list) { return {list.begin(), list.end()}; }
};
