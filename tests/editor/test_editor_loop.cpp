// The editor's platform and loop without a window: its clock is not reset after loading, every
// cursor position is stored (negative ones too), state switches keep the caches, and the
// application's requested-switch step.

#include "editor_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using editor_test::g_now_ms;

// A state that counts its updates and renders, asks for one texture and, when deleted, notes
// whether that texture was still loaded.
class c_probe_state : public i_platform_state<c_application_data>
{
public:
    std::string m_texture_name;
    c_platform* m_p_platform = nullptr;
    int* m_p_deleted_with_texture_loaded;
    int m_updates = 0;
    int m_renders = 0;

    c_probe_state(std::string texture, int* deleted_with_texture_loaded)
        : m_texture_name(std::move(texture)), m_p_deleted_with_texture_loaded(deleted_with_texture_loaded)
    {
    }

    ~c_probe_state() override
    {
        if (!m_p_platform || !m_p_deleted_with_texture_loaded)
            return;
        const auto& loaded = m_p_platform->m_textures.m_loaded;
        *m_p_deleted_with_texture_loaded =
            std::any_of(loaded.begin(), loaded.end(), [&](c_texture* t) { return t->m_name == m_texture_name; });
    }

    void enter(c_platform& platform, c_application_data&) override
    {
        m_p_platform = &platform;
        platform.get_material(m_texture_name, false);
    }
    void update(c_platform&, c_application_data&) override { ++m_updates; }
    void render(c_platform&, c_application_data&) override { ++m_renders; }
};

class c_probe_machine : public c_platform_state_machine<c_application_data>
{
public:
    int m_deleted_with_texture_loaded = -1;
    c_probe_state* m_p_probe = nullptr;

    void start(c_platform& platform) override
    {
        m_p_probe = KILN_NEW c_probe_state("probe.bmp", &m_deleted_with_texture_loaded);
        change_state(platform, m_p_probe);
    }
};

// Every pointer event as "phase dx dy", offsets signed.
struct c_pointer_recorder : i_platform_state_machine
{
    std::vector<std::string> calls;
    void pointer(c_platform&, uint8_t phase, uint16_t dx, uint16_t dy) override
    {
        calls.push_back(std::to_string(phase) + " " + std::to_string(int16_t(dx)) + " " + std::to_string(int16_t(dy)));
    }
};

class editor_loop : public editor_test::scratch_folder
{
protected:
    c_probe_machine m_machine;
    c_platform m_platform{m_machine};

    void SetUp() override
    {
        scratch_folder::SetUp();
        m_platform.m_p_clock = editor_test::scripted_clock;
    }
};
}

TEST_F(editor_loop, AfterLongLoadingTheNextFrameRunsFiveUpdatesAndAFrameWithoutATickOnlyRenders)
{
    g_now_ms = 1000;
    m_platform.begin(m_machine);
    EXPECT_EQ(m_platform.m_last_tick, 60u);
    ASSERT_TRUE(m_platform.has_pending_loads());

    // Loading that takes seconds: the clock is not reset, so the frame after it catches up with
    // the most steps a frame may run.
    g_now_ms = 9000;
    m_platform.run_frame(m_machine);
    EXPECT_FALSE(m_platform.has_pending_loads());
    EXPECT_EQ(m_platform.m_last_tick, 60u);
    EXPECT_EQ(m_machine.m_p_probe->m_updates, 0);
    EXPECT_EQ(m_machine.m_p_probe->m_renders, 0);

    g_now_ms = 9010;
    m_platform.run_frame(m_machine);
    EXPECT_EQ(m_machine.m_p_probe->m_updates, 5);
    EXPECT_EQ(m_machine.m_p_probe->m_renders, 1);

    // Less than a whole tick later: rendered all the same, no update.
    g_now_ms = 9016;
    m_platform.run_frame(m_machine);
    EXPECT_EQ(m_machine.m_p_probe->m_updates, 5);
    EXPECT_EQ(m_machine.m_p_probe->m_renders, 2);

    // One tick more: one step.
    g_now_ms = 9030;
    m_platform.run_frame(m_machine);
    EXPECT_EQ(m_machine.m_p_probe->m_updates, 6);
    m_platform.end(m_machine);
}

TEST_F(editor_loop, AtStopTheStateIsDeletedWithItsTextureStillLoadedAndTheCachesEmptiedAfter)
{
    g_now_ms = 0;
    m_platform.begin(m_machine);
    m_platform.run_frame(m_machine); // loads the probe's texture
    ASSERT_FALSE(m_platform.has_pending_loads());
    m_platform.end(m_machine);
    EXPECT_EQ(m_machine.m_deleted_with_texture_loaded, 1);
    EXPECT_TRUE(m_platform.m_textures.m_loaded.empty());
    EXPECT_TRUE(m_platform.m_materials.m_loaded.empty());
}

TEST_F(editor_loop, ChangeStateKeepsLoadedAndPendingCacheEntries)
{
    m_platform.get_material("a.bmp", false);
    m_platform.get_material("b.bmp", true);
    m_platform.load_next(); // a.bmp loads (unreadable here, so without GL), b.bmp waits
    int deleted_with_texture_loaded = -1;
    m_machine.change_state(m_platform, KILN_NEW c_probe_state("a.bmp", &deleted_with_texture_loaded));
    m_machine.change_state(m_platform, KILN_NEW c_probe_state("c.bmp", nullptr));
    EXPECT_EQ(deleted_with_texture_loaded, 1);

    std::vector<std::string> loaded, pending;
    for (c_texture* t : m_platform.m_textures.m_loaded)
        loaded.push_back(t->m_name);
    for (c_texture* t : m_platform.m_textures.m_pending)
        pending.push_back(t->m_name);
    EXPECT_EQ(loaded, (std::vector<std::string>{"a.bmp"}));
    EXPECT_EQ(pending, (std::vector<std::string>{"b.bmp", "c.bmp"}));
    EXPECT_EQ(m_platform.m_materials.m_pending.size(), 3u);
    m_machine.stop(m_platform);
}

