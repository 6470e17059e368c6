// Resting at home: the bed's rest button, the day-passed overlay, the night's cost and
// healing, and the daily return of the radio requests.
#include "game/home/HomeFixture.h"

#include "game/home/DayPassed.h"

namespace talom::game::test {

class RestTest : public HomeFixture {};

struct NightCase {
    float supplies;
    float suppliesAfter;
    int hpAfter;
};

class RestNightTest : public HomeFixture, public ::testing::WithParamInterface<NightCase> {};

TEST_P(RestNightTest, ADayPassesWithTheCostAndHealingTheSuppliesAllow) {
    const NightCase c = GetParam();
    Save().day = 4;
    Save().supplies = c.supplies;
    Save().allowRest = true;
    Save().hp = 5;
    GoHome();
    EXPECT_TRUE(RestAtBed());

    d().Advance(1.1f); // black: the overlay comes up with the old day, the bed panel goes
    EXPECT_TRUE(Showing("DayPassed"));
    EXPECT_FALSE(Showing("RestInfo"));
    EXPECT_EQ(TextOf("DayVal"), "4");
    d().Advance(2.5f);
    EXPECT_EQ(TextOf("DayVal"), "4");
    EXPECT_EQ(Save().day, 4);
    d().Advance(1.5f); // three seconds after it showed, the day turns over
    EXPECT_EQ(TextOf("DayVal"), "5");
    EXPECT_EQ(Save().day, 5);
    EXPECT_FALSE(Save().allowRest);
    EXPECT_FLOAT_EQ(Save().supplies, c.suppliesAfter);
    EXPECT_EQ(Save().hp, c.hpAfter);
    EXPECT_TRUE(Showing("DayPassed"));

    d().Advance(4.5f); // two seconds more, then the fader takes the overlay away
    EXPECT_FALSE(Showing("DayPassed"));

    // The rest is used up: the button cannot be pressed at the next opening.
    EXPECT_FALSE(RestAtBed());
    d().Advance(1.5f);
    EXPECT_FALSE(Showing("DayPassed"));
    EXPECT_EQ(Save().day, 5);
}

INSTANTIATE_TEST_SUITE_P(Supplies, RestNightTest,
                         ::testing::Values(NightCase{1.25f, 0.75f, 20}, // paid and healed (20 is the most)
                                           NightCase{0.25f, 0.25f, 5},  // too little: no cost, no healing
                                           NightCase{0.5f, 0.0f, 20})); // exactly enough is paid

TEST_F(RestTest, TheRestButtonIsUsableOnlyAfterALocationWasCleared) {
    Save().allowRest = false;
    GoHome();
    EXPECT_FALSE(RestAtBed());
    d().Advance(1.5f);
    EXPECT_FALSE(Showing("DayPassed"));
    EXPECT_EQ(Save().day, 1);
    // Closing the bed panel slides it away; a cleared location makes the next opening usable.
    TapObject(Under("RestInfo", "Window/Close"));
    d().Advance(0.4f);
    EXPECT_FALSE(Showing("RestInfo"));
    Save().allowRest = true;
    EXPECT_TRUE(RestAtBed());
}

struct ReturnCase {
    std::vector<std::string> before;
    std::vector<std::string> after;
};

class DailyReturnTest : public HomeFixture, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(DailyReturnTest, AnsweredRequestsComeBackAtTheEndOfTheListInTheirOrder) {
    Save().coms = GetParam().before;
    Save().allowRest = true;
    GoHome();
    RestAtBed();
    SleepThroughTheNight();
    EXPECT_EQ(Save().coms, GetParam().after);
    OpenRadio();
    std::vector<std::string> names;
    for (const std::string& id : GetParam().after)
        names.push_back(ComName(id));
    EXPECT_EQ(RadioEntries(), names);
}

INSTANTIATE_TEST_SUITE_P(Orders, DailyReturnTest,
                         ::testing::Values(ReturnCase{{"COM-02"}, {"COM-02", "COM-01", "COM-03", "COM-04"}},
                                           ReturnCase{{"COM-02", "COM-03"},
                                                      {"COM-02", "COM-03", "COM-01", "COM-04"}},
                                           ReturnCase{{"COM-01", "COM-02", "COM-03", "COM-04"},
                                                      {"COM-01", "COM-02", "COM-03", "COM-04"}}));

TEST_F(RestTest, HomeSetsItsBackgroundAndClearsItForTheNextLocation) {
    GoHome();
    engine::Image* bg = d().Require("Background")->GetComponent<engine::Image>();
    EXPECT_EQ(bg->sprite, "bg/home");
    EXPECT_EQ(bg->color, engine::Colour(1, 1, 1, 0.6f));
    EXPECT_EQ(TextOf("AreaName"), "HOME");
    Gm().ShowCanvasInGame(false, false);
    EXPECT_EQ(bg->sprite, "");
    EXPECT_EQ(bg->color.a, 0);
}

} // namespace talom::game::test
