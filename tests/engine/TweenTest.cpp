// Keyed tweens: replacement, easing curves, stepping and completion order.
#include "engine/core/Tween.h"
#include "Probe.h"
#include "engine/core/Time.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

using namespace talom::test;
using Lines = std::vector<std::string>;

namespace {
class Tweens : public ::testing::Test {
  protected:
    Journal j; // before the driver: the teardown still logs into it
    Driver d;
};
} // namespace

TEST_F(Tweens, StartingARunningKeyReplacesItWithoutItsCompletion) {
    std::vector<float> firstSteps, secondSteps;
    Tween::Start(
        "7_fade", 0.f, 1.f, 0.5f, Ease::Linear, [&](float v) { firstSteps.push_back(v); },
        [&] { j.Add("first done"); });
    d.Step(3);
    Tween::Start(
        "7_fade", 10.f, 20.f, 0.25f, Ease::Linear, [&](float v) { secondSteps.push_back(v); },
        [&] { j.Add("second done"); });
    EXPECT_EQ(Tween::RunningCount(), 1u);
    d.Advance(1);
    EXPECT_EQ(firstSteps.size(), 3u) << "the replaced tween never steps again";
    EXPECT_EQ(j.lines, (Lines{"second done"}));
    ASSERT_FALSE(secondSteps.empty());
    EXPECT_FLOAT_EQ(secondSteps.back(), 20.f);
    EXPECT_FALSE(Tween::IsRunning("7_fade"));
    // Other keys are untouched by a replacement.
    Tween::Start("a", 0.f, 1.f, 0.1f, Ease::Linear, nullptr, [&] { j.Add("a done"); });
    Tween::Start("b", 0.f, 1.f, 0.1f, Ease::Linear, nullptr, [&] { j.Add("b done"); });
    Tween::Start("a", 0.f, 1.f, 0.1f, Ease::Linear, nullptr, [&] { j.Add("a again done"); });
    d.Advance(0.2f);
    EXPECT_EQ(j.Only("a"), (Lines{"a again done"}));
    EXPECT_EQ(j.Only("b"), (Lines{"b done"}));
}

