/*
 * Holds mono float samples at a fixed rate and edits them in place: other buffers are mixed in,
 * then echo, edge fades and loudness can be applied. Times are given in seconds and turned into
 * sample counts with the buffer's own rate. With wrapping on, mixing and echo treat the buffer as
 * a loop.
 */
#include "Buffer.h"

#include <algorithm>
#include <cmath>

namespace talom::tools {

Buffer::Buffer(int sampleRate, double seconds)
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
    : rate(sampleRate), samples(std::size_t(std::max(0.0, seconds) * sampleRate + 0.5), 0.0f) {}

void Buffer::Mix(const Buffer& other, double atSeconds, double gain, bool wrap) {
    if (samples.empty()) return;
    // Samples are added one for one with no resampling, so both buffers need the same rate.
    const long start = long(std::lround(atSeconds * rate));
    for (std::size_t i = 0; i < other.Size(); ++i) {
        long j = start + long(i);
        if (wrap) {
            // In a loop of 100 samples, position 105 lands on 5. The remainder of a negative
            // number stays negative in C++, so -3 needs the length added to reach 97.
            j %= long(samples.size());
            if (j < 0) j += long(samples.size());
        } else if (j < 0 || j >= long(samples.size())) {
            continue;
        }
        samples[std::size_t(j)] += float(other[i] * gain);
    }
}

void Buffer::Echo(double delaySeconds, double feedback, double wet, bool wrap) {
    const std::size_t d = std::size_t(delaySeconds * rate);
    if (d == 0 || d >= samples.size()) return;
    std::vector<float> line(samples.size(), 0.0f);
    // Two passes when wrapping so that the tail of the loop feeds its start.
    const int passes = wrap ? 2 : 1;
    for (int p = 0; p < passes; ++p) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Adding the length before subtracting keeps the unsigned index from wrapping below
            // zero: with 100 samples and a delay of 20, sample 5 reads 85. `samples` stays dry
            // until the last loop, so repeats build up only in `line`.
            const std::size_t src = (i + samples.size() - d) % samples.size();
            const bool has = wrap || i >= d;
            const float in = has ? samples[src] + float(feedback) * line[src] : 0.0f;
            line[i] = in;
        }
    }
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] += float(wet) * line[i];
}

void Buffer::FadeEdges(double inSeconds, double outSeconds) {
    const std::size_t a = std::min(samples.size(), std::size_t(inSeconds * rate));
    const std::size_t b = std::min(samples.size(), std::size_t(outSeconds * rate));
    // The ramp starts at 0, so the outermost sample becomes silent; a zero length skips the loop
    // and its division.
    for (std::size_t i = 0; i < a; ++i)
        samples[i] *= float(i) / float(a);
    for (std::size_t i = 0; i < b; ++i)
        samples[samples.size() - 1 - i] *= float(i) / float(b);
}

double Buffer::Rms() const {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (float s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / double(samples.size()));
}

double Buffer::Peak() const {
    double p = 0.0;
    for (float s : samples)
        p = std::max(p, double(std::fabs(s)));
    return p;
}

void Buffer::Normalise(double rmsDb, double peakDb) {
    const double rms = Rms();
    // Silence has no level to scale from, so it is left as it is.
    if (rms <= 1e-9) return;
    const double peakLimit = std::pow(10.0, peakDb / 20.0);
    const double gain = std::pow(10.0, rmsDb / 20.0) / rms;
    // Above the knee the limiter bends the curve smoothly towards the peak limit.
    const double knee = peakLimit * 0.7;
    for (float& s : samples) {
        double v = s * gain;
        const double a = std::fabs(v);
        if (a > knee) {
            // The curve leaves the knee with slope 1 and tanh never exceeds 1, so the peak limit
            // holds. With a limit of 1.0 the knee is 0.7, and a level of 1.0 comes out near 0.93.
            // Bending peaks down can leave the final RMS below the target.
            const double over = (a - knee) / (peakLimit - knee);
            v = std::copysign(knee + (peakLimit - knee) * std::tanh(over), v);
        }
        s = float(v);
    }
}

} // namespace talom::tools
