// The game's sounds: six music loops, the four game effects, ten insect effects and the nine
// glow-worm chimes, all synthesised and written as 16-bit PCM WAV, mono at 22050 Hz.
//
// Music loops are built in a circular buffer: every note that runs past the end of the loop
// continues at its start, and every held tone completes a whole number of cycles in the loop,
// so a looped track has no click where it wraps.

#include "generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr int sample_rate = 22050;
constexpr double two_pi = 6.283185307179586;

typedef std::vector<double> samples;

// A fixed generator of our own, so the same source always gives the same bytes.
class c_noise
{
public:
    explicit c_noise(uint32_t seed) : m_state(seed) {}

    // Uniform in [-1, 1).
    double next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / 8388608.0 - 1.0;
    }

    uint32_t next_int(uint32_t n)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 16) % n;
    }

private:
    uint32_t m_state;
};

double note_frequency(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

int seconds_to_samples(double s) { return static_cast<int>(s * sample_rate + 0.5); }

void put_u32(std::ofstream& out, uint32_t v)
{
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(b, 4);
}

void put_u16(std::ofstream& out, uint16_t v)
{
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(b, 2);
}

// Scaled so the loudest sample reaches peak.
void write_wav(const std::filesystem::path& path, const samples& s, double peak)
{
    double highest = 0.0;
    for (double v : s)
        highest = std::max(highest, std::fabs(v));
    const double scale = highest > 0.0 ? peak / highest : 0.0;

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    const uint32_t data_size = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    put_u32(out, 36 + data_size);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put_u32(out, 16);
    put_u16(out, 1); // PCM
    put_u16(out, 1); // mono
    put_u32(out, sample_rate);
    put_u32(out, sample_rate * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, data_size);
    for (double v : s) {
        const long q = std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767.0);
        put_u16(out, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A struck, bell-like tone: a few inharmonic partials that die away, higher ones faster.
// Added at start; with wrap, samples past the end continue at the beginning.
void add_chime(samples& s, int start, double frequency, double seconds, double amplitude, bool wrap)
{
    static const double ratios[] = {1.0, 2.0, 2.76, 4.07};
    static const double levels[] = {1.0, 0.45, 0.22, 0.1};
    const int n = seconds_to_samples(seconds);
    const int attack = seconds_to_samples(0.004);
    const int size = static_cast<int>(s.size());
    for (int i = 0; i < n; ++i) {
        int at = start + i;
        if (at >= size) {
            if (!wrap)
                break;
            at %= size;
        }
        const double t = static_cast<double>(i) / sample_rate;
        const double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
        // Fades to exactly zero at its end, so no note is ever cut off.
        const double tail = 1.0 - static_cast<double>(i) / n;
        double v = 0.0;
        for (int p = 0; p < 4; ++p)
            v += levels[p] * std::sin(two_pi * frequency * ratios[p] * t) * std::exp(-t * (3.0 + 2.5 * p) / seconds);
        s[at] += amplitude * rise * tail * v;
    }
}

// A soft rounded tone with a slow swell, for bass notes.
void add_soft_tone(samples& s, int start, double frequency, double seconds, double amplitude)
{
    const int n = seconds_to_samples(seconds);
    const int size = static_cast<int>(s.size());
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double shape = std::sin(3.141592653589793 * i / n); // zero at both ends
        const double v = std::sin(two_pi * frequency * t) + 0.25 * std::sin(two_pi * 2.0 * frequency * t);
        s[(start + i) % size] += amplitude * shape * shape * v;
    }
}

// A held tone that completes a whole number of cycles (and of slow swells) within the buffer.
void add_drone(samples& s, double frequency, double amplitude, int swells)
{
    const double seconds = static_cast<double>(s.size()) / sample_rate;
    const double cycles = std::max(1.0, std::round(frequency * seconds));
    const int size = static_cast<int>(s.size());
    for (int i = 0; i < size; ++i) {
        const double x = static_cast<double>(i) / size; // 0..1 over the loop
        const double swell = 0.65 + 0.35 * std::sin(two_pi * swells * x);
        s[i] += amplitude * swell * std::sin(two_pi * cycles * x);
    }
}

struct music_style
{
    int root;          // semitones from A4
    const int* scale;  // semitone steps within an octave
    int scale_size;
    double bpm;
    int beats;
    uint32_t seed;
    double chime_seconds;
};

// A melody of chimes over a bass line and a drone, in a pentatonic or modal scale.
samples make_music(const music_style& m)
{
    const int beat = seconds_to_samples(60.0 / m.bpm);
    samples s(static_cast<size_t>(beat) * m.beats, 0.0);
    c_noise random(m.seed);

    add_drone(s, note_frequency(m.root - 24), 0.10, 2);
    add_drone(s, note_frequency(m.root - 17), 0.05, 3);

    for (int b = 0; b < m.beats; b += 2) {
        const int degree = (b / 2) % 2 == 0 ? 0 : m.scale[random.next_int(static_cast<uint32_t>(m.scale_size))];
        add_soft_tone(s, b * beat, note_frequency(m.root - 12 + degree), 2.0 * beat / sample_rate, 0.22);
    }

    int previous = 0;
    for (int half = 0; half < m.beats * 2; ++half) {
        // Rests now and then, and on a few fixed places, so tracks breathe.
        if (random.next_int(5) == 0 || half % 8 == 7)
            continue;
        int step = previous + static_cast<int>(random.next_int(5)) - 2;
        step = std::clamp(step, 0, m.scale_size * 2 - 1);
        previous = step;
        const int semitones = m.scale[step % m.scale_size] + 12 * (step / m.scale_size);
        const double amplitude = half % 2 == 0 ? 0.30 : 0.2;
        add_chime(s, half * beat / 2, note_frequency(m.root + semitones), m.chime_seconds, amplitude, true);
    }
    return s;
}

samples silence(double seconds) { return samples(static_cast<size_t>(seconds_to_samples(seconds)), 0.0); }

// A sound that fades in and out over its whole length.
double window(int i, int n)
{
    const double x = static_cast<double>(i) / n;
    const double edge = 0.08;
    if (x < edge)
        return x / edge;
    if (x > 1.0 - edge)
        return (1.0 - x) / edge;
    return 1.0;
}

// One-pole low-pass of noise: rustles, rumbles and wings.
samples filtered_noise(int n, double cutoff_hz, uint32_t seed)
{
    c_noise random(seed);
    samples s(static_cast<size_t>(n));
    const double a = std::exp(-two_pi * cutoff_hz / sample_rate);
    double y = 0.0;
    for (int i = 0; i < n; ++i) {
        y = (1.0 - a) * random.next() + a * y;
        s[i] = y;
    }
    return s;
}

// A buzzing insect: a rich tone with wobbling pitch and beating wings.
samples make_buzz(double seconds, double frequency, double wing_hz, double vibrato)
{
    const int n = seconds_to_samples(seconds);
    samples s(static_cast<size_t>(n));
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double f = frequency * (1.0 + vibrato * std::sin(two_pi * 5.0 * t));
        phase += f / sample_rate;
        double v = 0.0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin(two_pi * h * phase) / h;
        const double wings = 0.7 + 0.3 * std::sin(two_pi * wing_hz * t);
        s[i] = v * wings * window(i, n);
    }
    return s;
}

// A tone gliding between two pitches, under an envelope.
void add_glide(samples& s, int start, int n, double from_hz, double to_hz, double amplitude)
{
    double phase = 0.0;
    for (int i = 0; i < n && start + i < static_cast<int>(s.size()); ++i) {
        const double x = static_cast<double>(i) / n;
        phase += (from_hz + (to_hz - from_hz) * x) / sample_rate;
        s[start + i] += amplitude * std::sin(two_pi * phase) * std::sin(3.141592653589793 * x);
    }
}

void make_effects(const c_data_folder& folder)
{
    // Game effects.
    {
        samples s = silence(0.9);
        const int notes[] = {3, 7, 10}; // C, E, G above the fifth octave's A
        for (int k = 0; k < 3; ++k)
            add_chime(s, seconds_to_samples(0.08 * k), note_frequency(12 + notes[k]), 0.6, 0.5, false);
        write_wav(folder.file("sounds/item_found.wav"), s, 0.7);
    }
    {
        samples s = silence(0.45);
        add_glide(s, 0, seconds_to_samples(0.2), 196.0, 185.0, 0.5);
        add_glide(s, seconds_to_samples(0.2), seconds_to_samples(0.25), 147.0, 139.0, 0.5);
        // A touch of the third harmonic makes it a gentle buzz rather than a pure tone.
        add_glide(s, 0, seconds_to_samples(0.2), 588.0, 555.0, 0.12);
        add_glide(s, seconds_to_samples(0.2), seconds_to_samples(0.25), 441.0, 417.0, 0.12);
        write_wav(folder.file("sounds/error.wav"), s, 0.6);
    }
    {
        samples s = silence(2.0);
        const int notes[] = {-9, -5, -2, 3, 7};
        for (int k = 0; k < 5; ++k)
            add_chime(s, seconds_to_samples(0.12 * k), note_frequency(notes[k] + 12), 1.4, 0.4, false);
        for (int k = 0; k < 3; ++k)
            add_chime(s, seconds_to_samples(0.7), note_frequency(notes[k + 1]), 1.2, 0.3, false);
        write_wav(folder.file("sounds/puzzle_complete.wav"), s, 0.75);
    }
    {
        samples s = silence(1.2);
        c_noise random(77);
        for (int k = 0; k < 12; ++k) {
            const int semitones = 14 + static_cast<int>(random.next_int(14));
            add_chime(s, seconds_to_samples(0.05 * k), note_frequency(semitones), 0.5, 0.25, false);
        }
        write_wav(folder.file("sounds/puzzle_discovery.wav"), s, 0.6);
    }

    // Insects and things of the garden.
    {
        samples s = silence(0.3);
        add_glide(s, 0, seconds_to_samples(0.12), 1800.0, 2600.0, 0.5);
        add_glide(s, seconds_to_samples(0.14), seconds_to_samples(0.12), 2200.0, 3000.0, 0.4);
        write_wav(folder.file("sounds/effects/aphid.wav"), s, 0.5);
    }
    write_wav(folder.file("sounds/effects/bee.wav"), make_buzz(1.0, 220.0, 11.0, 0.03), 0.5);
    {
        samples s = silence(0.7);
        for (int chirp = 0; chirp < 3; ++chirp) {
            const int start = seconds_to_samples(0.06 + 0.2 * chirp);
            const int n = seconds_to_samples(0.09);
            for (int i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / sample_rate;
                const double pulses = std::max(0.0, std::sin(two_pi * 45.0 * t));
                s[start + i] += std::sin(two_pi * 4200.0 * t) * pulses * window(i, n);
            }
        }
        write_wav(folder.file("sounds/effects/cricket.wav"), s, 0.45);
    }
    {
        const int n = seconds_to_samples(0.8);
        samples s = filtered_noise(n, 900.0, 11);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / sample_rate;
            s[i] *= (0.55 + 0.45 * std::sin(two_pi * 32.0 * t)) * window(i, n);
        }
        write_wav(folder.file("sounds/effects/dragonfly.wav"), s, 0.55);
    }
    write_wav(folder.file("sounds/effects/fly_loop.wav"), make_buzz(1.0, 170.0, 19.0, 0.06), 0.45);
    {
        const int n = seconds_to_samples(0.5);
        samples s = filtered_noise(n, 300.0, 23);
        for (int i = 0; i < n; ++i)
            s[i] *= 0.6 * window(i, n);
        add_glide(s, 0, n, 130.0, 60.0, 0.08);
        write_wav(folder.file("sounds/effects/grub.wav"), s, 0.6);
    }
    {
        samples s = silence(0.55);
        for (int k = 0; k < 3; ++k)
            add_glide(s, seconds_to_samples(0.16 * k), seconds_to_samples(0.1), 520.0 - 60.0 * k, 240.0, 0.5);
        write_wav(folder.file("sounds/effects/maggot.wav"), s, 0.5);
    }
    {
        const int n = seconds_to_samples(0.7);
        samples s = filtered_noise(n, 500.0, 31);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / sample_rate;
            s[i] *= std::pow(std::max(0.0, std::sin(two_pi * 14.0 * t)), 2.0) * window(i, n);
        }
        write_wav(folder.file("sounds/effects/moth.wav"), s, 0.4);
    }
    {
        const int n = seconds_to_samples(1.2);
        samples s = filtered_noise(n, 120.0, 41);
        c_noise random(43);
        for (int i = 0; i < n; ++i)
            s[i] *= window(i, n);
        for (int k = 0; k < 5; ++k)
            add_glide(s, seconds_to_samples(0.2 * k + 0.01 * random.next_int(8)), seconds_to_samples(0.08), 90.0,
                      55.0, 0.04);
        write_wav(folder.file("sounds/effects/roll_stone.wav"), s, 0.7);
    }
    {
        samples s = silence(0.5);
        for (int k = 0; k < 2; ++k) {
            const int start = seconds_to_samples(0.04 + 0.22 * k);
            const int n = seconds_to_samples(0.05);
            samples click = filtered_noise(n, 3000.0, 53 + k);
            for (int i = 0; i < n; ++i) {
                const double t = static_cast<double>(i) / sample_rate;
                const double decay = std::exp(-t * 90.0);
                s[start + i] += (click[i] * 2.0 + std::sin(two_pi * 900.0 * t)) * decay;
            }
        }
        write_wav(folder.file("sounds/effects/stag.wav"), s, 0.6);
    }
}

