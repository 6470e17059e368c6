#pragma once
// The advert service the game ships: its own adverts (survival tips, the credits, an
// invitation to the leaderboard) drawn by the game over the screen. A banner strip shows at
// the top once loaded; a full-screen page comes up on show with a close button that is always
// there; a rewarded page pays after its countdown, and closing it before earns nothing. Only
// one page is ever up at a time. Adverts are in a short, random while after they are asked for.
#include "engine/ads/AdService.h"
#include "engine/ads/HouseAdContent.h"

#include <memory>

namespace talom::engine {

class HouseAdService : public AdService {
  public:
    // `seed` picks the load delays and the first page; 0 takes one from the system.
    explicit HouseAdService(HouseAdContent content, unsigned seed = 0);
    ~HouseAdService() override;

    void Initialise(const AdConfiguration& configuration, std::function<void()> onDone) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;

    // True while a full-screen page is up.
    bool PageShowing() const;

    // The service's shared state (the overlay, the pages, the timings), which the adverts it
    // made keep a weak hold on.
    struct State;

  private:
    std::shared_ptr<State> state;
};

} // namespace talom::engine
