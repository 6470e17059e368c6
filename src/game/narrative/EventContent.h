#pragma once
// The random events authored in the content's events file, loaded and checked.
#include "game/data/Content.h"
#include "game/narrative/SOEvent.h"

#include <string>
#include <vector>

namespace talom::game {

class EventContent {
  public:
    // The events file, inside the content folder.
    static constexpr const char* EVENTS_FILE = "events.json";

    // Loads the events of the folder `root`; the van's trader is looked up among the traders
    // of `content`. Faults go to `errors`, naming the event and the field; a faulty event
    // is left out.
    static std::vector<EventPtr> Load(const std::string& root, const Content& content,
                                      std::vector<ContentError>& errors);
    // Loads the events and refuses faulty content (ContentFault, naming every fault).
    static std::vector<EventPtr> LoadOrThrow(const std::string& root, const Content& content);
};

} // namespace talom::game
