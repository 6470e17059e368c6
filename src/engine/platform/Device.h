#pragma once
// What the game reports about the machine it runs on (the leaderboard's device model).
#include <string>

namespace talom::engine {

// The machine's model name from the firmware tables, or "Linux PC" when there is none.
std::string DeviceModel();

// The platform's name, "Linux".
std::string PlatformName();

// Cleans a raw model name: control characters dropped, blanks trimmed, at most 64 bytes.
// Empty when nothing printable is left.
std::string CleanDeviceModel(const std::string& raw);

} // namespace talom::engine
