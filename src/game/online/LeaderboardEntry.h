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
    // The record as the service gave it, kept for the detail card.
    engine::Json jToken;

    void SetData(const engine::Json& record);
    // The row takes the press itself, so that the list it scrolls in does not take the tap
    // (a drag still scrolls the list).
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData& e) override;
};

} // namespace talom::game
