#pragma once
// Assertions stay on in every build: the engine relies on them to stop on programming errors.

#include <cstdio>
#include <cstdlib>

namespace kiln
{
[[noreturn]] inline void assertion_failed(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}
}

#define KILN_ASSERT(expression) \
    ((expression) ? static_cast<void>(0) : ::kiln::assertion_failed(#expression, __FILE__, __LINE__))
