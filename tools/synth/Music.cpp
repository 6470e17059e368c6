/*
 * Composes a piece from a named style by mixing short synthesised notes into one output buffer.
 * Compose walks the bars in order, derives a three-note chord from the style's progression and
 * lays the parts with a nonzero level over it; the echo comes after the notes. Each note is
 * rendered into its own buffer, which Mix then places in time. One seeded Noise runs through the
 * whole piece, so adding, dropping or reordering a draw changes what is random after it.
 */
#include "Music.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace talom::tools {
namespace {

constexpr int R = Music::RATE;

struct Style {
    double bpm;
    int root;                     // MIDI note of the key
    std::vector<int> scale;       // semitones of the mode
    std::vector<int> progression; // scale degree of each bar's chord
    // Mix gains; zero leaves the part out and skips its random draws too.
    double pad, bass, arp, drums, drone, melody, bell;
    int bassPattern; // 0 held, 1 quarters, 2 eighths
    int arpStep;     // notes per beat
};

const std::map<std::string, Style>& Styles() {
    const std::vector<int> minor = {0, 2, 3, 5, 7, 8, 10}, dorian = {0, 2, 3, 5, 7, 9, 10},
                           phrygian = {0, 1, 3, 5, 7, 8, 10}, mixo = {0, 2, 4, 5, 7, 9, 10},
                           major = {0, 2, 4, 5, 7, 9, 11};
    // Built on the first call and kept, so the reference Compose holds into it stays valid.
    static const std::map<std::string, Style> styles = {
        {"title", {68, 45, minor, {0, 5, 2, 6}, 1.0, 0.6, 0.0, 0.0, 0.5, 0.6, 0.3, 0, 0}},
        {"map", {80, 50, minor, {0, 3, 5, 4}, 0.8, 0.6, 0.5, 0.0, 0.0, 0.2, 0.0, 1, 2}},
        {"home", {66, 48, dorian, {0, 3, 0, 4}, 0.9, 0.5, 0.3, 0.0, 0.0, 0.5, 0.0, 0, 1}},
        {"tense", {100, 40, minor, {0, 0, 5, 4}, 0.6, 0.9, 0.3, 0.6, 0.4, 0.0, 0.0, 2, 2}},
        {"dread", {60, 38, phrygian, {0, 1, 0, 6}, 0.8, 0.5, 0.0, 0.3, 0.9, 0.2, 0.5, 0, 0}},
        {"pulse", {112, 43, minor, {0, 5, 3, 4}, 0.5, 0.9, 0.6, 0.8, 0.2, 0.0, 0.0, 2, 4}},
        {"trader", {90, 52, mixo, {0, 6, 3, 0}, 0.6, 0.6, 0.6, 0.3, 0.0, 0.4, 0.2, 1, 2}},
        {"fanfare", {84, 48, major, {0, 3, 4, 0}, 1.0, 0.7, 0.7, 0.4, 0.0, 0.8, 0.5, 1, 2}},
    };
    return styles;
}

// Equal temperament: note 69 gives 440 Hz and 12 notes halve or double it, so 57 gives 220 Hz.
double Hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Degrees run past the scale in both directions, with the octave rounded down. In a seven-note
// scale, degree 9 is index 2 one octave up, and degree -1 is index 6 one octave down.
int Degree(const Style& s, int degree) {
    const int n = int(s.scale.size());
    const int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    const int idx = ((degree % n) + n) % n;
    return s.root + 12 * oct + s.scale[std::size_t(idx)];
}

// A soft pad note: two detuned saws through a low-pass, slow in, slow out.
Buffer Pad(double hz, double seconds, Noise& n) {
    const double release = 1.2;
    // The release lies beyond the nominal length, so one chord fades while the next swells in.
    Buffer b(R, seconds + release);
    Osc a, c;
    Svf f;
    const double det = n.Range(1.003, 1.007);
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        const double v = a.Saw(hz, R) + c.Saw(hz * det, R);
        b[i] = float(f.Step(v, 700 + 300 * std::sin(t * 0.7), 0.9, R).low *
                     Ahr(t, 0.7, seconds - 0.7, release) * 0.25);
    }
    return b;
}

