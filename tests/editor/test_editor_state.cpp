// The editor state without a window: what enter builds, how top-bar ids reach the current mode
// and switch or zoom, where pointer and key events go, and that odd window sizes keep every
// position and view finite.

#include "editor_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
using editor_test::c_probe_edit_state;
using log_lines = std::vector<std::string>;

// Wraps the fixture's editor state so each test reaches it as state(), with helpers to find a
// mode's panel and to read the ids waiting in the event queue.
class editor_state : public editor_test::editor_fixture
{
protected:
    c_state_editor& state() { return *m_p_state; }

    // The mode's index in m_edit_states is used as its position among the screen's elements, so
    // this only holds while the six panels are the screen's first elements; a mode not in the
    // list, such as a probe swapped in with set_edit_state, gives nullptr.
    c_ui_element_group* panel_of(i_edit_state* mode) const
    {
        // Every mode's panel is the group it added to the screen, in build order.
        const auto& modes = m_p_state->m_edit_states;
        for (std::size_t i = 0; i < modes.size(); ++i)
            if (modes[i] == mode)
                return static_cast<c_ui_element_group*>(*std::next(m_p_state->m_data.screen->m_elements.begin(), i));
        return nullptr;
    }

    // Copies the pending top-bar ids into a vector so EXPECT_EQ can compare them with a braced
    // list of expected ids.
    std::vector<uint16_t> queued() const
    {
        return std::vector<uint16_t>(m_p_state->m_events.begin(), m_p_state->m_events.end());
    }
};
}

TEST_F(editor_state, EnterBuildsTheFontTheScreenSixHiddenPanelsAndThenTheTopBar)
{
    editor_data& d = state().m_data;
    ASSERT_EQ(d.ui.m_fonts.size(), 1u);
    EXPECT_EQ(d.font, d.ui.m_fonts[0]);
    EXPECT_EQ(d.font->m_p_page->m_p_texture->m_name, "font.bmp");
    EXPECT_FALSE(d.font->m_p_page->m_additive);
    ASSERT_EQ(d.ui.m_screens.size(), 1u);
    EXPECT_EQ(d.screen, d.ui.m_screens[0]);
    EXPECT_EQ(d.ui.m_p_active_screen, d.screen);
    EXPECT_EQ(d.camera.scene_width, 1024.0f);
    EXPECT_EQ(d.camera.position, vec3(0, 0, 0));
    EXPECT_TRUE(d.camera.name.empty());
    EXPECT_EQ(state().m_autosave_countdown, 3000);

    // Same order as the top-bar buttons 1001 to 1006, which is the order the panels are checked in
    // below.
    const std::vector<i_edit_state*> modes = {state().m_p_materials_state, state().m_p_graphics_state,
                                              state().m_p_nodes_state,     state().m_p_poses_state,
                                              state().m_p_anims_state,     state().m_p_file_state};
    ASSERT_EQ(state().m_edit_states.size(), 6u);
    for (std::size_t i = 0; i < modes.size(); ++i)
        EXPECT_EQ(state().m_edit_states[i], modes[i]);
    EXPECT_EQ(state().m_p_current_edit_state, state().m_p_materials_state);

    const std::vector<i_ui_element*> elements(d.screen->m_elements.begin(), d.screen->m_elements.end());
    // Six mode panels first, then the eight top-bar buttons, fourteen in all.
    ASSERT_EQ(elements.size(), 14u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto* panel = dynamic_cast<c_ui_element_group*>(elements[i]);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->m_enabled, i == 0) << "only the materials panel shows";
    }
    EXPECT_EQ(static_cast<c_edit_state_materials*>(state().m_p_materials_state)->m_p_panel, elements[0]);
    EXPECT_EQ(static_cast<c_edit_state_file*>(state().m_p_file_state)->m_p_panel, elements[5]);

    struct row
    {
        uint16_t id;
        const char* caption;
        float x;
    };
    // Centres step by 256, twice the half width of 128, so the eight buttons sit edge to edge over
    // 2048 units, from -1024 to 1024.
    const row bar[] = {
        {1001, "materials", -896}, {1002, "graphics", -640}, {1003, "nodes", -384},  {1004, "poses", -128},
        {1005, "anims", 128},      {1006, "file", 384},      {1007, "zoom in", 640}, {1008, "zoom out", 896},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(bar[i].caption);
        auto* button = dynamic_cast<c_ui_element_button_push*>(elements[6 + i]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(state().m_top_bar_buttons[i], button);
        EXPECT_EQ(button->m_id, bar[i].id);
        EXPECT_EQ(button->m_caption.m_text, bar[i].caption);
        EXPECT_EQ(button->m_position.m_x, bar[i].x);
        EXPECT_EQ(button->m_position.m_y, 960.0f);
        EXPECT_EQ(button->m_position.m_anchor, ui_anchor_left);
        EXPECT_EQ(button->m_half_width, 128.0f);
        EXPECT_EQ(button->m_half_height, 64.0f);
        EXPECT_EQ(button->m_quad.m_p_material->m_p_texture->m_name, "ui_button.bmp");
        EXPECT_FALSE(button->m_quad.m_p_material->m_additive);
        // 640 x 480: anchored left, 341.33 units further left than laid out.
        EXPECT_NEAR(button->m_position.m_screen_x, bar[i].x - 160.0f * 1024.0f / 480.0f, 0.01f);
    }
    // One texture each, whatever asks for it: the font, the buttons, the pictures' blank and
    // marker, and the dot of the skeleton overlays and the timeline.
    EXPECT_EQ(m_platform.m_textures.m_pending.size(), 5u);
}

