#pragma once
// A campaign map as authored: its name, its picture and the pins of its locations.
// The map screen builds its map object from this.
#include "engine/core/Math.h"
#include "game/data/SOLevel.h"

namespace talom::game {

// One pin: the location behind it and where it stands on the map picture.
struct MapPin {
    // The authored location (the pin hands out copies only).
    LevelPtr levelData;
    // The location's key in the content, for messages.
    std::string location;
    // Position on the map picture, in canvas units from its bottom-left corner.
    engine::Vec2 position;
};

class MapData {
  public:
    // Key in the content ("M-01").
    std::string id;
    // Display name of the map.
    std::string name;
    // The map picture (a sprite name).
    std::string background;
    // The locations in campaign order: the pin at index i holds the location of level i + 1.
    std::vector<MapPin> pins;
    // The trader pin, shown after a location is cleared.
    MapPin trader;

    // The name of the location with this level, or "N/A".
    std::string GetLocationName(int level) const {
        for (const auto& pin : pins)
            if (pin.levelData && pin.levelData->level == level) return pin.levelData->name;
        return "N/A";
    }
};

using MapPtr = std::shared_ptr<MapData>;

} // namespace talom::game
