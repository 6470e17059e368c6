// The wave generator: event wave, card counts, the draw, balancing, the trader's and the
// tutorial's waves, wave dialogues, and the shuffle it relies on.
#include "DataFixture.h"

#include "game/LessonsProbe.h"
#include "game/data/SOLevel.h"
#include "game/data/Utils.h"

#include <algorithm>
#include <map>

namespace talom::game::test {

namespace {

// Builds locations in code and drives their wave generator: GetWaveCards deals the current wave
// and NextWave moves on, so the two are called in turn. The balancing tests skip the draw and hand
// BalanceCards a list of their own, after BuildPool and ApplyWaveFrequencies have set up the state
// it works from. Random results are judged over many trials, either by the set of outcomes seen or
// by a share within a tolerance. Later tests run the database's own locations, and the last group
// checks the shuffle by itself.
template <class T> std::shared_ptr<T> Card(const std::string& id, int spawnChance) {
    auto c = std::make_shared<T>();
    c->id = id;
    c->spawnChance = spawnChance;
    return c;
}

// A location with one card of every kind, all easy to draw.
SOLevel FullLevel(int waves) {
    SOLevel level;
    level.name = "Test Street";
    level.waves = waves;
    level.syringe = Card<SOSyringe>("SYR-01", 60);
    level.toolbox = Card<SOToolBox>("TOOL-01", 60);
    level.money = Card<SOMoney>("MNY-01", 60);
    level.zombies = {Card<SOZombie>("Z-01", 90), Card<SOZombie>("Z-03", 60)};
    level.weaponMelees = {Card<SOWeaponMelee>("WM-01", 80), Card<SOWeaponMelee>("WM-02", 40)};
    level.weaponRanges = {Card<SOWeaponRange>("WR-01", 50)};
    level.weaponExplosives = {Card<SOWeaponExplosive>("WE-01", 50)};
    level.heals = {Card<SOHeal>("HL-01", 80)};
    level.searchables = {Card<SOSearchable>("S-01", 70)};
    level.zombieFrequency = 100;
    level.weaponMeleeFrequency = level.weaponRangeFrequency = level.weaponExplosiveFrequency = 60;
    level.healFrequency = level.syringeFrequency = level.toolboxFrequency = 60;
    level.searchableFrequency = level.moneyFrequency = 100;
    return level;
}

// Counts by type and not by id, so copies and different zombie cards all count.
int CountZombies(const CardList& cards) {
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [](const CardPtr& c) { return c->Is<SOZombie>(); }));
}

class WaveTest : public DataFixture {};

} // namespace

TEST_F(WaveTest, EventWaveFollowsTheTable) {
    // Entry waves - 1 holds the answer for that many waves. The numbers fit 3 * waves / 4 + 1 in
    // whole-number division: 4 waves give 4, 5 give 3 + 1 = 4 again, and 8 give 7.
    const int expected[] = {1, 2, 3, 4, 4, 5, 6, 7, 7, 8, 9, 10, 10, 11, 12};
    for (int waves = 1; waves <= 15; ++waves) {
        SOLevel level;
        level.waves = waves;
        EXPECT_EQ(level.GetEventWave(), expected[waves - 1]) << waves << " waves";
    }
}

TEST_F(WaveTest, EventWaveShowsTheEventAndDealsNothing) {
    auto& events = Make<FakeEventManager>("Events");
    auto& ads = Make<FakeAdManager>("Ads");
    SOLevel level = FullLevel(3);
    for (int wave = 1; wave <= 3; ++wave) {
        CardList cards = level.GetWaveCards();
        // With three waves the event falls on wave 3, which is also the last, so that wave alone
        // comes back empty.
        EXPECT_EQ(cards.empty(), wave == 3) << "wave " << wave;
        level.NextWave();
    }
    EXPECT_EQ(events.shown, 1);
    EXPECT_TRUE(ads.requested.empty()) << "the last wave was the event wave";
    EXPECT_TRUE(level.IsCleared());
    EXPECT_TRUE(level.IsLevelFinished());
}

