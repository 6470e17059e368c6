#pragma once
// The hand behaviour of a card view: what a card shows as a hand card (value, uses,
// badges). The board shows a lootable card's numbers the same way. The hand's movement
// and drag cycle belong to the hand.
#include "game/encounter/Card.h"

namespace talom::game {

class HandInfo;

class CardHand : public Card {
public:
    HandInfo* handInfo = nullptr;
    engine::Text* value = nullptr;
    engine::Text* usageCount = nullptr;

    int Value() const;
    void SetValue(int v);
    int UsageCount() const;
    // Sets the label and writes the count into the card's copy (uses or rounds left).
    void SetUsageCount(int count);

    void OnEnable() override;
    // Shows the card's numbers and badges by its kind.
    void ShowHandData();
    void ShowHandInfo(bool val);

private:
    void SetHandData();
};

} // namespace talom::game
