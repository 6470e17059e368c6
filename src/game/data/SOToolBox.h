#pragma once
// The toolbox: opens a locked container.
#include "game/data/SOCard.h"

namespace talom::game {

// The one toolbox of the catalogue ("TOOL-..").
class SOToolBox : public SOCardKind<SOToolBox> {};

} // namespace talom::game
