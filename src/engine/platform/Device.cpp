#include "engine/platform/Device.h"

#include "engine/platform/Files.h"

namespace talom::engine {

namespace {
constexpr const char* kProductNamePath = "/sys/class/dmi/id/product_name";
constexpr std::size_t kMaxModelLength = 64;
// Cutting a name short must never leave half of a UTF-8 sequence at its end.
void DropTornUtf8Tail(std::string& text) {
    std::size_t start = text.size();
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) return;
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    if (lead < 0x80) return;
    const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (text.size() - (start - 1) < expected) text.resize(start - 1);
}

} // namespace

std::string CleanDeviceModel(const std::string& raw) {
    std::string printable;
    for (char c : raw) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = ' ';
        printable += c;
    }
    const auto first = printable.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = printable.find_last_not_of(' ');
    std::string model = printable.substr(first, last - first + 1);
    if (model.size() > kMaxModelLength) {
        model.resize(kMaxModelLength);
        DropTornUtf8Tail(model);
        while (!model.empty() && model.back() == ' ') model.pop_back();
    }
    return model;
}

std::string DeviceModel() {
    const auto text = Files::ReadAllText(kProductNamePath);
    if (text) {
        auto model = CleanDeviceModel(*text);
        if (!model.empty()) return model;
    }
    return "Linux PC";
}

std::string PlatformName() { return "Linux"; }

} // namespace talom::engine
