// The level-finish interstitial is asked for as a location deals its last wave, unless that
// wave is the event wave or the location is the tutorial; the one shown at the clear is
// whatever interstitial came in last.
#include "AdsFixture.h"

#include "game/data/DataFixture.h"
#include "game/data/SOLevel.h"

namespace talom::game::test {

namespace {

template <class T> std::shared_ptr<T> Card(const std::string& id, int spawnChance) {
    auto c = std::make_shared<T>();
    c->id = id;
    c->spawnChance = spawnChance;
    return c;
}

// A location whose every wave can be dealt.
SOLevel Location(int waves, const std::string& name = "Test Street") {
    SOLevel level;
    level.name = name;
    level.waves = waves;
    level.zombies = {Card<SOZombie>("Z-01", 90)};
    level.weaponMelees = {Card<SOWeaponMelee>("WM-01", 80)};
    level.heals = {Card<SOHeal>("HL-01", 80)};
    level.zombieFrequency = 100;
    level.weaponMeleeFrequency = level.healFrequency = 60;
    return level;
}

} // namespace

class LevelFinishTest : public DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        Make<FakeEventManager>("Events");
        ads = MakeAdManager(service);
    }
    // Deals every wave of the location; the waves an interstitial was asked for on.
    std::vector<int> PlayThrough(SOLevel level) {
        std::vector<int> asked;
        for (int wave = 1; wave <= level.waves; ++wave) {
            std::size_t before = service->interstitials.size();
            level.GetWaveCards();
            if (service->interstitials.size() > before) asked.push_back(wave);
            level.NextWave();
        }
        return asked;
    }
    std::shared_ptr<engine::TestAdService> service = std::make_shared<engine::TestAdService>();
    AdManager* ads = nullptr;
};

TEST_F(LevelFinishTest, TheLastWaveAsksForTheInterstitialUnlessItIsTheEventWave) {
    struct Case {
        int waves;
        std::vector<int> asked;
    };
    for (const Case& c : {Case{1, {1}}, Case{3, {}}, Case{5, {5}}}) {
        service->interstitials.clear();
        SOLevel level = Location(c.waves);
        int eventWave = level.GetEventWave();
        EXPECT_EQ(PlayThrough(level), c.asked) << c.waves << " waves, the event on wave " << eventWave;
        for (const auto& ad : service->interstitials)
            EXPECT_EQ(ad->unitId, ads->levelFinishInterstitialUnit);
    }
}

TEST_F(LevelFinishTest, AClearAfterAnEventLastWaveShowsTheInterstitialLoadedBefore) {
    ads->RequestInterstitialAd(InterstitialId::BeginRun);
    service->LastInterstitial()->FinishLoading();
    EXPECT_TRUE(PlayThrough(Location(3)).empty());
    ads->ShowInterstitial();
    ASSERT_EQ(service->interstitials.size(), 1u);
    EXPECT_EQ(service->interstitials[0]->unitId, ads->beginRunInterstitialUnit);
    EXPECT_EQ(service->interstitials[0]->shows, 1);
}

} // namespace talom::game::test
