#pragma once
// Makes an event behaviour from the name the content gives it ("EventDog").
#include "game/narrative/IEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace talom::game {

class EventFactory {
  public:
    // A fresh behaviour of that name, with empty texts; none for an unknown name.
    static std::shared_ptr<IEvent> Make(const std::string& behaviour);
    // Every behaviour name, in the order of the table of options.
    static const std::vector<std::string>& Names();
};

} // namespace talom::game
