/*
 * Turns pointer events over a board slot into a mark, a preview and, on release, an action.
 * Entering with a held card marks the slot and leaving unmarks it, both through a coroutine, while
 * ShowAim asks DropOutcome what to light and show. Update calls ResolveTarget on a release over a
 * marked slot, which asks DropOutcome again and either refuses the drop or passes it to HitZombie
 * or OpenContainer. The board's safety check and the lesson notice come last, once the cards have
 * changed.
 */
#include "game/encounter/TargetSlot.h"

#include "engine/core/Input.h"
#include "engine/ui/Theme.h"
#include "game/data/Database.h"
#include "game/data/Lessons.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/data/SOZombie.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/DropOutcome.h"
#include "game/encounter/HandCards.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CardAudio.h"
#include "game/screens/GameManager.h"

namespace talom::game {

using namespace engine;

void TargetSlot::OnPointerEnter(const PointerEventData&) {
    if (HandCards::cardDragging) StartCoroutine(MarkAtEndOfFrame(true));
}

void TargetSlot::OnPointerExit(const PointerEventData&) {
    StartCoroutine(MarkAtEndOfFrame(false));
}

void TargetSlot::OnPointerClick(const PointerEventData&) {
    if (cardSlot) cardSlot->Tap();
}

Routine TargetSlot::MarkAtEndOfFrame(bool val) {
    // The mark changes only at the end of the frame, so until then Update still works with the
    // previous one.
    co_await EndOfFrame{};
    isTargeted = val;
    ShowAim(val);
}

void TargetSlot::ShowAim(bool val) {
    if (!cardSlot) return;
    CardBoard* board = cardSlot->GetCard();
    CardHand* held = HandCards::cardDragging.get();
    // The card on the board or in the hand may be gone by the end of the frame; either case puts
    // the aim out just as leaving does.
    if (!val || !board || !held) {
        cardSlot->Highlight(false);
        if (board) board->ShowPreview(nullptr);
        return;
    }
    // Lit only where the drop works; the plate says what it would do, or why it would not.
    DropOutcome outcome = DropOutcome::Predict(board, held->data);
    cardSlot->Highlight(outcome.Works());
    board->ShowPreview(&outcome);
}

void TargetSlot::OnDisable() {
    if (isTargeted) ShowAim(false);
    isTargeted = false;
}

void TargetSlot::Update() {
    if (Input::GetPointerUp() && isTargeted && !CardHand::LiftedThisFrame()) ResolveTarget();
}

void TargetSlot::ResolveTarget() {
    if (!cardSlot) return;
    // Put out before the checks below, so an early return cannot leave the slot lit.
    ShowAim(false);
    CardBoard* board = cardSlot->GetCard();
    CardHand* held = HandCards::cardDragging.get();
    if (!board || !board->IsFaceUp() || !board->GetData() || !held || !held->data) return;
    const CardPtr& target = board->GetData();
    // A copy of the shared pointer keeps the card's data alive for the use sound, even after the
    // held card is discarded.
    CardPtr used = held->data;
    // A container's lock is rolled by the first question about it; the toolbox asks now.
    if (target->Is<SOSearchable>() && used->Is<SOToolBox>())
        std::static_pointer_cast<SOSearchable>(target)->IsLocked();
    DropOutcome outcome = DropOutcome::Predict(board, used);
    // Past this check the drop is known to work, so neither a usage count nor the held card is
    // spent on a refused one.
    if (!outcome.Works()) {
        Refuse(board, outcome.reason);
        Lessons::Notify(LessonMoment::TargetResolve);
        return;
    }
    // The sound and the refresh below still run after the board card or the held card is gone.
    Handle<CardBoard> boardHandle(board);
    if (target->Is<SOZombie>())
        HitZombie(board, held);
    else if (target->Is<SOSearchable>())
        OpenContainer(board, held);
    if (CardBoard* still = boardHandle.get())
        if (CardAudio* audio = still->GetCardAudio()) audio->PlayCustom2(used->GetUseSFX(), 1, 1);
    if (GameManager::Instance) GameManager::Instance->CheckIfBoardIsSafe();
    Lessons::Notify(LessonMoment::TargetResolve);
}

void TargetSlot::Refuse(CardBoard* board, const std::string& reason) {
    // Nothing is spent and nothing acts: the card flies back to the hand as it is.
    if (AudioManager::Instance) AudioManager::Instance->PlayUIInvalid();
    if (GameManager* gm = GameManager::Instance.get()) {
        gm->Shake(board->gameObject(), 100, 2, 0.3f);
        gm->SpawnSlidingText(board->gameObject(), reason, Theme::RED, 48, 60);
    }
}

void TargetSlot::HitZombie(CardBoard* zombie, CardHand* held) {
    auto zombieData = std::static_pointer_cast<SOZombie>(zombie->GetData());
    // This refers to the held card's own pointer and is not a copy, so it must not be used after
    // the discard at the end.
    const CardPtr& weapon = held->data;
    bool melee = weapon->Is<SOWeaponMelee>();
    int damage = 0;
    if (melee) {
        damage = std::static_pointer_cast<SOWeaponMelee>(weapon)->damage;
        held->SetUsageCount(held->UsageCount() - 1);
        zombie->ShowImpactMelee();
    } else if (weapon->Is<SOWeaponRange>()) {
        // Bullets bounce off armour, but the shot is spent all the same.
        damage = zombieData->IsArmoredZombie() ? 0 : std::static_pointer_cast<SOWeaponRange>(weapon)->damage;
        held->SetUsageCount(held->UsageCount() - 1);
        zombie->ShowImpactRanged();
    }
    // A card that is neither kind of weapon arrives here with damage 0 and its usage count
    // unchanged.
    zombie->InflictDamage(damage);
    if (AudioManager::Instance) AudioManager::Instance->PlaySource1(zombieData->GetDespawnSfx(), 0.5f, 1);
    if (GameManager* gm = GameManager::Instance.get()) {
        gm->Shake(zombie->gameObject(), 100, 2, 0.5f);
        gm->ShakeScreen(100, 0.5f);
    }
    if (zombie->HP() == 0) {
        // The slot lets go of the card before the fade starts, so the slot already counts as empty
        // while the zombie disappears.
        cardSlot->SetCard(nullptr, false);
        zombie->FadeOut();
        if (Database::Instance) Database::Instance->saveData.zombiesKilled += 1;
    }
    // Comes after the kill check, so a zombie killed by this blow has already left its slot. Both
    // flags are true for a melee blow and false otherwise.
    if (GameManager::Instance) GameManager::Instance->CheckActionDamage(melee, melee);
    // A weapon with one use left has reached 0 by now and leaves the hand; one with two left is at
    // 1 and stays.
    if (held->UsageCount() == 0 && HandCards::Discard) HandCards::Discard(held);
}

void TargetSlot::OpenContainer(CardBoard* container, CardHand* held) {
    auto data = std::static_pointer_cast<SOSearchable>(container->GetData());
    // Any other card, or a container that is already open, changes nothing here and the held card
    // is not discarded.
    if (!held->data->Is<SOToolBox>() || !data->IsLocked()) return;
    if (CardAudio* audio = container->GetCardAudio()) audio->PlayUnlocked();
    container->Unlock();
    if (HandCards::Discard) HandCards::Discard(held);
}

} // namespace talom::game
