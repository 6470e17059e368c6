#include "engine/platform/Device.h"

#include "engine/platform/Files.h"

namespace talom::engine {

namespace {
constexpr std::size_t MAX_MODEL_LENGTH = 64;
// Cutting a name short must never leave half of a UTF-8 sequence at its end.
void DropTornUtf8Tail(std::string& text) {
    std::size_t start = text.size();
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0) return;
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    if (lead < 0x80) return;
    const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (text.size() - (start - 1) < expected) text.resize(start - 1);
}

// The length of the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0 when the bytes there are not one.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned c = byte(at);
    const auto tail = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return tail(at + 1) ? 2 : 0;
    if (c == 0xE0) return tail(at + 1, 0xA0) && tail(at + 2) ? 3 : 0;
    if (c == 0xED) return tail(at + 1, 0x80, 0x9F) && tail(at + 2) ? 3 : 0;
    if (c >= 0xE1 && c <= 0xEF) return tail(at + 1) && tail(at + 2) ? 3 : 0;
    if (c == 0xF0) return tail(at + 1, 0x90) && tail(at + 2) && tail(at + 3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return tail(at + 1) && tail(at + 2) && tail(at + 3) ? 4 : 0;
    if (c == 0xF4) return tail(at + 1, 0x80, 0x8F) && tail(at + 2) && tail(at + 3) ? 4 : 0;
    return 0;
}

} // namespace

std::string ValidUtf8(const std::string& text) {
    static const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD
    std::string out;
    out.reserve(text.size());
    bool replacing = false;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = Utf8SequenceAt(text, i)) {
            out.append(text, i, n);
            i += n;
            replacing = false;
        } else {
            // A run of bytes that are not UTF-8 (a Latin-1 letter, a cut sequence) becomes one mark.
            if (!replacing) out += replacement;
            replacing = true;
            ++i;
        }
    }
    return out;
}

std::string CleanDeviceModel(const std::string& raw) {
    // Firmware pads its fields with erased-flash bytes (0xFF) or zeros: padding, not a name.
    std::string unpadded = raw;
    while (!unpadded.empty() && (static_cast<unsigned char>(unpadded.back()) == 0xFF ||
                                 unpadded.back() == '\0' || unpadded.back() == '\n'))
        unpadded.pop_back();
    std::string printable;
    for (char c : ValidUtf8(unpadded)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = ' ';
        printable += c;
    }
    const auto first = printable.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = printable.find_last_not_of(' ');
    std::string model = printable.substr(first, last - first + 1);
    if (model.size() > MAX_MODEL_LENGTH) {
        model.resize(MAX_MODEL_LENGTH);
        DropTornUtf8Tail(model);
        while (!model.empty() && model.back() == ' ')
            model.pop_back();
    }
    return model;
}

std::string DeviceModel() {
    const auto text = Files::ReadAllText(productNamePath, nullptr, 4096);
    if (text) {
        auto model = CleanDeviceModel(*text);
        if (!model.empty()) return model;
    }
    return "Linux PC";
}

std::string PlatformName() {
    return "Linux";
}

} // namespace talom::engine
