/*
 * Resolves the release of a held card over the use area. Update waits for the release, then
 * UseCard asks Predict what the card would do right now. A card without effect stays in the hand
 * and its reason is shown; otherwise the stat change or blast is applied, the sound plays, the
 * card is discarded and the lesson is notified. Predict and Explode share one list of face-up
 * zombies, so the count in the words matches the zombies struck.
 */
#include "game/encounter/TargetCardUse.h"

#include "engine/core/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/Theme.h"
#include "game/data/Database.h"
#include "game/data/Lessons.h"
#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/Status.h"
#include "game/encounter/UseCardPanel.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"

#include <algorithm>

namespace talom::game {

using namespace engine;

DropPanel* TargetCardUse::Panel() const {
    return useCardArea;
}

void TargetCardUse::Update() {
    // The release of a tap that lifted a card is no drop: the area stays open for the next tap.
    if (!Input::GetPointerUp() || CardHand::LiftedThisFrame()) return;
    // The card is resolved before the area closes, because a target that gets disabled forgets its
    // mark.
    if (isTargeted) UseCard();
    if (GameManager::Instance) GameManager::Instance->ToggleUseCardPanel(false);
}

// Cards in mid-turn are left out, and without a board the list is empty.
std::vector<CardBoard*> TargetCardUse::FaceUpZombies() {
    std::vector<CardBoard*> out;
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->board) return out;
    for (CardSlot* slot : gm->board->cardSlots)
        if (CardBoard* card = slot ? slot->GetCard() : nullptr)
            if (card->IsFaceUp() && !card->isFlipping && card->GetData() && card->GetData()->Is<SOZombie>())
                out.push_back(card);
    return out;
}

TargetCardUse::Outcome TargetCardUse::Predict(const CardPtr& card) {
    Outcome out;
    if (!card) return out;
    std::array<int, 3> stats = Status::GetStats ? Status::GetStats() : std::array<int, 3>{0, 0, 0};
    // With no status bound the stats read as 0 of 20, which leaves a heal or syringe the full 20
    // points of room.
    std::array<int, 2> limits = Status::GetLimits ? Status::GetLimits() : std::array<int, 2>{20, 20};
    if (card->Is<SOHeal>()) {
        // Only the room left counts: at 16 of 20 HP a heal of 6 gains 4, and at 20 it gains 0 and
        // does not work.
        out.gain = std::clamp(std::static_pointer_cast<SOHeal>(card)->amount, 0, limits[0] - stats[0]);
        out.works = out.gain > 0;
        out.words = out.works ? "+" + std::to_string(out.gain) + " HP" : "Health is full";
    } else if (card->Is<SOSyringe>()) {
        // An exhausted -1 counts as 0.
        out.gain = std::clamp(std::static_pointer_cast<SOSyringe>(card)->amount, 0,
                              limits[1] - std::max(stats[1], 0));
        out.works = out.gain > 0;
        out.words = out.works ? "+" + std::to_string(out.gain) + " AV" : "AV is full";
    } else if (card->Is<SOWeaponExplosive>()) {
        int damage = std::static_pointer_cast<SOWeaponExplosive>(card)->damage;
        for (CardBoard* zombie : FaceUpZombies()) {
            ++out.hit;
            // Damage equal to the remaining HP kills. With 3 damage against zombies of 2 and 5 HP,
            // hit is 2 and kills is 1, giving "3 damage to 2 zombies, 1 kill".
            if (zombie->HP() <= damage) ++out.kills;
        }
        out.works = out.hit > 0;
        if (!out.works) {
            out.words = "No zombie in sight";
        } else {
            out.words = std::to_string(damage) + " damage to " + std::to_string(out.hit) +
                        (out.hit == 1 ? " zombie" : " zombies");
            if (out.kills > 0)
                out.words += ", " + std::to_string(out.kills) + (out.kills == 1 ? " kill" : " kills");
        }
    }
    return out;
}

void TargetCardUse::UseCard() {
    // Cleared before any early return, so a later release needs a fresh mark.
    isTargeted = false;
    CardHand* held = HandCards::cardDragging.get();
    if (!held || !held->data) return;
    const CardPtr data = held->data;
    // Worked out before anything is applied, since the gain depends on the stats as they stand
    // now.
    Outcome outcome = Predict(data);
    if (!outcome.works) {
        // Nothing spent: the card flies back to the hand and the reason floats up.
        if (AudioManager::Instance) AudioManager::Instance->PlayUIInvalid();
        if (GameManager* gm = GameManager::Instance.get(); gm && useCardArea)
            gm->SpawnSlidingText(useCardArea->gameObject(), outcome.words, Theme::RED, 64, 80);
        Lessons::Notify(LessonMoment::CardUse);
        return;
    }
    if (data->Is<SOSyringe>()) {
        // The status gets the full amount and does its own clamping, while the floating number
        // shows the predicted gain: a syringe of 6 at 16 of 20 AV shows +4.
        Status::AddAv(std::static_pointer_cast<SOSyringe>(data)->amount);
        Status::ShowSlidingValue(outcome.gain, false);
    } else if (data->Is<SOHeal>()) {
        Status::AddHp(std::static_pointer_cast<SOHeal>(data)->amount);
        Status::ShowSlidingValue(outcome.gain, true);
    } else if (data->Is<SOWeaponExplosive>()) {
        Log::Info("explosive used");
        Explode(std::static_pointer_cast<SOWeaponExplosive>(data)->damage);
    }
    if (AudioManager::Instance) AudioManager::Instance->PlaySource1(data->GetUseSFX(), 1, 1);
    if (HandCards::Discard) HandCards::Discard(held);
    Lessons::Notify(LessonMoment::CardUse);
}

void TargetCardUse::Explode(int damage) {
    // Thrown, not swung: no AV is paid and no zombie strikes back, and the variants do not
    // count it as an action.
    GameManager* gm = GameManager::Instance.get();
    // The list is taken once before any damage, so emptying slots inside the loop does not disturb
    // it.
    std::vector<CardBoard*> zombies = FaceUpZombies();
    if (zombies.empty()) return; // (only with a board: FaceUpZombies needs one)
    for (CardBoard* zombie : zombies) {
        zombie->ShowImpactMelee();
        zombie->InflictDamage(damage);
        gm->Shake(zombie->gameObject(), 100, 3, 0.5f);
        if (zombie->HP() > 0) continue;
        // A killed zombie gives up its slot before it fades, so the slot no longer holds it when
        // the board is checked at the end.
        for (CardSlot* slot : gm->board->cardSlots)
            if (slot && slot->GetCard() == zombie) slot->SetCard(nullptr, false);
        zombie->FadeOut();
        if (Database::Instance) Database::Instance->saveData.zombiesKilled += 1;
    }
    // One sound covers the whole blast, taken from the first zombie in slot order, whether or not
    // it died.
    if (AudioManager::Instance)
        AudioManager::Instance->PlaySource2(zombies.front()->GetData()->GetDespawnSfx(), 0.5f, 1);
    gm->ShakeScreen(100, 2);
    gm->CheckIfBoardIsSafe();
}

} // namespace talom::game
