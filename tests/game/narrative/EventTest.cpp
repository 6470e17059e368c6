// The random events on the real scene: the event wave shows the panel, options that need a
// card grey out or give the card up, outcomes take effect once the panel has slid away, the
// hit thresholds, no event twice, and the buttons usable again for the next event.
#include "game/screens/InRunFixture.h"

#include "game/data/SOHeal.h"
#include "game/data/SOTrader.h"
#include "game/data/SOWeaponRange.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/Trader.h"
#include "game/narrative/EventBox.h"
#include "game/narrative/EventDog.h"
#include "game/narrative/EventLimpingMan.h"
#include "game/narrative/EventManager.h"
#include "game/narrative/EventPanel.h"
#include "game/narrative/EventThreeMen.h"

#include <set>

namespace talom::game::test {

class EventTest : public InRunFixture {
  protected:
    EventManager& Manager() { return *EventManager::Instance; }
    // The events the content ships, as the manager had them when the scene was built.
    const std::vector<EventPtr>& ShippedEvents() {
        if (shipped.empty()) shipped = Manager().events;
        return shipped;
    }
    // A fresh scene, for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
        shipped.clear();
    }
    // Leaves only the event with this id to be drawn and shows it, as the event wave does.
    void ShowOnly(const std::string& id) {
        std::vector<EventPtr> only;
        for (const auto& e : ShippedEvents())
            if (e->id == id) only.push_back(e);
        ASSERT_EQ(only.size(), 1u) << id;
        Manager().events = only;
        Manager().passEventIds.clear();
        Manager().ShowEventPanel();
        d().Advance(0.4f);
        ASSERT_TRUE(Showing("EventPanel"));
    }
    const SOEvent& Shipped(const std::string& id) {
        for (const auto& e : ShippedEvents())
            if (e->id == id) return *e;
        throw std::runtime_error("no event " + id);
    }
    template <class T> T& Behaviour(const std::string& id) { return dynamic_cast<T&>(*Shipped(id).goEvent); }
    engine::GameObject* Button(int option) {
        return Under("EventPanel", "Window/Options/Option" + std::to_string(option));
    }
    bool ProceedShown() { return Under("EventPanel", "Window/Proceed")->activeInHierarchy(); }
    bool OptionsShown() { return Under("EventPanel", "Window/Options")->activeInHierarchy(); }
    bool Usable(int option) { return Button(option)->GetComponent<engine::Button>()->interactable(); }
    void Choose(int option) { TapObject(Button(option)); }
    std::string Desc() { return Under("EventPanel", "Window/Desc")->GetComponent<engine::Text>()->text; }
    // A tap on the panel's picture (not on a button).
    void TapPanel() { TapObject(Under("EventPanel", "Window/PictureFrame")); }
    // Taps the panel to go on and lets it slide away.
    void Continue() {
        TapPanel();
        d().Advance(0.4f);
        ASSERT_FALSE(Showing("EventPanel"));
    }
    // The ids of the cards on the board, sorted.
    std::multiset<std::string> BoardIds() {
        std::multiset<std::string> out;
        for (CardSlot* slot : TheBoard().cardSlots)
            if (CardBoard* c = slot->GetCard()) {
                EXPECT_TRUE(c->IsFaceUp()) << c->GetData()->id;
                out.insert(c->GetData()->id);
            }
        return out;
    }
    int Hp() { return Status::GetStats()[0]; }
    // A seed of the engine's random source whose next draw from 1 to 100 is above 30 (or not).
    static uint64_t SeedForRoll(bool above30) {
        for (uint64_t seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            if ((engine::Random::Range(1, 101) > 30) == above30) return seed;
        }
    }
    // Chooses an option with the random source freshly seeded: nothing draws from it between
    // the seed and the click, which the input step of the frame delivers first.
    void ChooseWithSeed(int option, uint64_t seed) {
        d().PointerDown(talom::test::Driver::CentreOf(Button(option)));
        engine::Random::InitState(seed);
        d().PointerUp();
    }

    std::vector<EventPtr> shipped;
};

TEST_F(EventTest, TheEventWaveShowsAnEventInsteadOfCards) {
    Start(TestLevel(2), {});
    Settle();
    d().Tap("ExitSign");
    d().Advance(1.0f);
    EXPECT_TRUE(Showing("EventPanel"));
    EXPECT_EQ(TextOf("AreaWave"), "2/2");
    EXPECT_TRUE(BoardIds().empty());
    ASSERT_EQ(Manager().passEventIds.size(), 1u);
    // What the panel shows is the drawn event, its options and no tap marker yet.
    const SOEvent& shown = Shipped(Manager().passEventIds[0]);
    EXPECT_EQ(Under("EventPanel", "Window/Name")->GetComponent<engine::Text>()->text, shown.name);
    EXPECT_EQ(Desc(), shown.desc);
    EXPECT_EQ(Under("EventPanel", "Window/Options/Option4/Caption")->GetComponent<engine::Text>()->text,
              shown.option4);
    EXPECT_FALSE(ProceedShown());
}

