#pragma once
// A player's detail card on the leaderboard: rank and name, days, kills, where and when.
#include "engine/core/Component.h"
#include "engine/platform/Json.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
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
    // "VERIFIED RUN" on a verified run; on any other, the line that says why it is not.
    engine::GameObject* verifiedMark = nullptr;
    engine::Text* verifyReason = nullptr;
    // "WATCH": plays the run's replay; shown when the service can serve it.
    engine::Button* watch = nullptr;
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
    // Fetches and plays the replay of the run shown (the "WATCH" button).
    void WatchRun();
    // Why a record's run is not verified, in a sentence for the player; "" for a verified one.
    static std::string NotVerifiedBecause(const engine::Json& record);

  private:
    // The record shown.
    engine::Json shown;
};

} // namespace talom::game
