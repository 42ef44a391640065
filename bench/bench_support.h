// What the game's frame benchmarks share: a scratch working folder, a screen that is a real
// window under a display and a bare 800x600 size without one, and a reporter that keeps each
// benchmark's time for the summary lines printed after the table.
#pragma once

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_machine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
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
