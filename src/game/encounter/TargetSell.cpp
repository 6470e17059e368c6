/*
 * Sells the dragged card when the pointer is released over the marked area, except in the frame
 * that lifted it.
 */
#include "game/encounter/TargetSell.h"

#include "engine/core/Input.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/SellPanel.h"
#include "game/inventory/MoneyPanel.h"

namespace talom::game {

DropPanel* TargetSell::Panel() const {
    return sellArea;
}

void TargetSell::Update() {
    if (engine::Input::GetPointerUp() && isTargeted && !CardHand::LiftedThisFrame()) Sell();
}

void TargetSell::Sell() {
    CardHand* held = HandCards::cardDragging.get();
    if (held && held->data) {
        // Integer division rounds down, so a price of 7 pays 3; the price is read before the
        // discard.
        if (MoneyPanel::AddMoney) MoneyPanel::AddMoney(held->data->price / 2);
        if (HandCards::Discard) HandCards::Discard(held);
    }
    isTargeted = false;
}

} // namespace talom::game
