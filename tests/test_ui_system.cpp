// UI space, anchored positions, the cursor in UI units, and how the UI system dispatches events
// to the elements of its active screen.

#include "test_ui_fixture.h"

#include <string>
#include <vector>

using ui_test::ui_fixture;

namespace
{
// Records what reaches it and consumes what it is told to.
class c_probe : public i_ui_element
{
public:
    std::string m_name;
    std::vector<std::string>* m_p_log;
    bool m_consume = false;
    int m_layouts = 0;
    float m_ui_x = 0.0f, m_ui_y = 0.0f;

    c_probe(const std::string& name, std::vector<std::string>* log, bool consume = false)
        : m_name(name), m_p_log(log), m_consume(consume)
    {
    }
    ~c_probe() override { m_p_log->push_back("delete " + m_name); }

    void layout(c_platform*) override { ++m_layouts; }
    void update(c_platform*, c_ui_callback*) override { m_p_log->push_back("update " + m_name); }
    void draw(c_platform*) override { m_p_log->push_back("draw " + m_name); }
    bool pointer(c_platform*, uint8_t phase, uint16_t dx, uint16_t dy, float ui_x, float ui_y,
                 c_ui_callback*) override
    {
        m_ui_x = ui_x;
        m_ui_y = ui_y;
        m_p_log->push_back("pointer " + m_name + " " + std::to_string(phase) + " " + std::to_string(dx) + " " +
                           std::to_string(dy));
        return m_consume;
    }
    bool key(c_platform*, uint16_t code, c_ui_callback*) override
    {
        m_p_log->push_back("key " + m_name + " " + std::to_string(code));
        return m_consume;
    }
};
}

TEST_F(ui_fixture, AnchorsOnAWideAndAnOrdinaryWindow)
{
    // 1000 x 500: s 500, ew 1024, eh 0. 800 x 600: s 600, ew 341.33, eh 0.
    // 500 x 1000 (tall): ew 0, eh 1024.
    const float ew800 = 200.0f * 1024.0f / 600.0f;
    struct row
    {
        uint8_t anchor;
        float x1000, y1000, x800, y800, x_tall, y_tall;
    };
    const row rows[] = {
        {0, -1924, 900, -900 - ew800, 900, -900, 1924},  {1, -900, 900, -900, 900, -900, 1924},
        {2, 124, 900, -900 + ew800, 900, -900, 1924},    {3, -1924, 900, -900 - ew800, 900, -900, 900},
        {4, -900, 900, -900, 900, -900, 900},            {5, 124, 900, -900 + ew800, 900, -900, 900},
        {6, -1924, 900, -900 - ew800, 900, -900, -124},  {7, -900, 900, -900, 900, -900, -124},
        {8, 124, 900, -900 + ew800, 900, -900, -124},    {9, -1924, 900, -900 - ew800, 900, -900, 1924},
        {200, -1924, 900, -900 - ew800, 900, -900, 1924}, {255, -1924, 900, -900 - ew800, 900, -900, 1924},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(int(r.anchor));
        ui_position p(-900.0f, 900.0f, r.anchor);
        size(1000, 500);
        p.resolve(&m_platform);
        EXPECT_FLOAT_EQ(p.m_screen_x, r.x1000);
        EXPECT_FLOAT_EQ(p.m_screen_y, r.y1000);
        size(800, 600);
        p.resolve(&m_platform);
        EXPECT_FLOAT_EQ(p.m_screen_x, r.x800);
        EXPECT_FLOAT_EQ(p.m_screen_y, r.y800);
        size(500, 1000);
        p.resolve(&m_platform);
        EXPECT_FLOAT_EQ(p.m_screen_x, r.x_tall);
        EXPECT_FLOAT_EQ(p.m_screen_y, r.y_tall);
        // The layout position itself never changes.
        EXPECT_EQ(p.m_x, -900.0f);
        EXPECT_EQ(p.m_y, 900.0f);
    }
}

