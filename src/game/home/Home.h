#pragma once
// The home view of the in-run screen.
// Minimal declaration made with the in-run screen: only what it switches. Home's owner
// completes this class.
#include "engine/core/Component.h"

namespace talom::game {

class Home : public engine::Component {};

} // namespace talom::game
