// The game's title menu on a display that does not hold the swap (Xvfb, or a driver with vsync
// forced off): how many cores the process uses while it runs, with the loop's pacing and
// without it. Run under a display: xvfb-run -a bench/bench_frame_pacing.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "h/capplication.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr double run_seconds = 4.0;

double process_cpu_seconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct c_run_result
{
    double cores = 0.0;
    double frames_per_second = 0.0;
};

std::map<std::string, c_run_result> g_results;

// Starts the game with its title menu and lets it run; the loading frames come first and are
// not counted.
c_run_result run_title(bool paced)
{
    c_platform platform;
    c_application application;
    platform.init();
    if (!paced)
        platform.m_p_sleep = nullptr;
    platform.begin(application);
    while (platform.has_pending_loads() && !platform.should_quit())
        platform.run_frame(application);

    using clock = std::chrono::steady_clock;
    const clock::time_point start = clock::now();
    const double cpu_start = process_cpu_seconds();
    int frames = 0;
    double elapsed = 0.0;
    while (elapsed < run_seconds && !platform.should_quit()) {
        platform.run_frame(application);
        ++frames;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    }
    c_run_result result;
    result.cores = (process_cpu_seconds() - cpu_start) / elapsed;
    result.frames_per_second = frames / elapsed;
    platform.end(application);
    return result;
}

// The window libraries start once per process, so every run has a process of its own.
c_run_result run_title_in_child(bool paced)
{
    int pipe_ends[2];
    c_run_result result;
    if (pipe(pipe_ends) != 0)
        return result;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_ends[0]);
        const c_run_result r = run_title(paced);
        const ssize_t written = write(pipe_ends[1], &r, sizeof r);
        _exit(written == ssize_t(sizeof r) ? 0 : 1);
    }
    close(pipe_ends[1]);
    if (read(pipe_ends[0], &result, sizeof result) != ssize_t(sizeof result))
        result = c_run_result();
    close(pipe_ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

void bm_title_state(benchmark::State& state, bool paced)
{
    c_run_result result;
    for (auto _ : state)
        result = run_title_in_child(paced);
    state.counters["cores"] = result.cores;
    state.counters["frames_per_second"] = result.frames_per_second;
    g_results[paced ? "paced" : "unpaced"] = result;
}
BENCHMARK_CAPTURE(bm_title_state, unpaced, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(bm_title_state, paced, true)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::puts("bench_frame_pacing needs a display: run it as xvfb-run -a bench/bench_frame_pacing");
        return 0;
    }
    // The game's data, silent audio, and a user folder of its own.
    std::filesystem::current_path(KILN_DATA_DIR "/hollowmere");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "kiln_bench_pacing_XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, r] : g_results)
        std::printf("title state %s: %.2f cores, %.0f frames a second%s\n", name.c_str(), r.cores,
                    r.frames_per_second,
                    name == "paced" ? " (goal: at most 0.5 cores; 1.6 to 4.0 before pacing)" : "");
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return 0;
}
