// BMP decoding against stb_image on the same 1024 x 1024 files, and the loading frames of 200
// queued textures through the platform's real loop (needs a display: run under xvfb-run).

#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/kiln_platform_desktop.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
std::filesystem::path g_folder;

void put_u16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// An uncompressed BMP of noise-free but varied pixels.
void write_bmp(const std::filesystem::path& path, int w, int h, int bits)
{
    const uint32_t stride = ((uint32_t(bits) * w + 31) >> 5) << 2;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put_u32(out, 54 + stride * h);
    put_u32(out, 0);
    put_u32(out, 54);
    put_u32(out, 40);
    put_u32(out, uint32_t(w));
    put_u32(out, uint32_t(h));
    put_u16(out, 1);
    put_u16(out, uint16_t(bits));
    put_u32(out, 0);
    put_u32(out, stride * h);
    put_u32(out, 2835);
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    for (int y = 0; y < h; ++y)
        for (uint32_t x = 0; x < stride; ++x)
            out.push_back(uint8_t(x * 7 + y * 13));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

std::string file_for(int bits) { return (g_folder / ("decode_" + std::to_string(bits) + ".bmp")).string(); }

void bm_decode_ours(benchmark::State& state)
{
    const std::string path = file_for(int(state.range(0)));
    for (auto _ : state) {
        c_bitmap b;
        if (!b.load(path))
            state.SkipWithError("cannot read the file");
        benchmark::DoNotOptimize(b.m_p_pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024 * (state.range(0) / 8));
}

void bm_decode_stb(benchmark::State& state)
{
    const std::string path = file_for(int(state.range(0)));
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 0);
        if (!p)
            state.SkipWithError("stb cannot read the file");
        benchmark::DoNotOptimize(p);
        stbi_image_free(p);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024 * (state.range(0) / 8));
}

BENCHMARK(bm_decode_ours)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_decode_stb)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

// The loop reads the time through the platform's clock; this one also keeps every reading of
// the current frame, which marks where each load step began and ended.
std::vector<double> g_stamps;
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

uint32_t recording_clock()
{
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
    g_stamps.push_back(ms);
    return uint32_t(ms);
}

// 200 textures of 64 to 512 pixels a side, requested at once and loaded by the platform's
// own loading frames. A frame's loading slice runs from the first reading to the one that ends
// the loop; the loads inside it lie between consecutive readings.
void bm_loading_frames(benchmark::State& state)
{
    c_platform platform;
    i_platform_state_machine machine;
    platform.init();
    platform.m_p_clock = recording_clock;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(g_folder);
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) {
        const int side = 64 << (i % 4);
        names.push_back("queue/t" + std::to_string(i) + ".bmp");
        write_bmp(g_folder / "textures" / names.back(), side, side, (i % 2) ? 32 : 24);
    }
    platform.begin(machine);

    double largest_frame = 0, largest_slice = 0, largest_load = 0, largest_slice_before_last_load = 0;
    int frames = 0;
    for (auto _ : state) {
        platform.release_resources();
        for (const std::string& name : names)
            platform.get_material(name, false);
        while (platform.has_pending_loads()) {
            g_stamps.clear();
            const auto t0 = std::chrono::steady_clock::now();
            platform.run_frame(machine);
            const double frame = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
            largest_frame = std::max(largest_frame, frame);
            // Readings: slice start, one before each load, the one that ends the loop, and the
            // update clock's reset after the swap.
            const std::size_t n = g_stamps.size();
            if (n < 4)
                continue;
            const double slice = g_stamps[n - 2] - g_stamps[0];
            const double last_load = g_stamps[n - 2] - g_stamps[n - 3];
            for (std::size_t i = 2; i + 1 < n; ++i)
                largest_load = std::max(largest_load, g_stamps[i] - g_stamps[i - 1]);
            largest_slice = std::max(largest_slice, slice);
            largest_slice_before_last_load = std::max(largest_slice_before_last_load, slice - last_load);
        }
    }
    state.counters["frames"] = frames;
    state.counters["largest_frame_ms"] = largest_frame;
    state.counters["largest_slice_ms"] = largest_slice;
    state.counters["largest_load_ms"] = largest_load;
    std::printf("loading 200 textures in %d frames: largest loading slice %.2f ms, largest single load %.2f ms, "
                "largest slice before its last load %.2f ms (%s 15 ms); largest whole frame with its swap %.2f ms\n",
                frames, largest_slice, largest_load, largest_slice_before_last_load,
                largest_slice_before_last_load < 15.0 ? "under" : "OVER", largest_frame);
    platform.release_resources();
    std::filesystem::current_path(previous);
    platform.end(machine);
}

BENCHMARK(bm_loading_frames)->Iterations(3)->Unit(benchmark::kMillisecond);

// Keeps the mean real time of each run so the ratios can be printed at the end.
class c_ratio_reporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> m_times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
}

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    g_folder = std::filesystem::temp_directory_path() / ("kiln_bench_bitmap_" + std::to_string(getpid()));
    write_bmp(file_for(24), 1024, 1024, 24);
    write_bmp(file_for(32), 1024, 1024, 32);

    benchmark::Initialize(&argc, argv);
    c_ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int bits : {24, 32}) {
        const std::string arg = "/" + std::to_string(bits);
        const auto ours = reporter.m_times.find("bm_decode_ours" + arg);
        const auto stb = reporter.m_times.find("bm_decode_stb" + arg);
        if (ours != reporter.m_times.end() && stb != reporter.m_times.end())
            std::printf("decode %d-bit 1024x1024: ours / stb_image = %.3f (%s)\n", bits, ours->second / stb->second,
                        ours->second <= stb->second ? "ours at least as fast" : "ours SLOWER");
    }
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
