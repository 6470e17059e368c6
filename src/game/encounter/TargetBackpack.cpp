/*
 * Stores the held card when this target is disabled with the pointer still over it. Enter and exit
 * keep the mark, and OnDisable reads it before clearing it, then discards the card from the hand
 * only if a store accepted it.
 */
#include "game/encounter/TargetBackpack.h"

#include "game/encounter/HandCards.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/Storage.h"

namespace talom::game {

void TargetBackpack::OnPointerEnter(const engine::PointerEventData&) {
    if (backpackBG) backpackBG->color = backpackBGActive;
    isTargeted = true;
}

void TargetBackpack::OnPointerExit(const engine::PointerEventData&) {
    if (backpackBG) backpackBG->color = backpackBGIdle;
    isTargeted = false;
}

void TargetBackpack::OnDisable() {
    if (backpackBG) backpackBG->color = backpackBGIdle;
    bool stored = false;
    CardHand* held = HandCards::cardDragging.get();
    if (isTargeted && held && held->data && backpackBG) {
        // The name of the background's parent object picks the store, so renaming that object
        // sends cards to home storage.
        engine::GameObject* owner = backpackBG->gameObject()->parent();
        if (owner && owner->name == "Backpack")
            stored = Backpack::AddCard && Backpack::AddCard(held->data);
        else
            stored = Storage::AddCard && Storage::AddCard(held->data);
    }
    isTargeted = false;
    if (stored && HandCards::Discard) HandCards::Discard(held);
}

} // namespace talom::game
