// The trader: how a stock is drawn, and the panel played through the driver: buying,
// "SOLD OUT", "Insufficient money", a stock kept across openings and thrown away when a
// trader location is finished, and selling for half the price.
#include "game/screens/InRunFixture.h"

#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOTrader.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/CardSlotTrader.h"
#include "game/inventory/MoneyPanel.h"
#include "game/inventory/Trader.h"

#include <set>

namespace talom::game::test {

class TraderTest : public InRunFixture {
  protected:
    // The shipped trader card.
    static std::shared_ptr<SOTrader> ShippedTrader() {
        return Database::Instance->GetContent().GetTrader("TR-01");
    }
    // The trader location with that card.
    static LevelPtr TraderLevel() {
        LevelPtr l = TestLevel(1, "Trader");
        l->trader = ShippedTrader();
        return l;
    }
    // Starts the trader location as the map does: its one wave deals the trader's card face
    // down; a tap turns it (free at the trader), another opens the panel.
    void OpenAtTraderLocation(int money) {
        Save().deck = {};
        SceneBuilder::StartLocation(scene, TraderLevel());
        d().Step(2);
        MoneyPanel::SetMoney(money);
        for (int i = 0; i < 9; ++i)
            if (TheBoard().cardSlots[i]->GetCard()) traderSlot = i;
        ASSERT_GE(traderSlot, 0);
        d().Tap("Target" + std::to_string(traderSlot));
        d().Advance(0.4f);
        OpenAgain();
    }
    void OpenAgain() {
        d().Tap("Target" + std::to_string(traderSlot));
        d().Advance(0.4f);
        ASSERT_TRUE(Showing("Trader"));
    }
    int traderSlot = -1;
    void Close() {
        TapObject(Under("Trader", "Window/Close"));
        d().Advance(0.4f);
        ASSERT_FALSE(Showing("Trader"));
    }
    engine::GameObject* Slot(int i) { return Under("Trader", "Window/Grid/TraderSlot" + std::to_string(i)); }
    CardBoard* CardIn(int i) { return Slot(i)->GetComponent<CardSlot>()->GetCard(); }
    std::string PriceOf(int i) {
        return Slot(i)->Find("PricePlate/Price")->GetComponent<engine::Text>()->text;
    }
    std::string StockOf(int i) {
        return Slot(i)->Find("PricePlate/Stocks")->GetComponent<engine::Text>()->text;
    }
    void Buy(int i) {
        TapObject(Under("Trader", "Window/TraderTargets/TraderTarget" + std::to_string(i)));
        d().Advance(0.6f); // the bought card lands in the hand
    }
    // What the slots hold: "id:units" for each, "-" for an empty slot.
    std::vector<std::string> Shelf() {
        std::vector<std::string> out;
        for (int i = 0; i < 9; ++i)
            out.push_back(CardIn(i) ? CardIn(i)->GetData()->id + ":" + StockOf(i) : "-");
        return out;
    }
};

// A stock drawn many times from the shipped trader: nine entries in the order melee, ranged,
// heals, syringe, toolbox; different cards within each group; 2 to 5 units, the syringe
// and the toolbox one each.
TEST_F(TraderTest, ANewStockFollowsTheDefaultCounts) {
    for (int draw = 0; draw < 200; ++draw) {
        auto trader = ShippedTrader()->CloneAs();
        const SOTrader::Stock& stock = trader->GetCards();
        ASSERT_EQ(stock.size(), 9u);
        auto group = [&](std::size_t from, std::size_t to, auto kind) {
            std::set<std::string> ids;
            for (std::size_t i = from; i < to; ++i) {
                EXPECT_TRUE(stock[i].first->Is<decltype(kind)>()) << stock[i].first->id;
                EXPECT_GE(stock[i].second, 2);
                EXPECT_LE(stock[i].second, 5);
                ids.insert(stock[i].first->id);
            }
            EXPECT_EQ(ids.size(), to - from);
        };
        group(0, 3, SOWeaponMelee{});
        group(3, 5, SOWeaponRange{});
        group(5, 7, SOHeal{});
        EXPECT_TRUE(stock[7].first->Is<SOSyringe>());
        EXPECT_EQ(stock[7].second, 1);
        EXPECT_TRUE(stock[8].first->Is<SOToolBox>());
        EXPECT_EQ(stock[8].second, 1);
        // The stock holds copies, never the catalogue's own cards.
        EXPECT_NE(stock[0].first, Card(stock[0].first->id));
    }
}

// A list of exactly as many cards as its count gives all of them; a list with fewer
// different cards than its count gives each once and the draw ends.
TEST_F(TraderTest, ShortListsGiveEachCardOnce) {
    auto melee = [](const char* id) { return std::static_pointer_cast<SOWeaponMelee>(Card(id)); };
    auto ranged = [](const char* id) { return std::static_pointer_cast<SOWeaponRange>(Card(id)); };
    auto trader = ShippedTrader()->CloneAs();
    trader->melees = {melee("WM-01"), melee("WM-02"), melee("WM-03")};
    trader->ranges = {ranged("WR-01"), ranged("WR-01")};
    const SOTrader::Stock& stock = trader->GetCards();
    std::set<std::string> melees{stock[0].first->id, stock[1].first->id, stock[2].first->id};
    EXPECT_EQ(melees, (std::set<std::string>{"WM-01", "WM-02", "WM-03"}));
    EXPECT_EQ(stock[3].first->id, "WR-01");
    EXPECT_TRUE(stock[4].first->Is<SOHeal>());
    EXPECT_EQ(stock.size(), 8u);
}

TEST_F(TraderTest, ThePanelShowsTheStockAndKeepsItAcrossOpenings) {
    OpenAtTraderLocation(1000);
    EXPECT_TRUE(GameManager::isBoardObstructed);
    EXPECT_TRUE(Trader::IsActive());
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(CardIn(i), nullptr) << "slot " << i;
        EXPECT_TRUE(CardIn(i)->IsFaceUp());
        EXPECT_EQ(PriceOf(i), "$" + std::to_string(CardIn(i)->GetData()->price));
    }
    int price = CardIn(0)->GetData()->price;
    int units = std::stoi(StockOf(0));
    Buy(0);
    EXPECT_EQ(StockOf(0), std::to_string(units - 1));
    EXPECT_EQ(MoneyPanel::GetMoney(), 1000 - price);
    EXPECT_EQ(HandCount(), 1);
    std::vector<std::string> before = Shelf();
    Close();
    EXPECT_FALSE(GameManager::isBoardObstructed);
    EXPECT_FALSE(Trader::IsActive());
    OpenAgain();
    EXPECT_EQ(Shelf(), before);
}

