// The main loop's logic, driven without a window: a recording machine, time given by the test.

#include "kiln2/kiln_platform_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Turns each call from the platform into a string in calls, so tests can compare the exact order
// of calls; it reports a pending state change either from pre_update or after a chosen number of
// updates.
struct c_recording_machine : i_platform_state_machine
{
    std::vector<std::string> calls;
    // Compared with the update count after it is incremented, so the default -1 is never reached
    // by counting up from zero.
    int switch_after_updates = -1; // -1: never
    bool switch_in_pre_update = false;
    int updates = 0;
    // What is_state_change_pending reports; run_updates stops its pass once this turns true.
    bool pending = false;

    void pre_update(c_platform&) override
    {
        calls.push_back("pre_update");
        if (switch_in_pre_update)
            pending = true;
    }
    void update(c_platform&) override
    {
        calls.push_back("update");
        // Pre-increment: with switch_after_updates at 2, the second update sets pending, matching
        // the table row that expects exactly two updates.
        if (++updates == switch_after_updates)
            pending = true;
    }
    bool is_state_change_pending() override { return pending; }
    void resize(c_platform& p) override
    {
        calls.push_back("resize " + std::to_string(p.m_width) + "x" + std::to_string(p.m_height));
    }
    bool with_positions = false; // the pointer's position as receivers read it, too
    // The deltas arrive as uint16_t; casting to int16_t prints a move left by ten as -10 rather
    // than 65526.
    void pointer(c_platform& p, uint8_t phase, uint16_t dx, uint16_t dy) override
    {
        calls.push_back("pointer " + std::to_string(phase) + " " + std::to_string(int16_t(dx)) + " " +
                        std::to_string(int16_t(dy)));
        if (with_positions)
            calls.back() += " at " + std::to_string(p.m_previous.x) + "," + std::to_string(p.m_previous.y);
    }
    void key(c_platform&, uint16_t code) override { calls.push_back("key " + std::to_string(code)); }

    // Exact string matches only, so "update" never counts the "pre_update" entries.
    int count(const std::string& what) const { return int(std::count(calls.begin(), calls.end(), what)); }
};
}