// The tone holds for 70% of the length, then fades through the remainder and into the extra 0.1 s.
Buffer Bass(double hz, double seconds) {
    Buffer b(R, seconds + 0.1);
    Osc o, s;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        b[i] = float((o.Triangle(hz, R) * 0.6 + s.Sine(hz, R) * 0.6) *
                     Ahr(t, 0.01, seconds * 0.7, seconds * 0.3 + 0.1));
    }
    return b;
}

// A delay line of noise, one period long, is replayed and averaged with its neighbour on each
// pass, which dulls and fades it like a string. At 440 Hz the line has 32000 / 440 = 72 cells; the
// minimum of 2 keeps a neighbour to average with.
Buffer Pluck(double hz, double seconds, Noise& n) {
    Buffer b(R, seconds);
    std::vector<float> line(std::size_t(std::max(2.0, R / hz)));
    for (auto& v : line)
        v = float(n.White());
    Svf f;
    std::size_t k = 0;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const std::size_t next = (k + 1) % line.size();
        const float v = line[k];
        line[k] = float(0.4985 * (line[k] + line[next]));
        k = next;
        b[i] = float(f.Step(v, 3000, 0.7, R).low);
    }
    return b;
}

// Frequency modulation: the modulator runs at 3.5 times the carrier, and its depth dies away
// faster than the loudness, so a bright strike mellows into a plain tone.
Buffer Bell(double hz, double seconds) {
    Buffer b(R, seconds);
    Osc c, m;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        const double mod = m.Sine(hz * 3.5, R) * 2.0 * std::exp(-t * 3.0);
        b[i] = float(std::sin(2.0 * PI * c.Phase() + mod) * std::exp(-t * 1.6) * 0.4);
        // Called only to advance the phase read above; the returned sine is not needed.
        c.Sine(hz, R);
    }
    return b;
}

// The pitch drops from 135 Hz towards 45 Hz, which gives the beat its punch.
Buffer Kick() {
    Buffer b(R, 0.35);
    Osc o;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        b[i] = float(o.Sine(45 + 90 * std::exp(-t * 35), R) * Perc(t, 0.002, 0.12));
    }
    return b;
}

Buffer Hat(Noise& n, double decay) {
    Buffer b(R, 0.12);
    Svf f;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        b[i] = float(f.Step(n.White(), 8000, 0.8, R).high * Perc(t, 0.0005, decay) * 0.35);
    }
    return b;
}

Buffer Snare(Noise& n) {
    Buffer b(R, 0.3);
    Svf f;
    Osc o;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        b[i] =
            float((f.Step(n.White(), 2000, 0.8, R).band * 0.8 + o.Sine(190, R) * 0.3) * Perc(t, 0.001, 0.07));
    }
    return b;
}

// A drone: the key's root and fifth, slowly beating, the whole length.
Buffer Drone(double rootHz, double seconds) {
    Buffer b(R, seconds);
    Osc a, c, d;
    for (std::size_t i = 0; i < b.Size(); ++i) {
        const double t = double(i) / R;
        // Two whole swells fit the length, so the level at the end meets the level at the start.
        const double swell = 0.6 + 0.4 * std::sin(2 * PI * t / seconds * 2.0);
        b[i] = float((a.Sine(rootHz, R) + 0.6 * c.Sine(rootHz * 1.5 * 1.002, R) +
                      0.3 * d.Triangle(rootHz * 2.0 * 0.998, R)) *
                     swell * 0.3);
    }
    return b;
}

} // namespace