TEST_F(TraderTest, TheLastUnitSellsOutTheSlotAndOneCoinTooFewBuysNothing) {
    OpenAtTraderLocation(5000);
    // The syringe has one unit.
    ASSERT_EQ(StockOf(7), "1");
    Buy(7);
    EXPECT_EQ(PriceOf(7), "SOLD OUT");
    EXPECT_EQ(StockOf(7), "0");
    EXPECT_EQ(CardIn(7), nullptr);
    Buy(7); // the empty slot ignores the tap
    EXPECT_EQ(HandCount(), 1);

    int price = CardIn(8)->GetData()->price;
    MoneyPanel::SetMoney(price - 1);
    Buy(8);
    EXPECT_EQ(SlidingTexts(Slot(8)), std::vector<std::string>{"Insufficient money"});
    EXPECT_EQ(StockOf(8), "1");
    EXPECT_NE(CardIn(8), nullptr);
    EXPECT_EQ(MoneyPanel::GetMoney(), price - 1);
    EXPECT_EQ(HandCount(), 1);

    Close();
    OpenAgain();
    EXPECT_EQ(CardIn(7), nullptr);
    EXPECT_EQ(PriceOf(7), "SOLD OUT");
}

TEST_F(TraderTest, AFinishedTraderLocationThrowsTheStockAway) {
    OpenAtTraderLocation(5000);
    Buy(7);
    ASSERT_EQ(CardIn(7), nullptr);
    Close();
    d().Tap("ExitSign"); // the location's one wave is done: no rewards, off to the map
    d().Advance(0.2f);
    EXPECT_FALSE(Showing("LevelClearInfo"));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(CardIn(i), nullptr) << "slot " << i;
    // Back on the map, the next visit draws a fresh stock: the syringe is back.
    d().Advance(2.5f);
    ASSERT_TRUE(scene.map->activeInHierarchy());
    OpenAtTraderLocation(5000);
    ASSERT_NE(CardIn(7), nullptr);
    EXPECT_EQ(StockOf(7), "1");
    EXPECT_EQ(PriceOf(7), "$" + std::to_string(CardIn(7)->GetData()->price));
}

