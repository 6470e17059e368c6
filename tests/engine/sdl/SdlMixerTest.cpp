// Sound through SDL_mixer: clips by name from the assets or made by the game, pitch by
// resampling, silence when nothing can play.
#include "engine/sdl/SdlMixer.h"
#include "engine/platform/Log.h"
#include "engine/sdl/Assets.h"
#include "engine/sdl/MadeSounds.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace talom::test {

using namespace talom::engine;

// Checks sound at three levels: resampling as plain arithmetic on samples, playback through a
// mixer opened on SDL's dummy driver, and sounds computed by recipes and kept as WAV files. The
// playback tests write their own tones into a private assets folder and ask by voice number what
// is still sounding. Made sounds arrive from another thread, so the mixer test for them holds the
// recipes back, releases them, waits for the making and then polls the mixer, in that order,
// before it expects music.
TEST(SdlMixerResample, PitchChangesLengthAndInterpolates) {
    std::vector<int16_t> ramp;
    // Interleaved stereo: frame i is the pair (100 * i, -100 * i), so a value tells which frame
    // and which channel it was read from.
    for (int i = 0; i < 100; ++i)
        ramp.insert(ramp.end(), {static_cast<int16_t>(i * 100), static_cast<int16_t>(-i * 100)});
    auto up = SdlMixer::Resample(ramp.data(), 100, 2, 2);
    ASSERT_EQ(up.size(), 50u * 2);
    EXPECT_EQ(up[2 * 10], 2000) << "twice as fast reads every second frame";
    EXPECT_EQ(up[2 * 10 + 1], -2000) << "channels stay apart";
    // At pitch 0.5 output frame 21 falls at source position 10.5, halfway between 1000 and 1100.
    auto down = SdlMixer::Resample(ramp.data(), 100, 2, 0.5f);
    ASSERT_EQ(down.size(), 200u * 2);
    EXPECT_EQ(down[2 * 21], 1050) << "half speed interpolates between frames";
    EXPECT_TRUE(SdlMixer::Resample(ramp.data(), 0, 2, 1.5f).empty());
    EXPECT_TRUE(SdlMixer::Resample(ramp.data(), 100, 2, 0).empty());
}

