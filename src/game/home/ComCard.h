#pragma once
// A radio request that delivers one card: answering withdraws it from the list until the
// next day, and after its last line the card lands in the supply package.
#include "game/home/ICom.h"

#include <string>

namespace talom::game {

class ComCard : public ICom {
  public:
    ComCard(std::string comId, std::string cardId) : comId(std::move(comId)), cardId(std::move(cardId)) {}
    // Withdraws the request from the save record's list (its first occurrence).
    void PreDialogue() override;
    // Delivers the card into the package and rebuilds the radio list.
    void PostDialogue() override;

    const std::string comId;
    const std::string cardId;
};

} // namespace talom::game
