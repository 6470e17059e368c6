#pragma once
// The home view of the in-run screen: the bed, the radio, the storage and the supply
// package over the home's own background, with the home's music.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

#include <string>

namespace talom::game {

class DayPassed;
class HomeComs;
class RestInfo;

class Home : public engine::Component {
  public:
    // The home's background picture.
    std::string bgSprite;
    // The screen's background widget, shared with the locations.
    engine::Image* background = nullptr;
    RestInfo* restInfo = nullptr;
    DayPassed* dayPassed = nullptr;
    HomeComs* homeComs = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    // The radio button: opens the radio list.
    void ShowComs();
    // The bed button: opens the bed panel.
    void ShowBed();
    // The bed panel's rest button: a day passes behind the fader.
    void Rest();

  private:
    engine::Routine ShowDayPassed();
    static void RequestRewardAd();
};

} // namespace talom::game
