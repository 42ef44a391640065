#pragma once
// The desktop platform: the window with its OpenGL context, input capture, the sound engine
// and the main loop. A platform that has not been started has no window; its input, update and
// cache logic still works (tests drive it that way) and it draws nothing.

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_flavour.h"
#include "kiln2/kiln_platform_base.h"
#include "kiln2/kiln_quad_batch.h"
#include "kiln2/kiln_render.h"
#include "kiln2/kiln_sound_engine.h"
#include "kiln2/kiln_texture.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <thread>

// Milliseconds since the window library started, wrapping at 32 bits.
inline uint32_t get_time_ms()
{
    return static_cast<uint32_t>(static_cast<int64_t>(glfwGetTime() * 1000.0));
}

inline void sleep_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The window library reports cursor positions as doubles. Far-off or non-finite ones become a
// pixel outside any window instead of overflowing.
inline int cursor_to_pixel(double v)
{
    if (!(v > -1.0e6 && v < 1.0e6))
        return -1;
    return static_cast<int>(std::floor(v));
}

// The six input handlers the window library calls.
class i_glfw_callback
{
public:
    virtual ~i_glfw_callback() = default;
    virtual void on_window_size(int /*width*/, int /*height*/) {}
    virtual void on_key(int /*key*/, int /*action*/) {}
    virtual void on_char(int /*code*/, int /*action*/) {}
    virtual void on_mouse_button(int /*button*/, int /*action*/) {}
    virtual void on_mouse_pos(int /*x*/, int /*y*/) {}
    virtual void on_mouse_wheel(int /*position*/) {}
};

// Typed-character code for Backspace and Delete.
constexpr uint16_t key_code_backspace = 8;

class c_platform : public i_platform<c_texture, c_material>, public i_glfw_callback
{
public:
    std::list<uint16_t> m_characters; // typed codes, first in first out
    int16_t m_cursor_x = 0;           // the last position reported inside the window
    int16_t m_cursor_y = 0;
    uint8_t m_button = 0; // 1 while the left button is down
    // Whether the left button went down since the last dispatch, and where: a slow frame must
    // not lose a click that ended before it, nor move a press to where the pointer went next.
    bool m_went_down = false;
    int16_t m_down_x = 0;
    int16_t m_down_y = 0;
    const c_vertex_buffer* m_p_vertex_buffer = nullptr; // what the next draw reads
    i_sound_engine* m_p_sound_engine = nullptr;
    // Where the loop reads the time; tests give their own clock.
    uint32_t (*m_p_clock)() = ::get_time_ms;
    // Where the loop waits for the next tick (see pace_frame); tests give their own. Set when
    // the window opens: a platform never started waits only when a test gives it a way to.
    void (*m_p_sleep)(uint32_t ms) = nullptr;
    // The size a platform without a window reads each frame, so tests and benchmarks can run
    // the loop headless at a window's size; 0 reads as 1.
    uint16_t m_headless_width = 0;
    uint16_t m_headless_height = 0;

    c_platform() = default;
    // The editor's platform is built with the machine it runs and keeps it for its life.
    explicit c_platform(i_platform_state_machine& machine) { m_p_machine = &machine; }
    c_platform(const c_platform&) = delete;
    c_platform& operator=(const c_platform&) = delete;

    ~c_platform() override
    {
        m_materials.clear();
        m_textures.clear();
        if (s_p_platform == this)
            s_p_platform = nullptr;
    }

    // The whole life of the program after construction.
    int run(i_platform_state_machine& machine)
    {
        init();
        begin(machine);
        while (!should_quit())
            run_frame(machine);
        end(machine);
        return 0;
    }

    // The loop over the machine given at construction.
    int run()
    {
        KILN_ASSERT(m_p_machine);
        return run(*m_p_machine);
    }

