// Throughput of the HTTP response parser on a large chunked body arriving in reads of the
// client's own size, and the cost of one attempt that a loopback port refuses.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/http/http_client.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr size_t body_size = 1 << 20;
constexpr size_t chunk_size = 4096;
constexpr size_t read_size = 2048; // what one recv of the client takes at most

// Builds the headers, then the 256 chunks sharing one size line, then the zero-size last chunk
// that ends the body.
std::string chunked_response()
{
    std::string text = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string chunk(chunk_size, 'x');
    char size_line[32];
    std::snprintf(size_line, sizeof size_line, "%zx\r\n", chunk_size);
    for (size_t sent = 0; sent < body_size; sent += chunk_size) {
        text += size_line;
        text += chunk;
        text += "\r\n";
    }
    text += "0\r\n\r\n";
    return text;
}

// Adds each delivered count to the size_t behind the user pointer, so the loop can check that
// total against body_size.
void count_data(const http_client::Response*, void* user, const unsigned char*, int count)
{
    *static_cast<size_t*>(user) += static_cast<size_t>(count);
}

void BM_parse_chunked_1mb_in_2048_byte_reads(benchmark::State& state)
{
    const std::string input = chunked_response();
    const auto* data = reinterpret_cast<const unsigned char*>(input.data());
    size_t delivered = 0;
    http_client::Connection connection("127.0.0.1", 80); // never connects
    connection.set_callbacks(nullptr, count_data, nullptr, &delivered);
    for (auto _ : state) {
        delivered = 0;
        // A fresh response each iteration, so no parser state carries over from the run before.
        http_client::Response response("POST", connection);
        size_t offset = 0;
        // Feeds slices of at most read_size bytes. pump returns how many bytes it took, which may
        // be fewer than offered, so the inner loop keeps feeding the rest of the slice.
        while (offset < input.size() && !response.completed()) {
            const size_t end = std::min(offset + read_size, input.size());
            while (offset < end && !response.completed())
                offset += static_cast<size_t>(response.pump(data + offset, static_cast<int>(end - offset)));
        }
        // 256 chunks of 4096 must add up to exactly body_size.
        if (!response.completed() || delivered != body_size) {
            state.SkipWithError("the response was not parsed to its end");
            break;
        }
    }
    // Counts the whole framed response, headers and size lines included.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    state.SetLabel("1 MiB body in 4096-byte chunks");
}
BENCHMARK(BM_parse_chunked_1mb_in_2048_byte_reads)->Unit(benchmark::kMicrosecond);

// Binding to port 0 lets the system pick a free loopback port. Closing the socket leaves nothing
// listening there, so a connection to that port is refused.
int refused_port()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

void BM_refused_loopback_attempt(benchmark::State& state)
{
    const int port = refused_port();
    const char* headers[] = {"Connection", "close", "Content-type", "application/x-www-form-urlencoded",
                             "Accept", "text/plain", nullptr};
    const unsigned char body[] = "a=1&b=2";
    for (auto _ : state) {
        http_client::Connection connection("127.0.0.1", port);
        try {
            // 7 is the length of a=1&b=2 without its terminating zero. A Failure is the expected
            // outcome; a normal return means something took the port.
            connection.request("POST", "http://127.0.0.1/collect", headers, body, 7);
            state.SkipWithError("the port accepted the connection");
            break;
        } catch (const http_client::Failure&) {
        }
    }
}
BENCHMARK(BM_refused_loopback_attempt)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
