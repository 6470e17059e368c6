// Hit points and action value: the clamps, the exhausted mark, the monitor's bands, the
// numbers panel and the debugging keys.
#include "game/encounter/LocationFixture.h"

#include "game/encounter/EKG.h"

namespace talom::game::test {

// Changes hit points and action value through Status and checks what follows: the clamped result,
// the copy in the save, the bars, the number texts, the death panel and the EKG. Start gives the
// HP and AV a test begins with. Bar fills are read only after the clock has advanced 1.1 seconds,
// while the other results are read straight after the change.
class VitalsTest : public LocationFixture {};

TEST_F(VitalsTest, AvIsClampedAndAnExhaustedMarkCountsAsZeroForTheNextChange) {
    Start(TestLevel(2));
    struct Case {
        int from, change, expected;
    };
    // The range is -1 to 20. From -1 the change is added to 0, so 5 gives 5 and not 4, and -1
    // gives -1 again. 18 plus 5 stops at 20.
    const Case cases[] = {{0, -1, -1}, {-1, -1, -1}, {-1, 0, 0}, {-1, 5, 5},
                          {18, 5, 20}, {3, -1, 2},   {20, 0, 20}};
    for (const Case& c : cases) {
        TheStatus().SetAV(c.from);
        EXPECT_EQ(Status::AddAv(c.change), c.expected) << c.from << " changed by " << c.change;
        EXPECT_EQ(Save().av, c.expected);
    }
    TheStatus().SetAV(-1);
    d().Advance(1.1f);
    EXPECT_FLOAT_EQ(TheStatus().avBar->fillAmount, 0); // exhausted shows empty
}

TEST_F(VitalsTest, HpIsClampedAndZeroOpensTheDeathPanel) {
    Start(TestLevel(2), 15);
    // 15 plus 10 would be 25 and stops at 20, so the loss of 7 that follows ends at 13.
    EXPECT_EQ(Status::AddHp(10), 20);
    EXPECT_EQ(Status::AddHp(-7), 13);
    d().Advance(1.1f);
    EXPECT_NEAR(TheStatus().hpBar->fillAmount, 13.f / 20.f, 1e-4);
    EXPECT_FALSE(Showing("DeathPanel"));
    // 13 less 30 stops at 0; unlike AV, HP has no value below zero.
    EXPECT_EQ(Status::AddHp(-30), 0);
    EXPECT_EQ(Save().hp, 0);
    EXPECT_TRUE(Showing("DeathPanel"));
}

TEST_F(VitalsTest, TheMonitorFollowsTheHpBands) {
    struct Case {
        int hp;
        EKG::Status status;
    };
    // The rows sit on both sides of the band edges for a maximum of 20: Fine from 16, Caution from
    // 9, Serious from 5, Danger from 1, and Dead at 0.
    const Case cases[] = {{20, EKG::Status::Fine},   {16, EKG::Status::Fine},   {15, EKG::Status::Caution},
                          {9, EKG::Status::Caution}, {8, EKG::Status::Serious}, {5, EKG::Status::Serious},
                          {4, EKG::Status::Danger},  {1, EKG::Status::Danger},  {0, EKG::Status::Dead}};
    for (const Case& c : cases)
        EXPECT_EQ(EKG::StatusFor(c.hp, 20), c.status) << c.hp;

    Start(TestLevel(2), 16);
    EKG& ekg = *d().Require("Trace")->GetComponent<EKG>();
    EXPECT_EQ(ekg.CurrentStatus(), EKG::Status::Fine);
    // 16 to 15 crosses a single edge. The later loss of 11 goes from 15 to 4 and passes over
    // Serious in one change.
    Status::AddHp(-1);
    EXPECT_EQ(ekg.CurrentStatus(), EKG::Status::Caution);
    EXPECT_EQ(ekg.bg->sprite, "ekg/caution_bg");
    EXPECT_FLOAT_EQ(ekg.pulseDuration, 0.8f);
    Status::AddHp(-11);
    EXPECT_EQ(ekg.CurrentStatus(), EKG::Status::Danger);
    EXPECT_FLOAT_EQ(ekg.delayBeforeNextPulse, 0.1f);
}

TEST_F(VitalsTest, TappingTheStatusTogglesTheNumbers) {
    Start(TestLevel(2), 12, 7);
    EXPECT_FALSE(Showing("CanvasInGame/Header/Status/Values"));
    d().Tap("Status");
    EXPECT_TRUE(Showing("CanvasInGame/Header/Status/Values"));
    EXPECT_EQ(TheStatus().textValues->text,
              "<color=#D94848>HP 12</color>  <color=#19A8DB>AV 7</color>  <color=yellow>ARMOUR 0</color>");
    // The bars carry their numbers all the time.
    EXPECT_EQ(TheStatus().hpNumbers->text, "12 / 20");
    EXPECT_EQ(TheStatus().avNumbers->text, "7 / 20");
    // 7 less 8 stores -1, but the text must not show a negative number.
    Status::AddAv(-8); // exhausted: shown as 0
    EXPECT_EQ(TheStatus().avNumbers->text, "0 / 20");
    d().Tap("Status");
    EXPECT_FALSE(Showing("CanvasInGame/Header/Status/Values"));
}

TEST_F(VitalsTest, TheKAndLKeysChangeHpOnlyInADebugGame) {
    Start(TestLevel(2), 10);
    // The same key is pressed before and after the flag is set, so the flag alone explains the
    // difference. K adds 2 and L takes 2 away, which brings HP back to 10.
    d().Press(engine::KeyFromChar('k'));
    EXPECT_EQ(TheStatus().hp, 10);
    Status::debugKeys = true;
    d().Press(engine::KeyFromChar('k'));
    EXPECT_EQ(TheStatus().hp, 12);
    d().Press(engine::KeyFromChar('l'));
    EXPECT_EQ(TheStatus().hp, 10);
}

} // namespace talom::game::test