TEST_F(WaveTest, OneWaveLocationHasNoEventAndAsksForTheFinishAdvert) {
    auto& events = Make<FakeEventManager>("Events");
    auto& ads = Make<FakeAdManager>("Ads");
    SOLevel level = FullLevel(1);
    // The event table gives wave 1 for a one-wave location, yet the wave is dealt as a normal
    // first wave of three cards.
    EXPECT_EQ(level.GetWaveCards().size(), 3u);
    EXPECT_EQ(events.shown, 0);
    ASSERT_EQ(ads.requested.size(), 1u);
    EXPECT_EQ(ads.requested[0], InterstitialId::LevelFinish);
}

TEST_F(WaveTest, EventFrequenciesStayPutOnTheEventWave) {
    Make<FakeEventManager>("Events");
    SOLevel level = FullLevel(5); // event on wave 4
    level.zombieFrequency = 10;
    level.zfp = 7;
    std::map<int, int> freq;
    // This card is not in the location's pool, so the frequency read through it is that of its
    // kind and not of a dealt card.
    auto probe = Card<SOZombie>("Z-09", 1);
    for (int wave = 1; wave <= 5; ++wave) {
        level.GetWaveCards();
        // Read after the deal and before NextWave, so that the value belongs to the wave just
        // dealt.
        freq[wave] = level.FrequencyOf(*probe);
        level.NextWave();
    }
    EXPECT_EQ(freq[1], 0);
    EXPECT_EQ(freq[2], 10);
    // The step zfp is added from wave 3 on: 10 + 7 = 17. Wave 4 is the event and adds nothing, so
    // wave 5 reaches 17 + 7 = 24 and not 31.
    EXPECT_EQ(freq[3], 17);
    EXPECT_EQ(freq[4], 17);
    EXPECT_EQ(freq[5], 24);
}

TEST_F(WaveTest, CardCountsFollowTheWaveTable) {
    struct Row {
        int wave, low, high;
    };
    const Row rows[] = {{0, 0, 0}, {1, 3, 3}, {2, 3, 4}, {3, 3, 4}, {4, 3, 6},  {5, 3, 6},
                        {6, 4, 7}, {7, 4, 7}, {8, 5, 8}, {9, 5, 8}, {10, 7, 9}, {14, 7, 9}};
    for (const auto& row : rows) {
        SOLevel level;
        level.SetCurrentWave(row.wave);
        // Both start outside the possible range, so the first draw replaces them.
        int low = 100, high = -1;
        for (int i = 0; i < 400; ++i) {
            int n = level.GetCardsCount();
            low = std::min(low, n);
            high = std::max(high, n);
        }
        // Equality needs both ends of the range to turn up within the 400 draws, not just that no
        // draw falls outside it. The widest rows hold four values, such as 3 to 6 for wave 4.
        EXPECT_EQ(low, row.low) << "wave " << row.wave;
        EXPECT_EQ(high, row.high) << "wave " << row.wave;
    }
}

TEST_F(WaveTest, GeneratedWavesHoldTheirCountOfPoolCards) {
    Make<FakeEventManager>("Events");
    for (int trial = 0; trial < 50; ++trial) {
        SOLevel level = FullLevel(12);
        for (int wave = 1; wave <= 12; ++wave) {
            CardList cards = level.GetWaveCards();
            // Twelve waves put the event on wave 10, so the top row of the count table is met here
            // on waves 11 and 12.
            if (wave == level.GetEventWave()) {
                EXPECT_TRUE(cards.empty());
            } else {
                const int low = wave == 1 ? 3 : wave <= 5 ? 3 : wave <= 7 ? 4 : wave <= 9 ? 5 : 7;
                const int high = wave == 1   ? 3
                                 : wave <= 3 ? 4
                                 : wave <= 5 ? 6
                                 : wave <= 7 ? 7
                                 : wave <= 9 ? 8
                                             : 9;
                EXPECT_GE(static_cast<int>(cards.size()), low) << "wave " << wave;
                EXPECT_LE(static_cast<int>(cards.size()), high) << "wave " << wave;
            }
            // The comparison is between shared pointers: a dealt card must be the very object in
            // the pool, not an equal copy.
            for (const auto& c : cards)
                EXPECT_NE(std::find(level.GetPool().begin(), level.GetPool().end(), c),
                          level.GetPool().end());
            level.NextWave();
        }
    }
}