namespace
{
// The editor's platform at 640 x 480, fed through its input callbacks, every pointer event
// recorded.
class editor_pointer : public testing::Test
{
protected:
    c_pointer_recorder m_recorder;
    c_platform m_input{m_recorder};

    void SetUp() override { m_input.set_screen_size(m_recorder, 640, 480, m_input); }
    void move(int x, int y) { m_input.on_mouse_pos(x, y); }
    void button(int action) { m_input.on_mouse_button(GLFW_MOUSE_BUTTON_LEFT, action); }
    void frame() { m_input.dispatch_input(m_recorder); }
};
}

TEST_F(editor_pointer, EveryCursorPositionIsStoredAndDragsOutsideCarryTheTrueOffsets)
{
    move(10, 20);
    button(GLFW_PRESS);
    frame();
    move(-5, 20); // left of the window
    frame();
    EXPECT_EQ(m_input.m_cursor_x, -5);
    move(-30, -12); // above and to the left
    move(700, 500); // right of and below the window: stored as well
    move(-20, -8);
    button(GLFW_RELEASE);
    frame();
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"0 0 0", "1 -15 0", "2 -15 -28"}));
    EXPECT_EQ(m_input.m_previous.x, -20);
    EXPECT_EQ(m_input.m_previous.y, -8);

    // Far-off positions are narrowed to 16 bits, as the window library's are.
    move(70000, -70000);
    EXPECT_EQ(m_input.m_cursor_x, int16_t(70000 & 0xffff));
    EXPECT_EQ(m_input.m_cursor_y, int16_t(-70000 & 0xffff));
}

// The editor shares the game's platform: a click within one frame is a press and a release
// where the button went down, and a press followed by a move is a press there and a drag.
TEST_F(editor_pointer, InputBetweenTwoFramesArrivesWhereItHappened)
{
    move(10, 20);
    button(GLFW_PRESS);
    button(GLFW_RELEASE);
    frame();
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"0 0 0", "2 0 0"}));
    EXPECT_EQ(m_input.m_previous.x, 10);
    EXPECT_EQ(m_input.m_previous.y, 20);

    m_recorder.calls.clear();
    button(GLFW_PRESS);
    move(-8, 25); // outside, as the editor keeps it
    frame();
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"0 0 0", "1 -18 5"}));
    EXPECT_EQ(m_input.m_previous.x, -8);
    EXPECT_EQ(m_input.m_previous.down, 1);
}

TEST_F(editor_loop, CursorLeftOfOrAboveTheWindowConvertsToUiUnitsBeyondTheEdge)
{
    m_platform.set_screen_size(m_machine, 640, 480, m_platform);
    struct row
    {
        int16_t x, y;
        float ui_x, ui_y;
    };
    // 640 x 480: s = 480, the window spans x -1365.33..1365.33 and y -1024..1024.
    const row rows[] = {
        {0, 0, -1365.333f, 1024.0f},
        {-5, 0, -1365.333f - 5 * 2048.0f / 480, 1024.0f},
        {320, -48, 0.0f, 1024.0f + 48 * 2048.0f / 480},
        {-240, 720, -1365.333f - 1024.0f, -2048.0f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        m_platform.m_previous.x = r.x;
        m_platform.m_previous.y = r.y;
        float ui_x = 0, ui_y = 0;
        cursor_to_ui(&m_platform, ui_x, ui_y);
        EXPECT_NEAR(ui_x, r.ui_x, 0.01f);
        EXPECT_NEAR(ui_y, r.ui_y, 0.01f);
    }
}

namespace
{
class application_switch : public editor_test::editor_fixture
{
};
}

TEST_F(application_switch, ApplyRequestedStateTable)
{
    struct row
    {
        uint8_t switch_requested;
        uint16_t next_state;
        bool result;
        bool new_state;
        uint16_t next_state_after;
    };
    const row rows[] = {
        {0, 1, false, false, 1}, // no request: nothing changes, not even next_state
        {1, 1, true, true, 0},
        {1, 7, true, false, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.switch_requested) << "," << r.next_state);
        // Marks the state that is current now; a new editor state starts at 1024.
        auto* before = static_cast<c_state_editor*>(m_application.m_current.get());
        before->m_data.camera.scene_width = 500.0f;
        data().switch_requested = r.switch_requested;
        data().next_state = r.next_state;

        EXPECT_EQ(m_application.apply_requested_state(m_platform), r.result);

        auto* after = static_cast<c_state_editor*>(m_application.m_current.get());
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->m_data.camera.scene_width, r.new_state ? 1024.0f : 500.0f);
        if (r.new_state)
            EXPECT_EQ(after->m_p_current_edit_state, after->m_p_materials_state) << "entered";
        EXPECT_EQ(data().switch_requested, r.result ? 0 : r.switch_requested);
        EXPECT_EQ(data().next_state, r.next_state_after);
    }
}
