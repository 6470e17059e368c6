#include "game/encounter/TargetCardUse.h"

#include "engine/core/Input.h"
#include "engine/platform/Log.h"
#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/Status.h"
#include "game/encounter/UseCardPanel.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"
#include "game/tutorial/Tutorial.h"

namespace talom::game {

DropPanel* TargetCardUse::Panel() const {
    return useCardArea;
}

void TargetCardUse::Update() {
    // The release of a tap that lifted a card is no drop: the area stays open for the next tap.
    if (!engine::Input::GetPointerUp() || CardHand::LiftedThisFrame()) return;
    if (isTargeted) UseCard();
    if (GameManager::Instance) GameManager::Instance->ToggleUseCardPanel(false);
}

void TargetCardUse::UseCard() {
    isTargeted = false;
    CardHand* held = HandCards::cardDragging.get();
    if (!held || !held->data) return;
    const CardPtr& data = held->data;
    if (data->Is<SOSyringe>()) {
        int amount = std::static_pointer_cast<SOSyringe>(data)->amount;
        Status::AddAv(amount);
        Status::ShowSlidingValue(amount, false);
    } else if (data->Is<SOHeal>()) {
        int amount = std::static_pointer_cast<SOHeal>(data)->amount;
        Status::AddHp(amount);
        Status::ShowSlidingValue(amount, true);
    } else if (data->Is<SOWeaponExplosive>()) {
        engine::Log::Info("explosive used");
    }
    if (AudioManager::Instance) AudioManager::Instance->PlaySource1(data->GetUseSFX(), 1, 1);
    if (HandCards::Discard) HandCards::Discard(held);
    if (Tutorial::OnCardUse) Tutorial::OnCardUse();
}

} // namespace talom::game