TEST_F(WaveTest, FirstWaveHoldsNoZombieContainerOrMoney) {
    for (int trial = 0; trial < 500; ++trial) {
        // FullLevel gives zombies, containers and money a frequency of 100, the highest it sets,
        // so their absence comes from the first-wave rule and not from poor odds.
        SOLevel level = FullLevel(5);
        CardList cards = level.GetWaveCards();
        ASSERT_EQ(cards.size(), 3u);
        for (const auto& c : cards) {
            EXPECT_FALSE(c->Is<SOZombie>());
            EXPECT_FALSE(c->Is<SOSearchable>());
            EXPECT_FALSE(c->Is<SOMoney>());
        }
    }
}

TEST_F(WaveTest, DrawAdmitsOnlyKindsWithAFrequency) {
    SOLevel level = FullLevel(5);
    level.weaponRangeFrequency = 0;
    level.weaponExplosiveFrequency = 0;
    level.healFrequency = 0;
    level.syringeFrequency = level.toolboxFrequency = 0;
    for (int trial = 0; trial < 200; ++trial) {
        // Copying puts the location back on wave 1, so all 200 trials test a first wave. Zombies,
        // containers and money are held out of that wave anyway, which leaves melee weapons as the
        // one kind that can be drawn.
        SOLevel copy = level;
        for (const auto& c : copy.GetWaveCards())
            EXPECT_TRUE(c->Is<SOWeaponMelee>()) << c->id;
    }
}

TEST_F(WaveTest, TraderFirstWaveIsItsTraderCard) {
    SOLevel level = FullLevel(2);
    level.name = "Trader";
    // A spawn chance of 0 shows that the trader card is placed directly and does not have to win a
    // draw.
    level.trader = Card<SOTrader>("TR-01", 0);
    CardList cards = level.GetWaveCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0], level.trader);
    EXPECT_TRUE(level.IsTrader());
}

TEST_F(WaveTest, AllWeaponWaveGetsOneToTwoZombiesWhenSmall) {
    std::set<int> replaced;
    for (int trial = 0; trial < 500; ++trial) {
        SOLevel level = FullLevel(5);
        level.BuildPool();
        // Wave 2 is the earliest wave in which zombies have a frequency. With wave 1 it would be 0
        // and balancing would bring none in.
        level.ApplyWaveFrequencies(2);
        // Alternates between 3 and 4 cards, the sizes that must get at most two zombies.
        const int count = 3 + trial % 2;
        CardList cards(count, level.weaponMelees[0]);
        level.BalanceCards(cards);
        // Zombies take the place of weapons, so the wave keeps its size.
        ASSERT_EQ(static_cast<int>(cards.size()), count);
        replaced.insert(CountZombies(cards));
    }
    EXPECT_EQ(replaced, (std::set<int>{1, 2}));
}

TEST_F(WaveTest, ReplacementCountsGrowWithTheWave) {
    struct Row {
        int count, most;
    };
    // The highest count is (count + 1) / 2 in whole numbers: 5 and 6 cards give 3, 7 and 8 give 4,
    // 9 gives 5. The small waves of the test above fit too, with 2 for 3 or 4 cards.
    for (const Row row : {Row{5, 3}, Row{6, 3}, Row{7, 4}, Row{8, 4}, Row{9, 5}}) {
        std::set<int> replaced;
        for (int trial = 0; trial < 600; ++trial) {
            SOLevel level = FullLevel(12);
            level.BuildPool();
            level.ApplyWaveFrequencies(2);
            CardList cards(row.count, level.heals[0]);
            level.BalanceCards(cards);
            replaced.insert(CountZombies(cards));
        }
        // The set is ordered, so its first and last entries are the fewest and the most zombies
        // seen over the 600 trials.
        EXPECT_EQ(*replaced.begin(), 1) << row.count;
        EXPECT_EQ(*replaced.rbegin(), row.most) << row.count;
    }
}

