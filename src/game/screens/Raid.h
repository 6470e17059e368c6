#pragma once
// The raid panel of the map: how a raid works (supplies, rest, rewards); a tap closes it.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace talom::game {

class Raid : public engine::Component, public engine::IPointerClickHandler {
  public:
    // Opens or closes the panel, with the button sound.
    void Toggle();
    void OnPointerClick(const engine::PointerEventData& e) override;
};

} // namespace talom::game
