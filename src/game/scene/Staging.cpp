/*
 * Fetches the location, card or run coordinator a staged scene asks for, throwing
 * SceneWiring::Missing when it is absent.
 */
#include "game/scene/Staging.h"

#include "game/data/Database.h"
#include "game/scene/SceneBuilder.h"
#include "game/screens/GameManager.h"

namespace talom::game::Staging {

LevelPtr Location(const std::string& name) {
    LevelPtr found = SceneBuilder::FindLocation(name);
    // An empty name leaves nothing to quote, so the message speaks of the map instead.
    if (!found)
        throw SceneWiring::Missing(name.empty() ? std::string("the map has no location to start")
                                                : "there is no location named \"" + name + "\"");
    return found;
}

CardPtr Card(const std::string& id) {
    // A missing database stops here, before the card is looked up.
    CardPtr card = Need(Database::Instance.get(), "the database").GetCardsList().GetCard(id);
    Require(card != nullptr, "the card \"" + id + "\"");
    return card;
}

GameManager& Coordinator() {
    return Need(GameManager::Instance.get(), "the run coordinator");
}

} // namespace talom::game::Staging
