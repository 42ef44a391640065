#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/capplication.h"

#include <cstdio>

int main()
{
    kiln::enable_leak_report_at_exit();
    // One line at a time: a log redirected to a file or a pipe holds each line when it is
    // printed, not only once the game ends (and never, if it is killed).
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int result = 0;
    {
        c_platform platform;
        c_application application;
        result = platform.run(application);
    }
    return result;
}