// Writes a short 16-bit mono WAV of a tone.
void WriteTone(const std::string& path, int frames) {
    std::ofstream out(path, std::ios::binary);
    // WAV fields are little-endian and these write the host's own byte order, so the helper needs
    // a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 + data - 8. For 44100 frames the
    // data is 88200 bytes and this field 88236.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    out.write("data", 4);
    u32(frames * 2);
    // The sample goes through int16_t first because converting a negative floating-point value
    // straight to an unsigned type is undefined.
    for (int i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

// An open mixer with one shipped clip, sfx/tone. The environment belongs to the whole process, so
// TearDown clears both variables again.
class SdlMixerPlayback : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its audio driver when audio is opened, so this has to come before
        // SdlMixer::Open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A folder of its own, emptied first: the cases run side by side in separate processes,
        // and sounds made by an earlier run must not be found already made.
        dir = ::testing::TempDir() + "talom_mixer_test_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
              std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        std::system(("mkdir -p " + dir + "/sounds/sfx").c_str());
        // Two seconds of tone, so that it is still sounding when a test asks; at pitch 1.5 it
        // lasts about 1.3 s.
        WriteTone(dir + "/sounds/sfx/tone.wav", 22050 * 2);
        setenv("TALOM_ASSETS_DIR", dir.c_str(), 1);
        Assets::Reset();
        mixer = SdlMixer::Open();
        ASSERT_TRUE(mixer) << "the dummy driver always opens";
    }
    void TearDown() override {
        // The mixer goes first, while the files it may be streaming from still exist.
        mixer.reset();
        unsetenv("TALOM_ASSETS_DIR");
        unsetenv("SDL_AUDIODRIVER");
        Assets::Reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::unique_ptr<SdlMixer> mixer;
};

TEST_F(SdlMixerPlayback, PlaysClipsAtAnyPitchAndStopsThem) {
    mixer->Play(1, {"sfx/tone"}, 1, 1, false, false);
    mixer->Play(2, {"sfx/tone"}, 0.5f, 1.5f, false, false);
    EXPECT_TRUE(mixer->IsPlaying(1));
    EXPECT_TRUE(mixer->IsPlaying(2)) << "a pitched copy plays on its own voice";
    mixer->Stop(1);
    EXPECT_FALSE(mixer->IsPlaying(1));
    EXPECT_TRUE(mixer->IsPlaying(2));
    mixer->Play(2, {}, 1, 1, false, false);
    EXPECT_FALSE(mixer->IsPlaying(2)) << "an empty clip cuts the voice";
}

TEST_F(SdlMixerPlayback, MusicStreamsOnItsOwnAndANewPieceCutsTheOld) {
    std::system(("mkdir -p " + dir + "/sounds/music").c_str());
    WriteTone(dir + "/sounds/music/a.wav", 22050 * 4);
    WriteTone(dir + "/sounds/music/b.wav", 22050 * 4);
    mixer->Play(7, {"music/a"}, 1, 1, true, true);
    mixer->Play(1, {"sfx/tone"}, 1, 1, false, false);
    EXPECT_TRUE(mixer->IsPlaying(7));
    EXPECT_TRUE(mixer->IsPlaying(1)) << "sounds play over the music";
    mixer->Play(8, {"music/b"}, 1, 1, true, true);
    EXPECT_FALSE(mixer->IsPlaying(7)) << "one piece at a time";
    EXPECT_TRUE(mixer->IsPlaying(8));
    mixer->SetPaused(true);
    mixer->SetPaused(false);
    EXPECT_TRUE(mixer->IsPlaying(8)) << "a pause holds the music and lets it go on";
    mixer->Play(8, {"sfx/tone"}, 1, 1, false, false);
    // Asks SDL_mixer itself: IsPlaying(8) could be true here because of the new sound on that
    // voice.
    EXPECT_FALSE(Mix_PlayingMusic()) << "a sound on the music's voice cuts the music";
    mixer->Play(9, {"music/none"}, 1, 1, true, true);
    EXPECT_FALSE(mixer->IsPlaying(9)) << "missing music plays nothing";
}

TEST_F(SdlMixerPlayback, AMissingClipIsReportedOnceAndPlaysNothing) {
    int warnings = 0;
    Log::sink = [&](const std::string&, const std::string& m) {
        warnings += m.find("sfx/none") != std::string::npos;
    };
    Log::toStderr = false;
    mixer->Play(3, {"sfx/none"}, 1, 1, false, false);
    // Another pitch of the same missing clip: the single warning goes by name, not by pitched
    // copy.
    mixer->Play(3, {"sfx/none"}, 1, 1.2f, false, false);
    Log::sink = nullptr;
    Log::toStderr = true;
    EXPECT_FALSE(mixer->IsPlaying(3));
    EXPECT_EQ(warnings, 1);
}

TEST_F(SdlMixerPlayback, ManyVoicesShareTheChannelsWithoutCuttingEachOtherEarly) {
    // Voices 100 to 179 compete for 64 channels while the two-second tones are all still sounding.
    // The last 16 voices push out the first 16, so voice 164 sits on the channel that voice 100
    // had.
    for (int v = 0; v < 80; ++v)
        mixer->Play(100 + v, {"sfx/tone"}, 1, 1, false, false);
    int playing = 0;
    for (int v = 0; v < 80; ++v)
        playing += mixer->IsPlaying(100 + v);
    EXPECT_EQ(playing, 64) << "the newest sounds take the channels of the oldest";
    EXPECT_TRUE(mixer->IsPlaying(179));
    mixer->Stop(100); // no longer on a channel: stopping it must not cut the voice that took it
    EXPECT_TRUE(mixer->IsPlaying(164));
}

} // namespace talom::test