Buffer Music::Compose(const std::string& styleName, int bars, std::uint64_t seed, bool loop) {
    const auto it = Styles().find(styleName);
    if (it == Styles().end()) throw std::invalid_argument("unknown music style \"" + styleName + "\"");
    const Style& s = it->second;
    Noise n(seed);
    const double beat = 60.0 / s.bpm, bar = 4 * beat;
    // A piece that does not loop gets 2.5 s more for the closing bell and the dying tails.
    const double length = bars * bar + (loop ? 0.0 : 2.5);
    Buffer out(R, length);
    const bool wrap = loop;

    if (s.drone > 0) out.Mix(Drone(Hz(s.root - 12), bars * bar), 0.0, s.drone, wrap);
    int lastMelody = Degree(s, 7);
    for (int b = 0; b < bars; ++b) {
        const double t0 = b * bar;
        // The second half answers the first: the same chords in the other order.
        const std::size_t step = std::size_t(b) % s.progression.size();
        const bool answer = bars >= 8 && b >= bars / 2;
        // With progression {0, 5, 2, 6} and 8 bars, the degrees run 0, 5, 2, 6, then 6, 2, 5, 0.
        const int deg = s.progression[answer ? s.progression.size() - 1 - step : step];
        const bool last = !loop && b == bars - 1;
        // Every other degree of the mode makes a triad: root 45 in minor with degree 5 gives notes
        // 53, 57 and 60.
        const int chord[3] = {Degree(s, deg), Degree(s, deg + 2), Degree(s, deg + 4)};
        if (s.pad > 0)
            for (int k = 0; k < 3; ++k)
                out.Mix(Pad(Hz(chord[k]), last ? bar * 1.5 : bar, n), t0, s.pad, wrap);
        if (s.bass > 0) {
            const int steps = s.bassPattern == 0 ? 1 : s.bassPattern == 1 ? 4 : 8;
            const double len = bar / steps;
            for (int k = 0; k < steps; ++k) {
                // In the eighths pattern, each fourth note drops five semitones further.
                const int note = chord[0] - 12 - (s.bassPattern == 2 && k % 4 == 3 ? 5 : 0);
                out.Mix(Bass(Hz(note), len * 0.9), t0 + k * len, s.bass * (k == 0 ? 1.0 : 0.75), wrap);
            }
        }
        if (s.arp > 0 && s.arpStep > 0) {
            const int steps = 4 * s.arpStep;
            const double len = bar / steps;
            const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
            for (int k = 0; k < steps; ++k) {
                // A rest uses up one draw, while a note also draws the noise that fills its
                // string.
                if (n.Uniform() < 0.12) continue;
                const int note = chord[order[k % 8]] + 12;
                out.Mix(Pluck(Hz(note), 0.6, n), t0 + k * len, s.arp * (k % s.arpStep == 0 ? 0.9 : 0.6),
                        wrap);
            }
        }
        if (s.drums > 0) {
            for (int k = 0; k < 8; ++k) {
                const double t = t0 + k * beat / 2;
                if (k % 4 == 0) out.Mix(Kick(), t, s.drums, wrap);
                // The loop counts half beats: kicks fall on beats 1 and 3, snares on 2 and 4, and
                // styles slower than 90 bpm have no snare.
                if (k % 4 == 2 && s.bpm >= 90) out.Mix(Snare(n), t, s.drums * 0.6, wrap);
                out.Mix(Hat(n, k % 2 ? 0.012 : 0.025), t, s.drums * (k % 2 ? 0.15 : 0.25), wrap);
            }
        }
        if (s.melody > 0) {
            // A slow walk over the mode, mostly on chord tones, with rests.
            for (int k = 0; k < 4; ++k) {
                if (n.Uniform() < (answer ? 0.3 : 0.5)) continue;
                int step = int(n.Range(-2.0, 3.0));
                // The walk moves in semitones and is kept between degrees 5 and 12; it carries on
                // from bar to bar.
                lastMelody = std::clamp(lastMelody + step, Degree(s, 5), Degree(s, 12));
                int degree = 0;
                // Rounds down to a note of the mode: with root 45 in minor, 58 sounds as degree 7,
                // note 57. The walk itself keeps the unrounded value.
                for (int d = 0; d < 21; ++d)
                    if (Degree(s, d) <= lastMelody) degree = d;
                out.Mix(Pluck(Hz(Degree(s, degree) + 12), 1.2, n), t0 + k * beat, s.melody, wrap);
            }
        }
        if (s.bell > 0 && b % 2 == 0) out.Mix(Bell(Hz(chord[0] + 24), 3.0), t0 + beat * 2, s.bell, wrap);
    }
    if (!loop) out.Mix(Bell(Hz(s.root + 24), 2.5), bars * bar, 0.6);
    // The echo must follow the mixing so that it covers every part; with wrap set, its repeats
    // carry over the loop point.
    out.Echo(beat * 0.75, 0.35, 0.3, wrap);
    if (!loop) out.FadeEdges(0.0, 1.0);
    return out;
}

} // namespace talom::tools