TEST_F(ui_fixture, CursorToUi)
{
    struct row
    {
        uint16_t w, h;
        int16_t cx, cy;
        float x, y;
    };
    const row rows[] = {
        {800, 600, 400, 300, 0, 0},       {800, 600, 100, 0, -1024, 1024},  {800, 600, 700, 600, 1024, -1024},
        {800, 600, 0, 300, -1365.3334f, 0}, {1000, 500, 0, 500, -2048, -1024}, {500, 1000, 250, 0, 0, 2048},
        {640, 480, 320, 240, 0, 0},       {640, 480, 321, 239, 4.2666667f, 4.2666667f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " at " << r.cx << "," << r.cy);
        size(r.w, r.h);
        cursor(r.cx, r.cy);
        float x = 99.0f, y = 99.0f;
        cursor_to_ui(&m_platform, x, y);
        EXPECT_NEAR(x, r.x, 0.001f);
        EXPECT_NEAR(y, r.y, 0.001f);
    }
}

// A pointer at a window corner or edge middle lands exactly where an element anchored there,
// laid out at the square's corner or edge middle, resolves to: elements keep to their edges.
TEST_F(ui_fixture, CursorAndAnchorsMeetAtTheWindowEdges)
{
    const uint16_t sizes[][2] = {{800, 600}, {1000, 500}, {600, 800}, {640, 640}, {1280, 720}};
    for (const auto& wh : sizes) {
        const uint16_t w = wh[0], h = wh[1];
        size(w, h);
        for (uint8_t anchor = 0; anchor < 9; ++anchor) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " anchor " << int(anchor));
            const int column = anchor % 3, row = anchor / 3;
            ui_position p((column - 1) * 1024.0f, (1 - row) * 1024.0f, anchor);
            p.resolve(&m_platform);
            cursor(static_cast<int16_t>(column * w / 2), static_cast<int16_t>(row * h / 2));
            float x = 0, y = 0;
            cursor_to_ui(&m_platform, x, y);
            EXPECT_NEAR(x, p.m_screen_x, 0.01f);
            EXPECT_NEAR(y, p.m_screen_y, 0.01f);
        }
    }
}

// Pixels to UI units and back by the inverse mapping, over the whole window.
TEST_F(ui_fixture, CursorToUiRoundTrips)
{
    const uint16_t sizes[][2] = {{800, 600}, {1000, 500}, {333, 777}};
    for (const auto& wh : sizes) {
        const float w = wh[0], h = wh[1], s = std::min(w, h);
        size(wh[0], wh[1]);
        for (int16_t py = 0; py < wh[1]; py += 7) {
            for (int16_t px = 0; px < wh[0]; px += 11) {
                cursor(px, py);
                float x = 0, y = 0;
                cursor_to_ui(&m_platform, x, y);
                const float back_x = (x / 2048.0f + 0.5f) * s + (w - s) / 2.0f;
                const float back_y = h - ((y / 2048.0f + 0.5f) * s + (h - s) / 2.0f);
                ASSERT_NEAR(back_x, px, 0.01f) << wh[0] << "x" << wh[1];
                ASSERT_NEAR(back_y, py, 0.01f) << wh[0] << "x" << wh[1];
            }
        }
    }
}

