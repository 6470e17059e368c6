#include "game/encounter/ZClown.h"

#include "game/data/Database.h"
#include "game/data/SOWeaponRange.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/HandCards.h"
#include "game/screens/GameManager.h"

namespace talom::game {

void ZClown::OnAction() {
    // A ranged weapon in the player's hand at this moment keeps the clown quiet.
    CardHand* dragging = HandCards::cardDragging.get();
    if (dragging && dragging->GetData() && dragging->GetData()->Is<SOWeaponRange>()) return;
    if (!GameManager::Instance || !Database::Instance) return;
    CardPtr common = Database::Instance->GetCardsList().GetCard("Z-01");
    if (!common) return;
    GameManager::Instance->SpawnCards(CardList{common}, true);
}

} // namespace talom::game
