/*
 * Keeps one slot's card and its labels in step, and hands the card over when the slot is tapped.
 * SetCard and RemoveCard change the card first and then call SetColor, which picks the colours
 * from whether a card is held.
 */
#include "game/inventory/BackpackSlot.h"

#include "engine/ui/Theme.h"
#include "game/data/Lessons.h"
#include "game/encounter/HandCards.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/Storage.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CanvasInfo.h"

namespace talom::game {

void BackpackSlot::OnEnable() {
    SetColor();
}

void BackpackSlot::SetColor() {
    bool filled = static_cast<bool>(card);
    if (textUI) textUI->color = filled ? textContent : textEmpty;
    if (image) image->color = filled ? panelContent : panelEmpty;
    // The empty picture is only a faint outline.
    if (icon) icon->color = filled ? engine::Colour::White() : engine::Theme::WHITE.WithAlpha(0.2f);
}

void BackpackSlot::SetCard(const CardPtr& newCard) {
    card = newCard;
    // A null card takes the emptying path, so the reads of icon and name below always have a card.
    if (!card) {
        RemoveCard();
        return;
    }
    if (icon) icon->sprite = card->icon;
    if (textUI) textUI->text = card->name;
    SetColor();
}

void BackpackSlot::RemoveCard() {
    card = nullptr;
    if (icon) icon->sprite = empty;
    if (textUI) textUI->text = "Empty";
    SetColor();
}

void BackpackSlot::ShowInfo() {
    if (!textUI || textUI->text == "Empty" || !card) return;
    if (CanvasInfo::ToggleCardInfo) CanvasInfo::ToggleCardInfo(card);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void BackpackSlot::AddToHand() {
    if (!card || !HandCards::allowDraw) return;
    // The hand is asked first and the slot emptied only when it accepts; a refused card stays here
    // and the hand shakes.
    bool added = HandCards::AddToHand && HandCards::AddToHand(card, transform().position());
    if (added) {
        RemoveCard();
        // The object's name decides whose count is refreshed: one containing "BackpackSlot"
        // belongs to the backpack, any other counts as storage.
        if (gameObject()->name.find("BackpackSlot") != std::string::npos) {
            if (Backpack::UpdateItemCount) Backpack::UpdateItemCount();
        } else if (Storage::UpdateItemCount) {
            Storage::UpdateItemCount();
        }
    } else if (HandCards::Shake) {
        HandCards::Shake();
    }
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    Lessons::Notify(LessonMoment::BackpackSlotTap);
}

} // namespace talom::game
