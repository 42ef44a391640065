// Feeds arbitrary bytes to the response parser as a connection would, in pieces, and ends
// with the connection closing. The parser may throw its Failure; anything else (a crash, a
// sanitizer report, a broken invariant below) is a fault.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/http/http_client.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
struct tally
{
    int begins;
    int completes;
    long long bytes;
};

void on_begin(const http_client::Response* response, void* user)
{
    ++static_cast<tally*>(user)->begins;
    if (response->m_State == http_client::Response::STATUSLINE)
        std::abort();
}

void on_data(const http_client::Response* response, void* user, const unsigned char* data, int count)
{
    if (count <= 0 || !data)
        std::abort();
    tally* t = static_cast<tally*>(user);
    t->bytes += count;
    if (!response->m_Chunked && response->length >= 0 && t->bytes > response->length)
        std::abort();
    // Touch every byte handed out, so reading past the received data shows.
    volatile unsigned char sink = 0;
    for (int i = 0; i < count; ++i)
        sink = sink ^ data[i];
}

void on_complete(const http_client::Response*, void* user)
{
    if (++static_cast<tally*>(user)->completes > 1)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the method and how the rest arrives: whole, or in pieces of 1..127.
    const char* method = (data[0] & 1) ? "HEAD" : "POST";
    const size_t piece = data[0] >> 1;
    ++data;
    --size;

    tally counts = {0, 0, 0};
    http_client::Connection connection("127.0.0.1", 80);
    connection.set_callbacks(on_begin, on_data, on_complete, &counts);
    http_client::Response response(method, connection);
    try {
        size_t offset = 0;
        while (offset < size && !response.completed()) {
            size_t end = piece == 0 ? size : offset + piece;
            if (end > size)
                end = size;
            while (offset < end && !response.completed()) {
                const int used = response.pump(data + offset, static_cast<int>(end - offset));
                if (used <= 0 || static_cast<size_t>(used) > end - offset)
                    std::abort();
                offset += static_cast<size_t>(used);
            }
        }
        response.notify_connection_closed();
        if (!response.completed())
            std::abort();
    } catch (const http_client::Failure&) {
    }
    if (counts.bytes != response.bytes_read)
        std::abort();
    return 0;
}
