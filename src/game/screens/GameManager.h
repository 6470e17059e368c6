#pragma once
// The run coordinator.
// Minimal declaration made with the card data: only what the wave generator and the
// utilities call. The run coordinator's owner completes this class (and may drop the
// pure virtuals once it is concrete).
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "game/narrative/SODialogue.h"

#include <functional>

namespace talom::game {

class GameManager : public engine::Component {
public:
    static inline engine::InstanceSlot<GameManager> Instance;

    // Shows a dialogue on the coordinator's dialogue panel with its actions.
    virtual void ShowDialogue(DialoguePtr dialogue, std::function<void()> onPreDialogue,
                              std::function<void()> onPostDialogue) = 0;
};

} // namespace talom::game
