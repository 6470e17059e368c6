/*
 * Runs a card while it lies on the board: its numbers, its flip, the damage it takes and the
 * preview of a drop. The hit points and damage have no fields of their own; the label texts are
 * the store, and HP and Damage parse them back. ShowData fills the labels when the card is face
 * up, from OnEnable or halfway through a flip. A flip passes through Flip, FlipSecondHalf and
 * FlipDone, joined by tween callbacks, and isFlipping blocks a second one until the last step.
 */
#include "game/encounter/CardBoard.h"

#include "game/encounter/DropOutcome.h"

#include "engine/core/Tween.h"
#include "engine/ui/Theme.h"
#include "game/data/Globals.h"
#include "game/data/Lessons.h"
#include "game/data/SOMoney.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOZombie.h"
#include "game/data/Utils.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/SearchInfo.h"
#include "game/encounter/ZBlobber.h"
#include "game/encounter/ZClown.h"
#include "game/encounter/ZWretched.h"
#include "game/presentation/CardAudio.h"
#include "game/presentation/CardEffects.h"
#include "game/presentation/Impact.h"
#include "game/screens/GameManager.h"

#include <algorithm>
#include <charconv>

namespace talom::game {

using namespace engine;

namespace {
// A label's text as a whole number; 0 when it holds none.
int ParseInt(const std::string& text) {
    int value = 0;
    auto begin = text.data();
    auto end = begin + text.size();
    // Leading spaces are skipped by hand because from_chars does not accept them. It stops at the
    // first character that is no digit, so " 12x" gives 12, while "x" or a number too large for an
    // int gives 0.
    while (begin < end && *begin == ' ')
        ++begin;
    auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() ? value : 0;
}
} // namespace

int CardBoard::HP() const {
    return hp ? ParseInt(hp->text) : 0;
}

void CardBoard::SetHP(int value) {
    if (hp) hp->text = std::to_string(value);
}

int CardBoard::Damage() const {
    if (!damage) return 0;
    // The label may hold words set through SetDamageText, so the digits are picked out first. They
    // are joined across gaps: "Damage: 12" reads as 12, but "1-3" would read as 13. A text without
    // digits counts as 0, and a minus sign is lost.
    std::string digits = Utils::GetNumbers(damage->text);
    return digits.empty() ? 0 : ParseInt(digits);
}

void CardBoard::SetDamage(int value) {
    if (damage) damage->text = std::to_string(value);
}

void CardBoard::OnEnable() {
    if (cardHand) {
        cardHand->SetEnabled(false);
        cardHand->ShowHandInfo(false);
    }
    ShowBoardInfo(isFaceUp);
    ShowData(isFaceUp);
}

void CardBoard::ShowData(bool faceUp) {
    if (!faceUp || !data) return;
    if (IsLootable(data)) {
        if (cardHand) {
            cardHand->SetData(data, Kind::None, true);
            cardHand->ShowHandData();
        }
    } else if (auto zombie = std::dynamic_pointer_cast<SOZombie>(data); zombie && data->Is<SOZombie>()) {
        // ShowData can run again for the same card, and a second pass would undo play: a zombie
        // hit from 8 down to 5 would get fresh hit points, and a second variant component would be
        // added. Remembering the definition limits this setup to once per bound card.
        if (rolledFor == data.get()) return;
        rolledFor = data.get();
        SetHP(zombie->GetHP());
        SetDamage(zombie->GetDamage());
        if (cardAudio) cardAudio->PlayCustom1(zombie->GetSpawnSFX(), 0.5f, 1);
        if (zombie->IsClown())
            gameObject()->AddComponent<ZClown>();
        else if (zombie->IsWretched())
            gameObject()->AddComponent<ZWretched>();
        else if (zombie->IsBlobber())
            gameObject()->AddComponent<ZBlobber>();
    } else if (data->Is<SOSearchable>()) {
        ShowBoardInfo(false);
        if (searchInfo) searchInfo->Show(true, std::static_pointer_cast<SOSearchable>(data));
    }
    // A separate test and not a further else, because a toolbox is lootable and has already taken
    // the first branch above.
    if (data->Is<SOToolBox>()) {
        ShowBoardInfo(false);
        if (toolInfo) toolInfo->SetActive(true);
    } else if (data->Is<SOMoney>()) {
        ShowBoardInfo(false);
        if (amount) {
            amount->text = std::to_string(std::static_pointer_cast<SOMoney>(data)->GetAmount());
            amount->gameObject()->SetActive(true);
        }
    }
}

// Hiding works for any card, but showing works only for a zombie. FlipDone can therefore pass true
// without checking the kind.
void CardBoard::ShowBoardInfo(bool val) {
    if (!boardInfoPanel) return;
    if (!val)
        boardInfoPanel->SetActive(false);
    else if (data && data->Is<SOZombie>())
        boardInfoPanel->SetActive(true);
}

void CardBoard::SetFlipScale(float x) {
    for (Image* part : {background, border, face})
        if (part) part->transform().localScale = {x, 1, 1};
}

void CardBoard::Flip() {
    if (isFlipping) return;
    isFlipping = true;
    if (cardAudio) cardAudio->PlayFlip();
    Handle<CardBoard> self(this);
    Tween::Start(
        std::to_string(instanceId) + "_flip", 1.f, 0.f, Globals::CardFlipDuration, Ease::Linear,
        [self](float v) {
            if (self) self->SetFlipScale(v);
        },
        [self] {
            if (self) self->FlipSecondHalf();
        });
}

void CardBoard::FlipSecondHalf() {
    Handle<CardBoard> self(this);
    Tween::Start(
        std::to_string(instanceId) + "_flip", 0.f, 1.f, Globals::CardFlipDuration, Ease::CubicOut,
        [self](float v) {
            if (self) self->SetFlipScale(v);
        },
        [self] {
            if (self) self->FlipDone();
        });
    // The picture changes while the layers have no width, so the swap itself is not seen.
    SetFace(faceUpSprite);
    isFaceUp = !isFaceUp;
    ApplyFaceUpLook();
    // From here the card counts as face up (a blow or a strike may reach it): its numbers
    // exist from this moment, not from the end of the turn.
    ShowData(isFaceUp);
    ShowBoardInfo(isFaceUp);
}

void CardBoard::FlipDone() {
    ShowNamePanel(isFaceUp, "");
    if (cardEffects) cardEffects->Enable(this);
    isFlipping = false;
    ShowBoardInfo(true);
    if (GameManager::Instance) GameManager::Instance->CheckIfBoardIsSafe();
    Lessons::Notify(LessonMoment::CardFlip);
}

void CardBoard::InflictDamage(int amount) {
    // The result stays within 0 and 99: 5 hit points less 8 leave 0, though the sliding text still
    // says -8. Reaching 0 does not remove the card here; that is left to the caller.
    SetHP(std::clamp(HP() - amount, 0, 99));
    if (cardEffects) cardEffects->Hit();
    if (GameManager::Instance)
        GameManager::Instance->SpawnSlidingText(gameObject(), "-" + std::to_string(amount), Theme::YELLOW, 80,
                                                -50);
}

void CardBoard::Unlock() {
    auto container = std::dynamic_pointer_cast<SOSearchable>(data);
    if (!container) return;
    container->Unlock();
    // Painting the card again passes the container to the search info in its new state.
    ShowData(true);
}

// A null outcome or one without words hides the preview and returns before the outcome is read, so
// the code below the early return may use it freely. The red test comes first: a killing shot that
// bounces is shown in red, not green.
void CardBoard::ShowPreview(const DropOutcome* outcome) {
    if (!preview) return;
    const std::string words = outcome ? outcome->PreviewText() : "";
    preview->SetActive(!words.empty());
    if (words.empty() || !previewText) return;
    previewText->text = words;
    const bool kills = outcome->kind == DropOutcome::Kind::Hit && outcome->kills;
    if (previewKill) previewKill->SetActive(kills);
    // The label is reused between previews, so its offset is set both ways: 40 to the side when
    // the kill mark shows, back to 0 when it does not.
    previewText->transform().localPosition = {kills ? 40.f : 0.f, 0, 0};
    // Damage in its yellow, a kill or an unlock in green, a refusal or bouncing bullets in red.
    if (!outcome->Works() || outcome->bounces)
        previewText->color = Theme::RED;
    else if (kills || outcome->kind == DropOutcome::Kind::Unlock)
        previewText->color = Theme::SUCCESS;
    else
        previewText->color = Theme::REWARD;
}

void CardBoard::SetDamageText(const std::string& text) {
    if (damage) damage->text = text;
}

void CardBoard::SetSquibColor(Colour color) {
    if (squib) squib->color = color;
}

void CardBoard::ToggleSquib() {
    // This flips the current state, so a second call undoes the first; callers must pair them.
    if (squib) squib->gameObject()->SetActive(!squib->gameObject()->activeSelf());
}

void CardBoard::ShowImpactMelee() {
    if (impact) impact->ShowMelee(true);
}

void CardBoard::ShowImpactRanged() {
    if (impact) impact->ShowMelee(false);
}

} // namespace talom::game
