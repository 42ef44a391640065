#pragma once
// What the chapters' benchmarks share: the documents a chapter's enter reads, and that enter
// timed on a platform that is never started.

#include "h/capplicationdata.h"

#include "bench_scene_files.h"

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kiln_bench
{
// The font, each level with its layers' tile files and animations, then the character.
inline std::vector<std::string> chapter_files_read(std::initializer_list<const char*> levels, const std::string& character)
{
    std::vector<std::string> files{"font/font_desc.xml"};
    for (const char* level : levels)
        for (const std::string& file : scene_files_read(level))
            files.push_back(file);
    files.push_back(character);
    return files;
}

// The chapter's enter: its texture requests are queued, and dropped again between runs as a
// state switch does.
template <typename CHAPTER> void chapter_enter(benchmark::State& state)
{
    c_platform platform;
    i_platform_state_machine machine;
    platform.set_screen_size(machine, 800, 600, platform);
    c_application_data data;
    data.persistent.set_report_hosts("", "", 80);
    data.build_sound_table();
    for (auto _ : state) {
        auto* chapter = KILN_NEW CHAPTER();
        chapter->enter(platform, data);
        state.PauseTiming();
        delete chapter;
        platform.release_resources();
        data.music_current = nullptr;
        state.ResumeTiming();
    }
}
}
