/*
 * Shows and hides two panels, the card popup and the leaderboard, over a shared backdrop and
 * canvas order. Other code reaches the popup through the two ports set in Awake. Opening a panel
 * also registers it with PanelStack, together with a callback that can close it from there;
 * closing it through its toggle removes it from the stack.
 */
#include "game/presentation/CanvasInfo.h"

#include "game/online/Leaderboard.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CardInfo.h"
#include "game/presentation/PanelStack.h"

namespace talom::game {

void CanvasInfo::Awake() {
    canvas = GetComponent<engine::Canvas>();
    if (!Instance.Claim(this)) return;
    ToggleCardInfo = [this](CardPtr card) { _ToggleCardInfo(card); };
    InspectCard.Publish(
        this, [this](CardPtr card, std::string hp, std::string damage) { _InspectCard(card, hp, damage); });
}

bool CanvasInfo::IsCardInfoOpen() const {
    return cardInfo && cardInfo->gameObject()->activeSelf();
}

void CanvasInfo::_InspectCard(const CardPtr& card, const std::string& hp, const std::string& damage) {
    if (!card || !cardInfo || IsCardInfoOpen()) return;
    _ToggleCardInfo(card);
    // The live values go in after the toggle, whose SetInfo fills the popup from the card alone.
    // Either value by itself is enough.
    if (!hp.empty() || !damage.empty()) cardInfo->SetLiveZombie(hp, damage);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void CanvasInfo::OnDestroy() {
    Instance.Release(this);
}

void CanvasInfo::_ToggleCardInfo(const CardPtr& card) {
    const bool open = background && background->activeSelf();
    if (cardInfo) {
        cardInfo->gameObject()->SetActive(!open);
        cardInfo->SetInfo(card);
    }
    // Hide takes the wanted visibility: true brings the backdrop up, false takes it away.
    Hide(!open);
    if (!cardInfo) return;
    if (open) {
        PanelStack::Close(cardInfo->gameObject());
        return;
    }
    engine::Handle<CanvasInfo> self(this);
    // This closes outright instead of toggling, so running it on a popup that is already closed
    // cannot open it again.
    auto close = [self] {
        if (!self || !self->cardInfo) return;
        self->cardInfo->gameObject()->SetActive(false);
        self->Hide(false);
    };
    PanelStack::Open(cardInfo->gameObject(), PanelStack::Kind::Over, close, close);
}

void CanvasInfo::ToggleLeaderboard() {
    if (!leaderboard) return;
    engine::GameObject* panel = leaderboard->gameObject();
    const bool shown = !panel->activeSelf();
    panel->SetActive(shown);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    Hide(shown);
    if (!shown) {
        PanelStack::Close(panel);
        return;
    }
    engine::Handle<CanvasInfo> self(this);
    auto close = [self] {
        // ToggleLeaderboard flips whatever state it finds, so without the activeSelf test a close
        // request for a hidden panel would open it.
        if (self && self->leaderboard && self->leaderboard->gameObject()->activeSelf())
            self->ToggleLeaderboard();
    };
    PanelStack::Open(panel, PanelStack::Kind::Over, close, close);
}

void CanvasInfo::Hide(bool val) {
    if (background) background->SetActive(val);
    if (canvas) canvas->sortingOrder = val ? 1 : -1;
}

} // namespace talom::game
