// What one state switch of the game costs without a window: with empty report queues (the
// progress file's save is all there is), and with reporting on and the collector down (a
// refused port) or hung (a port that takes the connection and never answers), one event report
// and one analytics hit queued before each switch. Everything stays on loopback.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/capplication.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// A loopback socket bound to a port of the system's choosing: listening (it takes connections
// into its backlog and never answers) or closed again (the port then refuses).
int loopback_port(bool keep_listening, int* fd_out)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    if (keep_listening) {
        ::listen(fd, 16);
        *fd_out = fd;
    } else {
        ::close(fd);
        *fd_out = -1;
    }
    return ntohs(address.sin_port);
}

// The user folder in a temporary place, never the real one.
struct c_scratch_user_folder
{
    std::string m_root;

    c_scratch_user_folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kiln_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        setenv("XDG_DATA_HOME", m_root.c_str(), 1);
        std::filesystem::current_path(m_root); // no textures here: nothing reaches GL
    }

    ~c_scratch_user_folder()
    {
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(m_root, ignored);
    }
};

// collector: 0 reporting off, 1 collector down, 2 collector hung.
void run_switches(benchmark::State& state, int collector)
{
    c_scratch_user_folder folder;
    int listener = -1;
    c_platform platform; // never started
    c_application application;
    c_persistent_data& persistent = application.m_data.persistent;
    if (collector == 0)
        persistent.set_report_hosts("", "", 80);
    else
        persistent.set_report_hosts("127.0.0.1", "127.0.0.1", loopback_port(collector == 2, &listener));

    application.start(platform);
    for (auto _ : state) {
        state.PauseTiming();
        persistent.report_event(platform, "leave_menu", 0, "");
        persistent.track_screen(platform, "main_menu");
        application.m_data.switch_requested = 1;
        application.m_data.next_state = 9;
        state.ResumeTiming();
        application.apply_state_change(platform);
    }
    state.counters["queued_after"] = static_cast<double>(persistent.event_reports.size() + persistent.analytics_hits.size());
    // Nothing more to send on the way out.
    persistent.set_report_hosts("", "", 80);
    persistent.event_reports.clear();
    persistent.analytics_hits.clear();
    application.stop(platform);
    if (listener >= 0)
        ::close(listener);
}

void BM_switch_reporting_off(benchmark::State& state) { run_switches(state, 0); }
void BM_switch_collector_down(benchmark::State& state) { run_switches(state, 1); }
void BM_switch_collector_hung(benchmark::State& state) { run_switches(state, 2); }
}

BENCHMARK(BM_switch_reporting_off)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_switch_collector_down)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_switch_collector_hung)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
