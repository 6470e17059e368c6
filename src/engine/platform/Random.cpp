/*
 * Keeps one generator in a function-local static, built on first use from an entropy seed, so a
 * program that has not called InitState still starts from a random seed. Range, Value and Engine
 * reach it through Generator, which counts each request, while InitState sets seed, generator and
 * count together. CryptoRandomBytes stands apart: it supplies the seeds and does not count as a
 * draw.
 */
#include "engine/platform/Random.h"

#include <cerrno>
#include <sys/random.h>

namespace talom::engine {

namespace {

// Seeds from the system's entropy so a run without --seed differs from the last one.
uint64_t EntropySeed() {
    uint64_t seed = 0;
    if (!CryptoRandomBytes(&seed, sizeof seed)) seed = std::random_device{}();
    return seed;
}

struct Source {
    // Must stay declared before generator, which is initialised from it.
    uint64_t seed = EntropySeed();
    std::mt19937_64 generator{seed};
    uint64_t draws = 0;
};

Source& TheSource() {
    static Source source;
    return source;
}

std::mt19937_64& Generator() {
    ++TheSource().draws;
    return TheSource().generator;
}

// A double from 0 to 1, both included: 53 random bits over 2^53 - 1.
double UnitClosed() {
    constexpr double SCALE = 1.0 / 9007199254740991.0;
    return static_cast<double>(Generator()() >> 11) * SCALE;
}

} // namespace

void Random::InitState(uint64_t seed) {
    TheSource().seed = seed;
    TheSource().generator.seed(seed);
    TheSource().draws = 0;
}

uint64_t Random::Seed() {
    return TheSource().seed;
}

uint64_t Random::Draws() {
    return TheSource().draws;
}

uint64_t Random::FreshSeed() {
    return EntropySeed();
}

int Random::Range(int min, int max) {
    // An empty range returns without asking for the generator, so Draws does not move.
    if (max <= min) return min;
    // The distribution includes both its ends, hence max - 1: Range(0, 6) gives 0 to 5.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Generator());
}

float Random::Range(float min, float max) {
    const double lo = min;
    const double hi = max;
    double v = lo + (hi - lo) * UnitClosed();
    // Rounding to float must never step outside the two bounds.
    const double low = lo < hi ? lo : hi;
    const double high = lo < hi ? hi : lo;
    if (v < low) v = low;
    if (v > high) v = high;
    return static_cast<float>(v);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

std::mt19937_64& Random::Engine() {
    return Generator();
}

bool CryptoRandomBytes(void* out, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(out);
    std::size_t filled = 0;
    // getrandom may fill less than asked, so each pass continues after the bytes already filled; a
    // call interrupted by a signal (EINTR) is simply repeated.
    while (filled < count) {
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace talom::engine
