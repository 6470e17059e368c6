/*
 * Lays out the home view that stands in the board's place, with its bed, radio, storage and supply
 * package, and the panels they open. Build puts HomeManager and Home on one hidden node, fills
 * their pointers with what the helpers return, and finally gives Home to the screen's
 * CanvasInGame. That component and the "Board" and "Background" children must therefore exist
 * first. Taps reach Home, HomeManager and the panels through Handles that are tested before each
 * call. StartHome hides the title and map and has the game manager show the screen.
 */
#include "game/scene/SceneBuilderHome.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"
#include "game/data/Database.h"
#include "game/home/ComRequest.h"
#include "game/home/DayPassed.h"
#include "game/home/Home.h"
#include "game/home/HomeComs.h"
#include "game/home/HomeManager.h"
#include "game/home/RestInfo.h"
#include "game/inventory/Package.h"
#include "game/inventory/Storage.h"
#include "game/scene/SceneBuilderHand.h"
#include "game/scene/SceneContent.h"
#include "game/scene/SceneWiring.h"
#include "game/screens/CanvasInGame.h"
#include "game/screens/GameManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace talom::game {

using namespace engine;

namespace {

// The home sits in the board's band (y 430 to 1670).
constexpr Vec2 BAND_CENTRE = Theme::BOARD_BAND_CENTRE;
// Children of the view are placed from the band's centre with y pointing up, so the radio at y 260
// is in the upper half and the bed at -330 in the lower.
constexpr Vec2 BAND_SIZE = Theme::BOARD_BAND_SIZE;

// A dark rounded plate, as the panels use.
Image* Plate(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, float alpha = 0.86f) {
    Image* plate = UiKit::Picture(parent, name, pos, size, "", Theme::PANEL.WithAlpha(alpha));
    plate->cornerRadius = 24;
    return plate;
}

// Returns the same text it was given, so a call can wrap a Label and still keep the pointer, as
// the day number does.
Text* Shadowed(Text* text) {
    auto* outline = text->gameObject()->AddComponent<Outline>();
    outline->effectColor = Theme::BLACK.WithAlpha(0.85f);
    outline->effectDistance = {3, -3};
    return text;
}

// One of home's objects: its picture is the button, its name sits on a plate below it.
Button* HomeObject(GameObject* home, const std::string& name, Vec2 at, Vec2 size, const std::string& sprite,
                   const std::string& caption, std::function<void()> onClick) {
    // The plate's centre is 6 below the picture's bottom edge and the plate is 76 high, so it
    // covers the lowest 32 units of the picture. For the 340 high radio the edge is at -170 and
    // the plate runs from -214 to -138.
    Button* b = UiKit::SlabButton(home, name, at, size, "", sprite, std::move(onClick));
    GameObject* o = b->gameObject();
    Plate(o, "CaptionPlate", {0, -size.y / 2 - 6}, {300, 76});
    // Added after the plate and at the same place, so that the words draw over it.
    Shadowed(UiKit::Label(o, "Caption", {0, -size.y / 2 - 6}, {300, 76}, caption, 56, FontFace::Display,
                          Theme::BODY));
    return b;
}

RestInfo* BuildRestInfo(GameObject* screen, Home* home) {
    // The callback looks up RestInfo when it runs, not now, because the component is only added to
    // the panel's root further down. It doesn't test the result, so the component must stay on
    // that root.
    auto panel = UiKit::ModalPanel(screen, "RestInfo", {920, 820}, 1050,
                                   [](GameObject* p) { p->GetComponent<RestInfo>()->Disable(); });
    GameObject* w = panel.window;
    UiKit::Label(w, "Title", {0, 320}, {820, 110}, "BED", 84, FontFace::Display, Theme::BODY);
    UiKit::Picture(w, "BedPicture", {0, 150}, {360, 230}, "home/bed");
    UiKit::Label(w, "Body", {0, -30}, {820, 130},
                 "Sleep through the night and a day passes. A night costs 0.5 supplies and heals 20 HP.", 44,
                 FontFace::Body, Theme::BODY);
    UiKit::Label(
        w, "Hint", {0, -150}, {820, 90},
        "You can rest once after each location you clear. Sleep brings back no AV: only a syringe does.", 36,
        FontFace::Body, Theme::MUTED);
    auto* rest = panel.root->AddComponent<RestInfo>();
    rest->anim = panel.anim;
    Handle<Home> h(home);
    // The button is also kept in the component's rest field, so RestInfo can reach it later. The
    // tap itself goes straight to Home.
    rest->rest = UiKit::SlabButton(w, "Rest", {0, -290}, {480, 140}, "REST", "ui/button_primary", [h] {
        if (h) h->Rest();
    });
    Handle<RestInfo> r(rest);
    UiKit::SlabButton(w, "Close", {400, 350}, {90, 90}, "", "icons/close", [r] {
        if (r) r->Hide();
    });
    return rest;
}

// One entry of the radio list: the radio icon, the request's text and, when it needs one,
// the advert badge.
GameObject* BuildComEntry(GameObject* parent) {
    // Built at the parent's origin with an empty text. Whoever asks for an entry has to place it
    // and fill it in.
    Image* slab =
        UiKit::Picture(parent, "ComRequest", {0, 0}, {820, 170}, "ui/panel_plate", Colour::White(), true);
    GameObject* o = slab->gameObject();
    UiKit::Picture(o, "Icon", {-330, 0}, {110, 110}, "icons/radio");
    auto* request = o->AddComponent<ComRequest>();
    request->reqText = UiKit::Label(o, "Name", {15, 0}, {510, 150}, "", 38, FontFace::BodyBold, Theme::BODY,
                                    TextAlign::MiddleLeft);
    // Markup in a request's text is applied here, unlike the leaderboard's names, which are shown
    // as typed.
    request->reqText->richText = true;
    Image* badge = UiKit::Picture(o, "Advert", {340, 0}, {90, 90}, "icons/advert", Theme::REWARD);
    // Hidden until the request turns out to need an advert; adBadge is the pointer for showing it.
    badge->gameObject()->SetActive(false);
    request->adBadge = badge->gameObject();
    auto* sound = o->AddComponent<AudioSource>();
    sound->clip.name = "sfx/radio";
    request->audioSource = sound;
    return o;
}

HomeComs* BuildHomeComs(GameObject* screen) {
    auto panel = UiKit::ModalPanel(screen, "HomeComs", {920, 1180}, 1050,
                                   [](GameObject* p) { p->GetComponent<HomeComs>()->Disable(); });
    GameObject* w = panel.window;
    UiKit::Picture(w, "RadioPicture", {-330, 480}, {130, 130}, "home/radio");
    UiKit::Label(w, "Title", {30, 505}, {560, 100}, "RADIO", 84, FontFace::Display, Theme::BODY,
                 TextAlign::MiddleLeft);
    UiKit::Label(w, "Subtitle", {30, 440}, {560, 60}, "Who is calling in today", 36, FontFace::Body,
                 Theme::MUTED, TextAlign::MiddleLeft);
    // Left empty here. It becomes requestsPanel, the parent for the entries that the template
    // below makes.
    GameObject* list = UiKit::Node(w, "Requests", {0, -30}, {840, 820});
    UiKit::Label(w, "Hint", {0, -530}, {820, 60}, "Tap a call to answer it. Tap outside to close.", 36,
                 FontFace::Body, Theme::MUTED);
    auto* coms = panel.root->AddComponent<HomeComs>();
    coms->anim = panel.anim;
    coms->requestsPanel = list;
    // A function rather than a ready object: each call builds a fresh entry under the parent it is
    // given, so entries share no state.
    coms->requestPanelTemplate = [](GameObject* parent) { return BuildComEntry(parent); };
    return coms;
}

Storage* BuildStorage(GameObject* screen, HomeManager* manager) {
    // The values follow the field order of SlotPanelLook: name, title, hint, slot name, empty
    // icon, slot count. The root is thus "Storage", its drop target "StorageTarget", and the slots
    // "StorageSlot" plus an index, which is how a slot knows its panel.
    SceneBuilderHand::SlotPanelLook look{
        "Storage",     "STORAGE",       "Cards kept here wait for you between runs.",
        "StorageSlot", "icons/storage", Storage::MAX_SLOT};
    Storage* storage = nullptr;
    Handle<HomeManager> m(manager);
    SceneBuilderHand::BuiltSlotPanel built = SceneBuilderHand::BuildSlotPanel(
        screen, look, [&storage](GameObject* root) { return storage = root->AddComponent<Storage>(); },
        [m] {
            // The close button uses the same toggle as the storage button on the home view, so
            // both go through one path in the manager.
            if (m) m->ToggleStorage();
        });
    manager->storageTargeter = built.target;
    return storage;
}

DayPassed* BuildDayPassed(GameObject* screen) {
    // Over the header and the hand too; only the fader draws above it.
    GameObject* root = UiKit::Node(screen, "DayPassed", Theme::CANVAS_CENTRE, Theme::CANVAS);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 900;
    auto* dark = root->AddComponent<Image>();
    dark->color = Theme::DEEPEST;
    // The overlay catches taps over the whole canvas, so nothing beneath it can be pressed while
    // the day changes.
    dark->raycastTarget = true;
    UiKit::Picture(root, "Art", {0, 0}, Theme::CANVAS, "bg/home", Theme::WHITE.WithAlpha(0.18f));
    UiKit::Picture(root, "Icon", {0, 330}, {160, 160}, "icons/day", Theme::REWARD);
    Shadowed(
        UiKit::Label(root, "Caption", {0, 190}, {900, 110}, "DAY", 110, FontFace::Display, Theme::MUTED));
    Text* day = Shadowed(
        UiKit::Label(root, "DayVal", {0, 20}, {900, 260}, "1", 260, FontFace::Display, Theme::REWARD));
    UiKit::Label(root, "Line", {0, -170}, {900, 70}, "You sleep through the night.", 44, FontFace::Body,
                 Theme::BODY);
    auto* passed = root->AddComponent<DayPassed>();
    passed->dayVal = day;
    auto* tick = day->gameObject()->AddComponent<Animator>();
    // The number shrinks from 1.35 times its size to its own size in 0.4 seconds. No default state
    // is set, unlike the package's pulse, so DayPassed gets the animator in order to play it.
    tick->AddState(Animator::Scale("Tick", day->gameObject(), 1.35f, 1, 0.4f, Ease::CubicOut));
    passed->tick = tick;
    root->SetActive(false);
    return passed;
}

// The package hides itself at the end of building, and its plate holds two lines: the caption at
// -150 and the count at -195, inside a plate that runs from -225 to -115.
Package* BuildPackage(GameObject* home) {
    Button* b = UiKit::SlabButton(home, "Package", {250, -330}, {300, 300}, "", "home/package", {});
    GameObject* o = b->gameObject();
    Plate(o, "CaptionPlate", {0, -170}, {400, 110});
    Shadowed(UiKit::Label(o, "Caption", {0, -150}, {340, 60}, "SUPPLY PACKAGE", 48, FontFace::Display,
                          Theme::REWARD));
    Text* count = UiKit::Label(o, "Hint", {0, -195}, {396, 46}, "", 36, FontFace::Body, Theme::BODY);
    auto* package = o->AddComponent<Package>();
    package->countText = count;
    Handle<Package> p(package);
    // The listener is added here because the Package doesn't exist yet when the button is made
    // with an empty action.
    b->onClick.AddListener([p] {
        if (p) p->Tap();
    });
    // A slow nudge so that it catches the eye.
    auto* anim = o->AddComponent<Animator>();
    AnimatorState pulse;
    pulse.name = "Pulse";
    pulse.length = 1.6f;
    pulse.loop = true;
    Handle<GameObject> self(o);
    pulse.apply = [self](float t) {
        // One full sine turn for each unit of t: the scale is 1 at t 0, 1.045 at 0.25 and 0.955 at
        // 0.75, and it is back at 1 when t reaches 1, so the loop has no jump there.
        float s = 1 + 0.045f * std::sin(t * 6.2831853f);
        if (GameObject* g = self.get()) g->transform().localScale = Vec3(s, s, 1);
    };
    anim->AddState(std::move(pulse));
    anim->defaultState = "Pulse";
    o->SetActive(false);
    return package;
}

} // namespace

