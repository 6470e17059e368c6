#pragma once
// The advert placements.
// Minimal declaration made with the card data: only what the wave generator calls.
// The advert placements' owner completes this class.
#include "engine/core/Component.h"
#include "engine/core/Static.h"

namespace talom::game {

// Interstitial placements.
enum class InterstitialId { BeginRun = 0, LevelFinish = 1 };

class AdManager : public engine::Component {
  public:
    static inline engine::InstanceSlot<AdManager> Instance;

    // Loads the interstitial of a placement so that it is ready when it is shown.
    virtual void RequestInterstitialAd(InterstitialId id) = 0;
    // Shows the loaded interstitial (a cleared location shows one).
    virtual void ShowInterstitial() {}
};

} // namespace talom::game
