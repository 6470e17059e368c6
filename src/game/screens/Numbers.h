#pragma once
// Numbers as the screens show them.
#include <charconv>
#include <string>

namespace talom::game {

class Numbers {
  public:
    // A number of supplies in its shortest decimal form: 1, 0.75, 1.5.
    static std::string Shortest(float value) {
        if (value == 0) value = 0; // no "-0"
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }
};

} // namespace talom::game
