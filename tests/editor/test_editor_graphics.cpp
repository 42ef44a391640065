// The graphics mode without a window: its panel, cutting a graphic from the selected material,
// the three corner tools and their exclusion, the pictures that follow the selected graphic,
// stepping both lists, and removal, which leaves nodes and graphic keys showing nothing.

#include "editor_fixture.h"

#include <string>
#include <vector>

namespace
{
class graphics_mode : public editor_test::editor_fixture
{
protected:
    c_anim_material* m_p_wide = nullptr; // 64 x 32
    c_anim_material* m_p_square = nullptr; // 16 x 16

    c_edit_state_graphics& mode() { return *static_cast<c_edit_state_graphics*>(m_p_state->m_p_graphics_state); }

    void SetUp() override
    {
        editor_fixture::SetUp();
        // Each bitmap is written before its material is made from it, and both materials exist
        // before the mode is entered, so the mode starts with the wide one selected.
        editor_test::write_texture("wide.bmp", 64, 32);
        editor_test::write_texture("square.bmp", 16, 16);
        m_p_wide = document().m_materials.add(KILN_NEW c_anim_material(&m_platform, "wide.bmp"));
        m_p_square = document().m_materials.add(KILN_NEW c_anim_material(&m_platform, "square.bmp"));
        // Entering the mode here is what fills its panel; AddWithoutAMaterialDoesNothing clears
        // the materials and re-enters it the same way.
        send(c_state_editor::id_graphics);
    }

    // Types the name into the creator's box, then sends the add id; what comes back is whatever is
    // selected afterwards: the new graphic, or nullptr when no material lets one be made.
    c_anim_graphic* add(const std::string& name)
    {
        type(mode().m_p_creator->m_p_name_box, name);
        send(edit_id_add);
        return mode().m_p_selected_graphic;
    }

    static std::string text_of(const c_ui_element_selector* selector) { return selector->m_p_item_text->m_text.m_text; }

    // Checks all four corners with z fixed at 0, so both vectors must hold at least four entries;
    // the order runs bottom left, bottom right, top right, top left.
    static void expect_quad(const c_vertex_buffer& quad, const std::vector<vec2>& positions, const std::vector<vec2>& uvs)
    {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(quad.m_p_positions[i], vec3(positions[i].x, positions[i].y, 0));
            EXPECT_EQ(quad.m_p_uvs[i], uvs[i]);
        }
    }

    // The view and the outline show the graphic's corners; the outline keeps its colour.
    void expect_pictures_show(const c_anim_graphic* g)
    {
        // The view and the outline both copy the graphic's corner positions and texture
        // coordinates, not just its size.
        for (const c_ui_element_graphic* picture : {mode().m_p_graphic_view, mode().m_p_outline})
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(picture->m_quad.m_quad.m_p_positions[i], g->m_quad.m_p_positions[i]);
                EXPECT_EQ(picture->m_quad.m_quad.m_p_uvs[i], g->m_quad.m_p_uvs[i]);
            }
        EXPECT_EQ(mode().m_p_outline->m_quad.m_quad.m_p_colours[0], rgba(255, 255, 255, 64));
        EXPECT_EQ(mode().m_p_graphic_view->m_quad.m_quad.m_p_colours[0], rgba(255, 255, 255, 255));
    }

    // The texture preview and the backdrop's half size.
    void expect_texture_area(float half_width, float half_height)
    {
        // Vertex 2 is the top right corner stored as (+half width, -half height), so it alone
        // gives the half size.
        for (const c_ui_element_graphic* picture : {mode().m_p_texture_preview, mode().m_p_backdrop})
            EXPECT_EQ(picture->m_quad.m_quad.m_p_positions[2], vec3(half_width, -half_height, 0));
    }

    // A press on the toggle turns it on and queues its id; the mode then turns the others off.
    void use(c_ui_element_button_toggle* tool)
    {
        // Turning the toggle on and sending its id stands in for a press: the mode sees the same
        // id without a pointer hit test.
        tool->turn_on();
        send(tool->m_id);
    }

    static std::string texture_of(const c_ui_element_graphic* picture)
    {
        // Reports "null" for a picture with no material, so a missing material fails an
        // expectation rather than crashing.
        return picture->m_quad.m_p_material ? picture->m_quad.m_p_material->m_p_texture->m_name : "null";
    }
};
}

