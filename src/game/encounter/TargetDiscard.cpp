/*
 * When the pointer is released, passes the dragged card to HandCards::Discard if the area is
 * marked, then puts the light out either way; a release in the card's lifting frame is ignored.
 */
#include "game/encounter/TargetDiscard.h"

#include "engine/core/Input.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/DiscardPanel.h"
#include "game/encounter/HandCards.h"

namespace talom::game {

DropPanel* TargetDiscard::Panel() const {
    return discardArea;
}

void TargetDiscard::Update() {
    if (!engine::Input::GetPointerUp() || CardHand::LiftedThisFrame()) return;
    if (isTargeted) Discard();
    PutLightOut();
}

void TargetDiscard::Discard() {
    isTargeted = false;
    if (HandCards::Discard) HandCards::Discard(HandCards::cardDragging.get());
}

} // namespace talom::game
