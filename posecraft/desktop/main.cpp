// The animation editor. Run it in its data folder; Esc or closing the window ends it.
// With POSECRAFT_TRACE set in the environment it also writes every pointer event, every key,
// every UI event id it handles and every mode switch to the standard output, one line each.

#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/capplication.h"

#include <cstdio>
#include <cstdlib>

int main()
{
    kiln::enable_leak_report_at_exit();
    // One line at a time, so whoever reads the output sees each texture as it loads.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (const char* trace = std::getenv("POSECRAFT_TRACE"); trace && *trace)
        c_state_editor::s_p_trace = stdout;
    int result = 0;
    {
        // The application outlives the platform that runs it.
        c_application application;
        c_platform platform(application);
        result = platform.run();
    }
    return result;
}
