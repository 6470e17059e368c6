#pragma once
// One slot of the backpack (or of home storage): a card's icon and name, or "Empty".
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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
    engine::Colour panelEmpty = engine::Colour::FromBytes(128, 128, 128, 50);
    engine::Colour panelContent = engine::Colour::FromBytes(180, 180, 180, 100);
    engine::Colour textEmpty = engine::Colour::FromBytes(180, 180, 180, 255);
    engine::Colour textContent = engine::Colour::FromBytes(255, 255, 255, 255);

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
