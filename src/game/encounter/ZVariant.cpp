/*
 * Subscribes OnAction under this object's pointer while enabled; a variant may stop listening
 * early, and OnDisable then simply unsubscribes again.
 */
#include "game/encounter/ZVariant.h"

#include "game/encounter/Board.h"
#include "game/encounter/CardBoard.h"

namespace talom::game {

void ZVariant::OnEnable() {
    Board::Subscribe(this, [this] { OnAction(); });
}

void ZVariant::OnDisable() {
    StopListening();
}

void ZVariant::StopListening() {
    Board::Unsubscribe(this);
}

CardBoard* ZVariant::OwnCard() const {
    return GetComponent<CardBoard>();
}

} // namespace talom::game