TEST_F(graphics_mode, ThePanelFollowsItsTableWithTheColoursSetLast)
{
    c_edit_state_graphics& m = mode();
    // Copies the panel's children so their order can be compared with the table in one
    // expectation.
    const std::vector<i_ui_element*> children(m.m_p_panel->m_children.begin(), m.m_p_panel->m_children.end());
    const std::vector<i_ui_element*> expected = {
        m.m_p_material_selector, m.m_p_graphic_selector, m.m_p_creator,     m.m_p_top_left_tool,
        m.m_p_bottom_right_tool, m.m_p_pan_tool,         m.m_p_texture_preview, m.m_p_backdrop,
        m.m_p_graphic_view,      m.m_p_outline,          m.m_p_marker};
    EXPECT_EQ(children, expected);

    EXPECT_EQ(m.m_p_material_selector->m_p_title->m_text.m_text, "materials:");
    // The selectors sit at 832 and 448 and the creator at 64, top to bottom in that order.
    EXPECT_EQ(m.m_p_material_selector->m_position.m_y, 832.0f);
    EXPECT_EQ(m.m_p_material_selector->m_p_previous_button->m_id, 6);
    EXPECT_EQ(m.m_p_material_selector->m_p_next_button->m_id, 7);
    EXPECT_EQ(m.m_p_graphic_selector->m_p_title->m_text.m_text, "graphics:");
    EXPECT_EQ(m.m_p_graphic_selector->m_position.m_y, 448.0f);
    EXPECT_EQ(m.m_p_graphic_selector->m_p_previous_button->m_id, 4);
    EXPECT_EQ(m.m_p_graphic_selector->m_p_next_button->m_id, 5);
    EXPECT_EQ(m.m_p_creator->m_position.m_y, 64.0f);

    struct tool_row
    {
        c_ui_element_button_toggle* tool;
        float y;
        const char* caption;
        uint16_t on_id;
    };
    // The tools are 128 apart (-448, -576, -704), exactly their height at half height 64, so they
    // stack without a gap.
    for (const tool_row& r : {tool_row{m.m_p_top_left_tool, -448, "move top left", 12},
                              tool_row{m.m_p_bottom_right_tool, -576, "move bot right", 13},
                              tool_row{m.m_p_pan_tool, -704, "pan graphic", 14}}) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.tool->m_position.m_x, -768.0f);
        EXPECT_EQ(r.tool->m_position.m_y, r.y);
        EXPECT_EQ(r.tool->m_position.m_anchor, ui_anchor_left);
        EXPECT_EQ(r.tool->m_half_width, 256.0f);
        EXPECT_EQ(r.tool->m_half_height, 64.0f);
        EXPECT_EQ(r.tool->m_caption.m_text, r.caption);
        EXPECT_EQ(r.tool->m_id, r.on_id);
        // All three report the same off id 19; none has a group, so only the mode's handling of
        // their ids keeps them exclusive.
        EXPECT_EQ(r.tool->m_off_id, 19);
        EXPECT_EQ(r.tool->m_p_group, nullptr);
        EXPECT_EQ(r.tool->m_quad.m_p_material->m_p_texture->m_name, "ui_button.bmp");
    }

    struct picture_row
    {
        c_ui_element_graphic* picture;
        const char* texture;
        float half;
        rgba colour;
    };
    // Only the marker has its own texture and a half size of 64; the other four start as unit
    // quads on the blank texture and differ only in alpha.
    for (const picture_row& r : {picture_row{m.m_p_texture_preview, "blank.bmp", 1, rgba(255, 255, 255, 127)},
                                 picture_row{m.m_p_backdrop, "blank.bmp", 1, rgba(255, 255, 255, 32)},
                                 picture_row{m.m_p_graphic_view, "blank.bmp", 1, rgba(255, 255, 255, 255)},
                                 picture_row{m.m_p_outline, "blank.bmp", 1, rgba(255, 255, 255, 64)},
                                 picture_row{m.m_p_marker, "marker.bmp", 64, rgba(255, 255, 255, 255)}}) {
        SCOPED_TRACE(r.texture);
        EXPECT_EQ(r.picture->m_position.m_anchor, ui_anchor_centre);
        EXPECT_EQ(r.picture->m_position.m_x, 0.0f);
        EXPECT_EQ(r.picture->m_position.m_y, 0.0f);
        EXPECT_EQ(texture_of(r.picture), r.texture);
        EXPECT_FALSE(r.picture->m_quad.m_p_material->m_additive);
        EXPECT_EQ(r.picture->m_quad.m_quad.m_p_positions[2], vec3(r.half, -r.half, 0));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.picture->m_quad.m_quad.m_p_colours[i], r.colour);
    }

    // Entered with two materials and no graphic.
    EXPECT_EQ(text_of(m.m_p_graphic_selector), "none");
    EXPECT_EQ(text_of(m.m_p_material_selector), "wide.bmp");
    // The first material in the list is selected on entry.
    EXPECT_EQ(m.m_p_selected_material, m_p_wide);
}

