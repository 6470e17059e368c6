/*
 * Chooses a font file for each face and for the fallback faces, then opens and caches fonts at the
 * sizes asked for. The first FontLibrary built in a process searches fonts.json, fontconfig and
 * built-in names; later ones copy the file names it found. Get, Measuring and Fallbacks open those
 * files only on demand, and the library owns the fonts it hands out until its destructor closes
 * them. Sizes are clamped to 1 to 1024 before they serve as cache keys.
 */
#include "engine/sdl/FontLibrary.h"

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/sdl/Assets.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace talom::engine {

namespace {
struct Wanted {
    const char* key;    // name in assets/fonts.json
    const char* family; // what fontconfig is asked for
    int weight;         // FC_WEIGHT_*
};
// Locate indexes this table with the number of the FontFace, so the rows must stay in the order of
// that enum.
const Wanted WANTED[3] = {
    {"display", "Bebas Neue", FC_WEIGHT_REGULAR},
    {"body", "Inter", FC_WEIGHT_REGULAR},
    {"bodyBold", "Inter", FC_WEIGHT_BOLD},
};

std::string Lower(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file for `family` (in `style` when given, else at `weight`); with `exact` only when
// fontconfig's best match is that family.
std::string FontconfigFile(const std::string& family, int weight, bool exact, const std::string& style = "") {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!style.empty())
        FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    else
        FcPatternAddInteger(pat, FC_WEIGHT, weight);
    // Both substitutions must come before FcFontMatch: the first applies the configuration's rules
    // to the pattern, the second fills in properties still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string out;
    if (match) {
        FcChar8* file = nullptr;
        bool sameFamily = false;
        FcChar8* got = nullptr;
        // A font can carry several family names, so each is compared, ignoring case. fontconfig
        // answers with its nearest font even when the family is absent, and this comparison is
        // what tells the two cases apart.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &got) == FcResultMatch; ++i)
            sameFamily = sameFamily || Lower(reinterpret_cast<char*>(got)) == Lower(family);
        // The file string belongs to match, so it is copied into out before match is destroyed.
        if ((sameFamily || !exact) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            out = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
}

// The first of `names` (plain file names) found in one of `dirs`.
std::string FirstFile(const Json& names, const Json& dirs) {
    if (!names.is_array() || !dirs.is_array()) return {};
    // The order of names outweighs the order of folders: names A, B and folders X, Y are tried as
    // X/A, Y/A, X/B, Y/B. Names with a slash and entries that are not strings are skipped.
    for (const auto& name : names) {
        if (!name.is_string()) continue;
        std::string n = name.get<std::string>();
        if (n.empty() || n.find('/') != std::string::npos) continue;
        for (const auto& dir : dirs) {
            if (!dir.is_string()) continue;
            std::error_code ec;
            std::filesystem::path p = std::filesystem::path(dir.get<std::string>()) / n;
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        }
    }
    return {};
}

// assets/fonts.json names each face by family and style, with candidate files (looked for in
// its searchDirs) and fallback files: fontconfig is asked for the family and style first.
std::string FromFontsList(const char* key) {
    auto path = Assets::Find("fonts.json");
    if (!path) return {};
    std::ifstream in(*path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto json = JsonReader::Parse(ss.str(), &error);
    if (!json || !json->is_object()) {
        Log::Warning("fonts list " + *path + " is not readable JSON (" + error +
                     "): using the built-in faces");
        return {};
    }
    const Json& faces = json->contains("faces") ? (*json)["faces"] : Json();
    // An empty result is no error: Locate then goes on to its built-in choices.
    if (!faces.is_object() || !faces.contains(key) || !faces[key].is_object()) return {};
    const Json& face = faces[key];
    const Json dirs = json->contains("searchDirs") ? (*json)["searchDirs"] : Json::array();
    std::string family = face.value("family", ""), style = face.value("style", "");
    std::string file;
    // The exact match leaves file empty when the family is not installed, which gives the
    // candidate files their turn, and after them the fallback files. The weight passed here counts
    // only when the face has no style.
    if (!family.empty()) file = FontconfigFile(family, FC_WEIGHT_REGULAR, true, style);
    if (file.empty()) file = FirstFile(face.value("candidates", Json::array()), dirs);
    if (file.empty()) file = FirstFile(face.value("fallback", Json::array()), dirs);
    return file;
}
// The fallback faces: assets/fonts.json lists them ("fallbacks": family and candidate files),
// else the built-in list. DejaVu Sans first (the look nearest the body face, with symbols and
// many scripts), then Symbola (outlines of the emoji, which scale with the label and take its
// colour and outline).
std::vector<std::string> LocateFallbacks() {
    // These defaults are replaced separately: a fonts.json that gives searchDirs but no fallbacks
    // still looks for these two families, with their candidate files sought in its own folders.
    Json list = Json::array(
        {Json{{"family", "DejaVu Sans"}, {"candidates", Json::array({"DejaVuSans.ttf"})}},
         Json{{"family", "Symbola"}, {"candidates", Json::array({"Symbola_hint.ttf", "Symbola.ttf"})}}});
    Json dirs = Json::array({"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/ancient-scripts",
                             "/usr/share/fonts/truetype", "/usr/local/share/fonts"});
    if (auto path = Assets::Find("fonts.json")) {
        std::ifstream in(*path);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        if (auto json = JsonReader::Parse(ss.str(), &error); json && json->is_object()) {
            // The list from the file replaces the default as a whole. An empty array therefore
            // leaves no fallback faces.
            if (json->contains("fallbacks") && (*json)["fallbacks"].is_array()) list = (*json)["fallbacks"];
            if (json->contains("searchDirs") && (*json)["searchDirs"].is_array())
                dirs = (*json)["searchDirs"];
        }
    }
    std::vector<std::string> files;
    for (const Json& entry : list) {
        if (!entry.is_object()) continue;
        std::string family = entry.value("family", "");
        std::string file = family.empty() ? "" : FontconfigFile(family, FC_WEIGHT_REGULAR, true);
        if (file.empty()) file = FirstFile(entry.value("candidates", Json::array()), dirs);
        // Two entries can lead to the same file; it keeps the place of the first, so no glyph is
        // looked for twice in one font.
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    return files;
}
} // namespace

FontLibrary::FontLibrary() {
    // TTF_OpenFont needs SDL_ttf running; if it is already started, it is left as it is.
    if (!TTF_WasInit()) TTF_Init();
    // The faces are looked up once a process; fontconfig is closed after that.
    static const std::pair<std::array<std::string, 3>, std::vector<std::string>> located = [this] {
        std::array<std::string, 3> found;
        for (int i = 0; i < 3; ++i)
            found[i] = Locate(static_cast<FontFace>(i));
        std::vector<std::string> fallbacks = LocateFallbacks();
        // Must follow the last lookup. The results are strings of our own, so they outlive
        // fontconfig's data.
        FcFini();
        return std::make_pair(found, fallbacks);
    }();
    for (int i = 0; i < 3; ++i)
        files[i] = located.first[i];
    // A face is never its own fallback.
    for (const std::string& f : located.second)
        if (std::find(std::begin(files), std::end(files), f) == std::end(files)) fallbackFiles.push_back(f);
}

// Each font is closed once because the three stores never share one: Measuring may return a font
// from open, but does not put it in measuring. Null entries stand for failed opens and for faces
// not yet measured.
FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open)
        if (font) TTF_CloseFont(font);
    for (auto& [size, fonts] : openFallbacks)
        for (TTF_Font* font : fonts)
            TTF_CloseFont(font);
    for (TTF_Font* font : measuring)
        if (font) TTF_CloseFont(font);
}

// Prefers a font Get has already opened at this size, then uses the face's own measuring font,
// opened on first need and resized afterwards. If opening or resizing fails, Get takes over.
// Trying the new sizes 40, 36 and 32 opens one font and resizes it twice, where Get would keep
// three open.
TTF_Font* FontLibrary::Measuring(FontFace face, int pixelSize) {
    const int f = static_cast<int>(face);
    pixelSize = std::clamp(pixelSize, 1, 1024);
    // A size already open measures as well, its glyphs already loaded.
    if (auto it = open.find({f, pixelSize}); it != open.end() && it->second) return it->second;
    TTF_Font*& font = measuring[f];
    if (!font) {
        if (files[f].empty()) return nullptr;
        font = TTF_OpenFont(files[f].c_str(), pixelSize);
        if (!font) return Get(face, pixelSize);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        measuringSize[f] = pixelSize;
    } else if (measuringSize[f] != pixelSize) {
        // The size is recorded only after the change succeeds, so a size that failed is tried
        // again on the next call.
        if (TTF_SetFontSize(font, pixelSize) != 0) return Get(face, pixelSize);
        measuringSize[f] = pixelSize;
    }
    return font;
}

// Opens the whole list for a size on its first request. Files that fail to open are passed over,
// so positions here need not match those in FallbackFiles. The reference stays valid while other
// sizes are added, since map entries do not move.
const std::vector<TTF_Font*>& FontLibrary::Fallbacks(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto it = openFallbacks.find(pixelSize);
    if (it != openFallbacks.end()) return it->second;
    std::vector<TTF_Font*> fonts;
    for (const std::string& file : fallbackFiles)
        if (TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize)) {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            fonts.push_back(font);
        }
    return openFallbacks.emplace(pixelSize, std::move(fonts)).first->second;
}

// Goes from the most specific source to the most general, each step running only while no file is
// found. The last passes false for exact because sans-serif is a generic name: the font fontconfig
// returns for it normally has a family name of its own.
std::string FontLibrary::Locate(FontFace face) const {
    const Wanted& w = WANTED[static_cast<int>(face)];
    std::string file = FromFontsList(w.key);
    if (file.empty()) file = FontconfigFile(w.family, w.weight, true);
    if (file.empty()) file = FontconfigFile("DejaVu Sans", w.weight, true);
    if (file.empty()) file = FontconfigFile("sans-serif", w.weight, false);
    if (file.empty())
        Log::Warning(std::string("no font found for the ") + w.key + " face: its labels stay blank");
    return file;
}

const std::string& FontLibrary::FileOf(FontFace face) const {
    return files[static_cast<int>(face)];
}

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize) {
    int f = static_cast<int>(face);
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto key = std::make_pair(f, pixelSize);
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* font = files[f].empty() ? nullptr : TTF_OpenFont(files[f].c_str(), pixelSize);
    // Warns once per face, however many sizes fail. A face without a file is left out, as Locate
    // has already reported it.
    if (!font && !warned[f] && !files[f].empty()) {
        warned[f] = true;
        Log::Warning("cannot open font " + files[f] + ": " + TTF_GetError());
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A failure is stored too, as null, so later calls for this size do not try the file again.
    open[key] = font;
    return font;
}

} // namespace talom::engine
