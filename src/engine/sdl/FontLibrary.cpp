#include "engine/sdl/FontLibrary.h"

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/sdl/Assets.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <fstream>
#include <sstream>

namespace talom::engine {

namespace {
struct Wanted {
    const char* key;    // name in assets/fonts.json
    const char* family; // what fontconfig is asked for
    int weight;         // FC_WEIGHT_*
};
const Wanted kWanted[3] = {
    {"display", "Bebas Neue", FC_WEIGHT_REGULAR},
    {"body", "Inter", FC_WEIGHT_REGULAR},
    {"bodyBold", "Inter", FC_WEIGHT_BOLD},
};

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file for `family` at `weight`; with `exact` only when fontconfig's best match is that family.
std::string FontconfigFile(const std::string& family, int weight, bool exact) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, weight);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string out;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* got = nullptr;
        bool sameFamily = FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
                          Lower(reinterpret_cast<char*>(got)) == Lower(family);
        if ((sameFamily || !exact) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            out = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
}

// assets/fonts.json may name a face by family ("Inter") or by a file under the assets folders,
// either as a plain string or as {"family": ..., "file": ...}.
std::string FromFontsList(const char* key, int weight) {
    auto path = Assets::Find("fonts.json");
    if (!path) return {};
    std::ifstream in(*path);
    std::stringstream ss;
    ss << in.rdbuf();
    auto json = JsonReader::Parse(ss.str());
    if (!json || !json->is_object() || !json->contains(key)) return {};
    const Json& entry = (*json)[key];
    std::string family, file;
    if (entry.is_string()) family = entry.get<std::string>();
    if (entry.is_object()) {
        family = entry.value("family", "");
        file = entry.value("file", "");
    }
    if (!file.empty())
        if (auto found = Assets::Find(file)) return *found;
    if (!family.empty()) {
        if (auto found = Assets::Find(family); found) return *found;
        return FontconfigFile(family, weight, true);
    }
    return {};
}
} // namespace

FontLibrary::FontLibrary() {
    if (!TTF_WasInit()) TTF_Init();
    for (int i = 0; i < 3; ++i) files[i] = Locate(static_cast<FontFace>(i));
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
}

std::string FontLibrary::Locate(FontFace face) const {
    const Wanted& w = kWanted[static_cast<int>(face)];
    std::string file = FromFontsList(w.key, w.weight);
    if (file.empty()) file = FontconfigFile(w.family, w.weight, true);
    if (file.empty()) file = FontconfigFile("DejaVu Sans", w.weight, true);
    if (file.empty()) file = FontconfigFile("sans-serif", w.weight, false);
    if (file.empty()) Log::Warning(std::string("no font found for the ") + w.key + " face: its labels stay blank");
    return file;
}

const std::string& FontLibrary::FileOf(FontFace face) const { return files[static_cast<int>(face)]; }

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize) {
    int f = static_cast<int>(face);
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto key = std::make_pair(f, pixelSize);
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* font = files[f].empty() ? nullptr : TTF_OpenFont(files[f].c_str(), pixelSize);
    if (!font && !warned[f] && !files[f].empty()) {
        warned[f] = true;
        Log::Warning("cannot open font " + files[f] + ": " + TTF_GetError());
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open[key] = font;
    return font;
}

} // namespace talom::engine
