#pragma once
// A mono clip being made: float samples at a fixed rate, with the mixing, shaping and
// levelling every recipe needs.
#include <cstddef>
#include <vector>

namespace talom::tools {

class Buffer {
  public:
    Buffer(int sampleRate, double seconds);

    int Rate() const { return rate; }
    std::size_t Size() const { return samples.size(); }
    double Seconds() const { return double(samples.size()) / rate; }
    float& operator[](std::size_t i) { return samples[i]; }
    float operator[](std::size_t i) const { return samples[i]; }
    const std::vector<float>& Samples() const { return samples; }

    // Adds `other` scaled by `gain`, starting `atSeconds` in; what overruns the end is dropped,
    // or wrapped to the start when `wrap` is set (seamless loops).
    void Mix(const Buffer& other, double atSeconds, double gain = 1.0, bool wrap = false);
    // A feedback echo (simple room): delay in seconds, feedback 0..1, wet level.
    void Echo(double delaySeconds, double feedback, double wet, bool wrap = false);
    // Short fades at both ends so that no clip starts or stops with a click.
    void FadeEdges(double inSeconds, double outSeconds);
    // Scales to the given RMS level (dBFS) while keeping the peak under `peakDb`
    // (a soft limiter takes the rare peaks that would pass it).
    void Normalise(double rmsDb, double peakDb);
    double Rms() const;
    double Peak() const;

  private:
    int rate;
    std::vector<float> samples;
};

} // namespace talom::tools
