#pragma once
// One row of the leaderboard: the rank and the name; a tap opens the player's card.
#include "engine/core/Component.h"
#include "engine/platform/Json.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace talom::game {

class LeaderboardEntry : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerClickHandler {
  public:
    engine::Text* rank = nullptr;
    engine::Text* userName = nullptr;
    // The mark of a verified run, shown on its row.
    engine::GameObject* verifiedMark = nullptr;
    // The record as the service gave it, kept for the detail card.
    engine::Json jToken;

    void SetData(const engine::Json& record);
    // True when the service checked the record's run by playing its replay again. A
    // service that says nothing of it (an older one) has checked nothing.
    static bool IsVerified(const engine::Json& record);
    // The row takes the press itself, so that the list it scrolls in does not take the tap
    // (a drag still scrolls the list).
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;
};

} // namespace talom::game
