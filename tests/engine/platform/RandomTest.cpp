/*
 * Checks the bounds of integer and float ranges, repeatability from a seed, and the filling of
 * buffers with system random bytes. Random is reached through static calls, so its tests share one
 * generator; each calls InitState first, which keeps its draws independent of whatever ran before.
 * CryptoRandomBytes takes no seed, so its test relies on statistics instead.
 */
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

using talom::engine::CryptoRandomBytes;
using talom::engine::Random;

TEST(Random, IntRangeIncludesMinAndExcludesMax) {
    Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(1, 5);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    // With about 1250 draws expected per value, a missing one means a wrong range rather than bad
    // luck.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST(Random, IntRangeEdgeCases) {
    Random::InitState(2);
    EXPECT_EQ(Random::Range(7, 7), 7);
    // An empty or reversed integer range gives back its first argument.
    EXPECT_EQ(Random::Range(9, 3), 9);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::Range(-3, -2), -3);
    // The full span must not overflow.
    for (int i = 0; i < 100; ++i) {
        // The span here is 2^32 - 1, too large for an int, so max - min cannot be computed in int.
        const int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeIncludesBothBounds) {
    Random::InitState(3);
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        const float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    // Reversed bounds still stay between them.
    for (int i = 0; i < 100; ++i) {
        const float v = Random::Range(5.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 5.0f);
    }
}

TEST(Random, FloatRangeReachesTheUpperBound) {
    // Between two adjacent floats every draw rounds to one of them; both must occur.
    Random::InitState(4);
    const float lo = 1.0f;
    const float hi = std::nextafter(lo, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Random::Range(lo, hi));
    EXPECT_EQ(seen, (std::set<float>{lo, hi}));
}

TEST(Random, SeedingReproducesTheSequence) {
    auto draw = [] {
        std::vector<double> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(Random::Range(0, 1000));
            values.push_back(Random::Range(0.0f, 10.0f));
            // Raw engine output is mixed in so that reseeding must restore Engine() along with the
            // ranges.
            values.push_back(static_cast<double>(Random::Engine()() % 1000));
        }
        return values;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, CryptoBytesFillTheWholeBuffer) {
    // A large request may come back in pieces from the kernel; every byte must be filled.
    std::vector<unsigned char> a(1 << 20, 0), b(1 << 20, 0);
    ASSERT_TRUE(CryptoRandomBytes(a.data(), a.size()));
    ASSERT_TRUE(CryptoRandomBytes(b.data(), b.size()));
    EXPECT_NE(a, b);
    std::array<int, 256> counts{};
    for (unsigned char c : a)
        ++counts[c];
    // The standard deviation is about 64, so 3000 lies far below chance variation, while an
    // unfilled tail would push the other counts down.
    for (int count : counts)
        EXPECT_GT(count, 3000); // about 4096 each when uniform
    EXPECT_TRUE(CryptoRandomBytes(nullptr, 0));
}