namespace talom::test {

namespace {
// A recipe of a tone `frames` long that counts how often it was made, and can be held back
// until the test lets it go.
struct ToneRecipe {
    // Shared by pointer so that copies of this struct and the recipes it hands out use one
    // counter, and atomic because the making runs on another thread.
    std::shared_ptr<std::atomic<int>> makes = std::make_shared<std::atomic<int>>(0);
    // While this is true a recipe does not return, so a test must clear it before WaitAll.
    std::shared_ptr<std::atomic<bool>> hold = std::make_shared<std::atomic<bool>>(false);
    MadeSounds::Recipe For(const std::string& name, int frames, const std::string& key = "tone 1") const {
        // The pointers are captured by copy rather than through `this`, so a recipe stays valid
        // after its ToneRecipe is gone.
        auto count = makes;
        auto held = hold;
        return {name, key, [count, held, frames](std::vector<std::int16_t>& samples, int& rate) {
                    while (held->load())
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    ++*count;
                    rate = 22050;
                    samples.resize(frames);
                    for (int i = 0; i < frames; ++i)
                        samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.1));
                    return true;
                }};
    }
};
} // namespace

TEST(MadeSounds, MadeOnceKeptForLaterRunsAndMadeAgainWhenDamagedOrChanged) {
    const std::string dir = ::testing::TempDir() + "talom_made_sounds_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    ToneRecipe tone;
    std::string kept;
    {
        MadeSounds sounds(dir, {tone.For("sfx/a", 2000), tone.For("music/b", 4000)});
        MadeSounds::State state;
        EXPECT_FALSE(sounds.Find("sfx/a", &state)) << "nothing is made before the start";
        EXPECT_EQ(state, MadeSounds::State::Coming);
        // Find returns nothing in both cases; only the state tells a sound not made yet from a
        // name without a recipe.
        sounds.Find("sfx/none", &state);
        EXPECT_EQ(state, MadeSounds::State::Unknown);
        sounds.Start();
        sounds.WaitAll();
        auto a = sounds.Find("sfx/a", &state);
        ASSERT_TRUE(a);
        EXPECT_EQ(state, MadeSounds::State::Ready);
        EXPECT_TRUE(IsWholeWav(*a));
        EXPECT_EQ(std::filesystem::file_size(*a), 44u + 2 * 2000);
        EXPECT_EQ(sounds.MadeCount(), 2);
        kept = *a;
    }
    {
        MadeSounds again(dir, {tone.For("sfx/a", 2000), tone.For("music/b", 4000)});
        again.Start();
        again.WaitAll();
        EXPECT_EQ(again.MadeCount(), 0) << "a later run finds them kept";
        EXPECT_EQ(*tone.makes, 2);
    }
    struct Damage {
        const char* what;
        std::function<void()> harm;
    };
    // Each harm leaves a file at the same path, so its mere presence must not count as a kept
    // sound. Cutting to 300 of 4044 bytes keeps the header, which then promises more data than
    // there is.
    const Damage damages[] = {
        {"cut short", [&] { std::filesystem::resize_file(kept, 300); }},
        {"overwritten",
         [&] { std::ofstream(kept, std::ios::binary) << "not a sound at all, but long enough to pass"; }},
        {"emptied", [&] { std::ofstream(kept, std::ios::binary | std::ios::trunc); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        d.harm();
        EXPECT_FALSE(IsWholeWav(kept));
        MadeSounds again(dir, {tone.For("sfx/a", 2000), tone.For("music/b", 4000)});
        again.Start();
        again.WaitAll();
        EXPECT_EQ(again.MadeCount(), 1) << "only the damaged one is made again";
        EXPECT_TRUE(IsWholeWav(kept));
    }
    // Name, length and samples stay the same and only the key differs, which is enough to give the
    // sound another file.
    MadeSounds changed(dir, {tone.For("sfx/a", 2000, "tone 2"), tone.For("music/b", 4000)});
    changed.Start();
    changed.WaitAll();
    EXPECT_EQ(changed.MadeCount(), 1) << "a changed recipe is another sound";
    EXPECT_NE(*changed.Find("sfx/a"), kept);
    std::filesystem::remove_all(dir);
}

TEST(MadeSounds, ARecipeThatFailsIsReportedAndNeverWaitedFor) {
    const std::string dir = ::testing::TempDir() + "talom_made_sounds_failing";
    std::filesystem::remove_all(dir);
    Log::toStderr = false;
    int warnings = 0;
    Log::sink = [&](const std::string&, const std::string& m) {
        warnings += m.find("sfx/bad") != std::string::npos;
    };
    // The exception has to be caught where the recipe runs: escaping from a thread's function, it
    // would end the process.
    MadeSounds sounds(dir, {{"sfx/bad", "bad", [](std::vector<std::int16_t>&, int&) -> bool {
                                 throw std::invalid_argument("no such recipe");
                             }}});
    sounds.Start();
    sounds.WaitAll();
    // Cleared only after WaitAll, since the warning may come from the making thread, and before
    // the local counter that the sink refers to is gone.
    Log::sink = nullptr;
    Log::toStderr = true;
    MadeSounds::State state;
    EXPECT_FALSE(sounds.Find("sfx/bad", &state));
    EXPECT_EQ(state, MadeSounds::State::Failed);
    EXPECT_GE(warnings, 1);
    std::filesystem::remove_all(dir);
}

TEST_F(SdlMixerPlayback, AMadeSoundAskedForEarlyIsSkippedButMusicStartsOnceMade) {
    ToneRecipe tone;
    const std::string kept = dir + "/made";
    auto sounds = std::make_shared<MadeSounds>(
        kept, std::vector<MadeSounds::Recipe>{tone.For("sfx/made", 22050), tone.For("music/made", 22050 * 4),
                                              tone.For("music/other", 22050 * 4)});
    mixer->SetMadeSounds(sounds);
    *tone.hold = true;
    mixer->Poll(); // starts the making, held back for now
    mixer->Play(1, {"sfx/made"}, 1, 1, false, false);
    EXPECT_FALSE(mixer->IsPlaying(1)) << "a short sound not made yet is skipped";
    mixer->Play(7, {"music/made"}, 0.5f, 1, true, true);
    EXPECT_TRUE(mixer->IsPlaying(7)) << "music on its way counts as playing";
    // IsPlaying counts the request and SDL_mixer only what it really plays, so the two differ
    // until the music is made.
    EXPECT_FALSE(Mix_PlayingMusic());
    *tone.hold = false;
    // WaitAll only sees the sounds made; the waiting music is started by the Poll after it.
    sounds->WaitAll();
    mixer->Poll();
    EXPECT_TRUE(Mix_PlayingMusic()) << "the music starts once made";
    EXPECT_TRUE(mixer->IsPlaying(7));
    mixer->Play(1, {"sfx/made"}, 1, 1.3f, false, false);
    EXPECT_TRUE(mixer->IsPlaying(1)) << "once made, the sound plays (at any pitch)";
    mixer->Play(1, {"sfx/tone"}, 1, 1, false, false);
    EXPECT_TRUE(mixer->IsPlaying(1)) << "shipped sounds still come from the assets";

    // Music asked for and then stopped, or replaced, before it is made never starts late.
    auto slow = std::make_shared<MadeSounds>(
        kept + "-slow", std::vector<MadeSounds::Recipe>{tone.For("music/late", 22050 * 4),
                                                        tone.For("music/late2", 22050 * 4)});
    mixer->SetMadeSounds(slow);
    // Ends music/made, which could otherwise still be playing at the Mix_PlayingMusic check below.
    mixer->Stop(7);
    *tone.hold = true;
    mixer->Poll();
    mixer->Play(8, {"music/late"}, 1, 1, true, true);
    mixer->Stop(8);
    mixer->Play(9, {"music/late2"}, 1, 1, true, true);
    mixer->Play(9, {"sfx/tone"}, 1, 1, false, false);
    *tone.hold = false;
    slow->WaitAll();
    // This Poll is where late music would start; without it the silence below would prove nothing.
    mixer->Poll();
    EXPECT_FALSE(Mix_PlayingMusic()) << "stopped or cut while on its way: it stays silent";
    EXPECT_FALSE(mixer->IsPlaying(8));
}

} // namespace talom::test
