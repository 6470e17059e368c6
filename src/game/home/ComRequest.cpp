/*
 * Turns a tap on a radio entry into its dialogue. SetData must run first, since it stores the
 * dialogue that ExecuteActions plays and the flag that decides whether OnPointerClick goes there
 * directly or by way of a rewarded advert.
 */
#include "game/home/ComRequest.h"

#include "game/ads/AdManager.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"

namespace talom::game {

using namespace engine;

void ComRequest::Awake() {
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void ComRequest::SetData(const ComPtr& data) {
    if (!data) return;
    isRewardedAd = data->isRewardedAd;
    if (reqText) reqText->text = data->name;
    if (adBadge) adBadge->SetActive(isRewardedAd);
    soDialogue = data->GetDialogue();
}

void ComRequest::OnPointerClick(const PointerEventData&) {
    if (!isRewardedAd) {
        ExecuteActions();
        return;
    }
    auto requestNext = [] {
        if (AdManager* ads = AdManager::Instance.get()) ads->RequestRewardAd(RewardedId::ComRequest);
    };
    AdManager* ads = AdManager::Instance.get();
    // The reward can arrive after the radio list was rebuilt and this entry destroyed, so the
    // callback holds a handle and does nothing once the entry is gone.
    Handle<ComRequest> self(this);
    auto earned = [self] {
        if (self) self->ExecuteActions();
    };
    // Without an advert service, or with rewarded adverts switched off, nothing stands
    // between the player and the answer (an advert that can never show must not lock it).
    if (!ads || ads->disableRewardAds) {
        earned();
        return;
    }
    ads->ShowRewardAd(earned, requestNext, requestNext);
}

void ComRequest::ExecuteActions() {
    // Without a dialogue the tap ends here, before any sound plays.
    if (!soDialogue) return;
    std::function<void()> pre = soDialogue->GetPreDialogueAction();
    std::function<void()> post = soDialogue->GetPostDialogueAction();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    if (audioSource) audioSource->Play();
    if (GameManager::Instance)
        GameManager::Instance->ShowDialogue(soDialogue, std::move(pre), std::move(post));
}

} // namespace talom::game