    // Window, context, fixed GL state, input callbacks and sound engine. Start-up failures end
    // the process with status 1.
    void init()
    {
        s_p_platform = this;
        if (!glfwInit()) {
            std::fputs("Failed to initialize GLFW\n", stderr);
            std::exit(1);
        }
        glfwWindowHint(GLFW_RED_BITS, 8);
        glfwWindowHint(GLFW_GREEN_BITS, 8);
        glfwWindowHint(GLFW_BLUE_BITS, 8);
        glfwWindowHint(GLFW_ALPHA_BITS, 8);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_STENCIL_BITS, 0);
        m_p_window = glfwCreateWindow(window_width, window_height, "Project", nullptr, nullptr);
        if (!m_p_window) {
            std::fputs("Failed to open GLFW window\n", stderr);
            glfwTerminate();
            std::exit(1);
        }
        glfwMakeContextCurrent(m_p_window);

        // Once the window is open, so a machine without a display fails above with our message.
        int glut_argc = 0;
        glutInit(&glut_argc, nullptr);

        glewExperimental = GL_TRUE;
        if (glewInit() != GLEW_OK) {
            glfwTerminate();
            std::exit(1);
        }

        glfwSetInputMode(m_p_window, GLFW_STICKY_KEYS, GLFW_TRUE);
        glfwSwapInterval(1);

        glfwSetWindowSizeCallback(m_p_window, forward_window_size);
        glfwSetKeyCallback(m_p_window, forward_key);
        glfwSetCharCallback(m_p_window, forward_char);
        glfwSetMouseButtonCallback(m_p_window, forward_mouse_button);
        glfwSetCursorPosCallback(m_p_window, forward_mouse_pos);
        glfwSetScrollCallback(m_p_window, forward_mouse_wheel);

        glEnable(GL_COLOR_MATERIAL);
        glCullFace(GL_BACK);
        glShadeModel(GL_SMOOTH);
        glLineWidth(1.3f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (glActiveTextureARB)
            glActiveTextureARB(GL_TEXTURE0_ARB);
        glEnable(GL_TEXTURE_2D);

        // The editor makes no sound.
        if constexpr (!kiln::editor_forms)
            m_p_sound_engine = c_sdl_sound_engine::create();
        install_quit_signals();
        if (!m_p_sleep)
            m_p_sleep = [](uint32_t ms) { sleep_ms(static_cast<int>(ms)); };
    }

    // Everything between init and the first frame.
    void begin(i_platform_state_machine& machine)
    {
        uint16_t width = 0, height = 0;
        update_screen_size(width, height);
        set_screen_size(machine, width, height, *this);
        machine.start(*this);
        m_last_tick = get_ticks(60);
    }

    // One frame: a loading frame, a switch frame or an ordinary frame.
    void run_frame(i_platform_state_machine& machine)
    {
        uint16_t width = 0, height = 0;
        update_screen_size(width, height);
        set_screen_size(machine, width, height, *this);
        dispatch_input(machine);

        if (has_pending_loads()) {
            // At least one item per frame; the last one may overrun the slice.
            const uint32_t t0 = get_time_ms();
            while (get_time_ms() - t0 < loading_slice_ms && has_pending_loads())
                load_next();
            clear_screen();
            machine.render_loading(*this, get_load_progress());
            swap_buffers();
            // In the game, time spent loading is never caught up by update steps. The editor
            // keeps its clock: the frame after a long load runs the most steps a frame may.
            if constexpr (!kiln::editor_forms)
                m_last_tick = get_ticks(60);
        } else if (run_updates(machine, get_ticks(60), *this)) {
            clear_screen();
            machine.render_loading(*this, 0.0f);
            swap_buffers();
            machine.apply_state_change(*this);
        } else {
            clear_screen();
            machine.render(*this);
            swap_buffers();
            pace_frame();
        }
    }

    // A display that does not hold the swap (a virtual screen, a driver with vsync forced off)
    // would let the loop draw hundreds of frames a second, most of them without an update
    // between them. A frame that ends in the same tick its updates ran in therefore sleeps until
    // the next tick begins, so there are never more frames than ticks. A display that does hold
    // the swap ends every frame in a later tick, and then nothing sleeps.
    void pace_frame()
    {
        if (!m_p_sleep)
            return;
        // The tick count is the 32-bit product of the milliseconds and 60, over 1000: the next
        // tick begins once the product has grown past the next multiple of 1000.
        const uint32_t product = get_time_ms() * 60u;
        if (product / 1000u != m_last_tick)
            return;
        m_p_sleep((1000u - product % 1000u + 59u) / 60u);
    }

