// The synthesiser: the same clip every build, every recipe audible and levelled, loops
// without a seam, and clear refusals.
#include "Buffer.h"
#include "Music.h"
#include "Recipes.h"
#include "SoundFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

using namespace talom::tools;

// Converts a linear amplitude to decibels: 1.0 gives 0 and 0.5 about -6.02. Zero gives minus
// infinity, which would pass an upper limit but fail a nearness check.
double Db(double v) {
    return 20.0 * std::log10(v);
}

// Buffers are compared sample for sample with no tolerance, so whatever varies in a clip must
// follow from its seed. Changing the seed alone must then change the samples.
TEST(Synth, TheSameClipComesOutTheSameEveryTime) {
    ClipParams p;
    p.seed = 42;
    const Buffer a = Recipes::Make("groan", p), b = Recipes::Make("groan", p);
    EXPECT_EQ(a.Samples(), b.Samples());
    p.seed = 43;
    EXPECT_NE(Recipes::Make("groan", p).Samples(), a.Samples());
    EXPECT_EQ(Music::Compose("map", 2, 7, true).Samples(), Music::Compose("map", 2, 7, true).Samples());
}

TEST(Synth, EveryRecipeIsAudibleAndLevelsToTheCommonLoudness) {
    for (const auto& recipe : Recipes::Names()) {
        ClipParams p;
        p.seed = 5;
        Buffer b = Recipes::Make(recipe, p);
        ASSERT_GT(b.Size(), 0u) << recipe;
        // The assertions end the whole test at the first bad recipe, so the recipes after it go
        // unchecked in that run.
        for (std::size_t i = 0; i < b.Size(); ++i)
            ASSERT_TRUE(std::isfinite(b[i])) << recipe << " at " << i;
        ASSERT_GT(b.Rms(), 1e-4) << recipe << " is silent";
        b.Normalise(-18.0, -1.0);
        // Loudness may land anywhere from -20 to -16 dB, but the peak ceiling below, about 0.891
        // in amplitude, has only rounding slack.
        EXPECT_NEAR(Db(b.Rms()), -18.0, 2.0) << recipe;
        EXPECT_LE(Db(b.Peak()), -1.0 + 1e-6) << recipe;
    }
}

TEST(Synth, EveryMusicStyleComposesFiniteMusic) {
    for (const char* style : {"title", "map", "home", "tense", "dread", "pulse", "trader", "fanfare"}) {
        // The style is wrapped in a string because comparing the bare pointers would compare
        // addresses, not letters.
        const Buffer b = Music::Compose(style, 4, 3, std::string(style) != "fanfare");
        for (std::size_t i = 0; i < b.Size(); ++i)
            ASSERT_TRUE(std::isfinite(b[i])) << style;
        EXPECT_GT(b.Rms(), 1e-3) << style;
    }
}

// Where a loop jumps from its end back to its start, the step is no larger than the
// steps inside the music, so nothing clicks.
TEST(Synth, LoopingMusicHasNoSeam) {
    for (const char* style : {"title", "tense", "pulse"}) {
        const Buffer b = Music::Compose(style, 4, 9, true);
        double largest = 0.0;
        for (std::size_t i = 1; i < b.Size(); ++i)
            largest = std::max(largest, double(std::fabs(b[i] - b[i - 1])));
        EXPECT_LE(std::fabs(b[0] - b[b.Size() - 1]), largest) << style;
        // A buffer of zeros would pass the seam check as 0 <= 0, so some sound is required at the
        // start, middle or end.
        EXPECT_GT(std::fabs(b[b.Size() / 2]) + std::fabs(b[0]) + std::fabs(b[b.Size() - 1]), 0.0) << style;
        // The bars fill the whole length: a loop of 4 bars at the style's tempo, no tail.
        EXPECT_NEAR(b.Seconds(), Music::Compose(style, 8, 9, true).Seconds() / 2.0, 0.01) << style;
    }
}

TEST(Synth, UnknownRecipesAndStylesAreRefused) {
    EXPECT_THROW(Recipes::Make("kazoo", ClipParams{}), std::invalid_argument);
    EXPECT_THROW(Music::Compose("polka", 4, 1, true), std::invalid_argument);
}

TEST(Synth, NormaliseTamesPeaksAndLeavesSilenceAlone) {
    Buffer b(1000, 1.0);
    // One spike of 50 stands among samples of at most 0.06. Scaling to -12 dB alone would leave it
    // far above the ceiling, so the peak limit has to act as well.
    for (std::size_t i = 0; i < b.Size(); ++i)
        b[i] = i == 500 ? 50.0f : 0.01f * float(i % 7);
    b.Normalise(-12.0, -1.0);
    EXPECT_LE(Db(b.Peak()), -1.0 + 1e-6);
    Buffer quiet(1000, 0.5);
    // A gain worked out by dividing by the loudness would divide by zero here. The exact
    // comparison with 0 also fails on NaN.
    quiet.Normalise(-18.0, -1.0);
    EXPECT_EQ(quiet.Peak(), 0.0);
}

TEST(Synth, WavFilesCarryEverySample) {
    const auto dir = std::filesystem::temp_directory_path() / "talom_synth_test";
    std::filesystem::create_directories(dir);
    Buffer b(8000, 0.25);
    for (std::size_t i = 0; i < b.Size(); ++i)
        b[i] = float(std::sin(double(i) * 0.1) * 0.5);
    SoundFile::WriteWav((dir / "tone.wav").string(), b);
    // A 44-byte header and two bytes a sample: 1000 samples make 2044 bytes.
    EXPECT_EQ(std::filesystem::file_size(dir / "tone.wav"), 44 + 2 * b.Size());
    EXPECT_THROW(SoundFile::WriteWav((dir / "missing" / "x.wav").string(), b), std::runtime_error);
    std::filesystem::remove_all(dir);
}

} // namespace
