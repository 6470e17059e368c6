/*
 * Turns the JSON text of the house adverts into a HouseAdContent, or into one message about the
 * first fault met. Parse takes the list in order, and each entry passes Field for its texts and
 * ParseColour for its accent before it joins the result. One bad entry discards the whole list, so
 * the caller never gets part of it. The style, timings and layers are not read here and keep the
 * struct's defaults.
 */
#include "engine/ads/HouseAdContent.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace talom::engine {

namespace {

bool ParseColour(const std::string& text, Colour& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str() + 1, &end, 16);
    // strtoul stops at the first character that is no hex digit: "#12G456" ends at the G and is
    // refused.
    if (end != text.c_str() + 7) return false;
    out = Colour::FromHex(static_cast<uint32_t>(value));
    return true;
}

bool Field(const nlohmann::json& entry, const char* name, std::string& out, std::string& error,
           const std::string& where) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) {
        error = where + ": \"" + name + "\" must be a non-empty text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace

std::optional<HouseAdContent> HouseAdContent::Parse(const std::string& text, std::string& error) {
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    auto list = doc.find("creatives");
    if (list == doc.end() || !list->is_array() || list->empty()) {
        error = "\"creatives\" must be a list of at least one advert";
        return std::nullopt;
    }
    HouseAdContent content;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        std::string where = "creatives[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            error = where + ": not an object";
            return std::nullopt;
        }
        HouseCreative c;
        std::string accent;
        // The chain stops at the first failing field, so `error` names that one.
        if (!Field(entry, "kicker", c.kicker, error, where) ||
            !Field(entry, "title", c.title, error, where) || !Field(entry, "body", c.body, error, where) ||
            !Field(entry, "banner", c.banner, error, where) || !Field(entry, "icon", c.icon, error, where) ||
            !Field(entry, "accent", accent, error, where))
            return std::nullopt;
        if (!ParseColour(accent, c.accent)) {
            error = where + ": \"accent\" must be a colour written #RRGGBB";
            return std::nullopt;
        }
        content.creatives.push_back(std::move(c));
    }
    return content;
}

} // namespace talom::engine
