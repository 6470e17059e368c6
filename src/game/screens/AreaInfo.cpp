#include "game/screens/AreaInfo.h"

#include <charconv>

namespace talom::game {

namespace {
// A whole number from text; false when there is none.
bool ParseInt(const std::string& s, int& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}
} // namespace

void AreaInfo::OnEnable() {
    SetWaveTextAsCleared = [this] {
        if (areaWave) areaWave->text = "Cleared";
    };
}

void AreaInfo::SetAreaName(const std::string& name) {
    if (areaName) areaName->text = name;
}

std::string AreaInfo::GetAreaName() const {
    return areaName ? areaName->text : std::string();
}

void AreaInfo::SetAreaWave(int currentWave, int totalWave) {
    if (areaWave) areaWave->text = std::to_string(currentWave) + "/" + std::to_string(totalWave);
}

void AreaInfo::AddWave() {
    if (!areaWave) return;
    const std::string& text = areaWave->text;
    std::size_t slash = text.find('/');
    int current = 0, total = 0;
    // Only a counter of the form "n/m" can be stepped; anything else is left as it is.
    if (slash == std::string::npos || !ParseInt(text.substr(0, slash), current) ||
        !ParseInt(text.substr(slash + 1), total))
        return;
    SetAreaWave(current + 1, total);
}

void AreaInfo::SetInfoAsHome() {
    if (areaName) areaName->text = "HOME";
    if (areaWave) areaWave->text = "N/A";
}

} // namespace talom::game
