#pragma once
// The guided first run.
// Minimal declaration made with the card data: only the hook the tutorial location's
// waves call. The tutorial's owner completes this class.
#include "engine/core/Static.h"

namespace talom::game {

class Tutorial {
public:
    // Set only while the tutorial runs: told the number of each wave as it is dealt.
    static inline engine::Port<void(int)> Next;
};

} // namespace talom::game
