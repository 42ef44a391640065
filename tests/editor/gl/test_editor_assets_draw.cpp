// The materials and graphics modes drawn in a real 640 x 480 window with the generated data,
// read back by pixel: the beetle's texture previewed whole at four UI units per pixel, and a
// graphic cropped with the corner tool showing only its part at full strength.

#include "editor_window_fixture.h"

#include <string>

namespace
{
class editor_assets_gl : public editor_window_test
{
protected:
    void type(c_ui_element_editbox* box, const std::string& text)
    {
        box->m_focused = true;
        while (!box->get_text().empty())
            box->key(&m_platform, key_code_backspace, &state());
        for (const char c : text)
            box->key(&m_platform, static_cast<uint8_t>(c), &state());
        box->m_focused = false;
    }

    // The window pixel under a pixel of a texture of the given size shown whole at the centre,
    // four UI units per texture pixel (480 window pixels span 2048 units).
    rgba texel(int size, double tx, double ty) const
    {
        const double scale = 480.0 / 2048.0;
        const int x = static_cast<int>(320.0 + (tx + 0.5 - size / 2.0) * 4.0 * scale);
        const int y = static_cast<int>(240.0 + (ty + 0.5 - size / 2.0) * 4.0 * scale);
        return read_pixel(x, y);
    }

    static bool green(const rgba& c) { return c.g > c.r + 30 && c.g > c.b + 10; }
    static bool bronze(const rgba& c) { return c.r > c.g + 30 && c.g > c.b + 30; }
    static bool black(const rgba& c) { return c.r < 12 && c.g < 12 && c.b < 12; }
};
}

TEST_F(editor_assets_gl, TheMaterialsPreviewShowsTheWholeTextureAtFourUnitsPerPixel)
{
    auto& materials = *static_cast<c_edit_state_materials*>(state().m_p_materials_state);
    type(materials.m_p_creator->m_p_name_box, "beetle.bmp");
    send(edit_id_add);
    render();

    // The shell in the top left cell, the wing case in the top right one, nothing below.
    for (const auto& p : {std::pair<int, int>{40, 60}, {64, 90}, {100, 80}})
        EXPECT_TRUE(green(texel(256, p.first, p.second))) << p.first << ", " << p.second;
    for (const auto& p : {std::pair<int, int>{190, 60}, {160, 90}})
        EXPECT_TRUE(bronze(texel(256, p.first, p.second))) << p.first << ", " << p.second;
    for (const auto& p : {std::pair<int, int>{220, 220}, {64, 8}, {40, 230}})
        EXPECT_TRUE(black(texel(256, p.first, p.second))) << p.first << ", " << p.second;

    // Another texture in its place, and then none: the blank point shows nothing.
    type(materials.m_p_creator->m_p_name_box, "leaf.bmp");
    send(edit_id_add);
    render();
    EXPECT_TRUE(green(texel(128, 64, 64)));
    EXPECT_TRUE(black(texel(256, 40, 60))) << "outside the smaller leaf";
    send(edit_id_remove);
    send(edit_id_remove);
    render();
    EXPECT_TRUE(black(texel(256, 64, 90)));
}

TEST_F(editor_assets_gl, TheGraphicsModeShowsTheCropAtFullStrengthAndTheRestFaintly)
{
    document().m_materials.add(KILN_NEW c_anim_material(&m_platform, "beetle.bmp"));
    send(c_state_editor::id_graphics);
    auto& graphics = *static_cast<c_edit_state_graphics*>(state().m_p_graphics_state);
    type(graphics.m_p_creator->m_p_name_box, "shell");
    send(edit_id_add);
    render();
    const rgba left_before = texel(256, 40, 60);
    const rgba right_before = texel(256, 100, 70);
    EXPECT_TRUE(green(left_before));

    // Cut away the left quarter of the texture: 128 window pixels move the left edge 256
    // units, 64 texture pixels.
    graphics.m_p_top_left_tool->turn_on();
    send(edit_id_tool_top_left);
    graphics.pointer(m_platform, pointer_drag, 128, 0, m_application.m_data);
    render();
    const rgba left_after = texel(256, 40, 60);
    const rgba right_after = texel(256, 100, 70);
    EXPECT_LT(left_after.g + 40, left_before.g) << "left of the crop only the faint preview";
    EXPECT_GT(left_after.g, 12) << "but the preview is there";
    EXPECT_NEAR(right_after.g, right_before.g, 3) << "the crop itself unchanged";
    EXPECT_NEAR(right_after.r, right_before.r, 3);

    // A graphic whose material is removed draws blank, at size 0, without a null material.
    document().remove_material(document().m_materials[0]);
    send(c_state_editor::id_graphics);
    render();
    EXPECT_NE(graphics.m_p_texture_preview->m_quad.m_p_material, nullptr);
    EXPECT_NE(graphics.m_p_graphic_view->m_quad.m_p_material, nullptr);
}
