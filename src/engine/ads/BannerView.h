#pragma once
// A banner advert: a strip that shows itself once its advert has loaded.
#include "engine/ads/AdRequest.h"

namespace talom::engine {

class BannerView {
  public:
    virtual ~BannerView() = default;
    // Starts loading; the strip appears by itself when the advert is in (unless hidden).
    virtual void LoadAd(const AdRequest& request) = 0;
    // Shows or hides the strip; a hidden strip that loads stays hidden until shown.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the strip for good.
    virtual void Destroy() = 0;
};

} // namespace talom::engine
