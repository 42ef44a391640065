// The UI elements: button hit boxes, toggles alone and in radio groups, the edit box's focus
// and typing, groups, and the timeline's drag, snapping and clamping.

#include "test_ui_fixture.h"

#include <string>
#include <vector>

namespace
{
class ui_elements : public ui_test::ui_fixture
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
    bool type(i_ui_element& e, uint16_t code) { return e.key(&m_platform, code, &m_callback); }
};

using ids = std::vector<uint16_t>;
}

TEST_F(ui_elements, PushButtonHitBoxIncludesItsEdgesAndFollowsItsAnchor)
{
    c_ui_element_button_push button(100, -200, 5, 64, 32, &m_material, m_p_font, "AB", 3);
    button.layout(&m_platform); // 800 x 600: anchor 5 moves it right by 341.33
    const float cx = 100 + 200.0f * 1024.0f / 600.0f;
    EXPECT_FLOAT_EQ(button.m_transform.position.x, cx);
    EXPECT_FLOAT_EQ(button.m_transform.position.y, -200.0f);
    struct row
    {
        float x, y;
        bool inside;
    };
    const row rows[] = {
        {cx, -200, true},          {cx + 64, -200, true},       {cx - 64, -168, true},
        {cx + 64, -232, true},     {cx + 64.01f, -200, false},  {cx, -167.99f, false},
        {cx - 64.01f, -200, false}, {100, -200, false}, // the unresolved position is not the button
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        EXPECT_EQ(press(button, r.x, r.y), r.inside);
        EXPECT_EQ(events(), r.inside ? ids{3} : ids{});
    }
    // Drags and releases over the button pass on.
    EXPECT_FALSE(press(button, cx, -200, pointer_drag));
    EXPECT_FALSE(press(button, cx, -200, pointer_release));
    EXPECT_TRUE(events().empty());

    button.set_id(9);
    EXPECT_TRUE(press(button, cx, -200));
    EXPECT_EQ(events(), ids{9});
    // The caption is laid out centred, in white.
    EXPECT_EQ(button.m_caption.m_alignment, 4);
    EXPECT_EQ(button.m_caption.m_colour, rgba(255, 255, 255, 255));
    EXPECT_EQ(button.m_caption.m_glyph_count, 2);
    EXPECT_EQ(&button.get_quad(), &button.m_quad);
}

TEST_F(ui_elements, TogglesInARadioGroup)
{
    std::list<c_ui_element_button_toggle*> group;
    c_ui_element_button_toggle first(-300, 0, 4, 100, 50, &m_material, m_p_font, "A", 10, 11, &group);
    c_ui_element_button_toggle second(300, 0, 4, 100, 50, &m_material, m_p_font, "B", 20, 21, &group);
    first.layout(&m_platform);
    second.layout(&m_platform);
    ASSERT_EQ(group.size(), 2u);
    const rgba grey(127, 127, 127, 255), yellow(255, 255, 127, 255);
    EXPECT_EQ(first.m_quad.m_quad.m_p_colours[0], grey);

    EXPECT_TRUE(press(first, -300, 0));
    EXPECT_TRUE(press(second, 300, 0)); // switches the first off
    EXPECT_EQ(events(), (ids{10, 20}));
    EXPECT_FALSE(first.is_on());
    EXPECT_TRUE(second.is_on());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first.m_quad.m_quad.m_p_colours[i], grey);
        EXPECT_EQ(second.m_quad.m_quad.m_p_colours[i], yellow);
    }

    // Pressing the one that is on changes nothing, but is consumed.
    EXPECT_TRUE(press(second, 300, 0));
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(second.is_on());
    // Outside, or not a press: not consumed.
    EXPECT_FALSE(press(first, 0, 0));
    EXPECT_FALSE(press(first, -300, 0, pointer_release));

    // Switching by hand keeps one on at a time and pushes nothing.
    first.turn_on();
    EXPECT_TRUE(first.is_on());
    EXPECT_FALSE(second.is_on());
    EXPECT_TRUE(events().empty());
}

