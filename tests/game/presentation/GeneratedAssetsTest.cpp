// The generated pictures and sounds against what the content and the code name, drawn and
// decoded the way the game does it (SDL_image's SVG loader at the drawn size, Vorbis).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vorbis/vorbisfile.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks the generated pictures and sounds in the build folder against the names used by the
// content files and by the code. The manifest in the build folder lists what was generated, so the
// assets must be built before these cases run. Name checks compare sets taken from the manifest
// with strings gathered from the content. Picture checks render each SVG with Draw and compare
// pixels, and sound checks decode each clip to samples with Decode. Both folders come from macros
// set at compile time.
const fs::path SOURCE_ASSETS = TALOM_TEST_SOURCE_ASSETS;
const fs::path BUILD_ASSETS = TALOM_TEST_BUILD_ASSETS;

// Throws with the path when the file cannot be opened, so the failing case names the file instead
// of reporting a parse error. Malformed JSON throws from parse.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return json::parse(in);
}

// The manifest, read once for all the cases.
const json& Manifest() {
    // Read on the first call and shared from then on. If reading throws, the static stays
    // uninitialised and the next case tries again, so each case that needs the manifest fails by
    // itself.
    static const json manifest = ReadJson(BUILD_ASSETS / "manifest.json");
    return manifest;
}

// Throws if the manifest lacks the list, so a missing list cannot pass for an empty one.
std::set<std::string> Names(const char* list) {
    std::set<std::string> names;
    for (const auto& e : Manifest().at(list))
        names.insert(e.at("name").get<std::string>());
    return names;
}

// Walks every string of a JSON document with the key it stands under (array elements
// inherit the key of their array).
void EachString(const json& j, const std::string& key,
                const std::function<void(const std::string&, const std::string&)>& fn) {
    // For {"faces": ["cards/a", "cards/b"]} the function is called twice, both times with the key
    // "faces". Numbers, booleans and nulls match no branch and are passed over.
    if (j.is_string())
        fn(key, j.get<std::string>());
    else if (j.is_array())
        for (const auto& e : j)
            EachString(e, key, fn);
    else if (j.is_object())
        for (const auto& [k, v] : j.items())
            EachString(v, k, fn);
}

// Searches subfolders too, so a new content file is checked without being listed here. A missing
// content folder throws.
std::vector<fs::path> ContentFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(SOURCE_ASSETS / "content"))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    return files;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A sprite drawn by SDL_image at the given size, converted to RGBA for reading.
Surface Draw(const std::string& sprite, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile((BUILD_ASSETS / "art" / (sprite + ".svg")).c_str(), "rb");
    if (!rw) return nullptr;
    Surface raw(IMG_LoadSizedSVG_RW(rw, w, h));
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here, before the null check, for
    // success and failure alike.
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, which is what Pixel
    // relies on. The surface as loaded is freed on return.
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct Rgba {
    int r, g, b, a;
};

// Steps down by the surface's pitch, not by width times 4, because rows may be padded: with a
// pitch of 400, pixel (2, 1) starts at byte 408. The surface must be in the format Draw returns,
// and the position is not checked against its size.
Rgba Pixel(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Expects "#RRGGBB" and skips the "#": "#9BC26B" gives 155, 194, 107. Alpha is set to opaque.
Rgba Hex(const std::string& hex) {
    return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
            std::stoi(hex.substr(5, 2), nullptr, 16), 255};
}

// Share of the opaque pixels whose colour is within `tolerance` of `c`.
double ShareNear(const SDL_Surface* s, Rgba c, int tolerance) {
    long near = 0, opaque = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Rgba p = Pixel(s, x, y);
            // Leaves out transparent and half-covered edge pixels, whose colour says little about
            // the drawing.
            if (p.a < 200) continue;
            ++opaque;
            // The tolerance applies to the sum over the three channels: with 40, a colour that is
            // off by 15 in each channel (45) does not count.
            if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) <= tolerance) ++near;
        }
    // A picture without opaque pixels gives 0 instead of a division by zero, and so fails the
    // callers' minimum shares.
    return opaque ? double(near) / double(opaque) : 0.0;
}

// The icon colour of each card kind (the look's table); a face must show it.
const std::map<std::string, std::string> KIND_ICON = {
    {"zombie", "#9BC26B"},     {"melee", "#C9D1D9"},   {"ranged", "#E0B458"},  {"explosive", "#F0803C"},
    {"heal", "#F06A6A"},       {"syringe", "#5CCFF0"}, {"toolbox", "#F2D04A"}, {"money", "#F5D36B"},
    {"searchable", "#C8925C"}, {"trader", "#B89CF0"},
};

