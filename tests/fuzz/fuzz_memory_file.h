#pragma once
// A file that lives in memory, for fuzz targets whose code under test reads a path: each input
// is written into it without touching a disk, so a loaded disk does not slow the runs down.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

class c_memory_file
{
public:
    explicit c_memory_file(const char* name) : m_fd(memfd_create(name, MFD_CLOEXEC))
    {
        if (m_fd < 0)
            std::abort();
    }

    // Where the file can be opened by name (a link to it, as a regular file).
    std::string path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

    // Replaces the file's whole content.
    void set(const uint8_t* data, size_t size)
    {
        if (ftruncate(m_fd, 0) != 0)
            std::abort();
        size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                std::abort();
            done += static_cast<size_t>(n);
        }
    }

private:
    int m_fd;
};
