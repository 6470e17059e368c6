#pragma once
// What a staged scene needs to reach its moment (the moment it sets up for a screenshot or a
// check), found or the scene stops. A picture of the wrong moment is worse than none, so a
// staged scene whose location, object or content is missing throws SceneWiring::Missing
// naming it, while it is built or later as its director plays; the game then says so with
// the scene's name and fails.
#include "game/data/SOCard.h"
#include "game/data/SOLevel.h"
#include "game/scene/SceneWiring.h"

#include <string>

namespace talom::game {

class GameManager;

namespace Staging {

// Stops the scene: the moment needs `what`, which is not there.
[[noreturn]] inline void Missing(const std::string& what) {
    throw SceneWiring::Missing("the staged moment needs " + what + ", which is not there");
}
// Stops the scene unless `there` (see Missing).
inline void Require(bool there, const std::string& what) {
    if (!there) Missing(what);
}
// `thing`, which the moment needs (see Require).
template <class T> T& Need(T* thing, const std::string& what) {
    Require(thing != nullptr, what);
    return *thing;
}
// The location the scene starts: the one named `name`, or the current map's first when it is
// empty.
LevelPtr Location(const std::string& name);
// The catalogue's card `id` (shared: clone it to change it).
CardPtr Card(const std::string& id);
// The run coordinator of the built scene.
GameManager& Coordinator();

} // namespace Staging

} // namespace talom::game
