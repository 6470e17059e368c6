// Card and screen effects on the real card view: the face keywords, the breathing, the hit
// flash, the impact, the shaker's rest position, floating texts and the check mark.
#include "game/encounter/LocationFixture.h"

#include "engine/core/Tween.h"
#include "game/presentation/CardEffects.h"
#include "game/presentation/CheckMark.h"
#include "game/presentation/Impact.h"
#include "game/presentation/Shaker.h"
#include "game/presentation/TextSlideOut.h"

namespace talom::game::test {

// Plays card and screen effects on a real board and reads the outcome from the objects themselves:
// material keywords and values, positions, scales, and which objects are active. A test deals its
// cards, sets off an effect through the card or the game manager, then moves time on with Step,
// which counts frames, or Advance, which takes seconds; 24 frames are 0.4 s. Readings are taken
// between steps, so how far time has moved before each one is part of what is tested. The check
// mark needs no board and is built by hand.
class EffectsTest : public LocationFixture {
  protected:
    engine::Material& FaceOf(CardBoard* card) { return card->face->material(); }
};

TEST_F(EffectsTest, OnlyZombieFacesGetEffectsAndTheClownAlsoRipples) {
    Start(TestLevel(2));
    CardBoard* weapon = Deal(0, Card("WM-01"), true);
    CardBoard* zombie = Deal(1, Card("Z-01"), true);
    CardBoard* clown = Deal(2, Card("Z-02"), true);
    EXPECT_TRUE(FaceOf(weapon).Keywords().empty());
    EXPECT_TRUE(FaceOf(zombie).IsKeywordEnabled(CardEffects::FISHEYE));
    EXPECT_FALSE(FaceOf(zombie).IsKeywordEnabled(CardEffects::ROUNDWAVE));
    EXPECT_TRUE(FaceOf(clown).IsKeywordEnabled(CardEffects::FISHEYE));
    EXPECT_TRUE(FaceOf(clown).IsKeywordEnabled(CardEffects::ROUNDWAVE));
    // The face breathes: the distortion moves within the drawn depth.
    float low = 1, high = 0;
    // 90 frames are 1.5 s. The limits start the wrong way round, low at 1 and high at 0, so the
    // first reading replaces both.
    for (int i = 0; i < 90; ++i) {
        d().Step(1);
        float v = FaceOf(zombie).GetFloat(CardEffects::FISHEYE_AMOUNT);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The swing has to come close to zero and close to its top of 0.12 without passing it; the
    // small addition allows for float rounding.
    EXPECT_LT(low, 0.02f);
    EXPECT_GT(high, 0.09f);
    EXPECT_LE(high, 0.12f + 1e-4f);
    // A face-down zombie shows nothing until it is turned.
    CardBoard* hidden = Deal(3, Card("Z-01"), false);
    EXPECT_TRUE(FaceOf(hidden).Keywords().empty());
    EXPECT_FALSE(hidden->boardInfoPanel->activeSelf());
}

// Four breathing zombies on the board: each face still breathes through its whole depth, but
// changes its picture only on every third frame, and they take turns, so no frame redraws all
// four (before, every face changed on every frame). The clown's rings move with its breath, on
// the same frames. A card taken off mid-breath ends its loop.
TEST_F(EffectsTest, BreathingFacesTakeTurnsAndEachStillMoves) {
    Start(TestLevel(2));
    // The clown is last, so index 3 is the face whose rings are watched. The index is not the
    // slot: zombies[1] lies in slot 2, the slot emptied further down.
    CardBoard* zombies[] = {Deal(0, Card("Z-01"), true), Deal(2, Card("Z-01"), true),
                            Deal(6, Card("Z-01"), true), Deal(8, Card("Z-02"), true)};
    Settle();
    auto amount = [&](int n) { return FaceOf(zombies[n]).GetFloat(CardEffects::FISHEYE_AMOUNT); };
    float last[4], low[4], high[4];
    // For each face, changes counts the frames on which it moved, still is its present run of
    // unchanged frames and longestStill the longest such run. The value most is the largest number
    // of faces that moved on one frame.
    int changes[4] = {}, longestStill[4] = {}, still[4] = {}, most = 0, ringsApart = 0;
    auto rings = [&] { return FaceOf(zombies[3]).GetFloat(CardEffects::ROUNDWAVE_TIME, -1); };
    float lastRings = rings();
    for (int n = 0; n < 4; ++n)
        last[n] = low[n] = high[n] = amount(n);
    const int frames = 180;
    for (int f = 0; f < frames; ++f) {
        d().Step(1);
        int changed = 0;
        for (int n = 0; n < 4; ++n) {
            float v = amount(n);
            low[n] = std::min(low[n], v), high[n] = std::max(high[n], v);
            if (v != last[n]) {
                ++changed, ++changes[n], still[n] = 0;
            } else {
                // The present frame is counted before comparing. A face that moves on frames 3 and
                // 6 is still on 4 and 5, which gives a run of 2.
                longestStill[n] = std::max(longestStill[n], ++still[n]);
            }
            last[n] = v;
        }
        most = std::max(most, changed);
        bool ringsMoved = rings() != lastRings;
        // A run of zero means that the clown's breath moved on this frame, so this counts frames
        // where rings and breath disagree. It has to follow the loop above, which brings still up
        // to date.
        ringsApart += ringsMoved != (still[3] == 0);
        lastRings = rings();
    }
    // Four faces share three turns, so one turn must hold two of them; two is the best possible
    // limit.
    EXPECT_LE(most, 2) << "four faces never change on the same frame";
    EXPECT_EQ(ringsApart, 0) << "the clown's rings move on its breath's frames only";
    EXPECT_GT(lastRings, 2.f) << "and keep moving";
    for (int n = 0; n < 4; ++n) {
        // With a step of three frames, 180 frames give 60 turns, so between 54 and 62 changes are
        // accepted.
        EXPECT_LE(changes[n], frames / engine::Tween::AMBIENT_STEPS + 2) << "face " << n;
        EXPECT_GE(changes[n], frames / engine::Tween::AMBIENT_STEPS - 6)
            << "face " << n << " moves on its turns";
        EXPECT_LT(longestStill[n], engine::Tween::AMBIENT_STEPS) << "face " << n << " never stops breathing";
        EXPECT_LT(low[n], 0.02f) << "face " << n;
        EXPECT_GT(high[n], 0.09f) << "face " << n;
    }
    // Taken off the board mid-breath: its loop ends with its half breath, the others go on.
    const std::string gone = std::to_string(zombies[1]->face->GetInstanceID()) + "_breath";
    // Proves that the name is right while the loop runs. Without this, a misspelt name would
    // satisfy the later check that nothing runs under it.
    ASSERT_TRUE(engine::Tween::IsRunning(gone));
    d().Step(1);
    TheBoard().cardSlots[2]->RemoveCard();
    float before = amount(0);
    bool moved = false;
    // 66 frames are 1.1 s, in which the removed card's half breath has to run out. Only face 0 is
    // read from here on, not the face that was taken off.
    for (int f = 0; f < 66; ++f) {
        d().Step(1);
        moved = moved || amount(0) != before;
    }
    EXPECT_FALSE(engine::Tween::IsRunning(gone));
    EXPECT_TRUE(moved);
}

TEST_F(EffectsTest, AHitFlashesThreeTimesWithinThreeTenthsAndEndsOff) {
    Start(TestLevel(2));
    CardBoard* zombie = Deal(0, Zombie("Z-01", 9, 1), true);
    zombie->InflictDamage(4);
    // The points drop at once, before any frame has passed; only the flash takes time.
    EXPECT_EQ(zombie->HP(), 5);
    int flashes = 0;
    bool was = false;
    for (int i = 0; i < 24; ++i) { // 0.4 s
        d().Step(1);
        bool on = FaceOf(zombie).IsKeywordEnabled(CardEffects::HIT);
        // Counts changes from off to on, so a flash that lasts several frames counts once.
        if (on && !was) ++flashes;
        was = on;
    }
    EXPECT_EQ(flashes, 3);
    EXPECT_FALSE(was);
}

TEST_F(EffectsTest, DamageNeverTakesHitPointsBelowZeroAndTheNumberFloatsAway) {
    Start(TestLevel(2));
    CardBoard* zombie = Deal(0, Zombie("Z-01", 3, 1), true);
    Settle();
    zombie->InflictDamage(10);
    EXPECT_EQ(zombie->HP(), 0);
    engine::GameObject* number = zombie->gameObject()->FindDeep("TextSlideOut");
    ASSERT_NE(number, nullptr);
    // The number shows the whole blow of 10, although only 3 points were left to lose.
    EXPECT_EQ(number->GetComponent<engine::Text>()->text, "-10");
    EXPECT_FLOAT_EQ(number->GetComponent<engine::Text>()->fontSize, 80);
    d().Advance(0.35f);
    EXPECT_LT(number->transform().localPosition.y, -30); // quadratic ease-out: most of the way
    // 0.75 s after the hit the text object has removed itself from the card.
    d().Advance(0.4f);
    EXPECT_EQ(zombie->gameObject()->FindDeep("TextSlideOut"), nullptr);
}

TEST_F(EffectsTest, AnImpactShowsItsPictureAndHidesItselfAfterItsDuration) {
    Start(TestLevel(2));
    CardBoard* zombie = Deal(0, Zombie("Z-01", 9, 1), true);
    zombie->ShowImpactMelee();
    ASSERT_TRUE(zombie->impact->gameObject()->activeSelf());
    EXPECT_TRUE(zombie->impact->melee->gameObject()->activeSelf());
    EXPECT_FALSE(zombie->impact->range->gameObject()->activeSelf());
    d().Advance(0.3f);
    EXPECT_TRUE(zombie->impact->gameObject()->activeSelf());
    // Shown at 0.3 s and hidden at 0.55 s, so the duration lies between the two.
    d().Advance(0.25f);
    EXPECT_FALSE(zombie->impact->gameObject()->activeSelf());
    // The same impact object serves again, so it must also switch off the picture left from the
    // melee hit.
    zombie->ShowImpactRanged();
    EXPECT_TRUE(zombie->impact->range->gameObject()->activeSelf());
    EXPECT_FALSE(zombie->impact->melee->gameObject()->activeSelf());
}

TEST_F(EffectsTest, ShakesEndExactlyAtRestEvenWhenTheyOverlap) {
    Start(TestLevel(2));
    engine::GameObject* board = TheBoard().gameObject();
    // A copy taken before the first shake, to compare with at the end.
    engine::Vec3 rest = board->transform().localPosition;
    Gm().ShakeScreen(100, 5);
    d().Advance(0.2f);
    EXPECT_NE(board->transform().localPosition, rest);
    Gm().ShakeScreen(100, 0.5f); // a second shake while the first runs
    d().Advance(0.7f);
    // Exact equality is meant. If the second shake took the displaced position for its rest, the
    // board would stay shifted for good.
    EXPECT_EQ(board->transform().localPosition, rest);
    // The shaker also removes its component once it has finished.
    EXPECT_EQ(board->GetComponent<Shaker>(), nullptr);
}

TEST_F(EffectsTest, TheCheckMarkShrinksInTurnsGreenAndIsGoneAfterThreeSeconds) {
    engine::GameObject* mark = engine::GameObject::Create("CheckMark", d().root());
    mark->AddComponent<engine::Image>();
    // Switched off while CheckMark is added, so the image is already in place when the mark is
    // activated and the effect begins.
    mark->SetActive(false);
    mark->AddComponent<CheckMark>();
    mark->SetActive(true);
    d().Step(1);
    EXPECT_GT(mark->transform().localScale.x, 1.9f);
    d().Advance(0.7f);
    EXPECT_FLOAT_EQ(mark->transform().localScale.x, 1);
    EXPECT_EQ(mark->GetComponent<engine::Image>()->color, engine::Colour(0, 1, 0, 1));
    // About 3.02 s have passed after this step and the mark is still there; the next 0.3 s must
    // hide it.
    d().Advance(2.3f);
    EXPECT_TRUE(mark->activeSelf());
    d().Advance(0.3f);
    EXPECT_FALSE(mark->activeSelf());
}

} // namespace talom::game::test