TEST_F(Tweens, StopEndsWithoutCompletion) {
    Tween::Start("k", 0.f, 1.f, 0.2f, Ease::Linear, nullptr, [&] { j.Add("done"); });
    d.Step();
    Tween::Stop("k");
    d.Advance(1);
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(Tweens, EasingsMeetTheirEndpointsAndKnownMidpoints) {
    struct Case {
        Ease ease;
        float mid;
    };
    const Case cases[] = {{Ease::Linear, 0.5f},     {Ease::CubicOut, 0.875f}, {Ease::CubicIn, 0.125f},
                          {Ease::CubicInOut, 0.5f}, {Ease::SineInOut, 0.5f},  {Ease::QuadOut, 0.75f},
                          {Ease::QuintIn, 0.03125f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.ease));
        EXPECT_NEAR(Evaluate(k.ease, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(k.ease, 1), 1, 1e-6);
        EXPECT_NEAR(Evaluate(k.ease, 0.5f), k.mid, 1e-5);
        EXPECT_NEAR(Evaluate(k.ease, -1), 0, 1e-6) << "clamped below";
        EXPECT_NEAR(Evaluate(k.ease, 2), 1, 1e-6) << "clamped above";
        float last = 0;
        for (int i = 1; i <= 20; ++i) {
            float v = Evaluate(k.ease, i / 20.f);
            EXPECT_GE(v, last - 1e-6f) << "rises monotonically";
            last = v;
        }
    }
    EXPECT_NEAR(Evaluate(Ease::CubicInOut, 0.25f), 0.0625f, 1e-6);
    EXPECT_NEAR(Evaluate(Ease::CubicInOut, 0.75f), 0.9375f, 1e-6);
}

TEST_F(Tweens, EveryValueTypeLandsExactlyOnItsTarget) {
    Vec2 v2;
    Vec3 v3;
    Colour col;
    Tween::Start("v2", Vec2{0, 0}, Vec2{3, -4}, 0.3f, Ease::CubicOut, [&](Vec2 v) { v2 = v; });
    Tween::Start("v3", Vec3{1, 1, 1}, Vec3{2, 4, 8}, 0.3f, Ease::QuintIn, [&](Vec3 v) { v3 = v; });
    Tween::Start("col", Colour::White(), Colour::Clear(), 0.3f, Ease::SineInOut, [&](Colour c) { col = c; });
    d.Step();
    EXPECT_GT(v2.x, 0);
    EXPECT_LT(v2.x, 3);
    d.Advance(0.3f);
    EXPECT_EQ(v2, (Vec2{3, -4}));
    EXPECT_EQ(v3, (Vec3{2, 4, 8}));
    EXPECT_EQ(col, Colour::Clear());
}

TEST_F(Tweens, CompletionsInOrderOfEndingThenOfStarting) {
    Tween::Start("long", 0.f, 1.f, 0.5f, Ease::Linear, nullptr, [&] { j.Add("long"); });
    Tween::Start("short", 0.f, 1.f, 0.1f, Ease::Linear, nullptr, [&] { j.Add("short"); });
    Tween::Start("same1", 0.f, 1.f, 0.3f, Ease::Linear, nullptr, [&] { j.Add("same1"); });
    Tween::Start("same2", 0.f, 1.f, 0.3f, Ease::Linear, nullptr, [&] { j.Add("same2"); });
    d.Advance(1);
    EXPECT_EQ(j.lines, (Lines{"short", "same1", "same2", "long"}));
}

TEST_F(Tweens, FinalStepBeforeCompletionAndChainedTweensWaitAFrame) {
    float value = -1;
    long chainedFirstFrame = -1;
    Tween::Start(
        "move", 0.f, 5.f, 0.1f, Ease::Linear, [&](float v) { value = v; },
        [&] {
            j.Add("done at " + std::to_string(value));
            Tween::Start("next", 0.f, 1.f, 1.f, Ease::Linear, [&](float) {
                if (chainedFirstFrame < 0) chainedFirstFrame = d.Frame();
            });
        });
    d.Advance(0.1f);
    long completedFrame = d.Frame();
    d.Step();
    EXPECT_EQ(j.lines, (Lines{"done at 5.000000"}));
    EXPECT_EQ(chainedFirstFrame, completedFrame + 1);
}

TEST_F(Tweens, ASecondLongTweenEndsOnItsSixtiethFrame) {
    // Sixty steps of 1/60 s add up to a hair under one second in floats; the tween must
    // still end on the sixtieth frame, not a frame late.
    for (float seconds : {1.f, 0.5f, 2.f, 0.3f}) {
        long started = d.Frame();
        long ended = -1;
        Tween::Start("k", 0.f, 1.f, seconds, Ease::Linear, nullptr, [&] { ended = d.Frame(); });
        d.Advance(seconds + 0.5f);
        EXPECT_EQ(ended - started, std::lround(seconds * 60)) << seconds << " s";
    }
}

TEST_F(Tweens, ZeroLengthTweenCompletesInItsFirstFrame) {
    float value = -1;
    Tween::Start(
        "snap", 2.f, 9.f, 0.f, Ease::CubicOut, [&](float v) { value = v; }, [&] { j.Add("done"); });
    d.Step();
    EXPECT_EQ(value, 9.f);
    EXPECT_EQ(j.lines, (Lines{"done"}));
}

TEST_F(Tweens, TimeScaleSpeedsTweensUp) {
    Tween::Start("k", 0.f, 1.f, 1.f, Ease::Linear, nullptr, [&] { j.Add("done"); });
    Time::timeScale = 4;
    d.Advance(0.2f);
    EXPECT_TRUE(j.lines.empty());
    d.Advance(0.05f);
    EXPECT_EQ(j.lines, (Lines{"done"}));
}

TEST_F(Tweens, TweenReplacingItselfFromItsOwnStep) {
    int oldSteps = 0;
    bool replaced = false;
    Tween::Start(
        "self", 0.f, 1.f, 0.5f, Ease::Linear,
        [&](float) {
            ++oldSteps;
            if (!replaced) {
                replaced = true;
                Tween::Start("self", 0.f, 1.f, 0.05f, Ease::Linear, nullptr, [&] { j.Add("new done"); });
            }
        },
        [&] { j.Add("old done"); });
    d.Advance(1);
    EXPECT_EQ(oldSteps, 1);
    EXPECT_EQ(j.lines, (Lines{"new done"}));
}

// A looping decoration marked ambient keeps the engine busy but alone lets a window slow
// down; any other tween (or a replacement of the ambient one) is full-rate again.
TEST_F(Tweens, OnlyAmbientTweensLetTheWindowSlowDown) {
    std::function<void()> bob = [&] {
        Tween::Start("pin", 0.f, 1.f, 0.3f, Ease::SineInOut, nullptr, bob);
        Tween::SetAmbient("pin");
    };
    bob();
    d.Step();
    EXPECT_TRUE(d.engine().IsBusy());
    EXPECT_TRUE(d.engine().OnlyAmbient());
    d.Advance(1); // the loop restarts itself, ambient each time
    EXPECT_TRUE(d.engine().OnlyAmbient());
    Tween::Start("fade", 0.f, 1.f, 0.5f, Ease::Linear, nullptr);
    EXPECT_FALSE(d.engine().OnlyAmbient());
    d.Advance(0.6f);
    EXPECT_TRUE(d.engine().OnlyAmbient()) << "the fade ended";
    Tween::Start("pin", 0.f, 1.f, 0.3f, Ease::Linear, nullptr); // replaced by a plain move
    EXPECT_FALSE(d.engine().OnlyAmbient());
    Tween::Stop("pin");
    d.Step();
    EXPECT_FALSE(d.engine().IsBusy());
    EXPECT_FALSE(d.engine().OnlyAmbient()) << "nothing moves at all: not ambient, idle";
}

namespace {
// What an ambient tween's step callback was given: at which step, and the value.
struct Sample {
    long step;
    float value;
};
std::function<void(float)> Into(std::vector<Sample>& seen) {
    return [&seen](float v) { seen.push_back({Time::frameCount, v}); };
}
} // namespace

// An ambient loop changes its value on every AMBIENT_STEPS-th step only and holds it in between;
// it shows its first value at once and ends, exactly, on time. A frame drawn on its own (a
// screenshot) can ask for every ambient value exact.
TEST_F(Tweens, AnAmbientTweenChangesAtItsOwnRateAndEndsOnTime) {
    const int k = Tween::AMBIENT_STEPS;
    std::vector<Sample> seen;
    long doneAt = 0;
    Tween::Start("bob", 0.f, 60.f, 1.f, Ease::Linear, Into(seen), [&] { doneAt = Time::frameCount; });
    Tween::SetAmbient("bob");
    d.Advance(1);
    EXPECT_EQ(doneAt, 60) << "a second still lasts sixty steps";
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().step, 1) << "its first value at once";
    EXPECT_LE(seen[1].step - seen[0].step, k);
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].step - seen[i - 1].step, i == 1 ? seen[1].step - seen[0].step : k);
        // Exact at its step; once the end is nearer than its next turn, the end already.
        float want = 60 - seen[i].step < k ? 60.f : static_cast<float>(seen[i].step);
        EXPECT_NEAR(seen[i].value, want, 1e-3f) << "at step " << seen[i].step;
    }
    EXPECT_EQ(seen.back().step, 60);
    EXPECT_FLOAT_EQ(seen.back().value, 60.f);
    EXPECT_LE(seen.size(), static_cast<std::size_t>(60 / k + 2)) << "about one step in " << k;

    // Between its turns, a frame drawn alone gets the exact value of its own step.
    seen.clear();
    Tween::Start("bob", 0.f, 60.f, 1.f, Ease::Linear, Into(seen));
    Tween::SetAmbient("bob");
    d.Step();
    for (int i = 0; i < k && seen.size() == 1; ++i)
        d.Step();
    ASSERT_EQ(seen.size(), 2u);
    d.engine().tweens.SampleAmbientNextStep();
    d.Step();
    ASSERT_EQ(seen.size(), 3u) << "sampled off its turn";
    EXPECT_NEAR(seen.back().value, static_cast<float>(seen.back().step - seen.front().step + 1), 1e-3f);
}

