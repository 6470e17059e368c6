/*
 * Turns a press held still into the card's popup. The pointer going down starts the timer, Update
 * polls it, and a release or disabling ends it.
 */
#include "game/encounter/HoldToInspect.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/data/SOZombie.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/HandCards.h"
#include "game/presentation/CanvasInfo.h"

namespace talom::game {

using namespace engine;

void HoldToInspect::OnPointerDown(const PointerEventData& e) {
    if (HandCards::cardDragging) return; // a held card is being aimed, not read
    longPress.Begin(e.position);
}

void HoldToInspect::Update() {
    if (!longPress.Due() || !cardSlot) return;
    CardBoard* card = cardSlot->GetCard();
    // Returning here leaves the press uncancelled, so its release can still count as a tap; a card
    // in mid-turn is not readable yet.
    if (!card || !card->IsFaceUp() || !card->GetData() || card->isFlipping) return;
    // The press is cancelled even when no popup port is bound below.
    if (Engine* engine = Engine::Current())
        if (EventSystem* events = engine->eventSystem()) events->CancelPress();
    if (!CanvasInfo::InspectCard) return;
    if (card->GetData()->Is<SOZombie>() && card->hp && card->damage)
        CanvasInfo::InspectCard(card->GetData(), card->hp->text, card->damage->text);
    else
        CanvasInfo::InspectCard(card->GetData(), "", "");
}

} // namespace talom::game
