// The engine's elements in their editor forms: toggles that always flip, groups that reach
// every child, an edit box that passes presses on, the timeline's second list of marks, text
// that wraps inside words, and the picture element's extra operations.

#include "../test_ui_fixture.h"

#include "kiln2/kiln_ui_element.h"

#include <string>
#include <vector>

static_assert(kiln::editor_forms, "the editor's tests are built with the editor forms");

namespace
{
using ids = std::vector<uint16_t>;

class editor_elements : public ui_test::ui_fixture
{
protected:
    c_ui_font* m_p_font = nullptr;

    void SetUp() override
    {
        ui_fixture::SetUp();
        m_p_font = KILN_NEW c_ui_font(&m_material, write("font.xml", ui_test::tiny_font));
    }
    void TearDown() override
    {
        delete m_p_font;
        ui_fixture::TearDown();
    }

    bool press(i_ui_element& e, float x, float y, uint8_t phase = pointer_press)
    {
        return e.pointer(&m_platform, phase, 0, 0, x, y, &m_callback);
    }
};

// An element that logs what reaches it and consumes pointer and key when told to.
class c_probe_element : public i_ui_element
{
public:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_consume = false;

    c_probe_element(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    void update(c_platform*, c_ui_callback*) override { m_log.push_back(m_name + " update"); }
    void draw(c_platform*) override { m_log.push_back(m_name + " draw"); }
    bool pointer(c_platform*, uint8_t, uint16_t, uint16_t, float, float, c_ui_callback*) override
    {
        m_log.push_back(m_name + " pointer");
        return m_consume;
    }
    bool key(c_platform*, uint16_t, c_ui_callback*) override
    {
        m_log.push_back(m_name + " key");
        return m_consume;
    }
};
}

TEST_F(editor_elements, ToggleFlipsOnEveryPressAndReportsEachChange)
{
    c_ui_element_button_toggle toggle(0, 0, ui_anchor_centre, 100, 50, &m_material, m_p_font, "tool", 15, 19);
    toggle.layout(&m_platform);
    EXPECT_EQ(toggle.m_p_group, nullptr);
    EXPECT_EQ(toggle.m_quad.m_quad.m_p_colours[0], rgba(127, 127, 127, 255));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(press(toggle, 10, 10));
    EXPECT_EQ(events(), (ids{15, 19, 15}));
    EXPECT_TRUE(toggle.is_on());
    EXPECT_EQ(toggle.m_quad.m_quad.m_p_colours[2], rgba(255, 255, 127, 255));

    // Outside, and drags or releases inside, change nothing.
    EXPECT_FALSE(press(toggle, 101, 0));
    EXPECT_FALSE(press(toggle, 0, 0, pointer_drag));
    EXPECT_FALSE(press(toggle, 0, 0, pointer_release));
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(toggle.is_on());
    toggle.turn_off();
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(toggle.is_on());
}

TEST_F(editor_elements, EnabledGroupReachesEveryChildAndADisabledOneNone)
{
    std::vector<std::string> log;
    c_ui_element_group group;
    c_probe_element* off = group.add(&m_platform, KILN_NEW c_probe_element(log, "off"));
    c_probe_element* on = group.add(&m_platform, KILN_NEW c_probe_element(log, "on"));
    off->m_enabled = false;

    group.draw(&m_platform);
    EXPECT_FALSE(press(group, 0, 0));
    EXPECT_FALSE(group.key(&m_platform, 'a', &m_callback));
    group.update(&m_platform, &m_callback);
    EXPECT_EQ(log, (std::vector<std::string>{"off draw", "on draw", "off pointer", "on pointer", "off key", "on key",
                                             "off update", "on update"}));

    // The first child that consumes stops the walk, disabled or not.
    log.clear();
    off->m_consume = true;
    EXPECT_TRUE(press(group, 0, 0));
    EXPECT_TRUE(group.key(&m_platform, 'a', &m_callback));
    EXPECT_EQ(log, (std::vector<std::string>{"off pointer", "off key"}));

    log.clear();
    on->m_consume = true;
    group.m_enabled = false;
    group.draw(&m_platform);
    EXPECT_FALSE(press(group, 0, 0));
    EXPECT_FALSE(group.key(&m_platform, 'a', &m_callback));
    group.update(&m_platform, &m_callback);
    EXPECT_TRUE(log.empty());
}

TEST_F(editor_elements, PressOnAnEditBoxFocusesItAndReachesTheButtonBelow)
{
    c_ui_system ui;
    c_ui_screen* screen = ui.add_screen();
    ui.set_active_screen(screen);
    auto* box = screen->add(&m_platform,
                            KILN_NEW c_ui_element_editbox(0, 0, ui_anchor_centre, 200, 60, &m_material, m_p_font, "n"));
    screen->add(&m_platform,
                KILN_NEW c_ui_element_button_push(0, 0, ui_anchor_centre, 200, 60, &m_material, m_p_font, "b", 7));
    cursor(400, 300); // the centre of 800 x 600

    EXPECT_TRUE(ui.pointer(&m_platform, pointer_press, 0, 0, &m_callback)) << "the button consumes it";
    EXPECT_TRUE(box->m_focused);
    EXPECT_EQ(events(), ids{7});

    // A drag sets the focus by the hit test too, and is never consumed by the box.
    EXPECT_FALSE(box->pointer(&m_platform, pointer_drag, 0, 0, 500, 0, &m_callback));
    EXPECT_FALSE(box->m_focused);
    EXPECT_FALSE(box->pointer(&m_platform, pointer_press, 0, 0, 0, 0, &m_callback));
    EXPECT_TRUE(box->m_focused);
    // A release changes nothing, wherever it is.
    EXPECT_FALSE(box->pointer(&m_platform, pointer_release, 0, 0, 500, 0, &m_callback));
    EXPECT_TRUE(box->m_focused);
    EXPECT_TRUE(box->key(&m_platform, 'A', &m_callback));
    EXPECT_EQ(box->get_text(), "nA");
}

TEST_F(editor_elements, TimelineSnapsToTheNearerMarkOfEitherListAndTheKeyMarkOnATie)
{
    c_ui_element_timeline timeline(0, 0, ui_anchor_centre, &m_material, m_p_font, 21);
    timeline.layout(&m_platform);
    EXPECT_EQ(timeline.m_graphic_key_marker.m_quad.m_p_colours[0], rgba(64, 192, 255, 255));
    EXPECT_EQ(timeline.m_graphic_key_marker.m_quad.m_p_positions[2].x, 24.0f);
    EXPECT_EQ(timeline.m_graphic_key_marker.m_p_material, &m_material);
    EXPECT_TRUE(timeline.m_graphic_marks.empty());

    timeline.m_marks = {1000};
    timeline.m_graphic_marks = {1100};
    struct row
    {
        int v;       // where the press lands, as a value
        int taken;   // -1: none
    };
    const row rows[] = {
        {1060, 1100}, // 40 against 60
        {1050, 1000}, // equal: the key mark comes first
        {1150, 1100},
        {900, 1000},
        {1356, -1}, // 256 from the graphic mark: not below 256
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.v);
        timeline.m_value = 40000; // the value marker far away
        // A hair right of the value's left edge, so the conversion truncates to it.
        const float x = timeline.value_to_x(static_cast<uint16_t>(r.v)) + 0.01f;
        ASSERT_EQ(timeline.x_to_value(x), r.v);
        EXPECT_FALSE(press(timeline, x, 0));
        EXPECT_EQ(timeline.m_value, r.taken < 0 ? 40000 : r.taken);
        EXPECT_EQ(events(), r.taken < 0 ? ids{} : ids{21});
        if (r.taken >= 0)
            EXPECT_EQ(timeline.m_value_text.m_text, std::to_string(r.taken));
    }
}