// Loops of the same kind side by side (four breaths and the heart monitor's trace) change on
// different steps: each keeps a phase of its own, lap after lap, and still moves on every turn.
TEST_F(Tweens, AmbientLoopsSideBySideTakeTurns) {
    const int k = Tween::AMBIENT_STEPS;
    const float halves[] = {0.3f, 0.45f, 0.7f, 1.f, 0.55f};
    constexpr int LOOPS = 5;
    float value[LOOPS] = {};
    std::function<void(int, bool)> lap = [&](int n, bool out) {
        const std::string key = "loop" + std::to_string(n);
        Tween::Start(
            key, out ? 0.f : 1.f, out ? 1.f : 0.f, halves[n], Ease::CubicInOut,
            [&value, n](float v) { value[n] = v; }, [&lap, n, out] { lap(n, !out); });
        Tween::SetAmbient(key);
    };
    for (int n = 0; n < LOOPS; ++n)
        lap(n, true);
    d.Step();
    float before[LOOPS];
    std::vector<long> changes[LOOPS];
    int most = 0;
    for (int s = 0; s < 600; ++s) {
        std::copy(std::begin(value), std::end(value), before);
        d.Step();
        int changed = 0;
        for (int n = 0; n < LOOPS; ++n)
            if (value[n] != before[n]) ++changed, changes[n].push_back(Time::frameCount);
        most = std::max(most, changed);
    }
    EXPECT_LE(most, (LOOPS + k - 1) / k) << "five loops over " << k << " phases";
    for (int n = 0; n < LOOPS; ++n) {
        ASSERT_FALSE(changes[n].empty());
        for (std::size_t i = 1; i < changes[n].size(); ++i) {
            EXPECT_LE(changes[n][i] - changes[n][i - 1], k) << "loop " << n << " still moves every turn";
            EXPECT_EQ((changes[n][i] - changes[n][0]) % k, 0) << "loop " << n << " keeps its phase";
        }
    }
    EXPECT_TRUE(d.engine().OnlyAmbient());
}