TEST_F(ui_fixture, DispatchVisitsEnabledElementsInOrderUntilOneConsumes)
{
    std::vector<std::string> log;
    {
        c_ui_system ui;
        c_ui_screen* screen = ui.add_screen();
        c_ui_screen* other = ui.add_screen();
        EXPECT_EQ(ui.m_p_active_screen, nullptr); // adding does not activate
        c_probe* a = screen->add(&m_platform, KILN_NEW c_probe("a", &log));
        c_probe* off = screen->add(&m_platform, KILN_NEW c_probe("off", &log, true));
        c_probe* b = screen->add(&m_platform, KILN_NEW c_probe("b", &log, true));
        c_probe* c = screen->add(&m_platform, KILN_NEW c_probe("c", &log));
        c_probe* hidden = other->add(&m_platform, KILN_NEW c_probe("hidden", &log, true));
        off->m_enabled = false;
        for (c_probe* p : {a, off, b, c, hidden})
            EXPECT_EQ(p->m_layouts, 1); // laid out when added
        ui.set_active_screen(screen);

        cursor(400, 300);
        EXPECT_TRUE(ui.pointer(&m_platform, pointer_release, 0xfffe, 3, &m_callback));
        EXPECT_TRUE(ui.key(&m_platform, 65, &m_callback));
        ui.update(&m_platform, &m_callback);
        ui.render(&m_platform);
        const std::vector<std::string> want = {
            "pointer a 2 65534 3", "pointer b 2 65534 3", "key a 65", "key b 65",
            "update a",            "update b",            "update c", "draw a",
            "draw b",              "draw c",
        };
        EXPECT_EQ(log, want);
        EXPECT_EQ(a->m_ui_x, 0.0f);
        EXPECT_EQ(b->m_ui_y, 0.0f);

        // Nothing consumes: every enabled element sees it and the result is false.
        b->m_consume = false;
        log.clear();
        EXPECT_FALSE(ui.pointer(&m_platform, pointer_press, 0, 0, &m_callback));
        EXPECT_FALSE(ui.key(&m_platform, 8, &m_callback));
        EXPECT_EQ(log, (std::vector<std::string>{"pointer a 0 0 0", "pointer b 0 0 0", "pointer c 0 0 0", "key a 8",
                                                 "key b 8", "key c 8"}));

        // Resize reaches disabled elements and inactive screens too.
        ui.resize(&m_platform);
        for (c_probe* p : {a, off, b, c, hidden})
            EXPECT_EQ(p->m_layouts, 2);

        // Without an active screen the UI is silent and consumes nothing.
        ui.set_active_screen(nullptr);
        log.clear();
        EXPECT_FALSE(ui.pointer(&m_platform, pointer_press, 0, 0, &m_callback));
        EXPECT_FALSE(ui.key(&m_platform, 65, &m_callback));
        ui.update(&m_platform, &m_callback);
        ui.render(&m_platform);
        EXPECT_TRUE(log.empty());

        // Switching screens changes nothing else.
        ui.set_active_screen(other);
        EXPECT_TRUE(ui.pointer(&m_platform, pointer_press, 0, 0, &m_callback));
        EXPECT_EQ(log, std::vector<std::string>{"pointer hidden 0 0 0"});

        log.clear();
        screen->remove(b);
        screen->remove(hidden); // not on this screen: nothing
        EXPECT_EQ(log, std::vector<std::string>{"delete b"});
        EXPECT_EQ(screen->m_elements.size(), 3u);
        log.clear();
    }
    // Screens delete their elements in list order, screens in creation order.
    EXPECT_EQ(log, (std::vector<std::string>{"delete a", "delete off", "delete c", "delete hidden"}));
    EXPECT_TRUE(m_callback.m_events.empty());
}

TEST_F(ui_fixture, OverlappingButtonsTheFirstAddedConsumes)
{
    c_ui_system ui;
    c_ui_font* font = ui.add_font(&m_material, write("font.xml", ui_test::tiny_font));
    c_ui_screen* screen = ui.add_screen();
    ui.set_active_screen(screen);
    screen->add(&m_platform, KILN_NEW c_ui_element_button_push(0, 0, 4, 256, 64, &m_material, font, "A", 7));
    screen->add(&m_platform, KILN_NEW c_ui_element_button_push(100, 0, 4, 256, 64, &m_material, font, "B", 8));
    auto* disabled = screen->add(&m_platform, KILN_NEW c_ui_element_button_push(0, 0, 4, 2000, 2000, &m_material,
                                                                                  font, "", 9));
    disabled->m_enabled = false;

    cursor(430, 300); // ui x 102.4: inside both
    EXPECT_TRUE(ui.pointer(&m_platform, pointer_press, 0, 0, &m_callback));
    EXPECT_EQ(events(), std::vector<uint16_t>{7});
    cursor(490, 300); // ui x 307.2: only the second
    EXPECT_TRUE(ui.pointer(&m_platform, pointer_press, 0, 0, &m_callback));
    EXPECT_EQ(events(), std::vector<uint16_t>{8});
    cursor(10, 10); // outside both; the disabled one covering everything is skipped
    EXPECT_FALSE(ui.pointer(&m_platform, pointer_press, 0, 0, &m_callback));
    EXPECT_TRUE(events().empty());
}