TEST_F(editor_elements, TextWrapsAtHalfTheGameWidthInsideWordsAndStillBreaksAtLineFeeds)
{
    c_ui_component_text text;
    EXPECT_EQ(text.m_wrap_width, 512);
    text.set_font(m_p_font);
    text.set_alignment(ui_anchor_centre);

    // "A" advances 24 units: 21 fit in 512, the 22nd starts a new line mid-word.
    text.set_text(std::string(22, 'A'), rgba(255, 255, 255, 255));
    ASSERT_EQ(text.m_lines.size(), 2u);
    EXPECT_EQ(text.m_lines[0]->m_text, std::string(21, 'A'));
    EXPECT_EQ(text.m_lines[1]->m_text, "A");
    EXPECT_EQ(text.m_glyph_count, 22);

    text.set_text("AB\nBA", rgba(255, 255, 255, 255));
    ASSERT_EQ(text.m_lines.size(), 2u);
    EXPECT_EQ(text.m_lines[0]->m_text, "AB");
    EXPECT_EQ(text.m_lines[1]->m_text, "BA");

    // No space is needed before the break, and a space at the edge moves like any glyph.
    text.set_text(std::string(21, 'A') + " A", rgba(255, 255, 255, 255));
    ASSERT_EQ(text.m_lines.size(), 2u);
    EXPECT_EQ(text.m_lines[0]->m_text, std::string(21, 'A'));
    EXPECT_EQ(text.m_lines[1]->m_text, " A");
}

TEST_F(editor_elements, PictureTakesAMaterialAHalfSizeAndAnotherQuadsVertices)
{
    c_ui_element_graphic graphic(0, 0, ui_anchor_centre, 10, 20, &m_material);
    graphic.set_colour(rgba(1, 2, 3, 4));

    c_texture other_texture("other.bmp");
    c_material other(&other_texture, true);
    graphic.set_material(&other);
    EXPECT_EQ(graphic.m_quad.m_p_material, &other);

    graphic.set_half_size(30, 5);
    const c_vertex_buffer_quad& q = graphic.m_quad.m_quad;
    EXPECT_EQ(q.m_p_positions[0], vec3(-30, 5, 0));
    EXPECT_EQ(q.m_p_positions[2], vec3(30, -5, 0));
    EXPECT_EQ(q.m_p_uvs[2], vec2(1, 1)) << "texture coordinates stay";
    EXPECT_EQ(q.m_p_colours[1], rgba(1, 2, 3, 4)) << "colours stay";

    c_vertex_buffer_quad source;
    source.set_rect(-1, 2, 3, -4);
    source.set_uvs(0.25f, 0.5f, 0.125f, 0.75f);
    source.set_colour(rgba(9, 8, 7, 6));
    graphic.copy_vertices(source);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q.m_p_positions[i], source.m_p_positions[i]);
        EXPECT_EQ(q.m_p_uvs[i], source.m_p_uvs[i]);
        EXPECT_EQ(q.m_p_colours[i], source.m_p_colours[i]);
    }
}