TEST_F(EventTest, AnUnavailableOptionOnlyGreysItsButton) {
    Start(TestLevel(2), {});
    Settle();
    ShowOnly("EV-08"); // the officer: his radio and his car are no use
    std::string desc = Desc();
    for (int option : {3, 4}) {
        Choose(option);
        EXPECT_FALSE(Usable(option));
    }
    EXPECT_TRUE(Usable(1));
    EXPECT_EQ(Desc(), desc);
    EXPECT_TRUE(OptionsShown());
    EXPECT_FALSE(ProceedShown());
    // A tap on the panel while the options show does nothing.
    TapPanel();
    d().Advance(0.4f);
    EXPECT_TRUE(Showing("EventPanel"));
    EXPECT_FALSE(EventPanel::PostAction);
}

TEST_F(EventTest, ARequiredCardIsLookedForInTheHandAndTheBackpack) {
    // Without any healing card, feeding the dog only greys the button.
    Start(TestLevel(2), {"WM-01:3", "WM-02:3", "WM-03:3", "WM-05:3"});
    Settle();
    ShowOnly("EV-02");
    Choose(2);
    EXPECT_FALSE(Usable(2));
    EXPECT_TRUE(OptionsShown());
}

TEST_F(EventTest, ARequiredCardComesFromTheBackpackWhenTheHandHasNone) {
    Start(TestLevel(2), {"WM-01:3"});
    Settle();
    Gm().backpack->GetComponent<Backpack>()->SetCards({Card("HL-01")->Clone()});
    ASSERT_EQ(HandCount(), 1);
    ASSERT_FALSE(Hand()[0]->data->Is<SOHeal>());
    ASSERT_TRUE(Gm().backpack->GetComponent<Backpack>()->Has<SOHeal>());
    ShowOnly("EV-02");
    Choose(2);
    EXPECT_FALSE(Gm().backpack->GetComponent<Backpack>()->Has<SOHeal>());
    EXPECT_EQ(Gm().backpack->GetComponent<Backpack>()->GetCardsCount(), 0);
    EXPECT_EQ(HandCount(), 1);
    EXPECT_EQ(Desc(), Behaviour<EventDog>("EV-02").b);
    EXPECT_TRUE(ProceedShown());
    EXPECT_FALSE(OptionsShown());
}

TEST_F(EventTest, OutcomesTakeEffectOnlyAfterThePanelHasSlidAway) {
    Start(TestLevel(2), {});
    Settle();
    ShowOnly("EV-01"); // the supply crate
    Choose(1);
    EXPECT_EQ(Desc(), Behaviour<EventBox>("EV-01").a);
    d().Advance(1.0f);
    EXPECT_TRUE(BoardIds().empty());
    TapPanel();
    d().Advance(0.1f); // sliding out
    EXPECT_TRUE(Showing("EventPanel"));
    EXPECT_TRUE(BoardIds().empty());
    d().Advance(0.3f);
    EXPECT_FALSE(Showing("EventPanel"));
    EXPECT_EQ(BoardIds(), (std::multiset<std::string>{"HL-01", "HL-02", "HL-05"}));
    EXPECT_FALSE(EventPanel::PostAction);
}

// The limping man's shotgun costs 5 HP: at 5 the text says so and the player dies.
TEST_F(EventTest, TheLimpingMansBlowKillsAtFiveHitPoints) {
    struct Case {
        int hp;
        bool dies;
    };
    for (Case c : {Case{5, true}, Case{6, false}}) {
        SCOPED_TRACE(c.hp);
        Start(TestLevel(2), {}, c.hp);
        Settle();
        ASSERT_EQ(Hp(), c.hp);
        ShowOnly("EV-06");
        const auto& man = Behaviour<EventLimpingMan>("EV-06");
        Choose(2);
        EXPECT_EQ(Desc(), man.b + (c.dies ? man.b1 : man.b2));
        EXPECT_EQ(Hp(), c.hp);
        Continue();
        EXPECT_EQ(Hp(), c.dies ? 0 : 1);
        // The blow that kills ends the run: the shotgun is no longer dealt to a dead player.
        EXPECT_EQ(BoardIds(), c.dies ? std::multiset<std::string>{} : std::multiset<std::string>{"WR-03"});
        d().Advance(1.5f);
        EXPECT_EQ(Showing("DeathPanel"), c.dies);
        if (!c.dies) continue;
        // A fresh scene for the next case.
        Fresh();
    }
}

