// Laying out a 256-character text that wraps over several lines, in a font of printable ASCII
// with kerning pairs: the cost of one set_text, printed per glyph. Text is laid out only when it
// changes, never per frame.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"

#include "kiln2/kiln_ui_component_text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
// Printable ASCII with the generated font's proportions (line height 28, advances 7 to 23) and
// a kerning pair for every capital before every small letter.
std::string write_font()
{
    std::string xml = "<font><common lineHeight=\"28\" base=\"23\" scaleW=\"256\" scaleH=\"256\"/><chars>";
    for (int code = 32; code <= 126; ++code) {
        const int i = code - 32;
        xml += "<char id=\"" + std::to_string(code) + "\" x=\"" + std::to_string(i % 12 * 21) + "\" y=\"" +
               std::to_string(i / 12 * 30) + "\" width=\"16\" height=\"20\" xoffset=\"1\" yoffset=\"4\" xadvance=\"" +
               std::to_string(7 + i % 17) + "\"/>";
    }
    xml += "</chars><kernings>";
    for (int first = 'A'; first <= 'Z'; ++first)
        for (int second = 'a'; second <= 'z'; ++second)
            xml += "<kerning first=\"" + std::to_string(first) + "\" second=\"" + std::to_string(second) +
                   "\" amount=\"-1\"/>";
    xml += "</kernings></font>";
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kiln_bench_font_" + std::to_string(getpid()) + ".xml");
    std::ofstream(path) << xml;
    return path.string();
}

std::string sample_text()
{
    const std::string words = "The Grub climbs the Thistle stem, Ants march by the Old Well and Seeds fall. ";
    std::string text;
    while (text.size() < 256)
        text += words;
    return text.substr(0, 256);
}

void bm_lay_out_wrapped_text(benchmark::State& state)
{
    const std::string path = write_font();
    c_ui_font font(nullptr, path);
    std::filesystem::remove(path);
    const std::string text = sample_text();
    c_ui_component_text component;
    component.set_font(&font);
    component.set_alignment(4);
    for (auto _ : state) {
        component.set_text(text, rgba(255, 255, 255, 255));
        benchmark::DoNotOptimize(component.m_buffer.get());
    }
    state.counters["lines"] = static_cast<double>(component.m_lines.size());
    state.counters["glyphs"] = component.m_glyph_count;
    // Seconds per glyph laid out.
    state.counters["time_per_glyph"] = benchmark::Counter(static_cast<double>(component.m_glyph_count),
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}
BENCHMARK(bm_lay_out_wrapped_text);
}

BENCHMARK_MAIN();
