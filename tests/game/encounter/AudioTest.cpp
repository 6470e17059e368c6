// What the headless mixer heard from the board.
#include "game/encounter/LocationFixture.h"

#include <set>

namespace talom::game::test {

// Clears the record of played sounds, deals or taps, then reads what was heard. The voice tells
// which source played, the frame tells when, and a volume of 0.1 picks out the zombies' strikes.
class AudioTest : public LocationFixture {};

TEST_F(AudioTest, TwoCardsDealtInOneFrameAreHeardAsOneDealSound) {
    Start(TestLevel(2));
    d().ClearPlayed();
    CardList two{Card("WM-01"), Card("HL-01")};
    TheBoard().SpawnCards(&two, true);
    auto deals = d().PlayedOf("sfx/card_deal");
    ASSERT_EQ(deals.size(), 2u);
    // One source: the second deal restarts it, cutting the first.
    EXPECT_EQ(deals[0].voice, deals[1].voice);
    EXPECT_EQ(deals[0].frame, deals[1].frame);
}

TEST_F(AudioTest, EveryStrikingZombiePlaysItsOwnSoundAtATenth) {
    Start(TestLevel(2));
    Deal(0, Zombie("Z-01", 5, 1), true);
    Deal(1, Zombie("Z-01", 5, 1), true);
    Deal(2, Zombie("Z-02", 5, 1), true);
    Deal(7, Card("WM-01"), false);
    Settle();
    d().ClearPlayed();
    TapSlot(7);
    std::set<int> voices;
    int strikes = 0;
    for (const auto& p : d().Played())
        if (std::abs(p.volume - 0.1f) < 1e-4f) {
            ++strikes;
            voices.insert(p.voice);
        }
    EXPECT_EQ(strikes, 3);
    // Three strikes on three voices: even the two Z-01 cards have separate sources, so no strike
    // cuts another off.
    EXPECT_EQ(voices.size(), 3u);
}

} // namespace talom::game::test