TEST_F(WaveTest, AllZombieWaveIsKeptInFiftyOfOneHundredAndOne) {
    const int trials = 100000;
    int kept = 0;
    std::set<int> brought;
    for (int trial = 0; trial < trials; ++trial) {
        SOLevel level = FullLevel(12);
        level.BuildPool();
        level.ApplyWaveFrequencies(2);
        CardList cards(5, level.zombies[0]);
        level.BalanceCards(cards);
        const int zombies = CountZombies(cards);
        // Five zombies left means the wave was kept; otherwise the shortfall is the number of
        // newcomers, so 3 zombies left records 2.
        if (zombies == 5)
            ++kept;
        else
            brought.insert(5 - zombies);
        // The newcomers are of one kind, never explosives, syringes, toolboxes or money.
        std::set<std::string> kinds;
        for (const auto& c : cards) {
            if (c->Is<SOZombie>()) continue;
            // The class is recorded and not the id, so WM-01 and WM-02 together count as one kind.
            kinds.insert(typeid(*c).name());
            EXPECT_FALSE(c->Is<SOWeaponExplosive>() || c->Is<SOSyringe>() || c->Is<SOToolBox>() ||
                         c->Is<SOMoney>());
        }
        EXPECT_LE(kinds.size(), 1u);
    }
    // 50 / 101 is about 0.495. Over 100000 trials the standard deviation is about 0.0016, so the
    // tolerance leaves nearly four of them for chance.
    EXPECT_NEAR(static_cast<double>(kept) / trials, 50.0 / 101.0, 0.006);
    EXPECT_EQ(brought, (std::set<int>{1, 2, 3}));
}

TEST_F(WaveTest, AllZombieWaveKeepsKindsTheLocationLacks) {
    const int trials = 20000;
    int kept = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SOLevel level = FullLevel(12);
        // The lists must be emptied before BuildPool, which makes the pool from them.
        level.weaponRanges.clear();
        level.heals.clear();
        level.searchables.clear();
        level.BuildPool();
        level.ApplyWaveFrequencies(2);
        CardList cards(5, level.zombies[0]);
        level.BalanceCards(cards);
        kept += CountZombies(cards) == 5;
    }
    // Only the melee draw (one in four) can bring anything in.
    EXPECT_NEAR(static_cast<double>(kept) / trials, 50.0 / 101.0 + 51.0 / 101.0 * 0.75, 0.02);
}

TEST_F(WaveTest, NoZombieFrequencyMeansNoBalancing) {
    for (int trial = 0; trial < 200; ++trial) {
        SOLevel level = FullLevel(6);
        level.zombieFrequency = 0;
        // The step has to be zero as well, since it is added from wave 3 on and would give zombies
        // a frequency again within this loop.
        level.zfp = 0;
        for (int wave = 1; wave <= 3; ++wave) {
            EXPECT_EQ(CountZombies(level.GetWaveCards()), 0);
            level.NextWave();
        }
    }
}

TEST_F(WaveTest, UndrawablePoolEndsTheWaveInsteadOfSpinning) {
    SOLevel level = FullLevel(3);
    // Zombies, containers and money are already out of the first wave, so zeroing the remaining
    // kinds leaves a filled pool from which nothing can be drawn.
    level.weaponMeleeFrequency = level.weaponRangeFrequency = level.weaponExplosiveFrequency = 0;
    level.healFrequency = level.syringeFrequency = level.toolboxFrequency = 0;
    EXPECT_TRUE(level.GetWaveCards().empty());
    EXPECT_TRUE(Logged("no card of its pool can be drawn"));
}