TEST_F(TraderTest, AHandCardSellsAtTheTraderForHalfItsPrice) {
    OpenAtTraderLocation(100);
    AddToHand("WM-02"); // price 25
    ASSERT_EQ(Card("WM-02")->price, 25);
    d().PointerDown(GrabPoint(0));
    d().PointerMove(engine::Vec2(540, 800));
    EXPECT_TRUE(Showing("SellPanel"));
    EXPECT_FALSE(Showing("TraderTargets")); // the stock cannot be tapped while selling
    d().PointerMove(engine::Vec2(540, 1070));
    d().Step();
    d().PointerUp();
    EXPECT_EQ(MoneyPanel::GetMoney(), 112);
    EXPECT_EQ(HandCount(), 0);
    d().Advance(0.6f);
    EXPECT_FALSE(Showing("SellPanel"));
    EXPECT_TRUE(Showing("TraderTargets"));
    EXPECT_TRUE(Showing("Trader"));
}

} // namespace talom::game::test

namespace talom::game::test {

TEST_F(TraderTest, APlayerWhoArrivesWithAnEmptyHandSellsFromTheBackpack) {
    OpenAtTraderLocation(100);
    Backpack* pack = Gm().backpack->GetComponent<Backpack>();
    pack->SetCards({Card("WM-02")}); // price 25
    ASSERT_EQ(HandCount(), 0);
    // The backpack button stays lit over the counter, and opens the backpack over it.
    d().Step(2);
    TapMenu("Backpack");
    d().Advance(0.4f);
    ASSERT_TRUE(Gm().backpack->activeInHierarchy());
    EXPECT_TRUE(Showing("Trader"));
    EXPECT_FALSE(Showing("TraderTargets")) << "the stock is not bought through the backpack";
    d().Tap("BackpackSlot0");
    d().Advance(0.6f);
    ASSERT_EQ(HandCount(), 1);
    TapMenu("Backpack");
    d().Advance(0.5f);
    EXPECT_FALSE(Gm().backpack->activeInHierarchy());
    EXPECT_TRUE(Showing("TraderTargets"));
    EXPECT_TRUE(GameManager::isBoardObstructed) << "the counter still covers the board";
    // Sold from the hand as usual.
    d().PointerDown(GrabPoint(0));
    d().PointerMove(engine::Vec2(540, 800));
    d().PointerMove(engine::Vec2(540, 1070));
    d().Step();
    d().PointerUp();
    EXPECT_EQ(MoneyPanel::GetMoney(), 112);
    EXPECT_EQ(HandCount(), 0);
    // Closing the counter frees the board again.
    d().Advance(0.6f);
    Close();
    EXPECT_FALSE(GameManager::isBoardObstructed);
}

// Close starts the counter's slide-out; a tap on the stock while it slides away (the chaos
// bot's double taps) buys nothing. Opened again, the stock sells as before.
TEST_F(TraderTest, TheStockTakesNoTapOnceTheCounterBeginsToClose) {
    OpenAtTraderLocation(1000);
    std::vector<std::string> before = Shelf();
    TapObject(Under("Trader", "Window/Close"));
    d().Step(2);
    ASSERT_TRUE(Showing("Trader")) << "the counter is still sliding away";
    for (int i : {0, 3, 8})
        TapObject(Under("Trader", "Window/TraderTargets/TraderTarget" + std::to_string(i)));
    d().Advance(0.6f);
    EXPECT_FALSE(Showing("Trader"));
    EXPECT_EQ(MoneyPanel::GetMoney(), 1000);
    EXPECT_EQ(HandCount(), 0);
    OpenAgain();
    EXPECT_EQ(Shelf(), before);
    Buy(0);
    EXPECT_EQ(HandCount(), 1);
}

} // namespace talom::game::test