TEST_F(ui_elements, ToggleAloneFlipsOnAndOff)
{
    c_ui_element_button_toggle toggle(0, 0, 4, 100, 50, &m_material, m_p_font, "A", 5, 6, nullptr);
    toggle.layout(&m_platform);
    EXPECT_TRUE(press(toggle, 0, 0));
    EXPECT_TRUE(toggle.is_on());
    EXPECT_TRUE(press(toggle, 100, 50));
    EXPECT_FALSE(toggle.is_on());
    EXPECT_TRUE(press(toggle, -100, -50));
    EXPECT_EQ(events(), (ids{5, 6, 5}));
    toggle.turn_off();
    EXPECT_EQ(toggle.m_quad.m_quad.m_p_colours[2], rgba(127, 127, 127, 255));
    EXPECT_TRUE(events().empty());
}

TEST_F(ui_elements, EditBoxFocus)
{
    c_ui_element_editbox box(0, 500, 1, 200, 40, &m_material, m_p_font, "AB");
    box.layout(&m_platform);
    EXPECT_EQ(box.m_quad.m_quad.m_p_colours[0], rgba(255, 255, 255, 63));
    EXPECT_FALSE(type(box, 65)); // no focus yet
    EXPECT_EQ(box.get_text(), "AB");

    EXPECT_TRUE(press(box, 200, 540));
    EXPECT_TRUE(box.m_focused);
    EXPECT_FALSE(press(box, 900, 900, pointer_release)); // a release leaves the focus
    EXPECT_TRUE(box.m_focused);
    EXPECT_FALSE(press(box, 201, 500, pointer_drag)); // a drag elsewhere takes it
    EXPECT_FALSE(box.m_focused);
    EXPECT_TRUE(press(box, 0, 460, pointer_drag));
    EXPECT_TRUE(box.m_focused);
    EXPECT_FALSE(press(box, 0, 459)); // and so does a press
    EXPECT_FALSE(box.m_focused);
    EXPECT_TRUE(events().empty());
}

TEST_F(ui_elements, EditBoxTyping)
{
    c_ui_element_editbox box(0, 0, 4, 200, 40, &m_material, m_p_font, "");
    box.layout(&m_platform);
    ASSERT_TRUE(press(box, 0, 0));
    struct row
    {
        uint16_t code;
        const char* after;
    };
    // Every focused key is consumed, whatever it does to the string.
    const row rows[] = {
        {8, ""},        // backspace on empty
        {127, ""},      // delete on empty
        {65, "A"},      {300, "A,"},   // low 8 bits: 300 is ","
        {256, "A,"},    // low 8 bits 0: dropped
        {0, "A,"},      {10, "A,"},    {13, "A,"}, {27, "A,"}, {31, "A,"},
        {264, "A,"},    // low 8 bits 8: a control byte, not a backspace
        {32, "A, "},    {66, "A, B"},
        {233, "A, B\xe9"}, // kept, though the font has no glyph for it
        {8, "A, B"},    {127, "A, "},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_TRUE(type(box, r.code));
        EXPECT_EQ(box.get_text(), r.after);
    }
    // The text is laid out again as it changes, in white.
    EXPECT_EQ(box.m_text.m_glyph_count, 2); // "A" and " ": the tiny font has no ","
    EXPECT_EQ(box.m_text.m_colour, rgba(255, 255, 255, 255));
    EXPECT_TRUE(events().empty());
}