TEST_F(WaveTest, WaveDialoguePlaysOnceAsACopy) {
    auto& manager = Make<FakeGameManager>("GameManager");
    auto asset = std::make_shared<SODialogue>();
    asset->id = "D-W01";
    asset->dialogues = {"Hello."};
    SOLevel authored = FullLevel(3);
    // Two entries share wave 1, and one deal must play just one of them. The entry for wave 2
    // stands first, so taking the front of the list would not pass.
    authored.waveDialogues = {{2, asset}, {1, asset}, {1, asset}};
    SOLevel level = authored;
    level.GetWaveCards();
    ASSERT_EQ(manager.shown.size(), 1u);
    EXPECT_NE(manager.shown[0].get(), asset.get());
    EXPECT_EQ(manager.shown[0]->dialogues, asset->dialogues);
    // The played entry is struck from this visit's list, which leaves the second wave 1 entry and
    // the wave 2 entry.
    EXPECT_EQ(level.waveDialogues.size(), 2u);
    EXPECT_EQ(authored.waveDialogues.size(), 3u) << "the authored location never changes";
    SOLevel again = authored;
    again.GetWaveCards();
    EXPECT_EQ(manager.shown.size(), 2u) << "every visit plays its dialogues afresh";
}

TEST_F(WaveTest, CopiesStartTheVisitAfresh) {
    SOLevel level = FullLevel(3);
    level.GetWaveCards();
    level.NextWave();
    level.NextWave();
    // The third step goes past the last of three waves, and that is what makes the location
    // cleared.
    level.NextWave();
    ASSERT_TRUE(level.IsCleared());
    SOLevel copy = level;
    EXPECT_EQ(copy.GetCurrentWave(), 1);
    EXPECT_FALSE(copy.IsCleared());
    EXPECT_EQ(copy.waves, 3);
    auto clone = level.Clone();
    EXPECT_EQ(clone->GetCurrentWave(), 1);
    // Vectors of shared pointers compare by address, so a clone starts its progress anew but
    // shares its card objects with the source.
    EXPECT_EQ(clone->zombies, level.zombies);
}

TEST_F(WaveTest, TutorialDealsItsScriptedWaves) {
    Database& db = MakeDatabase();
    // Has to exist before the first deal, or it would miss the opening waves in the list checked
    // below.
    LessonsProbe lessons;
    auto tutorial = db.GetContent().FindLevelByName("Tutorial");
    ASSERT_TRUE(tutorial);
    SOLevel level = *tutorial;
    std::vector<CardList> waves;
    for (int wave = 1; wave <= 10; ++wave) {
        waves.push_back(level.GetWaveCards());
        level.NextWave();
    }
    EXPECT_EQ(lessons.waves, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    auto ids = [](const CardList& cards) {
        std::vector<std::string> out;
        for (const auto& c : cards)
            out.push_back(c->id);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(ids(waves[0]), V{"WM-02"});
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ids(waves[2]), (V{"WM-02", "WM-03"}));
    EXPECT_EQ(ids(waves[4]), V{"HL-01"});
    EXPECT_TRUE(waves[7].empty());
    EXPECT_EQ(ids(waves[8]), (V{"WM-08", "WM-01", "WM-12", "WM-06"}));
    EXPECT_TRUE(waves[9].empty());

    auto walker = std::static_pointer_cast<SOZombie>(db.GetCardsList().GetCard("Z-01"));
    // Index 1 is wave 2, as the list starts with wave 1. The scripted zombie must be a separate
    // object from the catalogue's, because its health and damage are changed.
    auto z2 = std::dynamic_pointer_cast<SOZombie>(waves[1].at(0));
    ASSERT_TRUE(z2);
    EXPECT_EQ(z2->id, "Z-01");
    EXPECT_NE(z2.get(), walker.get());
    EXPECT_EQ(z2->minHP, 2);
    EXPECT_EQ(z2->maxHP, 2);
    EXPECT_EQ(z2->maxDamage, 1);
    // Just the upper damage limit is scripted for this wave; the lower one stays as the catalogue
    // has it.
    EXPECT_EQ(z2->minDamage, walker->minDamage);
    auto z4 = std::dynamic_pointer_cast<SOZombie>(waves[3].at(0));
    EXPECT_EQ(z4->minHP, 3);
    EXPECT_EQ(z4->minDamage, 4);
    EXPECT_EQ(z4->maxDamage, 4);
    auto z7 = std::dynamic_pointer_cast<SOZombie>(waves[6].at(0));
    EXPECT_EQ(z7->maxHP, 8);
    EXPECT_EQ(z7->minDamage, 4);
    auto gun = std::dynamic_pointer_cast<SOWeaponRange>(waves[5].at(0));
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->id, "WR-01");
    EXPECT_EQ(gun->ammo, 4);
    EXPECT_EQ(gun->currentAmmo, 2);
    // The catalogue itself is untouched.
    EXPECT_NE(walker->maxHP, 8);
    EXPECT_NE(std::static_pointer_cast<SOWeaponRange>(db.GetCardsList().GetCard("WR-01"))->currentAmmo, 2);
}

