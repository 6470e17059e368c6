#pragma once
// The card popup: the card's picture, name, numbers, sell price and description. A tap closes it.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/data/SOCard.h"

#include <string>
#include <utility>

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
    // The words under the plates, saying what each number is ("DAMAGE", "USES LEFT").
    engine::Text* textUIPlateLeftCaption = nullptr;
    engine::Text* textUIPlateRightCaption = nullptr;
    // The name on the spine of a card that can be held (such a face has no name panel).
    engine::Text* textUISpine = nullptr;

    // Where the plates' numbers and their words sit on the face: a board card has its
    // plates in the top corners, a card that can be held in one column by its spine.
    struct PlateLayout {
        engine::Vec2 left, right, leftCaption, rightCaption, captionSize;
        engine::TextAlign captionAlign = engine::TextAlign::MiddleCenter;
    };
    PlateLayout boardLayout, handLayout;
    bool hasLayouts = false;

    // Fills the popup from a card; nothing for none.
    void SetInfo(const CardPtr& card);
    // As SetInfo, for a zombie on the board: its rolled hit points and damage as its labels
    // read them (the wretched's hidden blow reads "??").
    void SetLiveZombie(const std::string& hp, const std::string& damage);
    void OnPointerClick(const engine::PointerEventData& e) override;

    // The description as the popup shows it: the kind's numbers, the sell price, the text.
    static std::string Description(const SOCard& card);

    // The words that name a card's two numbers, left and right; empty where it has none.
    static std::pair<std::string, std::string> PlateCaptions(const SOCard& card);

  private:
    void SetPlates(const SOCard& card);
    void ApplyLayout(const SOCard& card);
    void SetCaptions(const std::string& left, const std::string& right);
};

} // namespace talom::game
