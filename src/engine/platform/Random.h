#pragma once
// The engine's one seedable random source, and the helpers built on it.
#include <cstdint>
#include <random>

namespace talom::engine {

// The engine's uniform random source. One generator for the whole game, seeded at
// start-up (from the command line's --seed or from the system's entropy). Main thread only.
class Random {
  public:
    // Reseeds the one generator (and starts counting its draws again).
    static void InitState(uint64_t seed);
    // The seed of the last InitState: the seed of this session, kept with its replay.
    static uint64_t Seed();
    // Draws taken since the last InitState (a replay compares it at every save point).
    static uint64_t Draws();
    // A seed from the system's entropy, for a session without --seed.
    static uint64_t FreshSeed();
    // An integer from min (included) to max (excluded); min when max <= min.
    static int Range(int min, int max);
    // A float from min to max, both included.
    static float Range(float min, float max);
    // A float from 0 to 1, both included.
    static float Value();
    // The generator itself, for code that needs a standard distribution.
    static std::mt19937_64& Engine();
};

// Fills `out` with `count` bytes from the system's cryptographic source (getrandom).
// Returns false when the system refuses.
bool CryptoRandomBytes(void* out, std::size_t count);

} // namespace talom::engine
