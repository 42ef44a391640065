// What the frame benchmarks share: a scratch or data working folder, a screen that is a real
// window under a display and a bare 800x600 size without one, a main over the game's data,
// medians of timed runs and allocation counts, the bare-parse and read-and-parse measures over
// the files a load reads, and a reporter that keeps each benchmark's time for the summary lines
// printed after the table.
#pragma once

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_machine.h"
#include "kiln2/kiln_xml_parse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace kiln_bench
{
// A fresh folder under the temporary one, made the working folder for the benchmark's life and
// removed with everything in it afterwards.
class scratch_folder
{
public:
    explicit scratch_folder(const char* prefix)
    {
        m_previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        std::filesystem::current_path(m_root);
    }

    // Links each of `names` from `from` into the folder.
    void link(const std::filesystem::path& from, std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            std::filesystem::create_symlink(from / name, m_root / name);
    }

    // Links everything in `from` into the folder: the program reads its data as from there, and
    // what it writes (an autosave, a progress file) lands in the scratch folder instead.
    void link_all(const std::filesystem::path& from) const
    {
        for (const auto& entry : std::filesystem::directory_iterator(from))
            std::filesystem::create_symlink(entry.path(), m_root / entry.path().filename());
    }

    const std::filesystem::path& path() const { return m_root; }

    ~scratch_folder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }

    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_root;
};

// The working folder set to `path` for the object's life, as the programs run from their data.
class working_folder
{
public:
    explicit working_folder(const std::filesystem::path& path) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }

    ~working_folder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }

    working_folder(const working_folder&) = delete;
    working_folder& operator=(const working_folder&) = delete;

private:
    std::filesystem::path m_previous;
};

// The platform's screen: a window when there is a display, otherwise an 800x600 size with nothing
// drawn, so that the logic alone can be measured anywhere.
class screen
{
public:
    explicit screen(c_platform& platform) : m_platform(platform)
    {
        const char* display = std::getenv("DISPLAY");
        m_windowed = display && *display;
        if (m_windowed) {
            platform.init();
            uint16_t width = 0, height = 0;
            platform.update_screen_size(width, height);
            platform.set_screen_size(m_machine, width, height, platform);
        } else {
            platform.set_screen_size(m_machine, 800, 600, platform);
        }
    }

    ~screen()
    {
        if (!m_windowed)
            return;
        m_platform.release_resources();
        if (m_platform.m_p_sound_engine) {
            m_platform.m_p_sound_engine->drop();
            m_platform.m_p_sound_engine = nullptr;
        }
    }

    bool windowed() const { return m_windowed; }

    // How the summary lines say where the frame was measured.
    const char* where() const { return m_windowed ? "at 800x600" : "(no display: nothing drawn)"; }

    screen(const screen&) = delete;
    screen& operator=(const screen&) = delete;

private:
    c_platform& m_platform;
    i_platform_state_machine m_machine;
    bool m_windowed = false;
};

// A benchmark program's main over the game's generated data in `data`: the benchmark's flags
// read, sound sent nowhere, `data` the working folder and the platform's screen set up around
// `body(platform, screen)`, which registers and runs the benchmarks and prints the figures.
template <typename F> int main_on_data(int argc, char** argv, const std::filesystem::path& data, F&& body)
{
    benchmark::Initialize(&argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    {
        working_folder folder(data);
        c_platform platform;
        screen shown(platform);
        body(platform, shown);
    }
    benchmark::Shutdown();
    return 0;
}

// The median time of `count` runs of `timed`, in `Unit` (milliseconds unless given): `before` and
// `after` run around each one, untimed.
template <typename Unit = std::milli, typename B, typename F, typename A>
double median_time(int count, B&& before, F&& timed, A&& after)
{
    using clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        before();
        const clock::time_point start = clock::now();
        timed();
        times.push_back(std::chrono::duration<double, Unit>(clock::now() - start).count());
        after();
    }
    std::nth_element(times.begin(), times.begin() + count / 2, times.end());
    return times[static_cast<std::size_t>(count / 2)];
}

// Heap allocations a call of `step` makes, on average over `count` calls.
template <typename F> double allocations_per_call(int count, F&& step)
{
    const size_t before = kiln::allocation_count();
    for (int i = 0; i < count; ++i)
        step();
    return static_cast<double>(kiln::allocation_count() - before) / count;
}

inline std::string read_text(const std::string& path)
{
    c_file_buffer buffer;
    if (c_file::read_whole_file(path, buffer, 1) != c_file::read_status::ok) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return std::string(static_cast<const char*>(buffer.data()), buffer.size() - 1);
}

// The files parsed from memory by RapidXML alone: the floor a load is measured against.
inline void bare_parse(benchmark::State& state, const std::vector<std::string>& files)
{
    std::vector<std::string> texts;
    size_t bytes = 0;
    for (const std::string& f : files) {
        texts.push_back(read_text(f));
        bytes += texts.back().size();
    }
    std::vector<char> buffer;
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    for (auto _ : state)
        for (const std::string& text : texts) {
            buffer.assign(text.c_str(), text.c_str() + text.size() + 1);
            document->parse<0>(buffer.data());
            benchmark::DoNotOptimize(document->first_node());
            document->clear();
        }
    state.counters["files"] = static_cast<double>(texts.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The same files read from disk and parsed into the engine's documents: the share of a load that
// is file reading.
inline void read_and_parse(benchmark::State& state, const std::vector<std::string>& files)
{
    auto document = std::make_unique<c_xml_document>();
    for (auto _ : state)
        for (const std::string& f : files) {
            document->load_file(f);
            benchmark::DoNotOptimize(document->first_node());
        }
}

// Prints as usual and keeps each benchmark's time per iteration in nanoseconds: the median where
// the benchmark ran with repetitions, wall time where it asked for it.
class summary_reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[name] = time(run);
                m_has_median[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !m_has_median[name]) {
                m_times[name] = time(run);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 for a benchmark that did not run.
    double get(const std::string& name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }

private:
    static double time(const Run& run)
    {
        const double t = run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        return t * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
               benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    std::map<std::string, double> m_times;
    std::map<std::string, bool> m_has_median;
};
}
