#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/capplication.h"

int main()
{
    kiln::enable_leak_report_at_exit();
    int result = 0;
    {
        c_platform platform;
        c_application application;
        result = platform.run(application);
    }
    return result;
}
