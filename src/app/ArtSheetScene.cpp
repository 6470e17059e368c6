// The `art` scene: a contact sheet of every card face and every interface picture the
// build made, read from the asset manifest, so the whole look can be checked at a glance.
#include "engine/core/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/sdl/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "game/scene/SceneRegistry.h"

#include <string>
#include <vector>

namespace talom::app {

using namespace talom::engine;

namespace {

// Pins the object by its top-left corner: with the pivot at {0, 1}, `topLeft` is where that corner
// lands, measured from the parent's pivot with y growing upwards.
GameObject* Place(const std::string& name, GameObject* parent, Vec2 topLeft, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().pivot = {0, 1};
    o->transform().localPosition = Vec3(topLeft);
    o->transform().sizeDelta = size;
    return o;
}

// The box is 1.3 times the font size high, with the text centred vertically in it, so a label of
// size 56 takes 72.8 units down from `topLeft`.
void Label(GameObject* parent, const std::string& text, Vec2 topLeft, float size) {
    GameObject* o = Place("Label", parent, topLeft, {1000, size * 1.3f});
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->font = FontFace::Display;
    t->fontSize = size;
    t->alignment = TextAlign::MiddleLeft;
    t->color = Theme::BODY;
}

// Lays `names` out in rows of `columns` tiles of `tile` size from `top`; returns the next free y.
float Grid(GameObject* parent, const std::vector<std::string>& names, float top, int columns, Vec2 tile,
           float gap, bool backing) {
    float width = columns * tile.x + (columns - 1) * gap;
    // Centres the block on the 1080-wide canvas: 11 tiles of 88 with gaps of 6 make 1028, which
    // leaves a margin of 26 on each side.
    float left = (1080 - width) / 2;
    for (std::size_t i = 0; i < names.size(); ++i) {
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        Vec2 at{left + col * (tile.x + gap), top - row * (tile.y + gap)};
        GameObject* cell = Place(names[i], parent, at, tile);
        if (backing) {
            auto* back = cell->AddComponent<Image>();
            back->color = Theme::PANEL;
            back->cornerRadius = 8;
            // From here `cell` is the inset child, so the picture goes on an object of its own and
            // the panel shows as a 4-unit border around it.
            cell = Place("Sprite", cell, {4, -4}, {tile.x - 8, tile.y - 8});
        }
        auto* img = cell->AddComponent<Image>();
        img->sprite = names[i];
        img->preserveAspect = true;
    }
    // Rounds up so a part-filled last row counts: 23 names in 11 columns give 3 rows. No names
    // give 0, and `top` comes back unchanged.
    int rows = static_cast<int>((names.size() + columns - 1) / columns);
    return top - rows * (tile.y + gap);
}

void BuildArtSheet(Engine& engine) {
    GameObject* root = GameObject::Create("ArtSheet", engine.root());
    // With the pivot at the bottom left, the positions below are canvas coordinates, y counted
    // from the bottom edge.
    root->transform().pivot = {0, 0};
    root->transform().sizeDelta = Theme::CANVAS;
    root->AddComponent<Image>()->color = Theme::DEEPEST;

    std::vector<std::string> cards, others;
    // Each step passes an empty result on, so a manifest that is absent, unreadable or malformed
    // ends in the one message below.
    auto path = Assets::Find("manifest.json");
    auto text = path ? Files::ReadAllText(*path) : std::nullopt;
    auto manifest = text ? JsonReader::Parse(*text) : std::nullopt;
    if (!manifest || !manifest->contains("sprites")) {
        Log::Error("art sheet: no asset manifest (build the assets first)");
        Label(root, "No asset manifest: build the game's assets first", {40, 1880}, 56);
        return;
    }
    // Card backgrounds ("cards/bg_...") belong to the "cards" group but are listed with the
    // interface pictures.
    for (const auto& s : (*manifest)["sprites"]) {
        std::string name = s.value("name", "");
        std::string group = s.value("group", "");
        if (name.empty() || group == "cardicons") continue; // list icons repeat the faces
        (group == "cards" && name.find("cards/bg_") != 0 ? cards : others).push_back(name);
    }
    Label(root, "Cards (" + std::to_string(cards.size()) + ")", {40, 1900}, 56);
    float y = Grid(root, cards, 1820, 11, {88, 123}, 6, false);
    Label(root, "Interface (" + std::to_string(others.size()) + ")", {40, y - 4}, 56);
    // Starts 80 below the label's top, clearing its 72.8-high box.
    Grid(root, others, y - 84, 12, {82, 82}, 5, true);
}

game::SceneRegistrar registrar("art", "a contact sheet of every card face and interface picture",
                               &BuildArtSheet);

} // namespace
} // namespace talom::app