// What becomes of an ambient tween between its turns: stopped, it holds its last value and never
// completes; replaced by a plain tween, that one moves every step; restarted from outside its
// loop, it shows its new first value at once. As the game pauses it shows its exact value and
// holds it; the time scale only changes how many steps a frame runs: its turns and its end are
// counted in steps.
TEST_F(Tweens, AnAmbientTweenStoppedReplacedPausedOrSpedUp) {
    const int k = Tween::AMBIENT_STEPS;
    std::vector<Sample> seen;
    bool done = false;
    auto start = [&] {
        seen.clear();
        done = false;
        Tween::Start("amb", 0.f, 60.f, 1.f, Ease::Linear, Into(seen), [&] { done = true; });
        Tween::SetAmbient("amb");
    };

    start();
    d.Step(2 * k + 1);
    const std::size_t held = seen.size();
    Tween::Stop("amb");
    d.Advance(1.2f);
    EXPECT_EQ(seen.size(), held) << "stopped: no value after";
    EXPECT_FALSE(done) << "and no completion";

    start();
    d.Step(k + 1);
    std::vector<Sample> plain;
    Tween::Start("amb", 0.f, 1.f, 0.5f, Ease::Linear, Into(plain));
    d.Step(k + 1);
    EXPECT_EQ(plain.size(), static_cast<std::size_t>(k + 1)) << "the plain replacement moves every step";

    start();
    d.Step(k + 1);
    start(); // a new first value, not its old turn
    d.Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].value, 1.f, 1e-3f);

    start();
    d.Step(k + 1);
    d.engine().SetPaused(true);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back().value, static_cast<float>(k + 1), 1e-3f) << "paused: it shows just where it is";
    const std::size_t beforePause = seen.size();
    d.Step(30);
    EXPECT_EQ(seen.size(), beforePause) << "and holds";
    d.engine().SetPaused(false);
    d.Step(60 - k - 2);
    EXPECT_FALSE(done);
    d.Step();
    EXPECT_TRUE(done) << "its sixty steps of game time, the pause aside";

    // Paused in the middle of a step (a routine or a completion before it in the pass): the
    // picture held shows it as of that step's end.
    Tween::Start("pauser", 0.f, 1.f, (k + 2) / 60.f, Ease::Linear, nullptr,
                 [&] { d.engine().SetPaused(true); });
    start();
    d.Step(k + 5);
    ASSERT_TRUE(d.engine().paused());
    EXPECT_NEAR(seen.back().value, static_cast<float>(k + 2), 1e-3f);
    d.engine().SetPaused(false);

    start();
    Time::timeScale = 3;
    d.Step(20); // three steps a frame
    Time::timeScale = 1;
    EXPECT_TRUE(done) << "sixty steps in twenty frames";
    for (std::size_t i = 2; i + 1 < seen.size(); ++i)
        EXPECT_EQ(seen[i].step - seen[i - 1].step, k) << "one value every " << k << " steps, not frames";
}

