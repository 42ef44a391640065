// The materials mode without a window: its panel, adding materials from texture names (read
// at once for their size), the preview, stepping, rename, and removal, which leaves the graphics
// cut from the material without one.

#include "editor_fixture.h"

#include <string>
#include <vector>

namespace
{
// Drives the materials mode only through typed text and sent ids, then reads the document and the
// mode's widgets.
class materials_mode : public editor_test::editor_fixture
{
protected:
    c_edit_state_materials& mode() { return *static_cast<c_edit_state_materials*>(m_p_state->m_p_materials_state); }

    // Writes textures whose sizes the tests check: 64 x 32 and 16 x 16.
    void SetUp() override
    {
        editor_fixture::SetUp();
        editor_test::write_texture("wide.bmp", 64, 32);
        editor_test::write_texture("square.bmp", 16, 16);
    }

    // Adds a material named as typed.
    c_anim_material* add(const std::string& name)
    {
        type(mode().m_p_creator->m_p_name_box, name);
        send(edit_id_add);
        return mode().m_p_selected_material;
    }

    // The selector's item text, which reads "none" when nothing is selected.
    std::string shown() const
    {
        return static_cast<c_edit_state_materials*>(m_p_state->m_p_materials_state)
            ->m_p_material_selector->m_p_item_text->m_text.m_text;
    }

    // The preview's half size and the texture it draws.
    void expect_preview(float half_width, float half_height, const std::string& texture)
    {
        // Corner 0 is top-left (-w, h) and corner 2 is bottom-right (w, -h). Checking both pins
        // down the half size.
        const c_vertex_buffer_quad& quad = mode().m_p_preview->m_quad.m_quad;
        EXPECT_EQ(quad.m_p_positions[2], vec3(half_width, -half_height, 0));
        EXPECT_EQ(quad.m_p_positions[0], vec3(-half_width, half_height, 0));
        ASSERT_NE(mode().m_p_preview->m_quad.m_p_material, nullptr);
        EXPECT_EQ(mode().m_p_preview->m_quad.m_p_material->m_p_texture->m_name, texture);
        EXPECT_FALSE(mode().m_p_preview->m_quad.m_p_material->m_additive);
    }
};
}

// From top to bottom: the selector at y 832, the creator at 448, and the preview centred. The ids
// match those of the generic widgets.
TEST_F(materials_mode, ThePanelHoldsTheSelectorTheCreatorAndThePreview)
{
    c_edit_state_materials& m = mode();
    EXPECT_EQ(m.m_p_material_list, &document().m_materials);
    const std::vector<i_ui_element*> children(m.m_p_panel->m_children.begin(), m.m_p_panel->m_children.end());
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], m.m_p_material_selector);
    EXPECT_EQ(children[1], m.m_p_creator);
    EXPECT_EQ(children[2], m.m_p_preview);

    EXPECT_EQ(m.m_p_material_selector->m_p_title->m_text.m_text, "materials:");
    EXPECT_EQ(m.m_p_material_selector->m_position.m_x, -768.0f);
    EXPECT_EQ(m.m_p_material_selector->m_position.m_y, 832.0f);
    EXPECT_EQ(m.m_p_material_selector->m_position.m_anchor, ui_anchor_left);
    EXPECT_EQ(m.m_p_material_selector->m_p_previous_button->m_id, 4);
    EXPECT_EQ(m.m_p_material_selector->m_p_next_button->m_id, 5);
    EXPECT_EQ(m.m_p_creator->m_position.m_y, 448.0f);
    EXPECT_EQ(m.m_p_creator->m_p_add_button->m_id, 1);
    EXPECT_EQ(m.m_p_creator->m_p_remove_button->m_id, 2);
    EXPECT_EQ(m.m_p_creator->m_p_rename_button->m_id, 3);
    EXPECT_EQ(m.m_p_preview->m_position.m_anchor, ui_anchor_centre);
    EXPECT_EQ(m.m_p_preview->m_position.m_x, 0.0f);
    EXPECT_EQ(shown(), "none") << "the editor starts empty";
    // With nothing selected, the preview shows blank.bmp with half size 1 x 1.
    expect_preview(1, 1, "blank.bmp");
}

