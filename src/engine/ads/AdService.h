#pragma once
// An advertising service: starts up once, then makes the banners, interstitials and rewarded
// adverts of ad units. The game ships the house service; tests drive the test service.
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"

#include <functional>
#include <memory>
#include <string>

namespace talom::engine {

class AdService {
  public:
    virtual ~AdService() = default;
    // Starts the service; `onDone` may run later or never, and adverts may be asked for before.
    virtual void Initialise(const AdConfiguration& configuration, std::function<void()> onDone) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
};

} // namespace talom::engine