namespace
{
struct c_ui_test_data
{
};

// A state the way the game's states use their UI: every event goes to the UI first and reaches
// the scene only when no element consumed it; the queued ids are handled in the update.
class c_ui_test_state : public i_platform_state<c_ui_test_data>
{
public:
    c_ui_system m_ui;
    std::vector<std::string> m_scene; // what reached the scene
    std::vector<uint16_t> m_handled;  // ids handled in update

    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_ui_test_data&) override
    {
        if (!m_ui.pointer(&platform, phase, dx, dy, this))
            m_scene.push_back("pointer " + std::to_string(phase));
    }
    void key(c_platform& platform, uint16_t code, c_ui_test_data&) override
    {
        if (!m_ui.key(&platform, code, this))
            m_scene.push_back("key " + std::to_string(code));
    }
    void update(c_platform& platform, c_ui_test_data& data) override
    {
        m_ui.update(&platform, this);
        process_ui_events(platform, data);
    }
    void resize(c_platform& platform, c_ui_test_data&) override { m_ui.resize(&platform); }
    bool ui_event(c_platform&, c_ui_test_data&, uint16_t id) override
    {
        m_handled.push_back(id);
        return false;
    }
};
}

TEST_F(ui_fixture, OnlyUnconsumedEventsReachTheScene)
{
    c_platform_state_machine<c_ui_test_data> machine;
    auto* state = KILN_NEW c_ui_test_state;
    machine.m_current.reset(state);
    c_ui_font* font = state->m_ui.add_font(&m_material, write("font.xml", ui_test::tiny_font));
    c_ui_screen* screen = state->m_ui.add_screen();
    state->m_ui.set_active_screen(screen);
    // Top right corner of an 800 x 600 window: the button's right edge is the window's.
    screen->add(&m_platform, KILN_NEW c_ui_element_button_push(1024 - 128, 1024 - 64, 2, 128, 64, &m_material, font,
                                                              "AB", 42));
    auto* box = screen->add(&m_platform, KILN_NEW c_ui_element_editbox(0, 0, 4, 512, 64, &m_material, font, ""));

    // The platform turns samples into events; the UI reads the sample being dispatched.
    auto sample = [&](int16_t x, int16_t y, uint8_t down) {
        mouse_state s;
        s.x = x;
        s.y = y;
        s.down = down;
        m_platform.update_mouse(machine, s, m_platform);
    };
    sample(795, 5, 1);   // press on the button
    sample(700, 100, 1); // drag: buttons do not consume it
    sample(700, 100, 0); // release
    sample(10, 590, 1);  // press on nothing
    sample(10, 590, 0);
    machine.key(m_platform, 66); // no edit box has the focus
    sample(400, 300, 1);         // focus the edit box
    sample(400, 300, 0);         // its release is not consumed
    machine.key(m_platform, 66);
    machine.update(m_platform);

    EXPECT_EQ(state->m_scene,
              (std::vector<std::string>{"pointer 1", "pointer 2", "pointer 0", "pointer 2", "key 66", "pointer 2"}));
    EXPECT_EQ(state->m_handled, std::vector<uint16_t>{42});
    EXPECT_TRUE(state->m_events.empty());
    EXPECT_EQ(box->get_text(), "B");
}