void SceneBuilderHome::Build(GameObject* screen, const SceneBuilder::Scene& scene) {
    // The home view takes the board's place, under the hand and the panels.
    GameObject* view = UiKit::Node(screen, "HomeView", BAND_CENTRE, BAND_SIZE);
    // One place after the board puts the view over it but under the siblings that follow. With the
    // board at index 3, the view goes to 4. The panels built below are added to the screen itself,
    // not to the view.
    view->SetSiblingIndex(SceneWiring::Child(screen, "Board").GetSiblingIndex() + 1);
    view->SetActive(false);

    auto* manager = view->AddComponent<HomeManager>();
    auto* home = view->AddComponent<Home>();
    home->bgSprite = "bg/home";
    // Borrowed from the screen, which keeps owning it; the view has no background image of its
    // own.
    home->background = &SceneWiring::Get<Image>(SceneWiring::Child(screen, "Background"));

    Handle<Home> h(home);
    Handle<HomeManager> m(manager);
    HomeObject(view, "RadioButton", {250, 260}, {340, 340}, "home/radio", "RADIO", [h] {
        if (h) h->ShowComs();
    });
    HomeObject(view, "StorageButton", {-250, 260}, {340, 340}, "home/storage", "STORAGE", [m] {
        if (m) m->ToggleStorage();
    });
    HomeObject(view, "BedButton", {-250, -330}, {400, 300}, "home/bed", "BED", [h] {
        if (h) h->ShowBed();
    });
    manager->package = BuildPackage(view);

    manager->storage = BuildStorage(screen, manager);
    home->restInfo = BuildRestInfo(screen, home);
    home->homeComs = BuildHomeComs(screen);
    // Home and the manager point at the same radio list, so it has to be built before this line.
    manager->homeComs = home->homeComs;
    home->dayPassed = BuildDayPassed(screen);
    // Without content the manager's soComs is left as it was, and the rest of the home is still
    // built.
    if (scene.content) manager->soComs = scene.content->coms;

    SceneWiring::Get<CanvasInGame>(*screen).home = home;
}

void SceneBuilderHome::StartHome(const SceneBuilder::Scene& scene) {
    // Without a game manager nothing is touched, so the title or map stays on show rather than
    // leaving an empty screen.
    if (!scene.gameManager) return;
    if (scene.title) scene.title->SetActive(false);
    if (scene.map) scene.map->SetActive(false);
    scene.gameManager->ShowCanvasInGame(true, true);
}

} // namespace talom::game