// Each id first reaches the mode that is current when it arrives, then switches modes, which makes
// that mode log leave; ui_event returns false either way.
TEST_F(editor_state, TopBarIdsReachTheCurrentModeFirstAndThenSwitchModes)
{
    c_probe_edit_state probe(&state().m_data);
    const std::vector<std::pair<uint16_t, i_edit_state*>> rows = {
        {1001, state().m_p_materials_state}, {1002, state().m_p_graphics_state}, {1003, state().m_p_nodes_state},
        {1004, state().m_p_poses_state},     {1005, state().m_p_anims_state},    {1006, state().m_p_file_state},
    };
    for (const auto& [id, mode] : rows) {
        SCOPED_TRACE(id);
        // The probe is put back before every id so each switch starts from the probe and its log
        // shows the whole sequence.
        state().set_edit_state(m_platform, &probe);
        // Drops what set_edit_state logged so only the calls caused by the event are compared.
        probe.take_log();
        EXPECT_FALSE(state().ui_event(m_platform, data(), id));
        EXPECT_EQ(probe.take_log(), (log_lines{"ui_event " + std::to_string(id), "leave"}));
        EXPECT_EQ(state().m_p_current_edit_state, mode);
        // After each switch exactly the new mode's panel is enabled and the other five are hidden.
        for (const auto& other : rows)
            EXPECT_EQ(panel_of(other.second)->m_enabled, other.second == mode);
    }

    // Ids of the modes' widgets and unknown ids reach the mode and do nothing else.
    state().set_edit_state(m_platform, &probe);
    probe.take_log();
    // 1000 and 1009 sit just outside the top bar's 1001 to 1008, so they test both ends of its
    // range.
    for (uint16_t id : {1, 19, 1000, 1009})
        EXPECT_FALSE(state().ui_event(m_platform, data(), id));
    EXPECT_EQ(probe.take_log(), (log_lines{"ui_event 1", "ui_event 19", "ui_event 1000", "ui_event 1009"}));
    EXPECT_EQ(state().m_p_current_edit_state, &probe);
    // The unchanged width shows that none of these ids zoomed.
    EXPECT_EQ(state().m_data.camera.scene_width, 1024.0f);
    state().set_edit_state(m_platform, state().m_p_materials_state);
}

// Pressing the current mode's own button is not ignored: it leaves the mode and enters it again.
TEST_F(editor_state, TheCurrentModesButtonLeavesAndEntersItAgain)
{
    c_probe_edit_state probe(&state().m_data);
    i_edit_state* materials = state().m_p_materials_state;
    // The probe stands in for the materials mode so id 1001 targets it; the real mode is restored
    // before the test ends.
    state().m_p_materials_state = &probe;
    state().set_edit_state(m_platform, &probe);
    probe.take_log();
    state().ui_event(m_platform, data(), 1001);
    EXPECT_EQ(probe.take_log(), (log_lines{"ui_event 1001", "leave", "enter"}));
    EXPECT_EQ(state().m_p_current_edit_state, &probe);

    state().m_p_materials_state = materials;
    state().set_edit_state(m_platform, materials);
    state().ui_event(m_platform, data(), 1001);
    EXPECT_TRUE(panel_of(materials)->m_enabled) << "shown again";
}

// Zoom in multiplies the width by 9/10 (1024 gives 921.6) and zoom out by 10/9, which returns 1024
// up to float rounding.
TEST_F(editor_state, ZoomInThenOutGivesTheWidthBackAndStopsAtItsLimits)
{
    float& width = state().m_data.camera.scene_width;
    state().ui_event(m_platform, data(), c_state_editor::id_zoom_in);
    EXPECT_FLOAT_EQ(width, 921.6f);
    state().ui_event(m_platform, data(), c_state_editor::id_zoom_out);
    EXPECT_NEAR(width, 1024.0f, 1024.0f * 1e-6f);

    // A hundred steps with no limit would end near 1024 × 0.9^100 ≈ 0.027, so the width stopping
    // at 16 or above shows the limit holds.
    for (int i = 0; i < 100; ++i)
        state().ui_event(m_platform, data(), c_state_editor::id_zoom_in);
    EXPECT_GE(width, 16.0f);
    EXPECT_LT(width * 9.0f / 10.0f, 16.0f) << "the last step that was not taken";
    const float smallest = width;
    state().ui_event(m_platform, data(), c_state_editor::id_zoom_out);
    EXPECT_GT(width, smallest) << "zooming out again from the limit";

    // The upper limit works the same way: at most 8192, and one more 10/9 step would go past it.
    for (int i = 0; i < 100; ++i)
        state().ui_event(m_platform, data(), c_state_editor::id_zoom_out);
    EXPECT_LE(width, 8192.0f);
    EXPECT_GT(width * 10.0f / 9.0f, 8192.0f);
}

