// Sound sources: one clip at a time per source, many sources together, and what the
// headless mixer records for tests.
#include "engine/audio/Audio.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

using namespace talom::test;
using namespace talom::engine;

namespace {
// The driver is a member, so an engine is running before Source is called; Source makes a root
// object that is active at once, so a test can play on it without stepping first.
class Sound : public ::testing::Test {
  protected:
    Driver d;
    AudioSource* Source(const std::string& name) {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
};
} // namespace

TEST_F(Sound, ANewPlayCutsTheOldOnTheSameSourceOnly) {
    AudioSource* general = Source("Source1");
    AudioSource* card = Source("Card");
    // These two steps fix the frame number that the plays below are recorded with: no step follows
    // before the check that expects frame 2.
    d.Step(2);
    general->Play({"sfx/deal"}, 1, 1);
    general->Play({"sfx/deal"}, 1, 1); // two cards dealt in one frame: one voice
    card->Play({"sfx/strike"}, 0.1f, 1);
    HeadlessMixer* mixer = Audio::Recorder();
    ASSERT_NE(mixer, nullptr);
    // The record is a log of plays, not of voices still sounding, so the deal that was cut keeps
    // its entry. Stopping here on a wrong size also protects the indexing below.
    ASSERT_EQ(d.Played().size(), 3u);
    EXPECT_EQ(d.Played()[0].voice, d.Played()[1].voice);
    EXPECT_NE(d.Played()[0].voice, d.Played()[2].voice);
    EXPECT_EQ(d.Played()[2].source, "Card");
    EXPECT_EQ(d.Played()[2].frame, 2);
    EXPECT_EQ(d.PlayedCount("sfx/strike", 0.1f), 1);
    EXPECT_EQ(d.PlayedCount("sfx/strike", 1.f), 0);
    EXPECT_TRUE(general->isPlaying());
    EXPECT_TRUE(card->isPlaying());

    // Clip lengths are given at normal pitch, so pitch 2 ends this one after 0.5 / 2 = 0.25 s:
    // still sounding at 0.2 s, over by 0.3 s. The strike has no length set here and goes on
    // playing.
    mixer->clipSeconds["sfx/short"] = 0.5f;
    general->Play({"sfx/short"}, 1, 2); // double pitch: 0.25 s
    d.Advance(0.2f);
    EXPECT_TRUE(general->isPlaying());
    d.Advance(0.1f);
    EXPECT_FALSE(general->isPlaying()) << "a clip of known length ends by itself";
    EXPECT_TRUE(card->isPlaying());
}

TEST_F(Sound, StopNoClipDisableAndDestroySilenceTheSource) {
    AudioSource* s = Source("Music");
    s->loop = true;
    s->isMusic = true;
    s->clip = {"music/title"};
    s->Play();
    EXPECT_TRUE(d.Played().back().loop);
    EXPECT_TRUE(d.Played().back().music);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    // This restart is the second recorded play. The empty clip after it stops the source without
    // adding a third.
    s->Play();
    s->Play(AudioClip{}, 1, 1);
    EXPECT_FALSE(s->isPlaying()) << "a clip of none leaves the source silent";
    EXPECT_EQ(d.Played().size(), 2u) << "and plays nothing";

    s->Play({"music/map"}, 1, 1);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play({"music/map"}, 1, 1);
    EXPECT_FALSE(s->isPlaying()) << "an inactive source plays nothing";
    EXPECT_EQ(d.PlayedCount("music/map"), 1);

    s->gameObject()->SetActive(true);
    s->Play({"sfx/flip"}, 1, 1);
    HeadlessMixer* mixer = Audio::Recorder();
    // The voice number is taken before the destroy because the source is gone once the step ends,
    // and only the mixer can be asked then.
    int voice = d.Played().back().voice;
    GameObject::Destroy(s->gameObject());
    d.Step();
    EXPECT_FALSE(mixer->IsPlaying(voice)) << "a card's sound stops with the card";
}

TEST_F(Sound, SetVolumeKeepsThePlayAndChangesTheSource) {
    AudioSource* s = Source("S");
    s->Play({"sfx/a"}, 0.5f, 0.8f);
    s->SetVolume(0.2f);
    EXPECT_FLOAT_EQ(s->volume, 0.2f);
    EXPECT_TRUE(s->isPlaying());
    // The record keeps the values the play started with, volume 0.5 included; SetVolume neither
    // rewrites that entry nor adds one.
    EXPECT_FLOAT_EQ(d.Played().back().pitch, 0.8f);
    EXPECT_FLOAT_EQ(d.Played().back().volume, 0.5f);
}

TEST(SilentMixer, KeepsCountsOfALongGameButOnlyItsLatestPlays) {
    HeadlessMixer mixer;
    // More than three times the kept number, so the record has to be trimmed on the way, while the
    // per-clip counts must still add up to every play made.
    const long plays = 3 * static_cast<long>(HeadlessMixer::KEPT_PLAYS) + 7;
    for (long i = 0; i < plays; ++i)
        mixer.Play(static_cast<int>(i % 4), {i % 2 ? "sfx/a" : "sfx/b"}, 1, 1, false, false);
    EXPECT_LE(mixer.played.size(), 2 * HeadlessMixer::KEPT_PLAYS) << "the record does not grow with play";
    EXPECT_GE(mixer.played.size(), HeadlessMixer::KEPT_PLAYS);
    EXPECT_EQ(mixer.Count("sfx/a") + mixer.Count("sfx/b"), plays) << "every play is counted";
    EXPECT_EQ(mixer.played.back().clip, (plays - 1) % 2 ? "sfx/a" : "sfx/b") << "the latest is kept";
    mixer.Clear();
    EXPECT_EQ(mixer.Count("sfx/a"), 0);
    EXPECT_TRUE(mixer.played.empty());
}
