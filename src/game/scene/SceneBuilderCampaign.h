#pragma once
// The campaign's screens, built in code: the title screen with the name entry and the
// release notes, the map screen with its pins, preview, loadout and raid panels, the map
// template, and the overlays over every screen (the dialogue panel, the quit panel).
#include "engine/core/GameObject.h"
#include "game/data/MapData.h"

namespace talom::game {

struct GameManagerParts;

class SceneBuilderCampaign {
  public:
    // The version the release notes describe: the project's own, set by the build.
    static constexpr const char* VERSION = TALOM_VERSION;

    // The title screen (active: it is the first screen shown).
    static engine::GameObject* BuildTitle(engine::GameObject* root);
    // The map screen (inactive until the title or the exit shows it), with the pin preview;
    // `bannerBand` leaves the top band to the banner advert.
    static engine::GameObject* BuildMap(engine::GameObject* root, GameManagerParts& parts,
                                        bool bannerBand = false);
    // The dialogue panel and the quit confirmation, drawn over every screen but the fader.
    static void BuildOverlays(engine::GameObject* root, GameManagerParts& parts);
    // The scene object of one campaign map: its picture, a pin per location, the trader pin.
    static engine::GameObject* BuildMapTemplate(engine::GameObject* parent, const MapPtr& map,
                                                float scale = 0.8f);
};

} // namespace talom::game
