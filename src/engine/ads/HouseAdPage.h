#pragma once
// One full-screen house advert on screen: the page, its close buttons and, for a rewarded
// advert, the countdown to the reward.
#include "engine/ads/HouseAdContent.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>

namespace talom::engine {

class HouseAdPage : public Component {
  public:
    // Builds the page of `creative` under `overlay` and starts it; a rewarded page counts down
    // `rewardSeconds` and then calls `onEarned`. Closing calls `onClosed` and removes the page.
    static HouseAdPage* Show(GameObject* overlay, const HouseAdContent& content,
                             const HouseCreative& creative, bool rewarded, std::function<void()> onEarned,
                             std::function<void()> onClosed);

    // The player's close: the page goes, and the closed action runs once.
    void Close();
    bool Earned() const { return earned; }

    void OnDestroy() override;

  private:
    void StartCountdown(float seconds);
    void Tick(float secondsLeft, float total);
    void Earn();

    bool rewarded = false;
    bool earned = false;
    bool closed = false;
    std::string tweenKey;
    std::function<void()> onEarned;
    std::function<void()> onClosed;
    Text* countdown = nullptr;
    Image* progress = nullptr;
    Text* closeCaption = nullptr;
    Colour success;
};

} // namespace talom::engine
