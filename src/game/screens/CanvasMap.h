#pragma once
// The map screen: the campaign map with its pins, "DAY {0}", the supplies and the map's
// name, and the home, loadout and raid buttons.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/data/MapData.h"

#include <functional>

namespace talom::game {

class Loadout;
class Map;
class Raid;

class CanvasMap : public engine::Component {
  public:
    // Builds the scene object of a map (its picture and pins, a Map on its root) under a parent.
    using MapTemplate = std::function<engine::GameObject*(engine::GameObject* parent, const MapPtr& map)>;

    // Parent of the map on screen.
    engine::GameObject* borderPanel = nullptr;
    engine::Text* day = nullptr;
    engine::Text* supplies = nullptr;
    engine::Text* mapName = nullptr;
    Loadout* loadout = nullptr;
    Raid* raid = nullptr;
    // The map on screen: its Map and its scene object.
    Map* map = nullptr;
    engine::GameObject* mapInstance = nullptr;
    // Makes the scene object of a map; set by the scene builder.
    MapTemplate mapTemplate;

    void OnEnable() override;
    void Start() override;

    // The buttons.
    void GoToHome();
    void ToggleLoadout();
    void ToggleRaid();

    // Builds the current map at the record's level and fills the header.
    void LoadLevel();
    // Puts a new instance of the map on screen and shows its pins at the end of the frame.
    void SetMap(const MapPtr& data, int currentLevel);

  private:
    engine::Routine RequestInterstitialLater();
    engine::Routine ShowPinsAtEndOfFrame(int currentLevel);
    engine::Routine ToHome();
};

} // namespace talom::game