TEST_F(ui_elements, GroupGatesItsChildren)
{
    std::vector<std::string> log;
    class c_child : public i_ui_element
    {
    public:
        std::vector<std::string>* m_p_log;
        explicit c_child(std::vector<std::string>* log) : m_p_log(log) {}
        ~c_child() override { m_p_log->push_back("delete"); }
        void layout(c_platform*) override { m_p_log->push_back("layout"); }
        void update(c_platform*, c_ui_callback*) override { m_p_log->push_back("update"); }
        void draw(c_platform*) override { m_p_log->push_back("draw"); }
        bool pointer(c_platform*, uint8_t, uint16_t, uint16_t, float, float, c_ui_callback*) override
        {
            m_p_log->push_back("pointer");
            return true;
        }
        bool key(c_platform*, uint16_t, c_ui_callback*) override
        {
            m_p_log->push_back("key");
            return true;
        }
    };
    {
        c_ui_element_group group;
        c_child* child = group.add(&m_platform, KILN_NEW c_child(&log));
        auto* button = group.add(&m_platform, KILN_NEW c_ui_element_button_push(0, 0, 4, 50, 50, &m_material,
                                                                                m_p_font, "", 4));
        EXPECT_EQ(log, std::vector<std::string>{"layout"});
        log.clear();

        // A disabled child still steps, but neither draws nor sees input.
        child->m_enabled = false;
        group.layout(&m_platform);
        group.update(&m_platform, &m_callback);
        group.draw(&m_platform);
        EXPECT_TRUE(group.pointer(&m_platform, pointer_press, 0, 0, 0, 0, &m_callback)); // the button
        EXPECT_FALSE(group.key(&m_platform, 65, &m_callback));
        EXPECT_EQ(log, (std::vector<std::string>{"layout", "update"}));
        EXPECT_EQ(events(), ids{4});
        log.clear();

        // A disabled group silences everything below it.
        child->m_enabled = true;
        group.m_enabled = false;
        group.update(&m_platform, &m_callback);
        group.draw(&m_platform);
        EXPECT_FALSE(group.key(&m_platform, 65, &m_callback));
        group.layout(&m_platform);
        EXPECT_EQ(log, std::vector<std::string>{"layout"});
        log.clear();

        group.m_enabled = true;
        EXPECT_TRUE(group.pointer(&m_platform, pointer_press, 0, 0, 0, 0, &m_callback));
        EXPECT_TRUE(group.key(&m_platform, 65, &m_callback));
        EXPECT_EQ(log, (std::vector<std::string>{"pointer", "key"}));
        EXPECT_TRUE(events().empty()); // the child came first
        log.clear();

        group.remove(button);
        c_ui_element_group stranger;
        group.remove(&stranger);
        EXPECT_EQ(group.m_children.size(), 1u);
    }
    EXPECT_EQ(log, std::vector<std::string>{"delete"});
}

namespace
{
class ui_timeline : public ui_elements
{
protected:
    // Centred on x 0 in an 800 x 600 window, at y -900.
    c_ui_element_timeline* m_p_timeline = nullptr;

    void SetUp() override
    {
        ui_elements::SetUp();
        m_p_timeline = KILN_NEW c_ui_element_timeline(0, -900, 7, &m_material, m_p_font, 12);
        m_p_timeline->layout(&m_platform);
    }
    void TearDown() override
    {
        delete m_p_timeline;
        ui_elements::TearDown();
    }

    // A ui x that converts to v (away from the value marker, which the test parks).
    static float x_of(int v) { return (v + 0.5f) * 1920.0f / 65535.0f - 960.0f; }
};
}

TEST_F(ui_timeline, Geometry)
{
    c_ui_element_timeline& t = *m_p_timeline;
    EXPECT_EQ(t.m_value, 0);
    EXPECT_EQ(t.m_value_text.m_text, "0");
    EXPECT_FLOAT_EQ(t.value_to_x(0), -960.0f);
    EXPECT_FLOAT_EQ(t.value_to_x(65535), 960.0f);
    EXPECT_NEAR(t.value_to_x(32768), 0.01465f, 1e-3f);
    EXPECT_EQ(t.x_to_value(-960.0f), 0);
    EXPECT_EQ(t.x_to_value(960.0f), 65535);
    EXPECT_EQ(t.x_to_value(992.0f), 65535);  // clamped
    EXPECT_EQ(t.x_to_value(-992.0f), 0);     // clamped
    EXPECT_EQ(t.x_to_value(-959.99f), 0);    // 0.34: truncated
    EXPECT_EQ(t.x_to_value(-950.0f), 341);   // 341.3: truncated
    EXPECT_EQ(t.x_to_value(1.0e30f), 65535);
    EXPECT_EQ(t.x_to_value(-1.0e30f), 0);

    // The slider follows its anchor: bottom centre on a tall window.
    size(600, 800);
    t.layout(&m_platform);
    EXPECT_FLOAT_EQ(t.m_transform.position.y, -900.0f - 200.0f * 1024.0f / 600.0f);
    EXPECT_FLOAT_EQ(t.value_to_x(65535), 960.0f);
}