TEST_F(graphics_mode, ANewGraphicIsTheWholeTextureOfTheSelectedMaterial)
{
    c_anim_graphic* g = add("body");
    ASSERT_EQ(document().m_graphics.size(), 1u);
    EXPECT_EQ(document().m_graphics[0], g);
    EXPECT_EQ(g->m_name, "body");
    EXPECT_EQ(g->m_p_material, m_p_wide);
    // A 64 x 32 texture gives half sizes 128 and 64, twice the texel size; v is 1 on the bottom
    // corners and 0 on the top ones.
    expect_quad(g->m_quad, {{-128, -64}, {128, -64}, {128, 64}, {-128, 64}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g->m_quad.m_p_colours[i], rgba(255, 255, 255, 255));
    EXPECT_EQ(text_of(mode().m_p_graphic_selector), "body");
    EXPECT_EQ(texture_of(mode().m_p_texture_preview), "wide.bmp");
    EXPECT_EQ(texture_of(mode().m_p_graphic_view), "wide.bmp");
    // The backdrop keeps the blank texture; only its size follows the material.
    EXPECT_EQ(texture_of(mode().m_p_backdrop), "blank.bmp");
    expect_texture_area(128, 64);
    expect_pictures_show(g);

    // From the second material, with an empty name; names need not be unique.
    send(edit_id_second_next);
    EXPECT_EQ(text_of(mode().m_p_material_selector), "square.bmp");
    EXPECT_EQ(texture_of(mode().m_p_texture_preview), "wide.bmp") << "stepping materials keeps the pictures";
    c_anim_graphic* small = add("");
    EXPECT_EQ(small->m_p_material, m_p_square);
    EXPECT_EQ(small->m_name, "");
    // 16 x 16 texels give half size 32 in both directions, again twice the texel count.
    expect_quad(small->m_quad, {{-32, -32}, {32, -32}, {32, 32}, {-32, 32}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    expect_texture_area(32, 32);
    send(edit_id_second_next);
    // The material list stops at its ends rather than wrapping.
    EXPECT_EQ(mode().m_p_selected_material, m_p_square) << "> on the last";

    // Stepping the graphics shows each one's own material.
    send(edit_id_previous);
    EXPECT_EQ(mode().m_p_selected_graphic, g);
    EXPECT_EQ(texture_of(mode().m_p_texture_preview), "wide.bmp");
    expect_texture_area(128, 64);
    send(edit_id_previous);
    EXPECT_EQ(mode().m_p_selected_graphic, g) << "< on the first";

    // Rename reads the same name box as add and changes the selected graphic in place.
    type(mode().m_p_creator->m_p_name_box, "shell");
    send(edit_id_rename);
    EXPECT_EQ(g->m_name, "shell");
    EXPECT_EQ(text_of(mode().m_p_graphic_selector), "shell");
}

TEST_F(graphics_mode, AddWithoutAMaterialDoesNothing)
{
    // Re-entering after the clear makes the mode read the now empty material list.
    document().m_materials.clear();
    send(c_state_editor::id_graphics);
    EXPECT_EQ(text_of(mode().m_p_material_selector), "none");
    EXPECT_EQ(add("x"), nullptr);
    EXPECT_TRUE(document().m_graphics.empty());
    // Every other command is sent with neither a material nor a graphic, and none of them may
    // select or create anything.
    for (uint16_t id : {edit_id_remove, edit_id_rename, edit_id_previous, edit_id_next, edit_id_second_previous,
                        edit_id_second_next})
        send(id);
    EXPECT_EQ(text_of(mode().m_p_graphic_selector), "none");
    drag(10, 10); // nothing selected: nothing to move
}

TEST_F(graphics_mode, TheCornerToolsCropThePanMovesAndNoToolOnlyRefreshes)
{
    struct row
    {
        int tool; // 0 top left, 1 bottom right, 2 pan, -1 none
        int16_t dx, dy;
        std::vector<vec2> positions;
        std::vector<vec2> uvs;
    };
    // A 10 pixel drag moves a corner 20 units over a 256 unit width, so u shifts by 20 / 256 = 10
    // / 64 * 0.5; likewise 5 pixels give 10 / 128 = 5 / 32 * 0.5 in v.
    const float u = 10.0f / 64.0f * 0.5f, v = 5.0f / 32.0f * 0.5f;
    // Top left moves x of corners 0 and 3 and y of 2 and 3; bottom right moves x of 1 and 2 and y
    // of 0 and 1; pan moves all four and keeps the texture coordinates. Screen y is flipped, so +5
    // pixels lowers y by 10. A negative drag, -3 and -7, gives -134 and 78 with negative texture
    // coordinates, unclamped.
    const row rows[] = {
        {0, 10, 5,
         {{-108, -64}, {128, -64}, {128, 54}, {-108, 54}},
         {{u, 1}, {1, 1}, {1, v}, {u, v}}},
        {1, 10, 5,
         {{-128, -74}, {148, -74}, {148, 64}, {-128, 64}},
         {{0, 1 + v}, {1 + u, 1 + v}, {1 + u, 0}, {0, 0}}},
        {2, 10, 5,
         {{-108, -74}, {148, -74}, {148, 54}, {-108, 54}},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {0, -3, -7,
         {{-134, -64}, {128, -64}, {128, 78}, {-134, 78}},
         {{float(-3.0 / 64 * 0.5), 1}, {1, 1}, {1, float(-7.0 / 32 * 0.5)}, {float(-3.0 / 64 * 0.5), float(-7.0 / 32 * 0.5)}}},
        {-1, 10, 5, {{-128, -64}, {128, -64}, {128, 64}, {-128, 64}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "tool " << r.tool << " drag " << r.dx << ", " << r.dy);
        // Every row starts with all tools off and a fresh graphic spanning the whole texture, so
        // no row inherits the last one's tool or crop.
        send(edit_id_tool_off);
        c_anim_graphic* g = add("g");
        c_ui_element_button_toggle* tools[] = {mode().m_p_top_left_tool, mode().m_p_bottom_right_tool,
                                               mode().m_p_pan_tool};
        if (r.tool >= 0)
            use(tools[r.tool]);
        // The view is stale until the pointer refreshes it.
        mode().m_p_outline->set_colour(rgba(1, 2, 3, 4));
        // Even with no tool on, the drag resets the outline's colour and corners, which the check
        // below relies on.
        drag(r.dx, r.dy);
        expect_quad(g->m_quad, r.positions, r.uvs);
        expect_pictures_show(g);
    }
}

TEST_F(graphics_mode, WithoutATextureSizeTheCornerToolsLeaveTheTextureCoordinates)
{
    // No bitmap is written for this name, so the material has no size.
    c_anim_material* missing = document().m_materials.add(KILN_NEW c_anim_material(&m_platform, "missing.bmp"));
    // Two steps go from the first material to the third, the one just added.
    send(edit_id_second_next);
    send(edit_id_second_next);
    ASSERT_EQ(mode().m_p_selected_material, missing);
    c_anim_graphic* g = add("point");
    // With no size the new graphic is a point at the origin, though its texture coordinates are
    // the usual whole range.
    expect_quad(g->m_quad, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    use(mode().m_p_top_left_tool);
    drag(10, 5);
    // The position moves as usual (x of corners 0 and 3 up by 20, y of 2 and 3 down by 10) while
    // the texture coordinates stay, as there is no size to divide by.
    expect_quad(g->m_quad, {{20, 0}, {0, 0}, {0, -10}, {20, -10}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    use(mode().m_p_bottom_right_tool);
    drag(10, 5);
    // The bottom right drag then brings corners 1 and 2 to x 20 and corners 0 and 1 to y -10,
    // collapsing all four onto one point.
    expect_quad(g->m_quad, {{20, -10}, {20, -10}, {20, -10}, {20, -10}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
}

TEST_F(graphics_mode, ToolTogglesExcludeEachOther)
{
    c_edit_state_graphics& m = mode();
    c_ui_element_button_toggle* tools[] = {m.m_p_top_left_tool, m.m_p_bottom_right_tool, m.m_p_pan_tool};
    auto on = [&] {
        std::string s;
        for (c_ui_element_button_toggle* t : tools)
            s += t->is_on() ? '1' : '0';
        return s;
    };
    // Pressing a toggle turns it on and queues its id, which turns the others off.
    auto press = [&](int i) {
        // Each press is aimed at the tool's own screen position converted to pixels, so it goes
        // through the real hit test.
        int16_t px = 0, py = 0;
        to_pixel(tools[i]->m_position.m_screen_x, tools[i]->m_position.m_screen_y, px, py);
        cursor(px, py);
        // The update after the press handles the id it queued, which is when the other tools are
        // turned off.
        state().pointer(m_platform, pointer_press, 0, 0, data());
        state().update(m_platform, data());
    };
    press(0);
    EXPECT_EQ(on(), "100");
    press(2);
    EXPECT_EQ(on(), "001");
    press(1);
    EXPECT_EQ(on(), "010");
    // A toggle flips on every press, so a second press on the tool that is on turns it off.
    press(1);
    EXPECT_EQ(on(), "000") << "pressing the tool that is on leaves none on";
    press(0);
    press(2);
    // The tool off id turns off whichever tool is on.
    send(edit_id_tool_off);
    EXPECT_EQ(on(), "000");
}

TEST_F(graphics_mode, RemovingShowsTheFirstLeftOrNoneAndLeavesItsUsersShowingNothing)
{
    c_anim_graphic* a = add("a");
    c_anim_graphic* b = add("b");
    // A node showing b, and a graph with a graphic key on b.
    c_anim_node* node = document().m_nodes.add(KILN_NEW c_anim_node);
    node->m_p_graphic = b;
    document().m_p_root = node;
    c_anim_graph* graph = document().m_graphs.add(KILN_NEW c_anim_graph);
    auto* track = graph->m_graphics.add(KILN_NEW c_anim_graph::graph_graphic);
    track->m_p_node = node;
    track->m_values.add(0, KILN_NEW c_anim_graph::graph_graphic::node)->m_p_graphic = a;
    track->m_values.add(100, KILN_NEW c_anim_graph::graph_graphic::node)->m_p_graphic = b;

    // b, the last one added, is still selected, so it is the one removed.
    send(edit_id_remove); // b
    ASSERT_EQ(document().m_graphics.size(), 1u);
    EXPECT_EQ(mode().m_p_selected_graphic, a);
    // Removal clears the node showing b and only the graph key that named b; the key at 0 keeps a.
    EXPECT_EQ(node->m_p_graphic, nullptr);
    EXPECT_EQ(track->m_values[0]->m_p_graphic, a);
    EXPECT_EQ(track->m_values[100]->m_p_graphic, nullptr);
    // Applying at 200 takes the key at 100, now null; at 0 it takes a.
    graph->apply(200);
    EXPECT_EQ(node->m_p_graphic, nullptr);
    graph->apply(0);
    EXPECT_EQ(node->m_p_graphic, a);

    // The last one: "none", with the pictures as they were.
    drag(0, 0);
    use(mode().m_p_pan_tool);
    drag(4, 4);
    const std::vector<vec3> last(a->m_quad.m_p_positions, a->m_quad.m_p_positions + 4);
    // Removing the last graphic leaves the view with a's moved corners and the preview on its
    // texture, since nothing new is shown.
    send(edit_id_remove);
    EXPECT_TRUE(document().m_graphics.empty());
    EXPECT_EQ(mode().m_p_selected_graphic, nullptr);
    EXPECT_EQ(node->m_p_graphic, nullptr);
    EXPECT_EQ(track->m_values[0]->m_p_graphic, nullptr);
    EXPECT_EQ(text_of(mode().m_p_graphic_selector), "none");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mode().m_p_graphic_view->m_quad.m_quad.m_p_positions[i], last[i]);
    EXPECT_EQ(texture_of(mode().m_p_texture_preview), "wide.bmp");
    drag(5, 5); // nothing selected

    // Rendering, applying and saving must all get through a node and a key that have no graphic.
    document().render(&m_platform);
    graph->apply(150);
    EXPECT_TRUE(document().save(&m_platform, "after.xml"));
    const std::string text = editor_test::read_text("after.xml");
    // A missing graphic is saved as index 65535: once in a bare object element, once before the
    // root's parent index of -1.
    EXPECT_NE(text.find("<object graphic_index=\"65535\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("graphic_index=\"65535\" parent_index=\"-1\""), std::string::npos) << text;
}

TEST_F(graphics_mode, AGraphicWithoutAMaterialShowsBlankAtSizeZero)
{
    c_anim_graphic* g = add("orphan");
    // Removing the material leaves the graphic with none; re-entering the mode makes it reread the
    // selection.
    document().remove_material(m_p_wide);
    m_p_wide = nullptr;
    send(c_state_editor::id_graphics);
    EXPECT_EQ(mode().m_p_selected_graphic, g);
    EXPECT_EQ(texture_of(mode().m_p_texture_preview), "blank.bmp");
    EXPECT_EQ(texture_of(mode().m_p_graphic_view), "blank.bmp");
    // Without a material the preview and backdrop fall back to blank at half size zero, while the
    // view still shows the graphic's own corners.
    expect_texture_area(0, 0);
    expect_pictures_show(g);
    // The tools still move it; without a size they leave its texture coordinates.
    use(mode().m_p_top_left_tool);
    drag(10, 5);
    // The top left tool moves corner 0 from x -128 to -108, and its y stays -64 since that corner
    // is at the bottom; its texture coordinate stays (0, 1).
    EXPECT_EQ(g->m_quad.m_p_positions[0], vec3(-108, -64, 0));
    EXPECT_EQ(g->m_quad.m_p_uvs[0], vec2(0, 1));
}
