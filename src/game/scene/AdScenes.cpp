// The adverts on screen, for screenshots and checks: "map-banner" (the map with its banner),
// "ad-interstitial" (a full-screen house advert over the map) and "ad-rewarded" (a rewarded
// advert counting down to its reward).
#include "engine/ads/HouseAdService.h"
#include "game/ads/AdManager.h"
#include "game/scene/HouseAdverts.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SceneRegistry.h"
#include "game/scene/StagedPlayer.h"

namespace talom::game {
namespace {

using namespace engine;

// What the director puts up once the map is showing.
enum class Staged { Banner, Interstitial, Rewarded };

// Asks for the staged advert and shows it as soon as it is in.
class AdDirector : public Component {
  public:
    Staged staged = Staged::Banner;
    void Start() override { StartCoroutine(Run()); }

  private:
    Routine Run() {
        co_await WaitSeconds(0.2f);
        AdManager* ads = AdManager::Instance.get();
        if (!ads) co_return;
        if (staged == Staged::Interstitial) {
            ads->RequestInterstitialAd(InterstitialId::LevelFinish);
            co_await WaitUntil([this] { return Ready(); });
            ads->ShowInterstitial();
        } else if (staged == Staged::Rewarded) {
            ads->RequestRewardAd(RewardedId::ComRequest);
            co_await WaitUntil([this] { return Ready(); });
            ads->ShowRewardAd({}, {}, {});
        }
    }
    bool Ready() const {
        AdManager* ads = AdManager::Instance.get();
        if (!ads) return true;
        if (staged == Staged::Interstitial) return !ads->interstitialAd || ads->interstitialAd->IsLoaded();
        return !ads->rewardedAd || ads->rewardedAd->IsLoaded();
    }
};

// The map of a player a few days in, with house adverts that come in at once and always
// start on the same page.
void Build(Staged staged) {
    SceneBuilder::Options options = SceneBuilder::GameOptions();
    HouseAdContent content = HouseAdverts::LoadContent(HouseAdverts::ContentFile());
    content.minLoadSeconds = content.maxLoadSeconds = 0.1f;
    options.adService = std::make_shared<HouseAdService>(std::move(content), 7);
    ShowMapAsPlayer(SceneBuilder::Build(options));
    GameObject::Create("AdDirector")->AddComponent<AdDirector>()->staged = staged;
}

game::SceneRegistrar mapBanner("map-banner", "the map with its banner advert",
                               [](Engine&) { Build(Staged::Banner); });
game::SceneRegistrar interstitial("ad-interstitial", "a full-screen house advert over the map",
                                  [](Engine&) { Build(Staged::Interstitial); });
game::SceneRegistrar rewarded("ad-rewarded", "a rewarded house advert counting down over the map",
                              [](Engine&) { Build(Staged::Rewarded); });

} // namespace
} // namespace talom::game