TEST(GeneratedAssets, EveryCardOfTheCatalogueHasItsFaceAndListIcon) {
    const auto sprites = Names("sprites");
    const json cards = ReadJson(SOURCE_ASSETS / "content" / "cards.json").at("cards");
    // An empty catalogue would let the loop below pass without checking anything.
    ASSERT_FALSE(cards.empty());
    for (const auto& card : cards) {
        const std::string id = card.at("id");
        EXPECT_TRUE(sprites.count("cards/" + id)) << "no face for " << id;
        EXPECT_TRUE(sprites.count("cardicons/" + id)) << "no list icon for " << id;
        // The "faces" list is optional; a card without one has just its face and icon checked.
        for (const auto& face : card.value("faces", json::array()))
            EXPECT_TRUE(sprites.count(face.get<std::string>())) << id << " names " << face;
    }
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

// Keys under which the content names sounds: sfxUse, sfxSpawn, bgm, music, clip, sound...
bool ClipKey(const std::string& key) {
    // Compared from the start and by case: "sfxUse" matches, "useSfx" does not.
    for (const char* p : {"sfx", "clip", "music", "sound"})
        if (StartsWith(key, p)) return true;
    return key == "bgm";
}

// Keys such as "image" or "bg" are broad, so the caller also asks SpritePath whether the value has
// the form of a sprite name.
bool SpriteKey(const std::string& key) {
    static const std::set<std::string> keys = {"faces", "bg", "background", "thumbnail", "picture", "image"};
    return keys.count(key) || StartsWith(key, "sprite");
}

// A sprite name: one of the art folders, "/", then letters, digits, "_" or "-".
bool SpritePath(const std::string& value) {
    const auto slash = value.find('/');
    static const std::set<std::string> folders = {"cards", "cardicons", "bg",   "ui",  "icons", "fx",
                                                  "ekg",   "exit",      "home", "map", "event"};
    // Refuses a value with no slash, with an unknown folder, or with nothing after the slash. A
    // new art folder has to be added to the set above, or its names go unchecked.
    if (slash == std::string::npos || !folders.count(value.substr(0, slash)) || slash + 1 == value.size())
        return false;
    // A second slash or a dot is refused as well: "bg/title" passes, "bg/title.svg" does not. The
    // cast is needed because isalnum is undefined for negative char values.
    for (char c : value.substr(slash + 1))
        if (!(std::isalnum((unsigned char)c) || c == '_' || c == '-')) return false;
    return true;
}

TEST(GeneratedAssets, EveryClipAndSpriteTheContentNamesExists) {
    const auto clips = Names("clips");
    const auto sprites = Names("sprites");
    int clipRefs = 0;
    for (const auto& file : ContentFiles()) {
        EachString(ReadJson(file), "", [&](const std::string& key, const std::string& value) {
            // A value that starts with a sound folder is looked up whatever its key, so a clip
            // under an unexpected key is still checked.
            const bool clipLike = value.rfind("sfx/", 0) == 0 || value.rfind("music/", 0) == 0;
            // An empty text under a sound key is not looked up and does not count as a reference.
            if (clipLike || (ClipKey(key) && !value.empty())) {
                ++clipRefs;
                EXPECT_TRUE(clips.count(value))
                    << file.filename() << ": no clip \"" << value << "\" (" << key << ")";
            } else if (SpriteKey(key) && SpritePath(value)) {
                EXPECT_TRUE(sprites.count(value))
                    << file.filename() << ": no sprite \"" << value << "\" (" << key << ")";
            }
        });
    }
    // Guards the test itself: if the key names changed and the walk matched nothing, the loop
    // would pass in silence.
    EXPECT_GT(clipRefs, 0) << "the content names no sounds at all";
}

TEST(GeneratedAssets, EverySpriteAndClipTheCodeNamesExists) {
    const auto sprites = Names("sprites");
    const auto clips = Names("clips");
    // This list and the clip list below are kept by hand; a name the code starts to use is covered
    // only once it is added here, unless another case reaches it.
    const std::vector<std::string> wantedSprites = {"cards/back",
                                                    "cards/border",
                                                    "ui/slot",
                                                    "ui/slot_highlight",
                                                    "ui/panel",
                                                    "ui/button",
                                                    "ui/button_pressed",
                                                    "ui/logo",
                                                    "ui/hand_pointer",
                                                    "ui/bar_hp",
                                                    "ui/bar_av",
                                                    "ui/drop_use",
                                                    "ui/drop_discard",
                                                    "ui/drop_sell",
                                                    "icons/menu_exit",
                                                    "icons/menu_discard",
                                                    "icons/menu_journal",
                                                    "icons/menu_backpack",
                                                    "icons/padlock",
                                                    "icons/magnifier",
                                                    "icons/game",
                                                    "fx/check_mark",
                                                    "fx/claw_marks",
                                                    "fx/impact_melee",
                                                    "fx/impact_ranged",
                                                    "fx/impact_bg",
                                                    "exit/unclear",
                                                    "exit/clear",
                                                    "exit/exit",
                                                    "bg/title",
                                                    "bg/map",
                                                    "bg/home",
                                                    "bg/location_1",
                                                    "bg/trader",
                                                    "bg/tutorial",
                                                    "home/bed",
                                                    "home/radio",
                                                    "home/storage",
                                                    "home/package",
                                                    "map/pin",
                                                    "map/pin_trader"};
    // Five states with a background and a trace each make ten sprites.
    for (const char* state : {"fine", "caution", "serious", "danger", "dead"}) {
        EXPECT_TRUE(sprites.count(std::string("ekg/") + state + "_bg")) << state;
        EXPECT_TRUE(sprites.count(std::string("ekg/") + state + "_trace")) << state;
    }
    for (const auto& s : wantedSprites)
        EXPECT_TRUE(sprites.count(s)) << s;
    const std::vector<std::string> wantedClips = {
        "sfx/card_deal",       "sfx/card_flip",      "sfx/card_pointer_down",
        "sfx/card_pointer_up", "sfx/card_draw",      "sfx/card_buy",
        "sfx/card_search",     "sfx/card_locked",    "sfx/card_unlocked",
        "sfx/ui_button",       "sfx/ui_slide",       "sfx/ui_invalid",
        "sfx/hurt_1",          "sfx/hurt_2",         "sfx/hurt_3",
        "sfx/money",           "sfx/backpack_store", "sfx/backpack_open",
        "sfx/backpack_close",  "sfx/exit_door",      "music/title",
        "music/map",           "music/home",         "music/level_complete",
        "music/location_1",    "music/location_2"};
    for (const auto& c : wantedClips)
        EXPECT_TRUE(clips.count(c)) << c;
}

TEST(GeneratedAssets, EverySpriteLoadsAtItsDrawnSizeAndShowsSomething) {
    for (const auto& s : Manifest().at("sprites")) {
        const std::string name = s.at("name");
        const int w = s.at("width"), h = s.at("height");
        Surface img = Draw(name, w, h);
        // Fatal, since the checks below read the surface; the first sprite that cannot be drawn
        // ends this case.
        ASSERT_TRUE(img) << name << ": " << IMG_GetError();
        EXPECT_EQ(img->w, w) << name;
        EXPECT_EQ(img->h, h) << name;
        long visible = 0;
        // Looks at every second pixel in both directions, a quarter of the picture, which is
        // enough to tell a drawing from an empty one. Each comparison adds 0 or 1.
        for (int y = 0; y < img->h; y += 2)
            for (int x = 0; x < img->w; x += 2)
                visible += Pixel(img.get(), x, y).a > 16;
        EXPECT_GT(visible, 0) << name << " draws nothing";
    }
}

// A face drawn grey (an icon left in "currentColor") or in another kind's colours fails here.
TEST(GeneratedAssets, CardFacesShowTheirKindsIconColour) {
    for (const auto& c : Manifest().at("cards")) {
        const std::string kind = c.at("kind");
        // Fatal, because the lookup of the colour below would throw for a kind the table does not
        // have.
        ASSERT_TRUE(KIND_ICON.count(kind)) << kind;
        Surface img = Draw(c.at("face"), 280, 392);
        ASSERT_TRUE(img) << c.at("face");
        // A face is mostly panel and background, so 1 percent is enough: about 1,100 pixels if all
        // 280 x 392 are opaque. The list icon has to show its colour on 15 percent.
        EXPECT_GT(ShareNear(img.get(), Hex(KIND_ICON.at(kind)), 40), 0.01)
            << c.at("face") << " does not show the " << kind << " colour";
        Surface icon = Draw(c.at("icon"), 128, 128);
        ASSERT_TRUE(icon) << c.at("icon");
        EXPECT_GT(ShareNear(icon.get(), Hex(KIND_ICON.at(kind)), 40), 0.15) << c.at("icon");
    }
}

TEST(GeneratedAssets, CardFacesDifferFromEachOther) {
    struct Face {
        std::string name;
        Surface img;
    };
    // Every face is drawn once before the comparison, small, because the pairs grow fast: 30 faces
    // make 435 pairs of 14,000 pixels each.
    std::vector<Face> faces;
    for (const auto& c : Manifest().at("cards"))
        faces.push_back({c.at("face"), Draw(c.at("face"), 100, 140)});
    for (std::size_t i = 0; i < faces.size(); ++i) {
        ASSERT_TRUE(faces[i].img);
        // Starting after i takes each pair once and never compares a face with itself.
        for (std::size_t j = i + 1; j < faces.size(); ++j) {
            long differ = 0;
            for (int y = 0; y < 140; ++y)
                for (int x = 0; x < 100; ++x) {
                    const Rgba a = Pixel(faces[i].img.get(), x, y), b = Pixel(faces[j].img.get(), x, y);
                    // The comparison applies to the whole sum, so each pixel adds 0 or 1.
                    // Differences of up to 60 over the three channels are ignored.
                    differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
                }
            // 100 x 140 / 50 is 280, so more than 2 percent of the pixels must differ.
            EXPECT_GT(differ, 100 * 140 / 50) << faces[i].name << " and " << faces[j].name << " look alike";
        }
    }
}

// The event panel draws its picture at 876 x 1557 and shows rows 490..946 of it through its
// window. What the player sees there must be the event's own: no two events alike, and no
// event showing a board background (an empty street where the dog should be).
TEST(GeneratedAssets, EveryEventShowsAPictureOfItsOwnInThePanelWindow) {
    // A quarter of the panel's scale, rounded down: 876 x 1557 becomes 219 x 389, and rows 490 to
    // 946 become 122 to 236. The panel's layout and these numbers have to change together.
    constexpr int W = 219, H = 389, TOP = 490 / 4, BOTTOM = 946 / 4;
    struct Shown {
        std::string name;
        Surface img;
    };
    auto draw = [](const std::string& name) {
        Shown s{name, Draw(name, W, H)};
        // Not fatal, because a fatal assertion cannot be used in a function that returns a value.
        // A picture that failed to draw is reported here and skipped by the loops below.
        EXPECT_TRUE(s.img) << name << ": " << IMG_GetError();
        return s;
    };
    std::vector<Shown> events, boards;
    const json content = ReadJson(SOURCE_ASSETS / "content" / "events.json");
    for (const auto& e : content.at("events"))
        events.push_back(draw(e.at("image")));
    for (const auto& s : Manifest().at("sprites"))
        if (s.at("group") == "bg") boards.push_back(draw(s.at("name")));
    // With fewer than two events there would be no pair to compare.
    ASSERT_GE(events.size(), 2u);
    // Gives the share of differing pixels inside the window only; a difference above or below it
    // does not count, as the player would not see it.
    auto differ = [](const Shown& a, const Shown& b) {
        long n = 0;
        for (int y = TOP; y < BOTTOM; ++y)
            for (int x = 0; x < W; ++x) {
                const Rgba p = Pixel(a.img.get(), x, y), q = Pixel(b.img.get(), x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            }
        return double(n) / double(W * (BOTTOM - TOP));
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!events[i].img) continue;
        for (std::size_t j = i + 1; j < events.size(); ++j) {
            if (!events[j].img) continue;
            // The window has 219 x 114 = 24,966 pixels, so about 2,500 of them have to differ.
            EXPECT_GT(differ(events[i], events[j]), 0.1)
                << events[i].name << " and " << events[j].name << " look alike";
        }
        for (const auto& board : boards) {
            if (!board.img) continue;
            EXPECT_GT(differ(events[i], board), 0.1)
                << events[i].name << " shows the board background " << board.name;
        }
    }
}

// Decoded samples of a clip, -1..1, and its rate.
std::vector<float> Decode(const fs::path& file, int& rate) {
    std::vector<float> out;
    if (file.extension() == ".wav") {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // memcmp returns nonzero for a mismatch, so a short file or a wrong tag gives an empty
        // result, which the caller reports as a clip that does not decode.
        if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) ||
            std::memcmp(bytes.data() + 8, "WAVEfmt ", 8))
            return {};
        // Copied byte by byte because the buffer need not be aligned for these types. The offsets
        // hold for the plain 44-byte header, and the values are read in the machine's own byte
        // order, so it must be little-endian like the file.
        std::int16_t format, channels, bits;
        std::memcpy(&format, bytes.data() + 20, 2);
        std::memcpy(&channels, bytes.data() + 22, 2);
        std::memcpy(&rate, bytes.data() + 24, 4);
        std::memcpy(&bits, bytes.data() + 34, 2);
        // Accepts only uncompressed 16-bit mono whose data chunk comes right after the format
        // chunk; with another chunk in between, offset 44 would not be the first sample.
        if (format != 1 || channels != 1 || bits != 16 || std::memcmp(bytes.data() + 36, "data", 4))
            return {};
        // Testing i + 1 leaves out an odd last byte instead of reading past the end.
        for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
            std::int16_t v;
            std::memcpy(&v, bytes.data() + i, 2);
            // Maps -32768 to -1 and 32767 to just under 1.
            out.push_back(v / 32768.0f);
        }
        return out;
    }
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return {};
    rate = int(ov_info(&vf, -1)->rate);
    float** pcm;
    int section;
    long n;
    // ov_read_float gives the number of samples per channel, 0 at the end and a negative value on
    // an error; the loop ends on both. Only the first channel is kept, so the sample count divided
    // by the rate is the length however many channels there are.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        out.insert(out.end(), pcm[0], pcm[0] + n);
    // Also closes the file that ov_fopen opened.
    ov_clear(&vf);
    return out;
}