// Running from the three men fails 70 times in 100 and then costs 10 HP: at 10 the text
// ends with the fall (c3), at 11 with the wound (c4).
TEST_F(EventTest, TheThreeMenCutAFailedFlightByTen) {
    struct Case {
        int hp;
        bool dies;
    };
    for (Case c : {Case{10, true}, Case{11, false}}) {
        SCOPED_TRACE(c.hp);
        Start(TestLevel(2), {}, c.hp);
        Settle();
        ShowOnly("EV-10");
        const auto& men = Behaviour<EventThreeMen>("EV-10");
        ChooseWithSeed(3, SeedForRoll(true));
        EXPECT_EQ(Desc(), men.c + men.c2 + (c.dies ? men.c3 : men.c4));
        Continue();
        EXPECT_EQ(Hp(), c.dies ? 0 : 1);
        Fresh();
    }
    // A flight that works costs nothing.
    Start(TestLevel(2), {}, 11);
    Settle();
    ShowOnly("EV-10");
    ChooseWithSeed(3, SeedForRoll(false));
    const auto& men = Behaviour<EventThreeMen>("EV-10");
    EXPECT_EQ(Desc(), men.c + men.c1);
    Continue();
    EXPECT_EQ(Hp(), 11);
}

TEST_F(EventTest, TheThreeMenNeedAWeaponToFightAndKeepIt) {
    Start(TestLevel(2), {"WR-01:6"});
    Settle();
    ShowOnly("EV-10");
    Choose(1); // no melee weapon
    EXPECT_FALSE(Usable(1));
    Choose(2); // the revolver is drawn, not given up
    EXPECT_EQ(Desc(), Behaviour<EventThreeMen>("EV-10").b);
    Continue();
    ASSERT_EQ(HandCount(), 1);
    EXPECT_EQ(Hand()[0]->data->id, "WR-01");
    EXPECT_EQ(BoardIds(), (std::multiset<std::string>{"WM-01", "WM-05", "WM-10"}));
}

TEST_F(EventTest, NoEventComesTwiceUntilAllHaveBeenShown) {
    Start(TestLevel(2), {});
    Settle();
    const std::size_t all = Manager().events.size();
    ASSERT_GE(all, 11u);
    std::set<std::string> titles;
    for (std::size_t i = 0; i < all; ++i) {
        Manager().ShowEventPanel();
        d().Step();
        titles.insert(Under("EventPanel", "Window/Name")->GetComponent<engine::Text>()->text);
    }
    EXPECT_EQ(titles.size(), all);
    // With every event shown, the list starts over instead of drawing for ever.
    Manager().ShowEventPanel();
    EXPECT_EQ(Manager().passEventIds.size(), 1u);
}

TEST_F(EventTest, AllFourButtonsAreUsableAgainForTheNextEvent) {
    Start(TestLevel(2), {});
    Settle();
    ShowOnly("EV-08");
    Choose(3);
    Choose(4);
    Choose(1); // takes the revolver
    Continue();
    EXPECT_EQ(BoardIds(), std::multiset<std::string>{"WR-01"});
    ASSERT_NO_FATAL_FAILURE(ShowOnly("EV-09"));
    for (int option = 1; option <= 4; ++option)
        EXPECT_TRUE(Usable(option)) << option;
    EXPECT_TRUE(OptionsShown());
    EXPECT_FALSE(ProceedShown());
}

TEST_F(EventTest, TheVanOpensItsTraderOnceThePanelIsGone) {
    Start(TestLevel(2), {});
    Settle();
    ShowOnly("EV-11");
    Choose(1);
    EXPECT_FALSE(Showing("Trader"));
    Continue();
    d().Advance(0.4f);
    ASSERT_TRUE(Showing("Trader"));
    // The van's own lists fill the stock (no trader has been opened before).
    auto van = Database::Instance->GetContent().GetTrader("TR-02");
    auto first = Under("Trader", "Window/Grid/TraderSlot0")->GetComponent<CardSlot>()->GetCard();
    ASSERT_NE(first, nullptr);
    bool fromVan = false;
    for (const auto& m : van->melees)
        fromVan |= m->id == first->GetData()->id;
    EXPECT_TRUE(fromVan) << first->GetData()->id;
}

} // namespace talom::game::test
