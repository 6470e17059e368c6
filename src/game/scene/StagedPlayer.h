#pragma once
// The player the staged scenes show: a few days into the campaign, for the scenes that skip
// the title.
#include "game/scene/SceneBuilder.h"

namespace talom::game {

// An unnamed record is dressed up in memory only (never written): a few days into the
// campaign, four pins open and the trader about. A named record is shown as it is. Then the
// map is shown in place of the title.
void ShowMapAsPlayer(const SceneBuilder::Scene& scene);

} // namespace talom::game
