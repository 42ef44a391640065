#pragma once
// What the editor's tests share: a working folder of their own (without textures, so a
// windowless platform never reaches GL when it loads), a scripted clock, and an edit mode that
// records what reaches it.

#include "h/capplication.h"
#include "h/ieditstate.h"

#include "../test_bitmap_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace editor_test
{
// The clock a windowless platform reads when a test gives it this function.
inline uint32_t g_now_ms = 0;
inline uint32_t scripted_clock() { return g_now_ms; }

class scratch_folder : public testing::Test
{
protected:
    std::filesystem::path m_previous_cwd;
    std::filesystem::path m_root;

    void SetUp() override
    {
        m_previous_cwd = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "posecraft_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        std::filesystem::current_path(m_root);
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_previous_cwd);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
};

// An edit mode that logs every call, with the ids and phases it receives.
class c_probe_edit_state : public i_edit_state
{
public:
    std::vector<std::string> m_log;

    explicit c_probe_edit_state(editor_data* data) : i_edit_state(data) {}

    void enter(c_platform&) override { m_log.push_back("enter"); }
    void leave(c_platform&) override { m_log.push_back("leave"); }
    void build_ui(c_platform&) override { m_log.push_back("build_ui"); }
    void render(c_platform&) override { m_log.push_back("render"); }
    void update(c_platform&) override { m_log.push_back("update"); }
    void pointer(c_platform&, uint8_t phase, uint16_t dx, uint16_t dy, c_application_data&) override
    {
        m_log.push_back("pointer " + std::to_string(phase) + " " + std::to_string(int16_t(dx)) + " " +
                        std::to_string(int16_t(dy)));
    }
    void ui_event(c_platform&, c_application_data&, uint16_t id) override
    {
        m_log.push_back("ui_event " + std::to_string(id));
    }

    std::vector<std::string> take_log()
    {
        std::vector<std::string> log;
        log.swap(m_log);
        return log;
    }
};

// The running editor without a window: the application started on a 640 x 480 platform.
class editor_fixture : public scratch_folder
{
protected:
    c_application m_application;
    c_platform m_platform{m_application};
    c_state_editor* m_p_state = nullptr;

    void SetUp() override
    {
        scratch_folder::SetUp();
        m_platform.set_screen_size(m_application, 640, 480, m_platform);
        m_application.start(m_platform);
        m_p_state = static_cast<c_state_editor*>(m_application.m_current.get());
        ASSERT_NE(m_p_state, nullptr);
    }

    void TearDown() override
    {
        m_application.stop(m_platform);
        scratch_folder::TearDown();
    }

    c_application_data& data() { return m_application.m_data; }

    // The platform's cursor sample, in window pixels, as the loop would dispatch it.
    void cursor(int16_t x, int16_t y)
    {
        m_platform.m_previous.x = x;
        m_platform.m_previous.y = y;
    }

    // Window pixel of a resolved UI position (the inverse of cursor_to_ui).
    void to_pixel(float ui_x, float ui_y, int16_t& px, int16_t& py) const
    {
        const float w = m_platform.m_width, h = m_platform.m_height, s = m_platform.m_min;
        px = static_cast<int16_t>((ui_x + 1024.0f * w / s) * s / 2048.0f);
        py = static_cast<int16_t>((1024.0f * h / s - ui_y) * s / 2048.0f);
    }

    c_state_editor& state() { return *m_p_state; }
    editor_data& editor() { return m_p_state->m_data; }
    c_anim_set& document() { return m_p_state->m_data.anim_set; }

    // A UI event id, as the state's update hands it on.
    void send(uint16_t id) { m_p_state->ui_event(m_platform, data(), id); }

    // Focuses the box, empties it and types the text, key by key.
    void type(c_ui_element_editbox* box, const std::string& text)
    {
        box->m_focused = true;
        while (!box->get_text().empty())
            box->key(&m_platform, key_code_backspace, m_p_state);
        for (const char c : text)
            box->key(&m_platform, static_cast<uint8_t>(c), m_p_state);
        box->m_focused = false;
    }

    // A press, a drag by (dx, dy) window pixels and a release in the middle of the window, where
    // no widget takes them.
    void drag(int16_t dx, int16_t dy)
    {
        cursor(int16_t(m_platform.m_width / 2), int16_t(m_platform.m_height / 2));
        m_p_state->pointer(m_platform, pointer_press, 0, 0, data());
        m_p_state->pointer(m_platform, pointer_drag, uint16_t(dx), uint16_t(dy), data());
        m_p_state->pointer(m_platform, pointer_release, 0, 0, data());
    }
};

// A 32-bit BMP of the given size under "textures/" of the working folder, every pixel the same.
inline void write_texture(const std::string& name, int32_t width, int32_t height, const rgba& colour = rgba(255, 0, 0, 255))
{
    std::vector<uint8_t> pixels;
    pixels.reserve(std::size_t(width) * height * 4);
    for (int32_t i = 0; i < width * height; ++i) {
        pixels.push_back(colour.b);
        pixels.push_back(colour.g);
        pixels.push_back(colour.r);
        pixels.push_back(colour.a);
    }
    bmp_test::write_file(std::filesystem::path("textures") / name, bmp_test::make_bmp(width, height, 32, pixels));
}

inline void write_text(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The whole of a file, or empty when it cannot be read.
inline std::string read_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// What a call prints on the standard output.
template <typename F> std::string printed(F&& f)
{
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
}
