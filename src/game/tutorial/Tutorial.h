#pragma once
// The tutorial's hooks. Set only while the tutorial runs; every caller tests them, and a
// set Next is the test that the tutorial is running.
#include "engine/core/Static.h"

namespace talom::game {

class Tutorial {
public:
    // Told the number of each wave as it is dealt.
    static inline engine::Port<void(int)> Next;
    static inline engine::Port<void()> OnCardFlip;
    static inline engine::Port<void()> OnCardAcquire;
    static inline engine::Port<void()> OnExit;
    static inline engine::Port<void()> OnLevelFinish;
    static inline engine::Port<void()> OnLevelFinishTap;
    static inline engine::Port<void()> ToggleBackpack;
    // After a hand card dropped on a board card has been resolved.
    static inline engine::Port<void()> OnTargetResolve;
    // After a hand card has been used on the player.
    static inline engine::Port<void()> OnCardUse;
    // After a backpack slot was tapped to move its card to the hand.
    static inline engine::Port<void()> OnBackpackSlotTap;
    // After a card was stored in a free backpack slot.
    static inline engine::Port<void()> OnBackpackAddToSlot;
};

} // namespace talom::game