TEST_F(editor_state, PressesOnEmptySpaceReachTheModeAndPressesOnTheBarDoNot)
{
    c_probe_edit_state probe(&state().m_data);
    state().set_edit_state(m_platform, &probe);
    probe.take_log();

    cursor(320, 240);
    state().pointer(m_platform, pointer_press, 0, 0, data());
    // uint16_t(-3) is stored as 65533, yet the log expects -3, so the mode receives the drag delta
    // as a signed value.
    state().pointer(m_platform, pointer_drag, uint16_t(-3), 4, data());
    state().pointer(m_platform, pointer_release, 0, 0, data());
    EXPECT_EQ(probe.take_log(), (log_lines{"pointer 0 0 0", "pointer 1 -3 4", "pointer 2 0 0"}));
    EXPECT_TRUE(queued().empty());

    // Index 6 is the zoom-in button, id 1007.
    const ui_position& zoom_in = state().m_top_bar_buttons[6]->m_position;
    int16_t px = 0, py = 0;
    // Converts the button's screen position back to a window pixel so the press lands on the
    // button itself.
    to_pixel(zoom_in.m_screen_x, zoom_in.m_screen_y, px, py);
    cursor(px, py);
    // A press on the bar is consumed: the mode sees nothing and only the button's id is queued.
    state().pointer(m_platform, pointer_press, 0, 0, data());
    EXPECT_TRUE(probe.take_log().empty());
    EXPECT_EQ(queued(), std::vector<uint16_t>{1007});

    // The next update handles the id, then steps the mode.
    state().update(m_platform, data());
    // Queued ids are handled before the mode's own update in the same frame.
    EXPECT_EQ(probe.take_log(), (log_lines{"ui_event 1007", "update"}));
    // One zoom-in step, 1024 × 0.9, confirms the queued id took effect exactly once.
    EXPECT_FLOAT_EQ(state().m_data.camera.scene_width, 921.6f);
    EXPECT_TRUE(queued().empty());

    // A release over the button is not consumed.
    state().pointer(m_platform, pointer_release, 0, 0, data());
    EXPECT_EQ(probe.take_log(), (log_lines{"pointer 2 0 0"}));

    state().render(m_platform, data());
    EXPECT_EQ(probe.take_log(), (log_lines{"render"}));
    state().set_edit_state(m_platform, state().m_p_materials_state);
}

TEST_F(editor_state, AKeyWithoutAFocusedBoxGoesNowhere)
{
    c_probe_edit_state probe(&state().m_data);
    state().set_edit_state(m_platform, &probe);
    probe.take_log();
    // With no text box focused the key reaches no one, so the next update logs only the mode's
    // update.
    state().key(m_platform, 'a', data());
    state().update(m_platform, data());
    EXPECT_EQ(probe.take_log(), (log_lines{"update"}));
    state().set_edit_state(m_platform, state().m_p_materials_state);
}

TEST_F(editor_state, OddWindowSizesKeepLayoutCursorAndViewsFinite)
{
    struct row
    {
        uint16_t w, h;
    };
    // A one-pixel window, a very wide one and a very tall one, ending back at 640 x 480.
    for (const row r : {row{1, 1}, row{4000, 100}, row{100, 4000}, row{640, 480}}) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
        m_platform.set_screen_size(m_application, r.w, r.h, m_platform);
        for (c_ui_element_button_push* button : state().m_top_bar_buttons) {
            EXPECT_TRUE(std::isfinite(button->m_transform.position.x));
            EXPECT_TRUE(std::isfinite(button->m_transform.position.y));
        }
        // The cursor is placed three pixels left of the window and seven below its bottom edge.
        cursor(-3, int16_t(r.h + 7));
        float ui_x = 0, ui_y = 0;
        cursor_to_ui(&m_platform, ui_x, ui_y);
        EXPECT_TRUE(std::isfinite(ui_x) && std::isfinite(ui_y));
        // At both zoom limits and every window shape the view's left and bottom stay negative and
        // its right and top positive, so the origin is always inside the view.
        for (float width : {c_state_editor::min_scene_width, c_state_editor::max_scene_width}) {
            const view_extents v = view_extents_contain(r.w, r.h, width);
            EXPECT_LT(v.left, 0);
            EXPECT_GT(v.right, 0);
            EXPECT_GT(v.top, 0);
            EXPECT_LT(v.bottom, 0);
        }
    }
}
