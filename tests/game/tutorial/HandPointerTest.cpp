// The pointing hand: a tap glides to its target and bobs there, a move loops, and taking
// the hand away mid-tween ends it cleanly.
#include "game/tutorial/HandPointer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "support/Driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace talom::game::test {

using engine::GameObject;
using engine::Vec2;

class HandPointerTest : public ::testing::Test {
  protected:
    // A hand resting at `at`.
    HandPointer* MakeHand(Vec2 at) {
        GameObject* o = GameObject::Create("HandPointer");
        o->transform().SetPosition(at);
        return o->AddComponent<HandPointer>();
    }
    // Where the hand is after `seconds` more of play.
    Vec2 After(HandPointer* hand, float seconds) {
        d.Advance(seconds);
        return hand->transform().position();
    }
    talom::test::Driver d;
};

MATCHER_P2(Near, point, tolerance, "") {
    return std::fabs(arg.x - point.x) <= tolerance && std::fabs(arg.y - point.y) <= tolerance;
}

TEST_F(HandPointerTest, ATapGlidesToItsTargetThenBobsTenUnitsBelowItAndBack) {
    HandPointer* hand = MakeHand({100, 100});
    hand->StartTap({400, 700});
    EXPECT_THAT(After(hand, 0.15f), ::testing::Not(Near(Vec2(400, 700), 50.f))); // still on its way
    EXPECT_THAT(After(hand, 0.15f), Near(Vec2(400, 700), 0.01f));
    EXPECT_THAT(After(hand, 0.3f), Near(Vec2(400, 690), 0.01f));
    EXPECT_THAT(After(hand, 0.3f), Near(Vec2(400, 700), 0.01f));
    EXPECT_THAT(After(hand, 0.3f), Near(Vec2(400, 690), 0.01f));
    EXPECT_FLOAT_EQ(hand->transform().localPosition.z, 0);
}

TEST_F(HandPointerTest, NearTheRightEdgeTheHandPointsFromTheOtherSide) {
    HandPointer* hand = MakeHand({100, 100});
    hand->mirrorBeyondX = 900;
    hand->StartTap({950, 375});
    EXPECT_FLOAT_EQ(hand->transform().localScale.x, -1);
    EXPECT_THAT(After(hand, 0.3f), Near(Vec2(950, 375), 0.01f)); // the fingertip is on the target
    hand->StartTap({400, 375});
    EXPECT_FLOAT_EQ(hand->transform().localScale.x, 1);
}

// A point with an x or a y of exactly 0 names no target: the hand bobs where it is.
class NoTarget : public HandPointerTest, public ::testing::WithParamInterface<Vec2> {};

TEST_P(NoTarget, BobsInPlace) {
    HandPointer* hand = MakeHand({300, 400});
    hand->StartTap(GetParam());
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 120; ++frame) {
        d.Step();
        Vec2 p = hand->transform().position();
        ASSERT_FLOAT_EQ(p.x, 300);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    // Up first, then down to where it started, again and again.
    EXPECT_NEAR(lowest, 400, 0.01f);
    EXPECT_NEAR(highest, 410, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Points, NoTarget, ::testing::Values(Vec2(0, 0), Vec2(0, 900), Vec2(650, 0)));

TEST_F(HandPointerTest, AMoveSlidesFromStartToEndAndJumpsBackForeverShowingTheHand) {
    HandPointer* hand = MakeHand({0, 0});
    hand->gameObject()->SetActive(false);
    const Vec2 from{200, 300}, to{800, 1500};
    hand->StartMove(from, to, 1.f);
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    // Halfway through the first pass (cubic in-out is symmetric).
    EXPECT_THAT(After(hand, 0.5f), Near(Vec2(500, 900), 1.f));
    Vec2 previous = hand->transform().position();
    int jumps = 0;
    for (int frame = 0; frame < 160; ++frame) {
        d.Step();
        const Vec2 p = hand->transform().position();
        // Always on the line between the two points.
        const float along = (p.y - from.y) / (to.y - from.y);
        ASSERT_GE(along, -0.001f);
        ASSERT_LE(along, 1.001f);
        ASSERT_NEAR(p.x, from.x + along * (to.x - from.x), 0.1f);
        if (previous.y - p.y > 600) {
            ++jumps;
            EXPECT_THAT(previous, Near(to, 5.f));
            EXPECT_THAT(p, Near(from, 0.01f));
        }
        previous = p;
    }
    // 0.5 s in, then 160 frames: the passes ending at 1, 2 and 3 seconds.
    EXPECT_EQ(jumps, 3);
}

TEST_F(HandPointerTest, TakingTheHandAwayMidTweenEndsEveryTweenWithoutTouchingIt) {
    const std::size_t before = engine::Tween::RunningCount();
    HandPointer* tapping = MakeHand({100, 100});
    HandPointer* moving = MakeHand({100, 100});
    tapping->StartTap({500, 500});
    moving->StartMove({100, 100}, {900, 900}, 1.f);
    d.Advance(0.1f);
    engine::Handle<GameObject> a(tapping->gameObject()), b(moving->gameObject());
    tapping->Stop();
    moving->Stop();
    d.Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // The tweens run out and nothing restarts them.
    d.Advance(1.2f);
    EXPECT_EQ(engine::Tween::RunningCount(), before);
}

} // namespace talom::game::test
