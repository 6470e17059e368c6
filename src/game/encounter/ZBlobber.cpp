/*
 * Runs a fuse on the count of actions that ZVariant delivers. The first two change the squib's
 * colour, the second also raises the damage, and the third ends the listening and fades the cards
 * out.
 */
#include "game/encounter/ZBlobber.h"

#include "engine/ui/Theme.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardSlot.h"
#include "game/screens/GameManager.h"

namespace talom::game {

using namespace engine;

namespace {
// The burst may have taken the last face-down card: the exit looks again once it is gone.
Routine RefreshExitAtEndOfFrame() {
    co_await EndOfFrame{};
    if (GameManager::Instance) GameManager::Instance->CheckIfBoardIsSafe();
}
} // namespace

void ZBlobber::OnEnable() {
    // Fetched before the base class subscribes, so the first action already finds the card.
    cardBoard = OwnCard();
    ZVariant::OnEnable();
    if (cardBoard) cardBoard->ToggleSquib();
}

void ZBlobber::OnAction() {
    ++actionCount;
    if (!cardBoard) return;
    if (actionCount == 1) {
        cardBoard->SetSquibColor(Theme::YELLOW);
    } else if (actionCount == 2) {
        cardBoard->SetSquibColor(Theme::PURE_RED);
        cardBoard->SetDamage(FUSE_DAMAGE);
    } else if (actionCount == 3) {
        // Unsubscribed first, so no later action reaches a card that is fading.
        StopListening();
        Burst();
    }
}

void ZBlobber::Burst() {
    if (Board::CardSlots) {
        for (CardSlot* slot : Board::CardSlots()) {
            CardBoard* card = slot->GetCard();
            // Its own card is skipped here and faded last.
            if (!card || card == cardBoard || !card->GetData() || card->GetData()->Is<SOZombie>()) continue;
            card->FadeOut();
        }
    }
    cardBoard->FadeOut();
}

void ZBlobber::OnDestroy() {
    // GameManager runs the routine because this component is going away and could not carry it to
    // the frame's end.
    if (GameManager::Instance) GameManager::Instance->RunRoutine(RefreshExitAtEndOfFrame());
}

} // namespace talom::game