TEST_F(materials_mode, AddReadsTheTextureSizeAtOnceAndPreviewsItAtFourUnitsPerPixel)
{
    c_anim_material* wide = add("wide.bmp");
    ASSERT_EQ(document().m_materials.size(), 1u);
    EXPECT_EQ(document().m_materials[0], wide);
    EXPECT_EQ(wide->m_texture_file_name, "wide.bmp");
    EXPECT_EQ(wide->m_width, 64);
    EXPECT_EQ(wide->m_height, 32);
    ASSERT_NE(wide->m_p_material, nullptr);
    EXPECT_EQ(wide->m_p_material->m_p_texture->m_name, "wide.bmp");
    EXPECT_EQ(wide->m_p_material->m_p_texture->m_gl_name, 0u) << "queued, drawn once loaded";
    EXPECT_EQ(shown(), "wide.bmp");
    // At four units per pixel, the 64 x 32 texture spans 256 x 128, so its half size is 128 x 64.
    expect_preview(128, 64, "wide.bmp");

    // The same name twice gives two materials; the new one is selected. A missing file still
    // makes a material, of size 0: a point.
    c_anim_material* again = add("wide.bmp");
    EXPECT_NE(again, wide);
    EXPECT_EQ(document().m_materials.size(), 2u);
    // Both materials point at one cached material for "wide.bmp".
    EXPECT_EQ(again->m_p_material, wide->m_p_material) << "one texture in the cache";
    c_anim_material* missing = add("missing.bmp");
    EXPECT_EQ(missing->m_width, 0);
    EXPECT_EQ(missing->m_height, 0);
    EXPECT_EQ(shown(), "missing.bmp");
    // A size of 0 collapses the quad to a point, yet it still names the missing texture.
    expect_preview(0, 0, "missing.bmp");
    // A folder as a texture name reads as no size either.
    std::filesystem::create_directories("textures/folder.bmp");
    c_anim_material* folder = add("folder.bmp");
    EXPECT_EQ(folder->m_width, 0);
}

TEST_F(materials_mode, StepsStopAtTheEndsRenameKeepsTheFileNameAndEnterSelectsTheFirst)
{
    c_anim_material* wide = add("wide.bmp");
    c_anim_material* square = add("square.bmp");

    send(edit_id_next);
    EXPECT_EQ(mode().m_p_selected_material, square) << "> on the last";
    send(edit_id_previous);
    EXPECT_EQ(mode().m_p_selected_material, wide);
    EXPECT_EQ(shown(), "wide.bmp");
    expect_preview(128, 64, "wide.bmp");
    send(edit_id_previous);
    EXPECT_EQ(mode().m_p_selected_material, wide) << "< on the first";

    // Rename changes neither the texture file name nor the text shown.
    type(mode().m_p_creator->m_p_name_box, "other.bmp");
    send(edit_id_rename);
    EXPECT_EQ(wide->m_texture_file_name, "wide.bmp");
    EXPECT_EQ(shown(), "wide.bmp");

    // Moves the selection to square first, so the re-entry below can be seen to reset it to the
    // first material.
    send(edit_id_next);
    send(c_state_editor::id_materials); // leaves and enters again
    EXPECT_EQ(mode().m_p_selected_material, wide);
    EXPECT_TRUE(mode().m_p_panel->m_enabled);
}

// Removing a material clears m_p_material on each graphic that used it. Other graphics, and nodes
// that show the affected graphic, stay as they were.
TEST_F(materials_mode, RemoveSelectsTheFirstLeftOrNoneAndLeavesItsGraphicsWithoutAMaterial)
{
    c_anim_material* wide = add("wide.bmp");
    c_anim_material* square = add("square.bmp");
    // Graphics cut from each, and a node showing the first.
    auto* from_wide = document().m_graphics.add(KILN_NEW c_anim_graphic(wide));
    auto* from_square = document().m_graphics.add(KILN_NEW c_anim_graphic(square));
    auto* node = document().m_nodes.add(KILN_NEW c_anim_node);
    node->m_p_graphic = from_wide;
    document().m_p_root = node;

    // Selects wide, so wide is removed and square is the first one left.
    send(edit_id_previous);
    send(edit_id_remove);
    ASSERT_EQ(document().m_materials.size(), 1u);
    EXPECT_EQ(mode().m_p_selected_material, square);
    EXPECT_EQ(from_wide->m_p_material, nullptr);
    EXPECT_EQ(from_square->m_p_material, square);
    EXPECT_EQ(node->m_p_graphic, from_wide) << "the graphic stays";

    // Removing the last material empties the list and brings back the blank 1 x 1 preview.
    send(edit_id_remove);
    EXPECT_TRUE(document().m_materials.empty());
    EXPECT_EQ(mode().m_p_selected_material, nullptr);
    EXPECT_EQ(from_square->m_p_material, nullptr);
    EXPECT_EQ(shown(), "none");
    expect_preview(1, 1, "blank.bmp");

    // Nothing is selected: remove, rename and the steps do nothing.
    for (uint16_t id : {edit_id_remove, edit_id_rename, edit_id_previous, edit_id_next})
        send(id);
    EXPECT_EQ(shown(), "none");

    // The rest of the editor copes with the graphics left without a material.
    document().render(&m_platform);
    send(c_state_editor::id_graphics);
    EXPECT_TRUE(document().save(&m_platform, "after.xml"));
    c_anim_set read;
    ASSERT_TRUE(read.load(&m_platform, "after.xml"));
    // A graphic without a material is saved and read back as no_index, with a null material.
    EXPECT_EQ(read.m_graphics[0]->m_material_index, c_anim_set::no_index);
    EXPECT_EQ(read.m_graphics[0]->m_p_material, nullptr);
}
