#pragma once
// A campaign map on screen: the picture, the pins of its locations in campaign order and
// the trader pin. Pins are unlocked one by one; the current one is red and bobs.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "game/data/MapData.h"

#include <string>
#include <vector>

namespace talom::game {

class Pin;

class Map : public engine::Component {
  public:
    // Set by the exit when a location was cleared for the first time: the next showing of
    // the pins plays the check mark on the pin before the current one. Cleared once it has.
    static inline bool clearPrevious = false;
    // The name of the map that became active last.
    static inline engine::Port<std::string()> GetName;
    // The name of the location with that level on the current map, or "N/A".
    static inline engine::Port<std::string(int level)> GetLevelName;

    // Display name of the map.
    std::string name;
    // Parent of the location pins, in campaign order.
    engine::GameObject* levels = nullptr;
    // The trader pin (outside `levels`).
    engine::GameObject* trader = nullptr;
    // The pins of `levels`, collected when the map becomes active.
    std::vector<Pin*> pins;

    void OnEnable() override;

    // Shows the pins up to the current one (1-based), the check mark first when due.
    void ShowPins(int currentLevel);
    // The name of the first location of the current map with this level, or "N/A".
    static std::string GetLocationName(int level);

  private:
    // `cleared` is the pin just cleared (its check mark plays first), or -1.
    engine::Routine PinRoutine(int currentLevel, int cleared);
    // Shows a pin's check mark and waits until it has gone.
    engine::Routine CheckMarkRoutine(Pin* pin);

    static inline bool isFinished = false;
    // A scene is one run of the program: tearing it down forgets both flags.
    static inline const bool registered = (engine::StaticRegistry::Register([] {
                                               clearPrevious = false;
                                               isFinished = false;
                                           }),
                                           true);
};

} // namespace talom::game
