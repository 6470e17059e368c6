#pragma once
// The panel of a card's value and uses, and the colour of its value.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/data/SOCard.h"

namespace talom::game {

class HandInfo : public engine::Component {
public:
    engine::Colour healValue = engine::Colour::White();
    engine::Colour syringeValue = engine::Colour::White();
    engine::Colour damageValue = engine::Colour::White();
    engine::Text* value = nullptr;

    // Heals, syringes and weapons each colour their number.
    void SetValueColor(const CardPtr& data);
};

} // namespace talom::game
