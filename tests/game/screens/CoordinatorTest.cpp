// The run coordinator: the one modal lock over the panels, and the fader's screen change.
#include "game/encounter/LocationFixture.h"

#include "engine/ui/Image.h"
#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/encounter/HandCards.h"
#include "game/inventory/Backpack.h"
#include "game/screens/CanvasFader.h"

#include <functional>
#include <string>
#include <vector>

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

TEST_F(CoordinatorTest, TheBuilderHandsOverEveryPartAndAMissingOneIsNamed) {
    EXPECT_EQ(GameManager::MissingParts(Gm()), std::vector<std::string>{});
    engine::GameObject* journal = Gm().journal;
    struct Case {
        const char* name;
        std::function<void(GameManager::Parts&)> clear;
    };
    const std::vector<Case> cases = {
        {"cardTemplate", [](GameManager::Parts& p) { p.cardTemplate = nullptr; }},
        {"facedownSprite", [](GameManager::Parts& p) { p.facedownSprite.clear(); }},
        {"board", [](GameManager::Parts& p) { p.board = nullptr; }},
        {"canvasQuit", [](GameManager::Parts& p) { p.canvasQuit = nullptr; }},
        {"sellTargeter", [](GameManager::Parts& p) { p.sellTargeter = nullptr; }},
    };
    for (const Case& c : cases) {
        GameManager::Parts parts = Gm();
        parts.journal = nullptr;
        c.clear(parts);
        try {
            Gm().Wire(parts);
            ADD_FAILURE() << c.name << " missing was taken";
        } catch (const GameManager::MissingPart& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.name), std::string::npos) << message;
            EXPECT_NE(message.find("journal"), std::string::npos) << message;
        }
        // Refused whole: the coordinator keeps every part it had.
        EXPECT_EQ(Gm().journal, journal) << c.name;
        EXPECT_TRUE(GameManager::MissingParts(Gm()).empty()) << c.name;
    }
    // A whole set is taken whole.
    GameManager::Parts parts = Gm();
    parts.journal = parts.searchPanel;
    Gm().Wire(parts);
    EXPECT_EQ(Gm().journal, parts.searchPanel);
}

TEST_F(CoordinatorTest, APanelThatIsNotInTheSceneNeverTakesTheLock) {
    // A screen built without these panels (the coordinator holds none of them).
    Gm().journal = nullptr;
    Gm().backpack = nullptr;
    Gm().discardPanel = nullptr;
    Start(TestLevel(2));
    Gm().ToggleJournal();
    Gm().ToggleBackpack();
    Gm().ToggleDiscardPanel();
    EXPECT_FALSE(GameManager::isBoardObstructed);
    TapSlot(0); // the board still answers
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

TEST_F(CoordinatorTest, KindQueriesAskTheBackpackThenTheHandAndTakeFromTheHandFirst) {
    Start(TestLevel(2));
    d().Advance(2.5f); // the hand's first (empty) draw is over
    auto* pack = Gm().backpack->GetComponent<Backpack>();
    ASSERT_NE(pack, nullptr);
    auto handCount = [] { return HandCards::Cards().size(); };
    // Only the hand holds a heal: the coordinator still finds it.
    ASSERT_TRUE(HandCards::AddToHand(Card("HL-02"), {540, 960}));
    d().Advance(0.5f);
    EXPECT_TRUE(Gm().Has<SOHeal>());
    EXPECT_FALSE(Gm().Has<SOSyringe>());
    // Both hold one: the hand's goes first, then the backpack's.
    pack->SetCards({Card("HL-01")->Clone()});
    Gm().RemoveCardType<SOHeal>();
    d().Advance(0.5f);
    EXPECT_EQ(handCount(), 0u);
    EXPECT_EQ(pack->GetCardsCount(), 1);
    EXPECT_TRUE(Gm().Has<SOHeal>());
    Gm().RemoveCardType<SOHeal>();
    EXPECT_EQ(pack->GetCardsCount(), 0);
    EXPECT_FALSE(Gm().Has<SOHeal>());
    Gm().RemoveCardType<SOHeal>(); // nothing left to take: nothing happens
    EXPECT_EQ(pack->GetCardsCount(), 0);
}

} // namespace talom::game::test
