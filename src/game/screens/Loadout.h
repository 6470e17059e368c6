#pragma once
// The loadout view of the map: the backpack as saved and the money, over the map.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace talom::game {

class Backpack;

class Loadout : public engine::Component {
  public:
    // The backpack panel shown inside the loadout.
    Backpack* backpack = nullptr;
    // "${0}" with the record's money.
    engine::Text* money = nullptr;
    // The item count (written by the backpack).
    engine::Text* textItems = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    // Opens or closes the view.
    void Toggle();
};

} // namespace talom::game
