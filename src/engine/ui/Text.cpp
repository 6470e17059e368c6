#include "engine/ui/Text.h"

#include "engine/ui/Theme.h"

#include <cctype>
#include <cstdint>

namespace talom::engine {

namespace {

std::string Lower(std::string s) {
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool HexColour(const std::string& v, Colour& out) {
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    uint32_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        int hi = HexDigit(v[i + 1]), lo = HexDigit(v[i + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<uint32_t>(hi * 16 + lo);
    }
    out = Colour::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// The value of a colour tag: a name or a hex code, optionally in quotes.
bool TagColour(std::string v, Colour& out) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') return HexColour(v, out);
    return Text::NamedColour(v, out);
}

// Adds text in a colour, joining it to the last run when that has the same colour.
void Append(std::vector<TextRun>& runs, const std::string& text, Colour colour) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().colour == colour)
        runs.back().text += text;
    else
        runs.push_back({text, colour});
}

// One entry of the open-tag stack: a colour, or a tag we could not read (shown as typed,
// and so is its closing tag).
struct OpenTag {
    Colour colour;
    bool literal;
};

} // namespace

bool Text::NamedColour(const std::string& name, Colour& out) {
    struct Named {
        const char* name;
        Colour colour;
    };
    // The game's own shades: red for danger, blue for AV, yellow for rewards.
    static const Named table[] = {
        {"red", Theme::RED},       {"green", Theme::SUCCESS}, {"blue", Theme::AV},
        {"yellow", Theme::REWARD}, {"white", Theme::WHITE},   {"black", Theme::BLACK},
        {"grey", Theme::MUTED},    {"gray", Theme::MUTED},    {"orange", Theme::ORANGE},
    };
    std::string key = Lower(name);
    for (const auto& n : table)
        if (key == n.name) {
            out = n.colour;
            return true;
        }
    return false;
}

std::vector<TextRun> Text::ParseMarkup(const std::string& text, Colour base) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> stack;
    auto colourNow = [&] {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (!it->literal) return it->colour;
        return base;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t lt = text.find('<', i);
        if (lt == std::string::npos) {
            Append(runs, text.substr(i), colourNow());
            break;
        }
        Append(runs, text.substr(i, lt - i), colourNow());
        std::size_t gt = text.find('>', lt + 1);
        std::size_t nextLt = text.find('<', lt + 1);
        if (gt == std::string::npos || (nextLt != std::string::npos && nextLt < gt)) {
            // No tag here: a lone '<' is just a character.
            Append(runs, "<", colourNow());
            i = lt + 1;
            continue;
        }
        std::string tag = text.substr(lt, gt - lt + 1);
        std::string inner = tag.substr(1, tag.size() - 2);
        std::string lowered = Lower(inner);
        Colour c;
        if (lowered.rfind("color=", 0) == 0 && TagColour(inner.substr(6), c)) {
            stack.push_back({c, false});
        } else if (lowered.rfind("color=", 0) == 0) {
            stack.push_back({{}, true});
            Append(runs, tag, colourNow());
        } else if (lowered == "/color" && !stack.empty()) {
            bool literal = stack.back().literal;
            stack.pop_back();
            if (literal) Append(runs, tag, colourNow());
        } else {
            Append(runs, tag, colourNow()); // not our markup: shown as typed
        }
        i = gt + 1;
    }
    return runs;
}

std::vector<TextRun> Text::Runs() const {
    if (!richText) {
        if (text.empty()) return {};
        return {{text, color}};
    }
    return ParseMarkup(text, color);
}

int Text::CharacterCount() const {
    int n = 0;
    for (unsigned char c : PlainText())
        if ((c & 0xC0) != 0x80 && c != '\n') ++n;
    return n;
}

std::string Text::PlainText() const {
    std::string out;
    for (const auto& run : Runs())
        out += run.text;
    return out;
}

} // namespace talom::engine
