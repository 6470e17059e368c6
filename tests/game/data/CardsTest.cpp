// The catalogue's lookups and the per-card rolls: money, locks, zombie stats, faces.
#include "DataFixture.h"

#include "game/data/CardsList.h"

namespace talom::game::test {

namespace {

// Checks catalogue lookup on a small hand-made list, then the values cards roll for themselves.
// Two kinds of roll are told apart: those held by the card after the first call, such as money,
// locks and faces, and those drawn anew on each call, such as damage and backgrounds. Random
// results are judged over many draws, by their bounds or by the set of values seen, after the base
// fixture has seeded the engine's random source.
class CardsTest : public DataFixture {};

// Sets the id alone and returns the concrete type, so a test can fill in that kind's own fields
// before the card is used as a CardPtr.
template <class T> std::shared_ptr<T> Card(const std::string& id) {
    auto c = std::make_shared<T>();
    c->id = id;
    return c;
}

// A small catalogue where two zombies share an id, to see which one is found.
CardsList SmallCatalogue() {
    CardsList list;
    list.zombies = {Card<SOZombie>("Z-01"), Card<SOZombie>("Z-01"), Card<SOZombie>("Z-02")};
    list.zombies[0]->name = "first";
    list.melees = {Card<SOWeaponMelee>("WM-08")};
    list.ranges = {Card<SOWeaponRange>("WR-01")};
    list.explosives = {Card<SOWeaponExplosive>("WE-01")};
    list.heals = {Card<SOHeal>("HL-01")};
    list.searchables = {Card<SOSearchable>("S-01")};
    list.syringe = Card<SOSyringe>("SYR-01");
    list.toolbox = Card<SOToolBox>("TOOL-01");
    list.money = Card<SOMoney>("MNY-01");
    return list;
}

} // namespace

TEST_F(CardsTest, GetCardResolvesByPrefixAndExactId) {
    CardsList list = SmallCatalogue();
    struct Case {
        const char* id;
        CardPtr expected;
    };
    // Two rules meet in this table. Syringe, toolbox and money are found by prefix alone, so
    // "SYR-99" and a bare "MNY" both succeed. The other kinds need the whole id, with case and
    // spacing intact: "Z-1", "z-01" and "Z-01 " all give null.
    const Case cases[] = {
        {"Z-01", list.zombies[0]},
        {"Z-02", list.zombies[2]},
        {"WM-08", list.melees[0]},
        {"WR-01", list.ranges[0]},
        {"WE-01", list.explosives[0]},
        {"HL-01", list.heals[0]},
        {"S-01", list.searchables[0]},
        {"SYR-01", list.syringe},
        {"SYR-99", list.syringe},
        {"TOOL-7", list.toolbox},
        {"MNY-42", list.money},
        {"MNY", list.money},
        {"Z-1", nullptr},
        {"z-01", nullptr},
        {"Z-01 ", nullptr},
        {"", nullptr},
        {"X-01", nullptr},
        {"wm-08", nullptr},
        {"WM-09", nullptr},
        {"-01", nullptr},
        {"Z", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.GetCard(c.id), c.expected) << c.id;
    EXPECT_EQ(list.GetCard("Z-01")->name, "first");
}

TEST_F(CardsTest, GetCardGivesTheSharedDefinitionNotACopy) {
    CardsList list = SmallCatalogue();
    // Being the same object, a change made through the looked-up card changes the catalogue too; a
    // card that needs its own state has to be cloned.
    EXPECT_EQ(list.GetCard("WM-08").get(), list.melees[0].get());
}

TEST_F(CardsTest, IsTestsTheExactKind) {
    CardPtr zombie = Card<SOZombie>("Z-01");
    CardPtr heal = Card<SOHeal>("HL-01");
    EXPECT_TRUE(zombie->Is<SOZombie>());
    EXPECT_FALSE(zombie->Is<SOHeal>());
    // The common card type does not match either, so Is<> cannot be used to ask whether a card
    // belongs to a wider family.
    EXPECT_FALSE(zombie->Is<SOCard>());
    EXPECT_TRUE(heal->Is<SOHeal>());
    EXPECT_TRUE(heal->Clone()->Is<SOHeal>());
}

TEST_F(CardsTest, ClonesKeepTheirOwnState) {
    auto axe = Card<SOWeaponMelee>("WM-08");
    axe->durability = axe->currentDurability = 3;
    auto a = std::static_pointer_cast<SOWeaponMelee>(axe->Clone());
    auto b = std::static_pointer_cast<SOWeaponMelee>(axe->Clone());
    // Original and both clones start at 3; wearing one down to 1 must leave the other two at 3.
    a->currentDurability = 1;
    EXPECT_EQ(b->currentDurability, 3);
    EXPECT_EQ(axe->currentDurability, 3);
    EXPECT_NE(a.get(), axe.get());
}

TEST_F(CardsTest, MoneyAmountIsRolledOnceAndIncreaseRollsAgainHigher) {
    for (int trial = 0; trial < 200; ++trial) {
        SOMoney money;
        int first = money.GetAmount();
        EXPECT_GE(first, 5);
        EXPECT_LE(first, 50);
        EXPECT_EQ(money.GetAmount(), first);
        // Both bounds move by 10, from 5-50 to 15-60, and the held amount is dropped: a first roll
        // of 7, if kept, would fail the check for at least 15. The range is higher, not
        // necessarily the amount, since 48 followed by 20 also passes.
        money.IncreaseAmount(10);
        EXPECT_EQ(money.minAmount, 15);
        EXPECT_EQ(money.maxAmount, 60);
        int second = money.GetAmount();
        EXPECT_GE(second, 15);
        EXPECT_LE(second, 60);
        EXPECT_EQ(money.GetAmount(), second);
    }
}

TEST_F(CardsTest, MoneyCoversBothBounds) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // A new object for each draw, with its bounds set before GetAmount(), because the first
        // call fixes the amount for good.
        SOMoney money;
        money.minAmount = 1;
        money.maxAmount = 3;
        seen.insert(money.GetAmount());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(CardsTest, LockIsRolledOncePerCard) {
    int locked = 0;
    for (int i = 0; i < 400; ++i) {
        SOSearchable box;
        box.isLockable = true;
        box.lockChance = 50;
        bool first = box.IsLocked();
        locked += first;
        for (int again = 0; again < 5; ++again)
            EXPECT_EQ(box.IsLocked(), first);
        EXPECT_EQ(box.GetLockState(),
                  first ? SOSearchable::LockState::Locked : SOSearchable::LockState::Unlocked);
    }
    // About half of them: the roll really happens per card.
    EXPECT_GT(locked, 140);
    // With 400 boxes at 50 percent the expected count is 200 and the standard deviation 10, so
    // these limits lie six deviations out.
    EXPECT_LT(locked, 260);
}

TEST_F(CardsTest, LockChanceBoundsAndUnlock) {
    for (int i = 0; i < 100; ++i) {
        SOSearchable never;
        never.isLockable = true;
        never.lockChance = 0;
        EXPECT_FALSE(never.IsLocked());

        SOSearchable always;
        always.isLockable = true;
        always.lockChance = 100;
        EXPECT_TRUE(always.IsLocked());
        EXPECT_TRUE(always.IsLocked());
        // Unlocking has to replace the held result; if the lock were rolled again, a chance of 100
        // would lock it once more.
        always.Unlock();
        EXPECT_FALSE(always.IsLocked());
        EXPECT_EQ(always.spawnChanceBooster, 100);

        SOSearchable notLockable;
        notLockable.lockChance = 100;
        // The isLockable flag outranks the chance: even at 100 a box without it stays unlocked.
        EXPECT_FALSE(notLockable.IsLocked());
        EXPECT_EQ(notLockable.GetLockState(), SOSearchable::LockState::Unlocked);
    }
}

TEST_F(CardsTest, ContainerGivesOneOfItsCardsAndNothingWhenEmpty) {
    SOSearchable box;
    // An empty container answers null, so a caller has to test the result before using it.
    EXPECT_EQ(box.GetCard(), nullptr);
    box.cards = {Card<SOHeal>("HL-01"), Card<SOHeal>("HL-02")};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(box.GetCard()->id);
    EXPECT_EQ(seen, (std::set<std::string>{"HL-01", "HL-02"}));
}

TEST_F(CardsTest, ZombieRollsStayInTheirBounds) {
    SOZombie fixed;
    fixed.minHP = fixed.maxHP = 3;
    SOZombie ranged;
    ranged.minDamage = 1;
    ranged.maxDamage = 4;
    std::set<int> damages;
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(fixed.GetHP(), 3);
        // One zombie gives all four values over the loop, so damage is drawn on each call and not
        // held as a money amount is.
        damages.insert(ranged.GetDamage());
    }
    EXPECT_EQ(damages, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(CardsTest, VariantsAreNamedByExactId) {
    SOZombie z;
    z.id = "Z-02";
    EXPECT_TRUE(z.IsClown());
    z.id = "Z-04";
    EXPECT_TRUE(z.IsWretched());
    z.id = "Z-05";
    EXPECT_TRUE(z.IsArmoredZombie());
    z.id = "Z-06";
    EXPECT_TRUE(z.IsBlobber());
    z.id = "z-06";
    EXPECT_FALSE(z.IsBlobber());
}

TEST_F(CardsTest, FaceIsChosenOnceBackgroundEachTime) {
    SOHeal card;
    card.faces = {"a", "b", "c", "d"};
    card.bg = {"x", "y"};
    std::set<std::string> faces, bgs;
    for (int i = 0; i < 100; ++i) {
        // Copied while the original has no face chosen, so each copy makes its own choice. BG() is
        // called on the one original instead, and still has to vary.
        SOHeal copy = card;
        const std::string first = copy.Face();
        EXPECT_EQ(copy.Face(), first);
        faces.insert(first);
        bgs.insert(card.BG());
    }
    EXPECT_EQ(faces.size(), 4u);
    EXPECT_EQ(bgs.size(), 2u);
    SOHeal bare;
    EXPECT_EQ(bare.BG(), "");
    EXPECT_FALSE(bare.GetUseSFX().valid());
}

} // namespace talom::game::test