// Each row sets the last tick, runs one pass at now and checks the updates run; 100 to 160 is
// sixty ticks, one second, yet only five run. When now is below the last tick, as in the wrap and
// fall-back rows, the unsigned difference is large and the same cap of five applies.
TEST(PlatformLoop, UpdatePassTable)
{
    struct row
    {
        const char* name;
        uint32_t last_tick;
        uint32_t now;
        bool switch_in_pre_update;
        int switch_after_updates;
        int expected_updates;
        bool expected_switch;
    };
    const row rows[] = {
        {"no tick passed", 100, 100, false, -1, 0, false},
        {"one tick", 100, 101, false, -1, 1, false},
        {"one-second stall runs five, drops the rest", 100, 160, false, -1, 5, false},
        {"switch in pre_update runs no update", 100, 103, true, -1, 0, true},
        {"switch after the second step stops the pass", 100, 110, false, 2, 2, true},
        {"32-bit tick wrap counts as a stall", 0xfffffff0u, 3, false, -1, 5, false},
        {"clock falling back runs five once", 71582788u, 10, false, -1, 5, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        c_platform platform;
        c_recording_machine machine;
        machine.switch_in_pre_update = r.switch_in_pre_update;
        machine.switch_after_updates = r.switch_after_updates;
        platform.m_last_tick = r.last_tick;
        EXPECT_EQ(platform.run_updates(machine, r.now, platform), r.expected_switch);
        // pre_update runs once per pass in every row, even when it asks for the switch itself.
        EXPECT_EQ(machine.count("pre_update"), 1);
        EXPECT_EQ(machine.count("update"), r.expected_updates);
        // The last tick always becomes now, so skipped ticks are dropped rather than owed to later
        // passes.
        EXPECT_EQ(platform.m_last_tick, r.now);
    }
}

TEST(PlatformLoop, StallThenNormalPacing)
{
    c_platform platform;
    c_recording_machine machine;
    platform.m_last_tick = 0;
    // 0 to 60 is capped at five updates, then 61 and 62 run one each: seven updates over three
    // passes.
    platform.run_updates(machine, 60, platform);
    platform.run_updates(machine, 61, platform);
    platform.run_updates(machine, 62, platform);
    EXPECT_EQ(machine.count("update"), 7);
    EXPECT_EQ(machine.count("pre_update"), 3);
}

TEST(PlatformLoop, ResizeOnlyOnChangeWithMinAndMax)
{
    c_platform platform;
    c_recording_machine machine;
    // The repeated 800x600 causes no resize; only a real change calls resize.
    platform.set_screen_size(machine, 800, 600, platform);
    platform.set_screen_size(machine, 800, 600, platform);
    platform.set_screen_size(machine, 300, 900, platform);
    EXPECT_EQ(machine.calls, (std::vector<std::string>{"resize 800x600", "resize 300x900"}));
    // m_min and m_max hold the smaller and larger side: 300x900 gives 300 and 900.
    EXPECT_EQ(platform.m_min, 300);
    EXPECT_EQ(platform.m_max, 900);
}

TEST(PlatformLoop, WindowWithoutSizeCountsAsOnePixelOrAsItsHeadlessSize)
{
    c_platform platform; // never started: no window
    uint16_t w = 0, h = 0;
    // With no window and no headless size, the size reads 1x1 rather than zero.
    platform.update_screen_size(w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    // Unless it is given a size to run headless at.
    platform.m_headless_width = 800;
    platform.m_headless_height = 600;
    platform.update_screen_size(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

namespace
{
// Drives frames of input the way the callbacks and dispatch do.
struct input_rig
{
    c_platform platform;
    c_recording_machine machine;

    // The 800x600 size keeps the tests' positions inside the window, and clearing calls drops the
    // resize it records so each test starts from an empty list.
    input_rig() { platform.set_screen_size(machine, 800, 600, platform), machine.calls.clear(); }
    // Sends the machine whatever the callbacks gathered since the previous frame.
    void frame() { platform.dispatch_input(machine); }
    void move(int x, int y) { platform.on_mouse_pos(x, y); }
    // Action 1 presses and 0 releases; which 0 is the left button.
    void button(int action, int which = 0) { platform.on_mouse_button(which, action); }
};

struct PlatformInput : testing::Test, input_rig
{
};
}

TEST_F(PlatformInput, PressHoldDragAndRelease)
{
    move(100, 100);
    frame();
    // The press is sent as phase 0 with zero delta; the still frame after it sends nothing.
    button(1);
    frame();
    frame(); // held still: nothing
    move(90, 80);
    frame();
    move(95, 80);
    // Moving and releasing in one frame gives a single phase 2 event that carries the last move,
    // 90 to 95, as its delta.
    button(0);
    frame();
    frame();
    EXPECT_EQ(machine.calls,
              (std::vector<std::string>{"pointer 0 0 0", "pointer 1 -10 -20", "pointer 2 5 0"}));
    EXPECT_EQ(platform.m_previous.x, 95);
    EXPECT_EQ(platform.m_previous.down, 0);
}

TEST_F(PlatformInput, ReleaseOutsideWindowUsesLastInsidePosition)
{
    move(10, 10);
    button(1);
    frame();
    move(5, 7);
    // Positions outside the window are dropped, so the release delta is measured from 10,10 to
    // 5,7: -5,-3.
    move(-40, 7);   // dropped
    move(400, 600); // dropped: y == height
    button(0);
    frame();
    EXPECT_EQ(machine.calls, (std::vector<std::string>{"pointer 0 0 0", "pointer 2 -5 -3"}));
}

TEST(PlatformInputConversion, CursorPositionsBecomePixels)
{
    // Positions are floored: 12.9 gives 12 and -0.5 gives -1; huge values and NaN also give -1,
    // like any point left of the window.
    EXPECT_EQ(cursor_to_pixel(12.9), 12);
    EXPECT_EQ(cursor_to_pixel(-0.5), -1);
    EXPECT_EQ(cursor_to_pixel(799.999), 799);
    for (double hostile : {1e300, -1e300, std::nan(""), 1e9, -1e9})
        EXPECT_EQ(cursor_to_pixel(hostile), -1) << hostile;
}

TEST_F(PlatformInput, OtherButtonsMakeNoEvent)
{
    move(50, 50);
    // Only the left button makes events; right and middle presses, held or released, send nothing
    // over two frames.
    button(1, 1); // right button
    button(0, 1);
    button(1, 2); // middle button, held
    frame();
    frame();
    EXPECT_TRUE(machine.calls.empty());
}

// What happens between two frames arrives in order at the next one: the press where the button
// went down, a drag to where the pointer is now, the release when the button is up again.
TEST(PlatformInputBetweenFrames, EverythingArrivesWhereItHappened)
{
    struct row
    {
        const char* name;
        // When set, the rig presses at 10,10 and dispatches a frame before the between step, so
        // that step starts during a hold.
        bool held_before; // the button held at (10, 10) since the frame before
        std::function<void(input_rig&)> between;
        std::vector<std::string> expected;
    };
    // In "two clicks make one", the first press is kept, the move between the clicks becomes a
    // drag and only the last release is sent.
    const row rows[] = {
        {"press and release", false, [](input_rig& t) { t.move(50, 50), t.button(1), t.button(0); },
         {"pointer 0 0 0 at 50,50", "pointer 2 0 0 at 50,50"}},
        {"press and move", false, [](input_rig& t) { t.move(50, 50), t.button(1), t.move(70, 40); },
         {"pointer 0 0 0 at 50,50", "pointer 1 20 -10 at 70,40"}},
        {"press, move and release", false,
         [](input_rig& t) { t.move(50, 50), t.button(1), t.move(45, 58), t.button(0); },
         {"pointer 0 0 0 at 50,50", "pointer 1 -5 8 at 45,58", "pointer 2 0 0 at 45,58"}},
        {"press outside the window is where the pointer last was inside", false,
         [](input_rig& t) { t.move(50, 50), t.move(-3, 50), t.button(1), t.button(0); },
         {"pointer 0 0 0 at 50,50", "pointer 2 0 0 at 50,50"}},
        {"two clicks make one, at the first", false,
         [](input_rig& t) { t.move(50, 50), t.button(1), t.button(0), t.move(60, 50), t.button(1), t.button(0); },
         {"pointer 0 0 0 at 50,50", "pointer 1 10 0 at 60,50", "pointer 2 0 0 at 60,50"}},
        {"held, released and pressed again", true,
         [](input_rig& t) { t.button(0), t.move(30, 20), t.button(1); },
         {"pointer 2 20 10 at 30,20", "pointer 0 0 0 at 30,20"}},
        {"held and pressed again without a release between", true,
         [](input_rig& t) { t.button(1), t.move(30, 20); }, {"pointer 1 20 10 at 30,20"}},
        {"a release alone", true, [](input_rig& t) { t.move(12, 10), t.button(0); }, {"pointer 2 2 0 at 12,10"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        input_rig t;
        t.move(10, 10);
        if (r.held_before)
            t.button(1);
        t.frame();
        t.machine.calls.clear();
        // Positions are added only after the setup frame, so only events from the between step
        // show them.
        t.machine.with_positions = true;
        r.between(t);
        t.frame();
        // The extra frame must add nothing: each gathered event is sent once.
        t.frame(); // nothing is sent twice
        EXPECT_EQ(t.machine.calls, r.expected);
    }
}

TEST_F(PlatformInput, OneCharacterPerFrameInOrderWithDeleteAsBackspace)
{
    // Backspace and delete presses both send 8; repeats, releases and other keys send nothing;
    // 0x10041 narrowed to 16 bits is 0x41, so 65. One key goes out per frame, so the four keys
    // take four of the five frames, in order.
    platform.on_char('a', GLFW_PRESS);
    platform.on_key(GLFW_KEY_BACKSPACE, GLFW_PRESS);
    platform.on_key(GLFW_KEY_BACKSPACE, GLFW_REPEAT); // repeats ignored
    platform.on_key(GLFW_KEY_DELETE, GLFW_PRESS);
    platform.on_key(GLFW_KEY_DELETE, GLFW_RELEASE);
    platform.on_key(GLFW_KEY_A, GLFW_PRESS); // other keys are not used
    platform.on_char(0x10041, GLFW_PRESS);   // narrowed to 16 bits
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(machine.calls,
              (std::vector<std::string>{"key 97", "key 8", "key 8", "key 65"}));
}

namespace
{
struct c_test_data
{
    std::vector<std::string>* log = nullptr;
};

// Logs entering, leaving, resizing and deletion into a log shared with the test; ui_event records
// each id, pushes 99 when the id equals push_on and returns true when it equals stop_at. The
// 0xffff defaults match no id the tests use.
struct c_logging_state : i_platform_state<c_test_data>
{
    std::string name;
    std::vector<std::string>& log;
    std::vector<uint16_t> handled;
    uint16_t stop_at = 0xffff;
    uint16_t push_on = 0xffff;
    c_material* material = nullptr;

    c_logging_state(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    ~c_logging_state() override { log.push_back(name + " deleted"); }

    void enter(c_platform& p, c_test_data&) override
    {
        log.push_back(name + " enter");
        // Asks for a texture named after the state, so the test can see whose loads are queued
        // after a change.
        material = p.get_material(name + ".bmp", false);
    }
    void leave(c_platform& p, c_test_data&) override
    {
        // Logs the pending texture count at the moment of leaving, before the queue is emptied.
        log.push_back(name + " leave, textures " + std::to_string(p.m_textures.m_pending.size()));
    }
    void resize(c_platform&, c_test_data&) override { log.push_back(name + " resize"); }
    bool ui_event(c_platform&, c_test_data&, uint16_t id) override
    {
        handled.push_back(id);
        if (id == push_on)
            push_event(99);
        // Returning true ends processing: the drop state handles 1, and 2 is discarded with the
        // rest of m_events.
        return id == stop_at;
    }
};

// Logs each loading render with its progress truncated to an int and the textures still pending.
struct c_logging_machine : c_platform_state_machine<c_test_data>
{
    std::vector<std::string> log;
    void render_loading(c_platform& p, float progress) override
    {
        log.push_back("loading " + std::to_string(int(progress)) + ", textures " +
                      std::to_string(p.m_textures.m_pending.size()));
    }
};
}

TEST(StateMachine, ChangeStateOrder)
{
    c_platform platform;
    c_logging_machine machine;
    // The first change renders a loading frame with nothing queued, then enters a, which queues
    // a.bmp, then resizes a.
    machine.change_state(platform, KILN_NEW c_logging_state("a", machine.log));
    platform.get_material("extra.bmp", true);
    // With a.bmp and extra.bmp pending, the loading frame and a's leave both see 2; afterwards
    // only b.bmp remains queued.
    machine.change_state(platform, KILN_NEW c_logging_state("b", machine.log));
    EXPECT_EQ(machine.log, (std::vector<std::string>{
                               "loading 0, textures 0", "a enter", "a resize",
                               "loading 0, textures 2", "a leave, textures 2", "a deleted", "b enter",
                               "b resize"}));
    // Only what the new state asked for is queued.
    ASSERT_EQ(platform.m_textures.m_pending.size(), 1u);
    EXPECT_EQ(platform.m_textures.m_pending.front()->m_name, "b.bmp");

    machine.log.clear();
    // Stopping leaves and deletes the current state, clears pending loads and empties m_current.
    machine.stop(platform);
    EXPECT_EQ(machine.log, (std::vector<std::string>{"loading 0, textures 1", "b leave, textures 1", "b deleted"}));
    EXPECT_FALSE(platform.has_pending_loads());
    EXPECT_EQ(machine.m_current.get(), nullptr);
}

TEST(StateMachine, ForwardersWithoutStateDoNothing)
{
    c_platform platform;
    c_logging_machine machine;
    // With no current state, every forwarder returns without logging.
    machine.pre_update(platform);
    machine.update(platform);
    machine.render(platform);
    machine.resize(platform);
    machine.pointer(platform, 0, 0, 0);
    machine.key(platform, 8);
    EXPECT_TRUE(machine.log.empty());
}

TEST(StateMachine, DestroyingTheMachineDeletesItsState)
{
    std::vector<std::string> log;
    {
        c_platform platform;
        // The log outlives the scope, so the deletion done by the machine's destructor can still
        // be read.
        c_platform_state_machine<c_test_data> machine;
        machine.change_state(platform, KILN_NEW c_logging_state("a", log));
    }
    EXPECT_EQ(log.back(), "a deleted");
}

TEST(StateMachine, ProcessUiEvents)
{
    c_platform platform;
    c_test_data data;
    std::vector<std::string> log;

    c_logging_state drop(std::string("x"), log);
    drop.stop_at = 1;
    drop.push_event(1);
    drop.push_event(2);
    drop.process_ui_events(platform, data);
    EXPECT_EQ(drop.handled, (std::vector<uint16_t>{1}));
    EXPECT_TRUE(drop.m_events.empty());

    c_logging_state keep(std::string("y"), log);
    keep.push_on = 1;
    keep.push_event(1);
    keep.push_event(2);
    // 99 is pushed while 1 is handled and queued behind 2, so it is handled last.
    keep.process_ui_events(platform, data);
    EXPECT_EQ(keep.handled, (std::vector<uint16_t>{1, 2, 99}));

    c_logging_state pushed_then_dropped(std::string("z"), log);
    pushed_then_dropped.push_on = 1;
    pushed_then_dropped.stop_at = 2;
    pushed_then_dropped.push_event(1);
    pushed_then_dropped.push_event(2);
    // 1 pushes 99, but 2 stops processing, so 99 is never handled.
    pushed_then_dropped.process_ui_events(platform, data);
    EXPECT_EQ(pushed_then_dropped.handled, (std::vector<uint16_t>{1, 2}));
}

namespace
{
// Scripted time in milliseconds, read by the platform through m_p_clock.
uint32_t g_now_ms = 0;
uint32_t scripted_clock() { return g_now_ms; }

// start requests textures so the first frame is a loading frame; apply_state_change clears pending
// so a switch is applied only once.
struct c_frame_machine : c_recording_machine
{
    std::vector<std::string> textures_to_request;
    void start(c_platform& p) override
    {
        for (const auto& name : textures_to_request)
            p.get_material(name, false);
    }
    void render(c_platform&) override { calls.push_back("render"); }
    void render_loading(c_platform&, float progress) override
    {
        calls.push_back("loading " + std::to_string(progress).substr(0, 4));
    }
    void apply_state_change(c_platform&) override
    {
        calls.push_back("switch");
        pending = false;
    }
};
}

TEST(PlatformLoop, FrameKinds)
{
    c_platform platform;
    platform.m_p_clock = scripted_clock;
    c_frame_machine machine;
    machine.textures_to_request = {"a.bmp", "b.bmp"};
    g_now_ms = 0;
    platform.begin(machine); // headless: the size reads as 1x1
    EXPECT_EQ(machine.calls, (std::vector<std::string>{"resize 1x1"}));
    machine.calls.clear();

    // A loading frame several seconds in: with the clock standing still everything loads,
    // and the update clock restarts from here.
    g_now_ms = 5000;
    platform.run_frame(machine);
    EXPECT_FALSE(platform.has_pending_loads());
    // 5000 ms at sixty ticks a second is tick 300; the update clock starts there instead of
    // counting the loading time.
    EXPECT_EQ(platform.m_last_tick, 300u);
    // Three ticks later: only those three steps run, not the seconds spent loading.
    g_now_ms = 5050;
    platform.run_frame(machine);
    // The "loading 0.66" entry comes from the 5000 ms frame, since calls were not cleared; 5050 ms
    // is tick 303, three steps.
    EXPECT_EQ(machine.calls, (std::vector<std::string>{"loading 0.66", "pre_update", "update", "update",
                                                        "update", "render"}));

    machine.calls.clear();
    // Requests the switch on the next update: at 5100 ms three ticks are due, but the pass stops
    // after one, a loading frame is drawn and the switch applies without a normal render.
    machine.switch_after_updates = machine.updates + 1;
    g_now_ms = 5100;
    platform.run_frame(machine);
    EXPECT_EQ(machine.calls, (std::vector<std::string>{"pre_update", "update", "loading 0.00", "switch"}));
}

namespace
{
// A frame's drawing costs render_ms of the scripted clock; sleeping moves the clock on.
struct c_timed_machine : c_frame_machine
{
    // Drawing advances the scripted clock, modelling the time a frame takes to draw.
    uint32_t render_ms = 2;
    void render(c_platform& p) override
    {
        c_frame_machine::render(p);
        g_now_ms += render_ms;
    }
};

std::vector<uint32_t> g_sleeps;
// Records each requested sleep and moves the clock on by it, so time passes only through drawing
// and sleeping.
void scripted_sleep(uint32_t ms)
{
    g_sleeps.push_back(ms);
    g_now_ms += ms;
}
}

// Frames that end early sleep to the next tick: over a second there are as many frames as
// ticks, each with exactly one update. Frames slower than a tick never sleep, and the steps
// still follow the ticks.
TEST(PlatformLoop, PacingSleepsUntilTheNextTick)
{
    const struct {
        uint32_t render_ms;
        int frames;
        int updates;
        int sleeps;
    } cases[] = {
        // The first frame starts right at a tick, so it has no update of its own.
        {2, 60, 59, 60},
        {16, 60, 59, 40},
        {25, 40, 58, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.render_ms);
        c_platform platform;
        platform.m_p_clock = scripted_clock;
        platform.m_p_sleep = scripted_sleep;
        g_sleeps.clear();
        c_timed_machine machine;
        machine.render_ms = c.render_ms;
        // 10000 ms at sixty ticks a second is the start of tick 600.
        g_now_ms = 10000; // tick 600 begins here
        platform.begin(machine);
        machine.calls.clear();
        int frames = 0;
        // Frames run until the scripted clock has moved on one second.
        while (g_now_ms < 11000) {
            platform.run_frame(machine);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(machine.count("update"), c.updates);
        EXPECT_EQ(int(g_sleeps.size()), c.sleeps);
        // No sleep is shorter than 1 ms or longer than 17 ms, about one tick of 1000/60 ms rounded
        // up.
        for (uint32_t ms : g_sleeps)
            EXPECT_TRUE(ms >= 1 && ms <= 17) << ms;
        // After the first frame, never two frames without an update between them.
        int empty_frames = 0, updates_since_render = 1;
        // The counter starts at 1 so the first render, which has no update of its own, is not
        // counted as empty.
        for (const std::string& call : machine.calls) {
            if (call == "update")
                ++updates_since_render;
            if (call == "render") {
                empty_frames += updates_since_render == 0;
                updates_since_render = 0;
            }
        }
        EXPECT_EQ(empty_frames, 0);
    }
}

// Without a sleep given, a platform that was never started does not pace: the scripted clock
// alone decides, as in every other loop test.
TEST(PlatformLoop, UnstartedPlatformNeverSleeps)
{
    c_platform platform;
    EXPECT_EQ(platform.m_p_sleep, nullptr);
    platform.m_p_clock = scripted_clock;
    c_timed_machine machine;
    g_now_ms = 0;
    platform.begin(machine);
    for (int i = 0; i < 10; ++i)
        platform.run_frame(machine);
    EXPECT_EQ(machine.count("render"), 10);
    // With no sleep given, only drawing moves the clock: ten frames at 2 ms each end at 20 ms.
    EXPECT_EQ(g_now_ms, 20u);
}
