// The menu bar's focus rule and the header's wave counter.
#include "game/screens/InRunFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/screens/Menu.h"

namespace talom::game::test {

// Checks which menu buttons answer at a given moment and how the header's wave text follows the
// run. Each test calls Start and Settle first, so that the hand is at rest and the empty board has
// been checked before the menu is used. Opening a panel narrows the menu to that panel's button,
// and closing it gives the others back.
class MenuTest : public InRunFixture {
  protected:
    bool Pressable(const std::string& name) {
        return Under("MenuBar", name)->GetComponent<engine::Button>()->interactable();
    }
    float IconAlpha(const std::string& name) {
        return Under("MenuBar", name)->GetChild(0)->GetComponent<engine::Image>()->color.a;
    }
    std::vector<std::string> PressableButtons() {
        std::vector<std::string> out;
        // The result follows the order of this list, whatever order the buttons were enabled in,
        // so expected lists have to be written the same way.
        for (const char* n : {"Exit", "Discard", "Journal", "Backpack"})
            if (Pressable(n)) out.push_back(n);
        return out;
    }
};

TEST_F(MenuTest, OpeningTheBackpackLeavesOnlyItsButtonAndClosingRestoresAllFour) {
    Start(TestLevel(2), {});
    Settle();
    TapMenu("Backpack");
    d().Advance(0.4f);
    EXPECT_TRUE(Gm().backpack->activeInHierarchy());
    EXPECT_EQ(PressableButtons(), std::vector<std::string>{"Backpack"});
    EXPECT_NEAR(IconAlpha("Journal"), 15.f / 255.f, 1e-4f);
    EXPECT_FLOAT_EQ(IconAlpha("Backpack"), 1);
    // A dimmed button does nothing: the journal stays shut.
    TapMenu("Journal");
    EXPECT_FALSE(Gm().journal->activeInHierarchy());

    TapMenu("Backpack");
    d().Advance(0.4f);
    EXPECT_FALSE(Gm().backpack->activeInHierarchy());
    EXPECT_EQ(PressableButtons(), (std::vector<std::string>{"Exit", "Discard", "Journal", "Backpack"}));
    EXPECT_FLOAT_EQ(IconAlpha("Journal"), 1);
}

TEST_F(MenuTest, TheJournalPagesThroughTheGuideAndGivesTheMenuBackWhenClosed) {
    Start(TestLevel(2), {});
    Settle();
    TapMenu("Journal");
    d().Advance(0.4f);
    EXPECT_TRUE(Gm().journal->activeInHierarchy());
    EXPECT_EQ(PressableButtons(), std::vector<std::string>{"Journal"});
    EXPECT_EQ(TextOf("PageNumber"), "1/6");
    std::string first = TextOf("PageTitle");
    TapObject(Gm().journal->Find("Window/Next"));
    EXPECT_EQ(TextOf("PageNumber"), "2/6");
    EXPECT_NE(TextOf("PageTitle"), first);
    // Going back twice from page 2 gives 1 and then wraps round to 6.
    TapObject(Gm().journal->Find("Window/Previous"));
    TapObject(Gm().journal->Find("Window/Previous"));
    EXPECT_EQ(TextOf("PageNumber"), "6/6");
    TapMenu("Journal");
    EXPECT_FALSE(Gm().journal->activeInHierarchy());
    EXPECT_EQ(PressableButtons().size(), 4u);
}

TEST_F(MenuTest, AnIconsDisableTakesEffectAtTheEndOfTheFrameAndAnEnableAtOnce) {
    Start(TestLevel(2), {});
    Settle();
    Menu::DisableIconsExcept(MenuButton::None);
    EXPECT_EQ(PressableButtons().size(), 4u);
    Menu::EnableIcons();
    d().Step();
    // The enable came first, so the late disable wins.
    EXPECT_TRUE(PressableButtons().empty());
    // Enables the two named buttons and leaves the others as they were, so Journal and Backpack
    // stay dimmed.
    Menu::EnableSpecificIcons({MenuButton::Discard, MenuButton::Exit});
    EXPECT_EQ(PressableButtons(), (std::vector<std::string>{"Exit", "Discard"}));
}

TEST_F(MenuTest, TheWaveCounterStepsWithEachClearedWaveAndEndsCleared) {
    Start(TestLevel(3), {});
    Settle();
    EXPECT_EQ(TextOf("AreaName"), "Warehouse");
    // The board is already empty, yet the counter stays at 1/3: it moves on when the exit is
    // pressed, not when the last card goes.
    EXPECT_EQ(TextOf("AreaWave"), "1/3");
    for (const char* expected : {"2/3", "3/3"}) {
        for (CardSlot* slot : TheBoard().cardSlots)
            slot->RemoveCard();
        // Has to come after the removal, since it makes the manager check the board again, now
        // without cards.
        Settle(0.1f);
        // The menu's Exit button presses the sign as well.
        if (std::string(expected) == "2/3")
            TapMenu("Exit");
        else
            d().Tap("ExitSign");
        d().Advance(1.5f);
        EXPECT_EQ(TextOf("AreaWave"), expected);
    }
    for (CardSlot* slot : TheBoard().cardSlots)
        slot->RemoveCard();
    Settle(0.1f);
    d().Tap("ExitSign");
    // After 3/3 there is no further wave to wait for, so one frame is enough where the earlier
    // passes take 1.5 s.
    d().Step();
    EXPECT_EQ(TextOf("AreaWave"), "Cleared");
}

} // namespace talom::game::test
