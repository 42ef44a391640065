#pragma once
// Shared by the UI tests: a windowless platform of a chosen size, a scratch folder for font
// descriptions, and a tiny font whose numbers are easy to follow by hand.

#include "kiln2/kiln_ui_element.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ui_test
{
// Line height 32, base 26 (so d = -3), page 256 x 128. Advances in font pixels: space 5, A 12,
// B 10, V 12; kerning A then V is -2, V then A is -1, space then A is -1.
inline const char* const tiny_font = R"(<?xml version="1.0"?>
<font>
  <info face="tiny"/>
  <common lineHeight="32" base="26" scaleW="256" scaleH="128"/>
  <chars count="4">
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5"/>
    <char id="65" x="16" y="8" width="10" height="20" xoffset="1" yoffset="2" xadvance="12"/>
    <char id="66" x="32" y="8" width="8" height="20" xoffset="1" yoffset="2" xadvance="10"/>
    <char id="86" x="48" y="64" width="12" height="20" xoffset="0" yoffset="2" xadvance="12"/>
  </chars>
  <kernings count="3">
    <kerning first="65" second="86" amount="-2"/>
    <kerning first="86" second="65" amount="-1"/>
    <kerning first="32" second="65" amount="-1"/>
  </kernings>
</font>
)";

class ui_fixture : public testing::Test
{
protected:
    std::filesystem::path m_root;
    c_platform m_platform;
    i_platform_state_machine m_machine;
    c_texture m_texture{"font.bmp"}; // never loaded: nothing draws without a window anyway
    c_material m_material{&m_texture, false};
    c_ui_callback m_callback;

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kiln_ui_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        size(800, 600);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    void size(uint16_t w, uint16_t h) { m_platform.set_screen_size(m_machine, w, h, m_platform); }

    // The cursor sample the platform is dispatching, in window pixels.
    void cursor(int16_t x, int16_t y)
    {
        m_platform.m_previous.x = x;
        m_platform.m_previous.y = y;
    }

    std::string write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = m_root / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::vector<uint16_t> events()
    {
        std::vector<uint16_t> out(m_callback.m_events.begin(), m_callback.m_events.end());
        m_callback.m_events.clear();
        return out;
    }
};
}
