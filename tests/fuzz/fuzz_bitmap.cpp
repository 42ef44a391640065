// Reads arbitrary bytes as a BMP, with the reader and with read_bitmap_size, which must agree:
// both accept or both refuse, with the same size, and an accepted image holds exactly the bytes
// its layout says. Built with clang's libFuzzer; see CMakeLists.txt beside this file.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_bitmap.h"

#include "fuzz_memory_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
c_memory_file* g_file = nullptr;
std::string g_folder;

void remove_folder()
{
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}
}

// read_bitmap_size looks under "textures/": a working folder whose textures/input.bmp links to
// the file in memory.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_file = new c_memory_file("input.bmp");
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kiln_fuzz_bmp_XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_folder = pattern;
    std::atexit(remove_folder);
    std::filesystem::create_directories(g_folder + "/textures");
    std::filesystem::create_symlink(g_file->path(), g_folder + "/textures/input.bmp");
    std::filesystem::current_path(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_file->set(data, size);
    c_bitmap bitmap;
    const bool loaded = bitmap.load("textures/input.bmp");
    uint16_t width = 1, height = 1;
    const bool sized = read_bitmap_size("input.bmp", width, height);
    if (loaded != sized)
        std::abort();
    if (!loaded) {
        if (bitmap.m_p_pixels || bitmap.m_channels != c_bitmap::channels_none || bitmap.m_error.empty() ||
            width != 1 || height != 1)
            std::abort();
        return 0;
    }
    if (width != bitmap.m_width || height != bitmap.m_height || !bitmap.m_p_pixels || !bitmap.m_error.empty())
        std::abort();
    // Every byte of the image is there to be read (the sanitizers check the reads).
    unsigned sum = 0;
    for (size_t i = 0; i < bitmap.get_pixel_bytes(); ++i)
        sum += bitmap.m_p_pixels[i];
    return sum == 0xffffffffu;
}
