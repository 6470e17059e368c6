#pragma once
// A player's detail card on the leaderboard: rank and name, days, kills, where and when.
#include "engine/core/Component.h"
#include "engine/platform/Json.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

namespace talom::game {

class UserInfo : public engine::Component {
  public:
    engine::Text* lastActive = nullptr;
    engine::Text* name = nullptr;
    engine::Text* days = nullptr;
    engine::Text* zombies = nullptr;
    engine::Text* mapName = nullptr;
    engine::Text* levelName = nullptr;
    // The card's own animator, found on creation.
    engine::Animator* anim = nullptr;

    void Awake() override;
    // The sliding sound as the card comes in.
    void OnEnable() override;
    // Fills the card from a record and shows it.
    void Show(const engine::Json& record);
    // Slides the card away ("SlideOut" ends in Disable).
    void Hide();
    void Disable();
};

} // namespace talom::game
