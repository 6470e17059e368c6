#pragma once
// The panel of a hand card that shows its value, coloured by what the card does.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "game/data/SOCard.h"

namespace talom::game {

// Colours the value label: heals, syringes and weapons each in their own colour.
class HandInfo : public engine::Component {
  public:
    engine::Colour healValue = engine::Theme::HEAL;
    engine::Colour syringeValue = engine::Theme::SYRINGE;
    engine::Colour damageValue = engine::Theme::REWARD;
    engine::Text* value = nullptr;

    void SetValueColor(const CardPtr& data);
};

} // namespace talom::game