    // Everything after the last frame.
    void end(i_platform_state_machine& machine)
    {
        machine.stop(*this);
        m_materials.clear();
        m_textures.clear();
        if (m_p_sound_engine) {
            m_p_sound_engine->drop();
            m_p_sound_engine = nullptr;
        }
        m_batch.discard();
        if (m_p_window) {
            glfwDestroyWindow(m_p_window);
            m_p_window = nullptr;
        }
        glfwTerminate();
    }

    // The quit key pressed since the last test, or the window closed.
    bool should_quit() const
    {
        if (!m_p_window || quit_signalled())
            return true;
        return glfwGetKey(m_p_window, quit_key) == GLFW_PRESS || glfwWindowShouldClose(m_p_window);
    }

    // Sets the viewport to the raw size; each returned value is at least 1.
    void update_screen_size(uint16_t& width, uint16_t& height)
    {
        int w = m_headless_width, h = m_headless_height;
        if (m_p_window) {
            glfwGetWindowSize(m_p_window, &w, &h);
            int fw = 0, fh = 0;
            glfwGetFramebufferSize(m_p_window, &fw, &fh);
            glViewport(0, 0, fw, fh);
        }
        width = clamp_extent(w);
        height = clamp_extent(h);
    }

    void clear_screen()
    {
        if (!m_p_window)
            return;
        flush();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Input callbacks run inside this call.
    void swap_buffers()
    {
        if (!m_p_window)
            return;
        flush();
        glfwSwapBuffers(m_p_window);
        glfwPollEvents();
    }

    uint32_t get_time_ms() const { return m_p_clock(); }

    // Wraps with the 32-bit product, after about 19.9 hours at 60.
    uint32_t get_ticks(uint16_t rate) const { return get_time_ms() * rate / 1000u; }

    // A press since the last dispatch is sent where the button went down (after the release
    // that came before it, when the button was held), then a drag to where the pointer is now;
    // the sample then sends the release when the button is up again.
    void dispatch_input(i_platform_state_machine& machine)
    {
        mouse_state sample;
        get_mouse_state(sample);
        if (m_went_down) {
            m_went_down = false;
            if (m_previous.down)
                update_mouse(machine, mouse_state{m_down_x, m_down_y, 0}, *this);
            update_mouse(machine, mouse_state{m_down_x, m_down_y, 1}, *this);
            update_mouse(machine, mouse_state{sample.x, sample.y, 1}, *this);
        }
        update_mouse(machine, sample, *this);
        // One character per frame; the rest wait in order.
        if (!m_characters.empty()) {
            const uint16_t code = m_characters.front();
            m_characters.pop_front();
            machine.key(*this, code);
        }
    }

    mouse_state& get_mouse_state(mouse_state& out) const
    {
        out.x = m_cursor_x;
        out.y = m_cursor_y;
        out.down = m_button;
        return out;
    }

    std::string get_platform_name() const { return "linux"; }

    // Drawing: a platform without a window draws nothing. Quads wait in the batch until the
    // state changes or the picture is needed; code that reads pixels or calls OpenGL itself
    // calls flush first.
    void bind_material(const c_material* material)
    {
        if (m_p_window)
            m_batch.bind(material);
    }
    void set_vertex_buffer(const c_vertex_buffer* buffer) { m_p_vertex_buffer = buffer; }
    void draw(const transform& t, uint16_t count)
    {
        if (m_p_window && m_p_vertex_buffer)
            m_batch.add(*m_p_vertex_buffer, t, count);
    }
    void set_view(int16_t left, int16_t right, int16_t top, int16_t bottom, float x, float y)
    {
        if (!m_p_window)
            return;
        flush();
        kiln::render::set_view(left, right, top, bottom, x, y);
    }
    // Everything drawn so far reaches OpenGL.
    void flush()
    {
        if (m_p_window)
            m_batch.flush();
    }
    void set_view_contain(float half_extent, float x, float y)
    {
        const view_extents v = view_extents_contain(m_width, m_height, half_extent);
        set_view(v.left, v.right, v.top, v.bottom, x, y);
    }
    void set_view_cover(float half_extent, float x, float y)
    {
        const view_extents v = view_extents_cover(m_width, m_height, half_extent);
        set_view(v.left, v.right, v.top, v.bottom, x, y);
    }

    GLFWwindow* get_window() const { return m_p_window; }

    // SIGINT (Ctrl+C in a terminal) and SIGTERM (kill) end the program as closing its window
    // does: the loop stops at the top of the next frame, the application stops and saves. A
    // second signal while it stops ends the process at once, as without a handler. A signal
    // ignored when the program started (a background job of a shell) stays ignored.
    static void install_quit_signals()
    {
        for (const int number : {SIGINT, SIGTERM}) {
            struct sigaction previous;
            if (sigaction(number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
                continue;
            struct sigaction action;
            std::memset(&action, 0, sizeof(action));
            action.sa_handler = on_quit_signal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART | SA_RESETHAND;
            sigaction(number, &action, nullptr);
        }
    }

    static bool quit_signalled() { return s_quit_signal != 0; }

    void on_key(int key, int action) override
    {
        if (action == GLFW_PRESS && (key == GLFW_KEY_BACKSPACE || key == GLFW_KEY_DELETE))
            m_characters.push_back(key_code_backspace);
    }

    void on_char(int code, int action) override
    {
        if (action == GLFW_PRESS)
            m_characters.push_back(static_cast<uint16_t>(code));
    }

    void on_mouse_button(int button, int action) override
    {
        if (button != GLFW_MOUSE_BUTTON_LEFT)
            return;
        const uint8_t now = action == GLFW_PRESS ? 1 : 0;
        if (now && !m_button && !m_went_down) {
            m_went_down = true;
            m_down_x = m_cursor_x;
            m_down_y = m_cursor_y;
        }
        m_button = now;
    }

    // The game drops positions outside the window and keeps the last inside one. The editor
    // stores them all, so a drag that leaves the window goes on moving (left of or above it the
    // position is negative).
    void on_mouse_pos(int x, int y) override
    {
        if constexpr (!kiln::editor_forms)
            if (x < 0 || x >= m_width || y < 0 || y >= m_height)
                return;
        m_cursor_x = static_cast<int16_t>(x);
        m_cursor_y = static_cast<int16_t>(y);
    }

private:
    static constexpr int window_width = kiln::editor_forms ? 640 : 800;
    static constexpr int window_height = kiln::editor_forms ? 480 : 600;
    static constexpr int quit_key = kiln::editor_forms ? GLFW_KEY_ESCAPE : GLFW_KEY_F10;
    static constexpr uint32_t loading_slice_ms = 15;

    GLFWwindow* m_p_window = nullptr;
    c_quad_batch m_batch;

    static inline c_platform* s_p_platform = nullptr;
    static inline volatile std::sig_atomic_t s_quit_signal = 0;

    static void on_quit_signal(int number) { s_quit_signal = number; }

    static uint16_t clamp_extent(int v) { return static_cast<uint16_t>(std::clamp(v, 1, 0xffff)); }

    // The window library's callbacks, forwarded to the platform.
    static void forward_window_size(GLFWwindow*, int width, int height)
    {
        if (s_p_platform)
            s_p_platform->on_window_size(width, height);
    }
    static void forward_key(GLFWwindow*, int key, int /*scancode*/, int action, int /*mods*/)
    {
        if (s_p_platform)
            s_p_platform->on_key(key, action);
    }
    // Every character arrives as a press.
    static void forward_char(GLFWwindow*, unsigned int code)
    {
        if (s_p_platform)
            s_p_platform->on_char(static_cast<int>(code), GLFW_PRESS);
    }
    static void forward_mouse_button(GLFWwindow*, int button, int action, int /*mods*/)
    {
        if (s_p_platform)
            s_p_platform->on_mouse_button(button, action);
    }
    static void forward_mouse_pos(GLFWwindow*, double x, double y)
    {
        if (s_p_platform)
            s_p_platform->on_mouse_pos(cursor_to_pixel(x), cursor_to_pixel(y));
    }
    static void forward_mouse_wheel(GLFWwindow*, double /*x*/, double y)
    {
        if (!s_p_platform)
            return;
        s_p_platform->m_wheel_position += static_cast<int>(y);
        s_p_platform->on_mouse_wheel(s_p_platform->m_wheel_position);
    }

    int m_wheel_position = 0;
};
