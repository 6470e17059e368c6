#pragma once
// One slot of the backpack (or of home storage): a card's icon and name, or "Empty".
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "game/data/SOCard.h"

#include <string>

namespace talom::game {

class BackpackSlot : public engine::Component {
  public:
    engine::Text* textUI = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* image = nullptr;
    // The icon of an empty slot.
    std::string empty;
    engine::Colour panelEmpty = engine::Theme::SLOT_EMPTY;
    engine::Colour panelContent = engine::Theme::SLOT_FILLED;
    engine::Colour textEmpty = engine::Theme::SLOT_TEXT_EMPTY;
    engine::Colour textContent = engine::Theme::WHITE;

    const CardPtr& Card() const { return card; }

    void OnEnable() override;
    void SetCard(const CardPtr& newCard);
    void RemoveCard();
    // Opens the card's information popup (nothing for an empty slot).
    void ShowInfo();
    // Moves the slot's card into the hand, flying from the slot.
    void AddToHand();

  private:
    void SetColor();
    CardPtr card;
};

} // namespace talom::game