// Nine chimes rising through a pentatonic scale, so the chime puzzle's notes are told apart.
void make_glowworms(const c_data_folder& folder)
{
    const int notes[9] = {3, 5, 7, 10, 12, 15, 17, 19, 22}; // C5 D5 E5 G5 A5 C6 D6 E6 G6
    for (int k = 0; k < 9; ++k) {
        samples s = silence(1.1);
        add_chime(s, 0, note_frequency(notes[k]), 1.0, 0.6, false);
        write_wav(folder.file("sounds/glowworms/" + std::to_string(k + 1) + ".wav"), s, 0.7);
    }
}

void make_music_tracks(const c_data_folder& folder)
{
    static const int major_pentatonic[] = {0, 2, 4, 7, 9};
    static const int minor_pentatonic[] = {0, 3, 5, 7, 10};
    static const int dorian[] = {0, 2, 3, 5, 7, 9, 10};
    static const int lydian[] = {0, 2, 4, 6, 7, 9, 11};
    // Title, then one for each chapter: different keys, scales, tempi and melodies.
    const music_style styles[6] = {
        {-9, major_pentatonic, 5, 84.0, 8, 1001, 1.6},  // C, calm
        {-7, major_pentatonic, 5, 100.0, 8, 2002, 1.2}, // D, bright
        {-4, minor_pentatonic, 5, 92.0, 8, 3003, 1.4},  // F, dusky
        {-2, dorian, 7, 108.0, 8, 4004, 1.0},           // G, busy
        {-12, lydian, 7, 76.0, 6, 5005, 1.8},           // A, dreamy
        {-5, minor_pentatonic, 5, 120.0, 8, 6006, 0.9}, // E, quick
    };
    for (int k = 0; k < 6; ++k)
        write_wav(folder.file("sounds/sfx_music_" + std::to_string(k) + ".wav"), make_music(styles[k]), 0.8);
}
}

void make_game_sounds(const c_data_folder& folder)
{
    make_music_tracks(folder);
    make_effects(folder);
    make_glowworms(folder);
}
