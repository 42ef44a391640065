#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

int main()
{
    kiln::enable_leak_report_at_exit();
    return 0;
}
