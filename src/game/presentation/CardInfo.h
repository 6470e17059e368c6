#pragma once
// The card popup: the card's picture, name, numbers, sell price and description. A tap closes it.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/data/SOCard.h"

#include <string>

namespace talom::game {

class CardInfo : public engine::Component, public engine::IPointerClickHandler {
  public:
    engine::Image* cardImage = nullptr;
    engine::Text* textUIName = nullptr;
    engine::Text* textUIDesc = nullptr;
    // The numbers on the face's plates, as the card shows them in play (left: damage or
    // amount; right: uses or rounds); either may be left out.
    engine::Text* textUIPlateLeft = nullptr;
    engine::Text* textUIPlateRight = nullptr;

    // Fills the popup from a card; nothing for none.
    void SetInfo(const CardPtr& card);
    void OnPointerClick(const engine::PointerEventData& e) override;

    // The description as the popup shows it: the kind's numbers, the sell price, the text.
    static std::string Description(const SOCard& card);

  private:
    void SetPlates(const SOCard& card);
};

} // namespace talom::game