// A loop that yields (a breathing face) holds its picture while anything else is tweened, its
// clock running on, and shows where it is once that motion ends, or once it has gone on for
// HOLD_STEPS; a loop that does not yield, and a frame drawn alone, are not held.
TEST_F(Tweens, AYieldingLoopHoldsItsPictureWhileSomethingElseMoves) {
    float breath = -1, trace = -1;
    long breathDone = 0;
    Tween::Start(
        "breath", 0.f, 60.f, 1.f, Ease::Linear, [&](float v) { breath = v; },
        [&] { breathDone = Time::frameCount; });
    Tween::SetAmbient("breath", true);
    Tween::Start("trace", 0.f, 60.f, 1.f, Ease::Linear, [&](float v) { trace = v; });
    Tween::SetAmbient("trace");
    d.Step();
    EXPECT_FLOAT_EQ(breath, 1.f) << "its first value at once";
    d.Advance(0.2f);
    const float before = breath;
    EXPECT_GT(before, 5.f);

    // A card dealt for a third of a second: the breath holds, the trace goes on.
    Tween::Start("deal", 0.f, 1.f, 1.f / 3, Ease::Linear, [](float) {});
    const float traceBefore = trace;
    for (int s = 0; s < 19; ++s)
        d.Step();
    EXPECT_FLOAT_EQ(breath, before) << "held while the card moves";
    EXPECT_GT(trace, traceBefore + 10) << "a loop that does not yield goes on";
    // A frame drawn alone (a screenshot) shows it exactly where its clock is.
    d.engine().tweens.SampleAmbientNextStep();
    d.Step();
    EXPECT_NEAR(breath, static_cast<float>(Time::frameCount), 1e-3f);
    for (int s = 0; s < 3 * Tween::AMBIENT_STEPS; ++s)
        d.Step();
    EXPECT_NEAR(breath, static_cast<float>(Time::frameCount), Tween::AMBIENT_STEPS)
        << "the deal over, it shows where it is";
    d.Advance(1);
    EXPECT_EQ(breathDone, 60) << "and its second still lasts sixty steps";

    // Motion that never stops holds it no longer than HOLD_STEPS.
    Tween::Start("breath", 0.f, 600.f, 10.f, Ease::Linear, [&](float v) { breath = v; });
    Tween::SetAmbient("breath", true);
    std::function<void()> spin = [&] {
        Tween::Start(
            "spin", 0.f, 1.f, 0.5f, Ease::Linear, [](float) {}, spin);
    };
    spin();
    d.Step();
    const float held = breath;
    for (int s = 0; s < Tween::HOLD_STEPS - 2; ++s)
        d.Step();
    EXPECT_FLOAT_EQ(breath, held);
    for (int s = 0; s < 2 * Tween::AMBIENT_STEPS + 2; ++s)
        d.Step();
    EXPECT_GT(breath, held + Tween::HOLD_STEPS - 5) << "held a while, then it moves again";
    Tween::Stop("spin");
}
