// The generated sounds: every file of the sound table is a 16-bit PCM WAV that the sound layer
// decodes, the music loops wrap without a click and differ from each other, and the nine chimes
// have nine rising pitches.

#include "h/capplicationdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const std::string data_dir = std::string(KILN_TEST_DATA_DIR) + "/hollowmere/";

struct wav
{
    std::string error; // empty when the file is a mono or stereo 16-bit PCM WAV
    uint32_t rate = 0;
    std::vector<int16_t> samples; // the first channel
};

uint32_t get_u32(const std::vector<char>& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t get_u16(const std::vector<char>& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

wav read_wav(const std::string& path)
{
    wav w;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
        w.error = "no RIFF WAVE header";
        return w;
    }
    uint16_t channels = 0, bits = 0, format = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = get_u32(b, at + 4);
        if (at + 8 + size > b.size()) {
            w.error = "chunk runs past the end";
            return w;
        }
        if (!std::memcmp(b.data() + at, "fmt ", 4) && size >= 16) {
            format = get_u16(b, at + 8);
            channels = get_u16(b, at + 10);
            w.rate = get_u32(b, at + 12);
            bits = get_u16(b, at + 22);
        } else if (!std::memcmp(b.data() + at, "data", 4)) {
            if (format != 1 || bits != 16 || channels == 0) {
                w.error = "not 16-bit PCM";
                return w;
            }
            for (size_t i = at + 8; i + 2 * channels <= at + 8 + size; i += 2 * channels)
                w.samples.push_back(static_cast<int16_t>(get_u16(b, i)));
            return w;
        }
        at += 8 + size + (size & 1);
    }
    w.error = "no data chunk";
    return w;
}

int peak(const std::vector<int16_t>& s)
{
    int p = 0;
    for (int16_t v : s)
        p = std::max(p, std::abs(int(v)));
    return p;
}

// The median size of the step between neighbouring samples.
double median_step(const std::vector<int16_t>& s)
{
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps[steps.size() / 2];
}

// The lag of the strongest autocorrelation between 400 and 2000 Hz, as a frequency.
double estimate_pitch(const std::vector<int16_t>& s, uint32_t rate)
{
    const size_t begin = rate / 50, length = rate / 10;
    double best = -1e300;
    size_t best_lag = 0;
    for (size_t lag = rate / 2000; lag <= rate / 400; ++lag) {
        double sum = 0.0;
        for (size_t i = begin; i < begin + length; ++i)
            sum += double(s[i]) * s[i + lag];
        if (sum > best) {
            best = sum;
            best_lag = lag;
        }
    }
    return double(rate) / double(best_lag);
}

std::vector<std::string> table_files()
{
    c_application_data data;
    data.build_sound_table();
    const c_sound* slots[] = {&data.sfx_music_0, &data.sfx_music_1, &data.sfx_music_2,    &data.sfx_music_3,
                              &data.sfx_music_4, &data.sfx_music_5, &data.item_found,     &data.error,
                              &data.puzzle_complete, &data.puzzle_discovery, &data.aphid, &data.bee,
                              &data.cricket,     &data.dragonfly,   &data.fly_loop,       &data.grub,
                              &data.maggot,      &data.moth,        &data.roll_stone,     &data.stag};
    std::vector<std::string> files;
    for (const c_sound* slot : slots)
        files.push_back(slot->file_name);
    for (const c_sound& slot : data.glowworm_sounds)
        files.push_back(slot.file_name);
    return files;
}
}

TEST(game_sounds, EveryTableFileIsAnAudible16BitPcmWav)
{
    const std::vector<std::string> files = table_files();
    ASSERT_EQ(files.size(), 29u);
    for (const std::string& name : files) {
        const wav w = read_wav(data_dir + name);
        EXPECT_EQ(w.error, "") << name;
        EXPECT_GT(w.samples.size(), w.rate / 10) << name;
        EXPECT_GT(peak(w.samples), 8000) << name;
    }
}

TEST(game_sounds, MusicLoopsWrapWithoutAClickAndDiffer)
{
    std::vector<std::vector<int16_t>> tracks;
    for (int k = 0; k < 6; ++k) {
        const std::string name = "sounds/sfx_music_" + std::to_string(k) + ".wav";
        const wav w = read_wav(data_dir + name);
        ASSERT_EQ(w.error, "") << name;
        const std::vector<int16_t>& s = w.samples;
        // A few seconds long.
        EXPECT_GE(s.size(), 2u * w.rate) << name;
        EXPECT_LE(s.size(), 10u * w.rate) << name;
        // The wrap from the last sample to the first is an ordinary step (a cut at any other
        // place jumps by thousands), and the loop is not silent at its ends (a fade to silence
        // would hide a click at the cost of a gap).
        const double seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, 2.0 * median_step(s)) << name;
        int ends = 0;
        for (size_t i = 0; i < w.rate / 20; ++i)
            ends = std::max({ends, std::abs(int(s[i])), std::abs(int(s[s.size() - 1 - i]))});
        EXPECT_GT(ends, 1000) << name;
        for (const std::vector<int16_t>& other : tracks)
            EXPECT_NE(other, s) << name;
        tracks.push_back(s);
    }
}

TEST(game_sounds, GlowwormChimesRiseThroughNineDistinctPitches)
{
    double previous = 0.0;
    for (int k = 1; k <= 9; ++k) {
        const std::string name = "sounds/glowworms/" + std::to_string(k) + ".wav";
        const wav w = read_wav(data_dir + name);
        ASSERT_EQ(w.error, "") << name;
        const double pitch = estimate_pitch(w.samples, w.rate);
        // At least a whole tone above the one before.
        EXPECT_GT(pitch, previous * 1.1) << name << " " << pitch << " Hz after " << previous;
        previous = pitch;
    }
}

TEST(game_sounds, TheSoundLayerDecodesEveryFile)
{
    i_sound_engine* engine = c_sdl_sound_engine::create();
    if (!engine)
        GTEST_SKIP() << "no audio device, not even the dummy driver";
    for (const std::string& name : table_files()) {
        Mix_Chunk* chunk = Mix_LoadWAV((data_dir + name).c_str());
        EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    i_sound* music = engine->play_2d(data_dir + "sounds/sfx_music_3.wav", true, 0.5f);
    EXPECT_NE(music, nullptr);
    if (music) {
        music->stop();
        music->drop();
    }
    engine->drop();
}
