// The run coordinator: the one modal lock over the panels, and the fader's screen change.
#include "game/encounter/LocationFixture.h"

#include "engine/ui/Image.h"
#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/encounter/HandCards.h"
#include "game/inventory/Backpack.h"
#include "game/screens/CanvasFader.h"

namespace talom::game::test {

class CoordinatorTest : public LocationFixture {};

TEST_F(CoordinatorTest, OnePanelAtATimeAndTheBoardTargetsStepAside) {
    Start(TestLevel(2));
    engine::GameObject* targets = Gm().boardCardTargeter;
    Gm().ToggleBackpack();
    EXPECT_TRUE(Gm().backpack->activeSelf());
    EXPECT_TRUE(GameManager::isBoardObstructed);
    EXPECT_FALSE(targets->activeSelf());
    Gm().ToggleJournal(); // refused while the backpack is open
    EXPECT_FALSE(Gm().journal->activeSelf());
    d().Tap("ExitSign"); // so is the exit
    EXPECT_FALSE(Showing("ExitInfo"));
    Gm().ToggleBackpack();
    EXPECT_FALSE(GameManager::isBoardObstructed);
    EXPECT_TRUE(targets->activeSelf());
    d().Advance(0.4f);
    Gm().ToggleJournal();
    EXPECT_TRUE(Gm().journal->activeSelf());
    EXPECT_TRUE(targets->activeSelf()); // the journal leaves the board's drop area alone
    Gm().ToggleJournal();
    EXPECT_FALSE(GameManager::isBoardObstructed);
}

TEST_F(CoordinatorTest, AScreenChangeFadesOneSecondEachWayAndRunsTheChangeInTheBlack) {
    Start(TestLevel(2));
    engine::GameObject* fader = d().Require("CanvasFader");
    engine::Image* panel = fader->FindDeep("Panel")->GetComponent<engine::Image>();
    bool changedInTheBlack = false;
    Gm().FadeOutIn(
        [&]() -> engine::Routine {
            return [](bool& flag, engine::Image* p) -> engine::Routine {
                flag = p->color.a > 0.99f;
                co_await engine::WaitSeconds(0.5f);
            }(changedInTheBlack, panel);
        },
        0);
    EXPECT_TRUE(fader->activeSelf());
    d().Advance(0.5f);
    EXPECT_NEAR(panel->color.a, 0.5f, 0.03f);
    d().Advance(0.55f);
    EXPECT_TRUE(changedInTheBlack);
    d().Advance(0.3f); // the change routine holds the black
    EXPECT_GT(panel->color.a, 0.99f);
    d().Advance(0.7f); // the fade back began at 1.5 s; 2.05 s in, it is over half way
    EXPECT_NEAR(panel->color.a, 0.45f, 0.04f);
    d().Advance(0.6f);
    EXPECT_FALSE(fader->activeSelf());
}

} // namespace talom::game::test

namespace talom::game::test {

TEST_F(CoordinatorTest, KindQueriesLookInTheBackpackAndTheHandAndTakeFromTheHandFirst) {
    // Five heals: the hand draws four, one stays in the backpack.
    Save().deck = std::vector<std::string>(5, "HL-01:1");
    Start(TestLevel(2));
    d().Advance(2);
    ASSERT_EQ(HandCards::Cards().size(), 4u);
    ASSERT_EQ(Gm().GetBackpackCardsCount(), 1);
    EXPECT_TRUE(Gm().Has<SOHeal>());
    EXPECT_FALSE(Gm().Has<SOSyringe>());
    for (int i = 0; i < 4; ++i) Gm().RemoveCardType<SOHeal>();
    d().Advance(1);
    EXPECT_EQ(HandCards::Cards().size(), 0u);
    EXPECT_EQ(Gm().GetBackpackCardsCount(), 1);
    Gm().RemoveCardType<SOHeal>();
    EXPECT_EQ(Gm().GetBackpackCardsCount(), 0);
    EXPECT_FALSE(Gm().Has<SOHeal>());
}

} // namespace talom::game::test
