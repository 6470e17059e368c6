#pragma once
// The panel of a hand card that shows its value, coloured by what the card does.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/data/SOCard.h"

namespace talom::game {

// Colours the value label: heals, syringes and weapons each in their own colour.
class HandInfo : public engine::Component {
  public:
    engine::Colour healValue = engine::Colour::FromHex(0xF06A6A);
    engine::Colour syringeValue = engine::Colour::FromHex(0x5CCFF0);
    engine::Colour damageValue = engine::Colour::FromHex(0xF2C94C);
    engine::Text* value = nullptr;

    void SetValueColor(const CardPtr& data);
};

} // namespace talom::game