TEST_F(WaveTest, ShippedLocationsDealEveryWave) {
    Database& db = MakeDatabase();
    Make<FakeEventManager>("Events");
    for (int trial = 0; trial < 20; ++trial) {
        for (const auto& [id, authored] : db.GetContent().levels) {
            // The tutorial's script leaves waves 8 and 10 empty, which the check for cards below
            // would reject.
            if (authored->IsTutorial()) continue;
            SOLevel level = *authored;
            for (int wave = 1; wave <= level.waves; ++wave) {
                CardList cards = level.GetWaveCards();
                // GetEventWave returns 1 for a one-wave location, but no event happens there, so
                // wave 1 must still deal cards.
                bool event = wave >= 2 && wave == level.GetEventWave();
                if (!event) {
                    EXPECT_FALSE(cards.empty()) << id << " wave " << wave;
                }
                EXPECT_LE(cards.size(), 9u);
                level.NextWave();
            }
            EXPECT_TRUE(level.IsCleared()) << id;
        }
    }
}

TEST(ShuffleTest, KeepsEveryElement) {
    for (std::size_t n : {0u, 1u, 2u, 3u, 10u, 101u}) {
        std::vector<int> list(n);
        // Values repeat from the eighth element on: ten elements hold 0, 1 and 2 twice. Comparing
        // sorted lists therefore also catches a shuffle that loses one duplicate and doubles
        // another value.
        for (std::size_t i = 0; i < n; ++i)
            list[i] = static_cast<int>(i % 7);
        std::vector<int> before = list;
        Utils::Shuffle(list);
        std::vector<int> sortedBefore = before, sortedAfter = list;
        std::sort(sortedBefore.begin(), sortedBefore.end());
        std::sort(sortedAfter.begin(), sortedAfter.end());
        EXPECT_EQ(sortedAfter, sortedBefore) << n;
    }
}

TEST(ShuffleTest, ReachesEveryOrderAndLeavesTheEngineSourceAlone) {
    engine::Random::InitState(7);
    // Takes the first number the engine gives after seed 7, then seeds again. If the shuffles
    // below drew from the same source, the next number would no longer be this one.
    const int expectedNext = engine::Random::Range(0, 1000000);
    engine::Random::InitState(7);
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> list = {1, 2, 3};
        Utils::Shuffle(list);
        ++orders[list];
    }
    EXPECT_EQ(engine::Random::Range(0, 1000000), expectedNext);
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, times] : orders) {
        // Three elements have six orders, so 6000 shuffles should give about 1000 each. The
        // standard deviation is about 29, which puts the limits almost seven of them away.
        EXPECT_GT(times, 800);
        EXPECT_LT(times, 1200);
    }
}

// A seeded run shuffles the same way each time it is played; another seed, another way.
TEST(ShuffleTest, ASeededRunShufflesTheSameWayAgain) {
    auto shuffles = [](std::uint64_t seed) {
        Utils::SeedShuffles(seed);
        std::vector<std::vector<int>> out;
        for (int i = 0; i < 5; ++i) {
            std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
            Utils::Shuffle(list);
            out.push_back(list);
        }
        return out;
    };
    const auto first = shuffles(42);
    EXPECT_EQ(shuffles(42), first);
    // Five shuffles of eight elements are compared as a whole, so two seeds agreeing by chance is
    // practically ruled out.
    EXPECT_NE(shuffles(43), first);
}

} // namespace talom::game::test
