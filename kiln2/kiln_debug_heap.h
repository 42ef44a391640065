#pragma once
// Heap objects are created with KILN_NEW, which records the source file and line, so the
// leak list printed at exit says where each leaked block came from.
//
// Exactly one source file of each program defines KILN_DEBUG_HEAP_IMPLEMENTATION before
// including this header: it replaces the global allocation functions. Every block carries a
// small header; blocks made by KILN_NEW are also linked into a list of live tracked blocks.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>

namespace kiln
{
struct heap_site
{
    const char* file;
    int line;
};

// One live tracked block, as reported.
struct heap_block_info
{
    const char* file;
    int line;
    std::size_t size;
};

// Calls visit(const heap_block_info&) for every tracked block still alive, newest first.
template <typename F> void for_each_tracked_block(F&& visit);

std::size_t tracked_block_count();
// Every allocation made so far, tracked or not; benchmarks count the allocations of a frame.
std::size_t allocation_count();
void print_leaks(std::FILE* out);
// Prints the leak list at exit (the program's first act in main).
void enable_leak_report_at_exit();
}

void* operator new(std::size_t size, kiln::heap_site site);
void* operator new[](std::size_t size, kiln::heap_site site);
// Only called when a constructor throws.
void operator delete(void* p, kiln::heap_site site) noexcept;
void operator delete[](void* p, kiln::heap_site site) noexcept;

#define KILN_NEW new (::kiln::heap_site{__FILE__, __LINE__})

namespace kiln::heap_detail
{
// Header in front of every block. The links are stored scrambled so that a leak checker
// scanning memory does not mistake the list for references that keep the blocks alive.
struct alignas(std::max_align_t) header
{
    std::size_t size;
    const char* file; // null for untracked blocks
    std::uintptr_t next;
    std::uintptr_t prev;
    int line;
};

constexpr std::uintptr_t scramble = static_cast<std::uintptr_t>(0xa5a5a5a5a5a5a5a5ull);

inline header* decode(std::uintptr_t v) { return reinterpret_cast<header*>(v ^ scramble); }
inline std::uintptr_t encode(header* h) { return reinterpret_cast<std::uintptr_t>(h) ^ scramble; }

struct state
{
    std::uintptr_t head; // encoded; encode(nullptr) when empty
    std::size_t count;
};

state& live();
void acquire();
void release();
}

template <typename F> void kiln::for_each_tracked_block(F&& visit)
{
    heap_detail::acquire();
    for (heap_detail::header* h = heap_detail::decode(heap_detail::live().head); h;
         h = heap_detail::decode(h->next))
        visit(heap_block_info{h->file, h->line, h->size});
    heap_detail::release();
}

#ifdef KILN_DEBUG_HEAP_IMPLEMENTATION

#include <atomic>
#include <cstdlib>

namespace kiln::heap_detail
{
static std::atomic_flag g_lock = ATOMIC_FLAG_INIT;
static state g_live = {encode(nullptr), 0};
static std::atomic<std::size_t> g_allocations{0};

state& live() { return g_live; }
void acquire()
{
    while (g_lock.test_and_set(std::memory_order_acquire)) {
    }
}
void release() { g_lock.clear(std::memory_order_release); }

static void* allocate(std::size_t size, const char* file, int line)
{
    auto* h = static_cast<header*>(std::malloc(sizeof(header) + size));
    if (!h)
        return nullptr;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    h->size = size;
    h->file = file;
    h->line = line;
    h->next = encode(nullptr);
    h->prev = encode(nullptr);
    if (file) {
        acquire();
        h->next = g_live.head;
        if (header* old = decode(g_live.head))
            old->prev = encode(h);
        g_live.head = encode(h);
        ++g_live.count;
        release();
    }
    return h + 1;
}

static void* allocate_or_throw(std::size_t size, const char* file, int line)
{
    for (;;) {
        if (void* p = allocate(size, file, line))
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

static void deallocate(void* p) noexcept
{
    if (!p)
        return;
    header* h = static_cast<header*>(p) - 1;
    if (h->file) {
        acquire();
        header* next = decode(h->next);
        header* prev = decode(h->prev);
        if (prev)
            prev->next = h->next;
        else
            g_live.head = h->next;
        if (next)
            next->prev = h->prev;
        --g_live.count;
        release();
    }
    std::free(h);
}
}

namespace kiln
{
std::size_t tracked_block_count()
{
    heap_detail::acquire();
    const std::size_t n = heap_detail::g_live.count;
    heap_detail::release();
    return n;
}

std::size_t allocation_count() { return heap_detail::g_allocations.load(std::memory_order_relaxed); }

void print_leaks(std::FILE* out)
{
    std::size_t n = 0;
    for_each_tracked_block([&](const heap_block_info& b) {
        std::fprintf(out, "Detected memory leak: %zu bytes allocated at %s(%d)\n", b.size, b.file, b.line);
        ++n;
    });
    if (n)
        std::fprintf(out, "%zu leaked block(s)\n", n);
}

void enable_leak_report_at_exit()
{
    std::atexit([] { print_leaks(stderr); });
}
}

void* operator new(std::size_t size, kiln::heap_site site)
{
    return kiln::heap_detail::allocate_or_throw(size, site.file, site.line);
}
void* operator new[](std::size_t size, kiln::heap_site site)
{
    return kiln::heap_detail::allocate_or_throw(size, site.file, site.line);
}
void operator delete(void* p, kiln::heap_site) noexcept { kiln::heap_detail::deallocate(p); }
void operator delete[](void* p, kiln::heap_site) noexcept { kiln::heap_detail::deallocate(p); }

void* operator new(std::size_t size) { return kiln::heap_detail::allocate_or_throw(size, nullptr, 0); }
void* operator new[](std::size_t size) { return kiln::heap_detail::allocate_or_throw(size, nullptr, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return kiln::heap_detail::allocate(size, nullptr, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return kiln::heap_detail::allocate(size, nullptr, 0);
}
void operator delete(void* p) noexcept { kiln::heap_detail::deallocate(p); }
void operator delete[](void* p) noexcept { kiln::heap_detail::deallocate(p); }
void operator delete(void* p, std::size_t) noexcept { kiln::heap_detail::deallocate(p); }
void operator delete[](void* p, std::size_t) noexcept { kiln::heap_detail::deallocate(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { kiln::heap_detail::deallocate(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { kiln::heap_detail::deallocate(p); }

#endif