TEST(GeneratedAssets, ClipsDecodeWithTheirLengthAndCommonLoudness) {
    for (const auto& c : Manifest().at("clips")) {
        int rate = 0;
        const auto samples = Decode(BUILD_ASSETS / c.at("file").get<std::string>(), rate);
        const std::string name = c.at("name");
        // Fatal, because the length and the loudness below divide by the rate and by the sample
        // count.
        ASSERT_FALSE(samples.empty()) << name << " does not decode";
        EXPECT_NEAR(double(samples.size()) / rate, c.at("seconds").get<double>(), 0.05) << name;
        double sum = 0.0, peak = 0.0;
        for (float s : samples) {
            sum += double(s) * s;
            peak = std::max(peak, double(std::fabs(s)));
        }
        // The mean square in decibels, which equals 20 times the logarithm of the RMS: a mean
        // square of 0.01 gives -20 dB. Pure silence gives minus infinity and fails the check
        // below.
        const double rmsDb = 10.0 * std::log10(sum / double(samples.size()));
        const double target = c.at("music").get<bool>() ? -20.0 : -18.0;
        // Music is held 2 dB quieter than the other sounds. With this margin, music may lie
        // between -22.5 and -17.5 dB.
        EXPECT_NEAR(rmsDb, target, 2.5) << name;
        EXPECT_LT(peak, 1.0) << name << " clips";
    }
}

