// Saves one file over and over until it is killed: save_loop <path> <tag>. The kill test
// starts it and kills it at random moments.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/kiln_file.h"

#include "save_loop_content.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: save_loop <path> <tag>\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    const std::string tag = argv[2];
    for (long counter = 0;; ++counter) {
        const std::string text = save_loop_document(tag, counter);
        if (!c_file::write_file_atomic(path, text.data(), text.size())) {
            std::fprintf(stderr, "save %ld failed\n", counter);
            return 1;
        }
    }
}
