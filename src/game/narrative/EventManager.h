#pragma once
// The random events: picks an event not shown yet and hands it to the event panel.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "game/narrative/SOEvent.h"

#include <string>
#include <vector>

namespace talom::game {

class EventPanel;

class EventManager : public engine::Component {
  public:
    static inline engine::InstanceSlot<EventManager> Instance;

    // Ids of the events shown while the manager has been active.
    std::vector<std::string> passEventIds;
    // Every event that can occur.
    std::vector<EventPtr> events;
    EventPanel* eventPanel = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // The exit opens, and the events shown are forgotten.
    void OnDisable() override;

    // Shows an event in place of a wave's cards.
    virtual void ShowEventPanel();
    // Puts an option's outcome on the panel.
    void ShowPostActionText(const std::string& text);
    // A copy of an event not shown yet (once all have been shown, they may all come again);
    // none when there are no events.
    EventPtr GetRandomEvent();
};

} // namespace talom::game
