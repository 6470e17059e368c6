// The window away: losing the focus (or being minimised) stops the game's clock, its routines,
// tweens and updates and pauses the sounds; the focus coming back resumes all of it.
#include "Probe.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

using namespace talom::engine;

using Lines = std::vector<std::string>;
using namespace talom::test;

namespace {

// Counts its updates and finishes a one-second wait.
class Clockwork : public Component {
  public:
    int updates = 0;
    bool waited = false;
    void Update() override { ++updates; }
    Routine Wait() {
        co_await WaitSeconds{1.f};
        waited = true;
    }
};

void Focus(bool has) {
    Input::Queue({has ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost, {}, Key::None, {}});
}

TEST(PauseTest, AWindowAwayHoldsTheClockRoutinesTweensUpdatesAndSoundsUntilItReturns) {
    talom::test::Driver d;
    auto* c = GameObject::Create("Clockwork")->AddComponent<Clockwork>();
    float tweened = 0;
    Tween::Start("pause_test", 0.f, 1.f, 1.f, Ease::Linear, [&tweened](float v) { tweened = v; });
    c->StartCoroutine(c->Wait());
    d.Advance(0.5f);
    const float time = Time::time;
    const int updates = c->updates;
    const long frame = Time::frameCount;

    Focus(false);
    d.Step();
    EXPECT_TRUE(d.engine().paused());
    EXPECT_TRUE(Audio::Recorder()->paused);
    // A click while away reaches nothing and is not kept for later.
    d.PointerDown(Vec2(10, 10));
    d.Advance(5);
    EXPECT_FLOAT_EQ(Time::time, time);
    EXPECT_EQ(Time::frameCount, frame);
    EXPECT_EQ(c->updates, updates);
    EXPECT_FALSE(c->waited);
    EXPECT_NEAR(tweened, 0.5f, 0.02f);
    EXPECT_FALSE(d.engine().IsBusy()) << "an idle window sleeps while away";
    EXPECT_FALSE(Input::GetPointer());

    Focus(true);
    d.Step();
    EXPECT_FALSE(d.engine().paused());
    EXPECT_FALSE(Audio::Recorder()->paused);
    d.Advance(0.45f);
    EXPECT_FALSE(c->waited);
    d.Advance(0.1f);
    EXPECT_TRUE(c->waited);
    EXPECT_GT(c->updates, updates);
}

TEST(PauseTest, APressHeldAsTheWindowGoesAwayIsLetGoAndTheNextPressWorks) {
    Journal j;
    talom::test::Driver d;
    GameObject* card = Box("Card", Layer("Canvas"), {300, 300});
    card->AddComponent<Probe>(j, "card");
    d.PointerDown(Vec2(300, 300));
    d.PointerMove(Vec2(320, 340));
    Focus(false);
    d.Step();
    EXPECT_FALSE(Input::GetPointer());
    Focus(true);
    d.Step();
    d.PointerDown(Vec2(300, 300));
    d.PointerUp(Vec2(300, 300));
    Lines events;
    for (auto& l : j.lines)
        if (l.rfind("card.down", 0) == 0 || l.rfind("card.up", 0) == 0 || l.rfind("card.click", 0) == 0)
            events.push_back(l);
    EXPECT_EQ(events, (Lines{"card.down", "card.up", "card.down", "card.up", "card.click"}));
}

TEST(PauseTest, TheLastFocusEventOfAFrameDecides) {
    talom::test::Driver d;
    Focus(false);
    Focus(true);
    d.Step();
    EXPECT_FALSE(d.engine().paused());
    Focus(true);
    Focus(false);
    d.Step();
    EXPECT_TRUE(d.engine().paused());
}

} // namespace

namespace {

TEST(PauseTest, ATapOnAPausedGameResumesItReachesNothingAndThePauseIsAnnounced) {
    Journal j;
    talom::test::Driver d;
    GameObject* button = Box("Button", Layer("Canvas"), {300, 300});
    button->AddComponent<Probe>(j, "button");
    std::vector<bool> told;
    d.engine().pauseHooks.push_back([&told](bool paused) { told.push_back(paused); });
    Focus(false);
    d.Step();
    ASSERT_TRUE(d.engine().paused());
    // Shown again without the keyboard focus: the first tap wakes the game on its release.
    d.PointerDown(Vec2(300, 300));
    EXPECT_TRUE(d.engine().paused());
    d.PointerUp(Vec2(300, 300));
    EXPECT_FALSE(d.engine().paused());
    d.Step();
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_TRUE(j.Only("button.click").empty());
    EXPECT_TRUE(j.Only("button.down").empty());
    // The next tap is an ordinary one.
    d.Tap(Vec2(300, 300));
    EXPECT_EQ(j.Only("button.click").size(), 1u);
}

} // namespace
