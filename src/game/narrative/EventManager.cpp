/*
 * Draws random events without repeats until all have been shown, and passes them and their outcome
 * texts to the panel. passEventIds holds the memory of the draw and is cleared on disable.
 */
#include "game/narrative/EventManager.h"

#include "engine/platform/Random.h"
#include "game/encounter/Exit.h"
#include "game/narrative/EventPanel.h"

#include <algorithm>

namespace talom::game {

void EventManager::Awake() {
    Instance.Claim(this);
}

void EventManager::OnDestroy() {
    Instance.Release(this);
}

void EventManager::OnDisable() {
    if (Exit::Enable) Exit::Enable(true);
    passEventIds.clear();
}

void EventManager::ShowEventPanel() {
    EventPtr chosen = GetRandomEvent();
    if (chosen && eventPanel) eventPanel->Show(chosen);
}

void EventManager::ShowPostActionText(const std::string& text) {
    if (eventPanel) eventPanel->ShowPostActionText(text);
}

EventPtr EventManager::GetRandomEvent() {
    if (events.empty()) return nullptr;
    auto shown = [this](const EventPtr& e) {
        // Empty entries count as shown, so the draw passes over them.
        return !e || std::find(passEventIds.begin(), passEventIds.end(), e->id) != passEventIds.end();
    };
    // With every event shown already the draw below could never end: they all come back.
    if (std::all_of(events.begin(), events.end(), shown)) passEventIds.clear();
    // A list of nothing but empty entries would keep the loop drawing forever, even after the ids
    // are cleared.
    if (std::all_of(events.begin(), events.end(), [](const EventPtr& e) { return !e; })) return nullptr;
    for (;;) {
        const EventPtr& e = events[engine::Random::Range(0, static_cast<int>(events.size()))];
        if (shown(e)) continue;
        passEventIds.push_back(e->id);
        // The caller gets its own event object, not the one in the list.
        return std::make_shared<SOEvent>(*e);
    }
}

} // namespace talom::game
