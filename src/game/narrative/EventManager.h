#pragma once
// The random events.
// Minimal declaration made with the card data: only what the wave generator calls.
// The random events' owner completes this class.
#include "engine/core/Component.h"
#include "engine/core/Static.h"

namespace talom::game {

class EventManager : public engine::Component {
  public:
    static inline engine::InstanceSlot<EventManager> Instance;

    // Shows the event panel in place of a wave's cards.
    virtual void ShowEventPanel() = 0;
};

} // namespace talom::game
