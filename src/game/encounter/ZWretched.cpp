#include "game/encounter/ZWretched.h"

#include "game/encounter/CardBoard.h"

namespace talom::game {

void ZWretched::OnEnable() {
    cardBoard = OwnCard();
    if (cardBoard) {
        cardBoard->SetDamage(0);
        cardBoard->SetDamageText("??");
    }
    ZVariant::OnEnable();
}

void ZWretched::OnAction() {
    ++actionCount;
    if (actionCount != REVEAL_AFTER) return;
    if (cardBoard) cardBoard->SetDamage(REVEALED_DAMAGE);
    StopListening();
}

} // namespace talom::game
