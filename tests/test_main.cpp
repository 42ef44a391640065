// The test programs replace the allocation functions like the game does, so every test runs
// against the same tracking heap.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
