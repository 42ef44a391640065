// A small program that shows the UI toolkit at work: run it in a program's data folder. Every
// pointer event is printed as "pointer <phase>", every key as "key <code>", every UI event id it
// handles as "ui event <id>", and the edit box's text at exit as "edit box: <text>". F10 or
// closing the window ends it.

#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/kiln_platform_state.h"

#include "ui_demo_screen.h"

#include <cstdio>

namespace
{
struct c_demo_data
{
};

class c_demo_state : public i_platform_state<c_demo_data>
{
public:
    c_ui_demo_screen m_screen;

    void enter(c_platform& platform, c_demo_data&) override { m_screen.build(&platform); }
    void leave(c_platform&, c_demo_data&) override
    {
        std::printf("edit box: %s\n", m_screen.m_p_edit->get_text().c_str());
        std::fflush(stdout);
    }
    void resize(c_platform& platform, c_demo_data&) override { m_screen.m_ui.resize(&platform); }
    void update(c_platform& platform, c_demo_data& data) override
    {
        m_screen.m_ui.update(&platform, this);
        process_ui_events(platform, data);
    }
    void render(c_platform& platform, c_demo_data&) override { m_screen.m_ui.render(&platform); }
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy, c_demo_data&) override
    {
        std::printf("pointer %u\n", static_cast<unsigned>(phase));
        std::fflush(stdout);
        m_screen.m_ui.pointer(&platform, phase, dx, dy, this);
    }
    void key(c_platform& platform, uint16_t code, c_demo_data&) override
    {
        std::printf("key %u\n", static_cast<unsigned>(code));
        std::fflush(stdout);
        m_screen.m_ui.key(&platform, code, this);
    }
    bool ui_event(c_platform&, c_demo_data&, uint16_t id) override
    {
        std::printf("ui event %u\n", static_cast<unsigned>(id));
        std::fflush(stdout);
        m_screen.handle(id);
        return false;
    }
};

class c_demo_application : public c_platform_state_machine<c_demo_data>
{
public:
    void start(c_platform& platform) override { change_state(platform, KILN_NEW c_demo_state); }
};
}

int main()
{
    kiln::enable_leak_report_at_exit();
    int result = 0;
    {
        c_platform platform;
        c_demo_application application;
        result = platform.run(application);
    }
    return result;
}