TEST_F(ui_timeline, DraggingTheValueMarker)
{
    c_ui_element_timeline& t = *m_p_timeline;
    // A press on the marker (within 32 units in x; y only within the band) starts the drag.
    EXPECT_FALSE(press(t, -960.0f, -900.0f + 33.0f));
    EXPECT_TRUE(press(t, -960.0f + 32.0f, -900.0f + 32.0f));
    EXPECT_TRUE(t.m_dragging);
    EXPECT_TRUE(events().empty());

    EXPECT_TRUE(press(t, -918.0f, -800.0f, pointer_drag)); // 10 units right: +341
    EXPECT_EQ(t.m_value, 341);
    EXPECT_EQ(t.m_value_text.m_text, "341");
    EXPECT_TRUE(press(t, -918.0f, 0.0f, pointer_drag)); // only vertical: d = 0, still pushed
    EXPECT_EQ(t.m_value, 341);
    EXPECT_TRUE(press(t, -1500.0f, 0.0f, pointer_drag)); // stops at 0
    EXPECT_EQ(t.m_value, 0);
    EXPECT_TRUE(press(t, -1490.0f, 0.0f, pointer_drag)); // rises at once from 0
    EXPECT_EQ(t.m_value, 341);
    EXPECT_TRUE(press(t, 5000.0f, 0.0f, pointer_drag)); // stops at 65535
    EXPECT_EQ(t.m_value, 65535);
    EXPECT_EQ(t.m_value_text.m_text, "65535");
    EXPECT_EQ(events(), (ids{12, 12, 12, 12, 12}));

    EXPECT_TRUE(press(t, 5000.0f, 0.0f, pointer_release));
    EXPECT_FALSE(t.m_dragging);
    EXPECT_FALSE(press(t, 4000.0f, 0.0f, pointer_drag)); // no longer dragging
    EXPECT_EQ(t.m_value, 65535);
    EXPECT_TRUE(events().empty());
}

TEST_F(ui_timeline, PressesSnapToTheNearestMark)
{
    c_ui_element_timeline& t = *m_p_timeline;
    t.m_marks = {1000, 1200, 65535};
    struct row
    {
        int v; // where the press converts to
        int value_after;
    };
    const row rows[] = {
        {1100, 1000},   // a tie goes to the first mark
        {1300, 1200},
        {1456, 40000},  // 256 from 1200: not below 256
        {1455, 1200},
        {744, 40000},   // 256 from 1000
        {745, 1000},
        {65535, 65535}, // the press at x 992 converts (clamped) to 65535
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.v);
        t.m_value = 40000; // the marker out of the way
        t.m_value_text.set_text("40000", rgba(255, 255, 255, 255));
        const float x = r.v == 65535 ? 992.0f : x_of(r.v);
        ASSERT_EQ(t.x_to_value(x), r.v);
        // Snapping never consumes: the press goes on to what lies behind.
        EXPECT_FALSE(press(t, x, -900.0f));
        EXPECT_EQ(t.m_value, r.value_after);
        EXPECT_EQ(t.m_value_text.m_text, std::to_string(r.value_after));
        EXPECT_EQ(events(), r.value_after != 40000 ? ids{12} : ids{});
        EXPECT_FALSE(t.m_dragging);
    }
    // Outside the band nothing snaps.
    t.m_value = 40000;
    EXPECT_FALSE(press(t, -993.0f, -900.0f));
    EXPECT_FALSE(press(t, x_of(1000), -900.0f - 32.01f));
    EXPECT_FALSE(press(t, x_of(1000), -900.0f, pointer_drag));
    EXPECT_EQ(t.m_value, 40000);
    EXPECT_TRUE(events().empty());
}
