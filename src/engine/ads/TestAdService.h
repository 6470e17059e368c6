#pragma once
// The advert service of tests: nothing loads, fails, pays or closes until the test says so,
// and everything the game asked of it is kept to look at.
#include "engine/ads/AdService.h"

#include <memory>
#include <string>
#include <vector>

namespace talom::engine {

class TestAdService : public AdService {
  public:
    // A banner: on screen once loaded, unless hidden or destroyed.
    class Banner : public BannerView {
      public:
        explicit Banner(std::string unit) : unitId(std::move(unit)) {}
        void LoadAd(const AdRequest&) override { ++loads; }
        void Show() override { hidden = false; }
        void Hide() override { hidden = true; }
        void Destroy() override { destroyed = true; }
        // The test: the advert came in.
        void FinishLoading() { loaded = true; }
        // What the player sees: the strip is up.
        bool Displayed() const { return loaded && !hidden && !destroyed; }

        std::string unitId;
        int loads = 0;
        bool loaded = false;
        bool hidden = false;
        bool destroyed = false;
    };

    // An interstitial: loaded when the test says; a show uses it up.
    class Interstitial : public InterstitialAd {
      public:
        explicit Interstitial(std::string unit) : unitId(std::move(unit)) {}
        void LoadAd(const AdRequest&) override { ++loads; }
        bool IsLoaded() const override { return loaded; }
        void Show() override;
        // The test: the advert came in.
        void FinishLoading() { loaded = true; }
        // The test: the player closed it.
        void Close() { showing = false; }

        std::string unitId;
        int loads = 0;
        int shows = 0;
        bool loaded = false;
        bool showing = false;
    };

    // A rewarded advert: every event is raised by the test.
    class Rewarded : public RewardedAd {
      public:
        explicit Rewarded(std::string unit) : unitId(std::move(unit)) {}
        void LoadAd(const AdRequest&) override { ++loads; }
        bool IsLoaded() const override { return loaded; }
        void Show() override;
        // The test: the advert came in, or could not be had.
        void FinishLoading() { loaded = true; }
        void FailLoading(const std::string& why = "no fill");
        // The test: the next show fails instead of putting the advert up.
        bool failNextShow = false;
        // The test: the player watched it through, or closed it.
        void Earn();
        void Close();

        std::string unitId;
        int loads = 0;
        int shows = 0;
        bool loaded = false;
        bool showing = false;
    };

    void Initialise(const AdConfiguration& configuration, std::function<void()> onDone) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;

    // The last of each kind made, or null.
    Banner* LastBanner() const { return banners.empty() ? nullptr : banners.back().get(); }
    Interstitial* LastInterstitial() const {
        return interstitials.empty() ? nullptr : interstitials.back().get();
    }
    Rewarded* LastRewarded() const { return rewarded.empty() ? nullptr : rewarded.back().get(); }

    bool initialised = false;
    AdConfiguration configuration;
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    std::vector<std::shared_ptr<Rewarded>> rewarded;
};

} // namespace talom::engine
