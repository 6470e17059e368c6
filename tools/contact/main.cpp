// talom-contact-sheet: draws every generated sprite with SDL_image, as the game rasterises
// them (each SVG at the size it is shown), labelled, on one PNG for people to look at.
//   talom-contact-sheet <assets dir> <out.png>
// Fails when a sprite does not load, so a picture the game could not draw stops the build.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Cell {
    std::string name;
    int w, h;
};

// Largest size of a sprite on the sheet, by group.
void Fit(const std::string& group, int& w, int& h) {
    // Each pair is the width and height a group's sprites are fitted into; a group without an
    // entry gets 200 by 200.
    static const std::map<std::string, std::pair<int, int>> box = {
        {"cards", {140, 196}}, {"cardbg", {100, 140}}, {"cardicons", {64, 64}}, {"bg", {216, 384}},
        {"icons", {96, 96}},   {"ekg", {180, 90}},     {"fx", {150, 260}},      {"home", {200, 160}},
        {"map", {80, 100}},    {"ui", {300, 200}},
    };
    auto it = box.find(group);
    const auto [bw, bh] = it == box.end() ? std::pair<int, int>{200, 200} : it->second;
    // The smaller ratio keeps the proportions and fits both sides: a 600 by 200 "ui" sprite scales
    // by 0.5 to 300 by 100. It can also enlarge, so a 48 by 48 icon becomes 96 by 96.
    const double s = std::min(double(bw) / w, double(bh) / h);
    // Truncation could take the short side of a very thin sprite to 0, hence the floor of one
    // pixel.
    w = std::max(1, int(w * s));
    h = std::max(1, int(h * s));
}

// A small face for the labels; the sheet is drawn without labels when none is found.
TTF_Font* LabelFont() {
    for (const char* file : {"/usr/share/fonts/opentype/inter/Inter-Regular.otf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (TTF_Font* font = TTF_OpenFont(file, 12)) return font;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: talom-contact-sheet <assets dir> <out.png>\n";
        return 2;
    }
    const fs::path assets = argv[1];
    json manifest;
    try {
        // A file that does not open is not tested for here: parsing the unreadable stream throws,
        // so it ends in the same handler as malformed JSON.
        std::ifstream in(assets / "manifest.json");
        manifest = json::parse(in);
    } catch (const std::exception& e) {
        std::cerr << "talom-contact-sheet: cannot read the manifest: " << e.what() << "\n";
        return 1;
    }
    if (TTF_Init() != 0) {
        std::cerr << "talom-contact-sheet: " << TTF_GetError() << "\n";
        return 1;
    }
    TTF_Font* font = LabelFont();

    // Sets the order of the groups down the sheet. A sprite whose group is not listed is neither
    // loaded nor drawn, so a new group must be added here to be checked.
    const std::vector<std::string> order = {"cards", "cardbg", "cardicons", "ui",  "icons",
                                            "fx",    "ekg",    "home",      "map", "bg"};
    const int width = 1800, pad = 10, label = font ? 16 : 0;
    // Layout comes first and drawing second, because the sheet's height is known only once the
    // last row is placed. Each surface is kept here until the drawing loop frees it.
    struct Placed {
        SDL_Surface* img;
        std::string name;
        int x, y;
    };
    std::vector<Placed> placed;
    int y = pad, failures = 0;
    for (const auto& group : order) {
        int x = pad, rowH = 0;
        bool any = false;
        for (const auto& s : manifest.at("sprites")) {
            if (s.value("group", "") != group) continue;
            any = true;
            int w = s.at("width"), h = s.at("height");
            Fit(group, w, h);
            const std::string name = s.at("name");
            SDL_RWops* rw = SDL_RWFromFile((assets / "art" / (name + ".svg")).c_str(), "rb");
            SDL_Surface* img = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            // The SVG loader leaves the stream open, so it is closed here whether or not the image
            // loaded.
            if (rw) SDL_RWclose(rw);
            if (!img) {
                std::cerr << "talom-contact-sheet: " << name << " does not load: " << IMG_GetError() << "\n";
                // Counting and going on reports each broken sprite in one run; the sheet is still
                // written, and the count decides the exit code.
                ++failures;
                continue;
            }
            const int cellW = std::max(img->w, group == "cardicons" ? 64 : 90);
            // Starts a new row when the cell would cross the right margin at 1790. Cards 140 wide
            // advance by 150 from 10, so the eleventh starts at 1510 and fits, while a twelfth at
            // 1660 would end at 1800 and wraps.
            if (x + cellW > width - pad) {
                x = pad;
                y += rowH + pad;
                rowH = 0;
            }
            placed.push_back({img, name, x, y});
            x += cellW + pad;
            rowH = std::max(rowH, img->h + label);
        }
        // Closes the group's last row and leaves a wider gap before the next group; a group with
        // no sprites takes no space.
        if (any) y += rowH + 3 * pad;
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, y, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 11, 13, 15, 255));
    for (auto& p : placed) {
        // A backing one pixel larger on each side shows the sprite's bounds, and shows through
        // where the picture is transparent.
        SDL_Rect back{p.x - 1, p.y - 1, p.img->w + 2, p.img->h + 2};
        SDL_FillRect(sheet, &back, SDL_MapRGBA(sheet->format, 42, 47, 53, 255));
        SDL_Rect at{p.x, p.y, p.img->w, p.img->h};
        SDL_SetSurfaceBlendMode(p.img, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(p.img, nullptr, sheet, &at);
        if (font) {
            // Drops the part up to the first slash. Without a slash, npos + 1 wraps to 0 and the
            // whole name is kept.
            const std::string shortName = p.name.substr(p.name.find('/') + 1);
            if (SDL_Surface* t =
                    TTF_RenderUTF8_Blended(font, shortName.c_str(), SDL_Color{200, 200, 200, 255})) {
                SDL_Rect tr{p.x, p.y + p.img->h + 1, t->w, t->h};
                SDL_BlitSurface(t, nullptr, sheet, &tr);
                SDL_FreeSurface(t);
            }
        }
        SDL_FreeSurface(p.img);
    }
    const int saved = IMG_SavePNG(sheet, argv[2]);
    SDL_FreeSurface(sheet);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    if (saved != 0) {
        std::cerr << "talom-contact-sheet: cannot write " << argv[2] << ": " << IMG_GetError() << "\n";
        return 1;
    }
    // A sheet that was saved still ends in failure if any sprite did not load.
    return failures == 0 ? 0 : 1;
}
