#pragma once
// Which stored list of cards a save or a load works on.

namespace talom::game {

// The backpack's `deck` or home storage's `storage`.
enum class CardsSource { Backpack = 0, Storage = 1 };

} // namespace talom::game
