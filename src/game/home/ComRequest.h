#pragma once
// One entry of the radio list: a tap answers the request (after a rewarded advert when
// the request needs one) by playing its dialogue.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/home/SOCom.h"

namespace talom::game {

class ComRequest : public engine::Component, public engine::IPointerClickHandler {
  public:
    engine::Text* reqText = nullptr;
    // The copy of the request's dialogue this entry plays.
    DialoguePtr soDialogue;
    // The entry's own sound.
    engine::AudioSource* audioSource = nullptr;
    bool isRewardedAd = false;
    // The advert badge, shown on requests that need one (optional).
    engine::GameObject* adBadge = nullptr;

    void Awake() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    // Fills the entry from a request definition.
    void SetData(const ComPtr& data);
    // Plays the request's dialogue with its behaviour's actions.
    void ExecuteActions();
};

} // namespace talom::game
