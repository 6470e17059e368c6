#pragma once
// What the game reports about the machine it runs on (the leaderboard's device model).
#include <string>

namespace talom::engine {

// Where the firmware tables name the machine (tests point it at a file of their own).
inline std::string productNamePath = "/sys/class/dmi/id/product_name";

// The machine's model name from the firmware tables, cleaned, or "Linux PC" when there is none.
std::string DeviceModel();

// The platform's name, "Linux".
std::string PlatformName();

// Cleans a raw model name: always valid UTF-8 (bytes that are not become U+FFFD, trailing
// padding bytes go), control characters blanked, blanks trimmed, at most 64 bytes. Empty
// when nothing printable is left.
std::string CleanDeviceModel(const std::string& raw);

// `text` with every run of bytes that is not well-formed UTF-8 replaced by one U+FFFD.
std::string ValidUtf8(const std::string& text);

} // namespace talom::engine
