/*
 * Carries out a card request in two steps around its dialogue: the first removes the request's id
 * from the save, the second delivers a clone of the card and rebuilds the radio list.
 */
#include "game/home/ComCard.h"

#include "game/data/Database.h"
#include "game/home/HomeManager.h"

#include <algorithm>

namespace talom::game {

void ComCard::PreDialogue() {
    if (!Database::Instance) return;
    std::vector<std::string>& coms = Database::Instance->GetSaveData().coms;
    if (auto it = std::find(coms.begin(), coms.end(), comId); it != coms.end()) coms.erase(it);
}

void ComCard::PostDialogue() {
    HomeManager* home = HomeManager::Instance.get();
    if (!home || !Database::Instance) return;
    if (CardPtr card = Database::Instance->GetCardsList().GetCard(cardId)) home->ShowPackage({card->Clone()});
    home->RefreshComs();
}

} // namespace talom::game
