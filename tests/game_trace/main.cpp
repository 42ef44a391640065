// The game as it ships, built for end-to-end tests: it also prints every pointer event, key and
// state switch it dispatches, what every level document it reads holds (the counts of the
// eight lists and each graphic with its level and place), "ready" at the first frame after the
// loading frames of its start and of every switch, and "handled N" after the first update that
// follows the Nth pointer event or key (the update that acts on what they queued), so a script
// can pace itself by them and check what was saved.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/capplication.h"

#include <cstdio>
#include <string>

namespace
{
class c_traced_application : public c_application
{
public:
    void pointer(c_platform& platform, uint8_t phase, uint16_t dx, uint16_t dy) override
    {
        trace("pointer %d\n", phase);
        ++m_inputs;
        c_application::pointer(platform, phase, dx, dy);
    }

    void key(c_platform& platform, uint16_t code) override
    {
        trace("key %d\n", code);
        ++m_inputs;
        c_application::key(platform, code);
    }

    void pre_update(c_platform& platform) override
    {
        if (!m_ready) {
            m_ready = true;
            trace("ready\n");
        }
        c_application::pre_update(platform);
    }

    void update(c_platform& platform) override
    {
        c_application::update(platform);
        if (m_handled != m_inputs) {
            m_handled = m_inputs;
            trace("handled %d\n", m_handled);
        }
    }

    void apply_state_change(c_platform& platform) override
    {
        trace("switch %d\n", m_data.next_state);
        c_application::apply_state_change(platform);
        m_ready = false;
    }

    template <typename... ARGS> static void trace(const char* format, ARGS... args)
    {
        std::printf(format, args...);
        std::fflush(stdout);
    }

private:
    bool m_ready = false;
    int m_inputs = 0;
    int m_handled = 0;
};

void probe_load(const c_scene& scene, const std::string& file_name)
{
    c_traced_application::trace("scene load %s : levels %zu puzzles %zu collectibles %zu layers %zu anims %zu graphics "
                                "%zu path_nodes %zu cameras %zu\n",
                                file_name.c_str(), scene.levels.size(), scene.puzzles.size(), scene.collectibles.size(),
                                scene.layers.size(), scene.anims.size(), scene.graphics.size(), scene.path_nodes.size(),
                                scene.cameras.size());
    for (const c_scene_graphic* graphic : scene.graphics) {
        // The position of the first level that lists it, or -1.
        int level_index = -1, k = 0;
        for (const c_scene_level* level : scene.levels) {
            for (const c_scene_graphic* listed : level->graphics)
                if (listed == graphic && level_index < 0)
                    level_index = k;
            ++k;
        }
        c_traced_application::trace("scene graphic %s : level %d at %.1f %.1f\n", graphic->name.c_str(), level_index,
                                    static_cast<double>(graphic->transform.position.x),
                                    static_cast<double>(graphic->transform.position.y));
    }
}
}

int main()
{
    kiln::enable_leak_report_at_exit();
    // One line at a time: a log redirected to a file or a pipe holds each line when it is
    // printed, not only once the game ends (and never, if it is killed).
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    c_scene::m_p_load_probe = probe_load;
    int result = 0;
    {
        c_platform platform;
        c_traced_application application;
        result = platform.run(application);
    }
    return result;
}
