#pragma once
// Sound sources and filters for the recipes: a seeded noise source, oscillators,
// a state-variable filter and envelopes. Deterministic: no library random numbers.
#include <cmath>
#include <cstdint>

namespace talom::tools {

constexpr double PI = 3.14159265358979323846;

// White noise and uniform draws from a 64-bit xorshift seeded per clip.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        if (state == 0) state = 1;
    }
    double Uniform() { // 0..1
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return double(state >> 11) / double(1ull << 53);
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double White() { return Uniform() * 2.0 - 1.0; }

  private:
    std::uint64_t state;
};

// A state-variable filter (trapezoidal, stable at any setting) giving low-, band- and
// high-pass outputs of one input.
class Svf {
  public:
    struct Out {
        double low, band, high;
    };
    Out Step(double in, double cutoffHz, double q, int rate) {
        const double g = std::tan(PI * std::fmin(cutoffHz, rate * 0.45) / rate);
        const double k = 1.0 / std::fmax(0.5, q);
        const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double v3 = in - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return {v2, v1, in - k * v1 - v2};
    }

  private:
    double ic1 = 0.0, ic2 = 0.0;
};

// Oscillators keep their phase; frequency may change every sample.
class Osc {
  public:
    double Sine(double hz, int rate) { return std::sin(2.0 * PI * Advance(hz, rate)); }
    double Saw(double hz, int rate) { return 2.0 * Advance(hz, rate) - 1.0; }
    double Square(double hz, int rate, double width = 0.5) { return Advance(hz, rate) < width ? 1.0 : -1.0; }
    double Triangle(double hz, int rate) {
        const double p = Advance(hz, rate);
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    }
    double Phase() const { return phase; }

  private:
    double Advance(double hz, int rate) {
        const double p = phase;
        phase += hz / rate;
        phase -= std::floor(phase);
        return p;
    }
    double phase = 0.0;
};

// Attack then exponential decay, t and times in seconds.
inline double Perc(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / std::fmax(1e-4, decay));
}

// Attack, hold, release (linear edges), for sustained sounds.
inline double Ahr(double t, double attack, double hold, double release) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1.0;
    const double r = t - attack - hold;
    return r < release ? 1.0 - r / release : 0.0;
}

inline double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace talom::tools