TEST(GeneratedAssets, TheCreditsNameEveryIconDrawn) {
    std::ifstream in(SOURCE_ASSETS / "CREDITS.md");
    const std::string credits((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(credits.empty());
    ASSERT_FALSE(Manifest().at("icons").empty());
    // The backquotes are part of the search, so a name that is only a piece of a longer one in the
    // credits does not count.
    for (const auto& icon : Manifest().at("icons"))
        EXPECT_NE(credits.find("`" + icon.get<std::string>() + "`"), std::string::npos) << icon;
    for (const char* source : {"CC BY 3.0", "Bebas Neue", "Inter", "DejaVu", "libvorbis"})
        EXPECT_NE(credits.find(source), std::string::npos) << source;
}

TEST(GeneratedAssets, AllTogetherStayUnderFifteenMegabytes) {
    std::uintmax_t bytes = 0;
    for (const char* dir : {"art", "sounds"})
        for (const auto& e : fs::recursive_directory_iterator(BUILD_ASSETS / dir))
            if (e.is_regular_file()) bytes += e.file_size();
    // The limit is 15,728,640 bytes over both folders, counting every regular file and not only
    // those in the manifest.
    EXPECT_LT(bytes, 15u * 1024 * 1024);
    // The manifest's own total may be smaller than the measured one, but it must not be larger.
    EXPECT_EQ(Manifest().at("totalBytes").get<std::uintmax_t>() <= bytes, true);
}

} // namespace
