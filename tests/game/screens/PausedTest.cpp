// A game that stands still (its window was away) says "Paused" and goes on at the first tap
// or when the window comes back, with nothing lost on the board.
#include "game/screens/InRunFixture.h"

namespace talom::game::test {

class PausedTest : public InRunFixture {
  protected:
    void Focus(bool has) {
        engine::Input::Queue(
            {has ? engine::InputEvent::Kind::FocusGained : engine::InputEvent::Kind::FocusLost,
             {},
             engine::Key::None,
             {}});
        d().Step();
    }
};

TEST_F(PausedTest, APausedGameSaysSoAndTheFirstTapOrTheWindowComingBackGoesOn) {
    Start(TestLevel(2), {}, 20, 10);
    CardBoard* hidden = Deal(0, Card("WM-01"), false);
    Settle();
    EXPECT_FALSE(d().IsShown("PausedOverlay"));
    Focus(false);
    ASSERT_TRUE(d().engine().paused());
    EXPECT_TRUE(d().IsShown("PausedOverlay"));
    EXPECT_EQ(d().TextOf("Paused"), "PAUSED");
    // The waking tap lands on the face-down card but only wakes the game.
    d().Tap(SlotCentre(0));
    EXPECT_FALSE(d().engine().paused());
    EXPECT_FALSE(d().IsShown("PausedOverlay"));
    d().Advance(0.5f);
    EXPECT_FALSE(hidden->IsFaceUp());
    EXPECT_EQ(TheStatus().av, 10);
    // The next tap plays.
    d().Tap(SlotCentre(0));
    d().Advance(0.5f);
    EXPECT_TRUE(hidden->IsFaceUp());

    Focus(false);
    EXPECT_TRUE(d().IsShown("PausedOverlay"));
    Focus(true);
    EXPECT_FALSE(d().IsShown("PausedOverlay"));
}

} // namespace talom::game::test
