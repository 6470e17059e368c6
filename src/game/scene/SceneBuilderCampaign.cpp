/*
 * Builds the title screen, the map screen and the dialogue and quit overlays as trees of objects
 * under the root it is given, and sets the references between them. Buttons reach their screen
 * component through a Handle that is tested on every tap, while finished screens go into
 * GameManagerParts for the coordinator. BuildTitle must run before BuildOverlays on the same root,
 * because the overlays look up the title by its object name to give it the quit panel. BuildMap
 * builds only the screen around the map; the map picture and its pins come from BuildMapTemplate,
 * through a function stored on CanvasMap. Siblings built later are drawn over earlier ones, so the
 * order of the build calls is also the stacking order.
 */
#include "game/scene/SceneBuilderCampaign.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"
#include "game/data/Database.h"
#include "game/home/DayPassed.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/BackpackSlot.h"
#include "game/narrative/CanvasDialogue.h"
#include "game/online/DailyPin.h"
#include "game/presentation/CheckMark.h"
#include "game/scene/SceneWiring.h"
#include "game/screens/CanvasMap.h"
#include "game/screens/CanvasQuit.h"
#include "game/screens/CanvasTitleScreen.h"
#include "game/screens/GameManager.h"
#include "game/screens/InputNamePanel.h"
#include "game/screens/Loadout.h"
#include "game/screens/Map.h"
#include "game/screens/Pin.h"
#include "game/screens/PinInfo.h"
#include "game/screens/Raid.h"
#include "game/screens/ReleaseNotes.h"

#include <memory>

namespace talom::game {

using namespace engine;

namespace {

// Two coordinate habits run through the builders: an object placed straight on a screen uses
// canvas coordinates from the lower left corner with y upwards, while an object inside a node or
// window uses offsets from its parent's centre.
constexpr Vec2 SCREEN = Theme::CANVAS;
constexpr Vec2 CENTRE = Theme::CANVAS_CENTRE;
// Drawing layers over the screens: the dialogue, then the quit panel; the fader is above both.
constexpr int DIALOGUE_LAYER = 900;
// Must stay above DIALOGUE_LAYER, so that a quit question asked during a story line covers the
// line and takes the taps.
constexpr int QUIT_LAYER = 950;
// The map picture sits in a bordered frame between the header and the button bar; with the
// banner's band at the top the header moves under it and the map shrinks to fit.
constexpr float MAP_SCALE = 0.8f;
// On a canvas 1920 high the frame's lower edge is 992 - 0.4 * 2 * 960 - 24 = 200, clear of the
// bottom buttons, which end at 100 + 75 = 175. A new scale or centre has to keep that gap.
constexpr Vec2 MAP_FRAME_CENTRE{540, 992};
// Height kept free at the top of the map screen; BuildMap lowers the header by exactly this much.
constexpr float BANNER_BAND = 150;
constexpr float MAP_SCALE_UNDER_BANNER = 0.72f;
// Goes with the 0.72 scale: on a canvas 1920 high the lower edge is 905 - 691.2 - 24 = 189.8,
// still above the buttons' top at 175. Change the scale and this centre together.
constexpr Vec2 MAP_FRAME_CENTRE_UNDER_BANNER{540, 905};

// A label with a dark outline, for text over pictures.
Text* OutlinedLabel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                    float fontSize, FontFace face, Colour colour, TextAlign align = TextAlign::MiddleCenter) {
    Text* t = UiKit::Label(parent, name, pos, size, text, fontSize, face, colour, align);
    auto* outline = t->gameObject()->AddComponent<Outline>();
    outline->effectColor = Theme::BLACK.WithAlpha(0.85f);
    outline->effectDistance = {3, -3};
    return t;
}

// A slab button with an icon beside its caption (the map's bottom bar).
Button* IconButton(GameObject* parent, const std::string& name, Vec2 pos, const std::string& icon,
                   const std::string& caption, std::function<void()> onClick) {
    // The slab gets an empty caption of its own, because the icon and the narrower caption share
    // its width: the icon covers -145 to -55 and the caption -50 to 140, inside the slab's -160 to
    // 160.
    Button* b = UiKit::SlabButton(parent, name, pos, {320, 150}, "", "ui/button", std::move(onClick));
    UiKit::Picture(b->gameObject(), "Icon", {-100, 0}, {90, 90}, icon);
    UiKit::Label(b->gameObject(), "Caption", {45, 0}, {190, 100}, caption, 56, FontFace::Display,
                 Theme::BODY);
    return b;
}

// A modal panel whose "SlideOut" ends by deactivating it through `disable`.
UiKit::Panel Modal(GameObject* parent, const std::string& name, Vec2 window, float y,
                   std::function<void(GameObject*)> disable) {
    // `disable` receives the object and not a component, because callers add their component to
    // the panel's root only after this returns. Their callbacks therefore look it up with
    // GetComponent when the slide has ended.
    return UiKit::ModalPanel(parent, name, window, y, std::move(disable));
}

// ---- Title screen -------------------------------------------------------------------

InputNamePanel* BuildNameEntry(GameObject* screen) {
    UiKit::Panel p = Modal(screen, "InputNamePanel", {940, 820}, 1020, [](GameObject* o) {
        if (auto* panel = o->GetComponent<InputNamePanel>()) panel->Disable();
    });
    GameObject* w = p.window;
    UiKit::Label(w, "Title", {0, 300}, {840, 110}, "WHO GOES THERE?", 84, FontFace::Display, Theme::BODY);
    UiKit::Label(w, "Body", {0, 175}, {820, 130},
                 "The radio net logs every survivor by name. Pick yours: at least 4 characters.", 40,
                 FontFace::Body, Theme::MUTED);
    Image* box = UiKit::Picture(w, "Field", {0, 30}, {800, 120}, "ui/text_field", Colour::White(), true);
    auto* field = box->gameObject()->AddComponent<InputField>();
    // Only the upper limit is set on the field; the least length of 4 that the text above promises
    // is not set here.
    field->characterLimit = 16;
    field->textComponent = UiKit::Label(box->gameObject(), "Text", {0, 0}, {740, 100}, "", 52, FontFace::Body,
                                        Theme::BODY, TextAlign::MiddleLeft);
    // Same place and size as the typed text, so the hint stands exactly where the name will
    // appear; move or resize the two together.
    field->placeholder = UiKit::Label(box->gameObject(), "Placeholder", {0, 0}, {740, 100}, "Your name", 52,
                                      FontFace::Body, Theme::MUTED, TextAlign::MiddleLeft);
    Text* error = UiKit::Label(w, "Error", {0, -100}, {820, 90}, "", 40, FontFace::Body, Theme::RED);
    // Starts hidden and empty; the panel gets the label through `error` below.
    error->gameObject()->SetActive(false);
    auto* panel = p.root->AddComponent<InputNamePanel>();
    panel->inputField = field;
    panel->error = error;
    panel->anim = p.anim;
    // The callbacks keep a Handle instead of the raw pointer and test it first, so a tap or submit
    // that arrives after the panel is gone does nothing. The other builders use the same pattern.
    Handle<InputNamePanel> h(panel);
    // Submitting from the field and pressing the button both end in InputNamePanel::Submit, so a
    // name takes the same path either way.
    field->onSubmit.AddListener([h](const std::string&) {
        if (h) h->Submit();
    });
    UiKit::SlabButton(w, "Submit", {0, -270}, {560, 160}, "SUBMIT", "ui/button_primary", [h] {
        if (h) h->Submit();
    });
    return panel;
}

// The panel has no close button: the full-screen backdrop is the tap target and sits on the same
// object as the ReleaseNotes component. The headline and the stored version both come from
// VERSION, but the list of notes is plain text that has to be edited by hand for a new version.
ReleaseNotes* BuildReleaseNotes(GameObject* screen) {
    GameObject* root = UiKit::Node(screen, "ReleaseNotes", CENTRE, SCREEN);
    auto* dim = root->AddComponent<Image>();
    dim->color = Theme::BACKDROP;
    dim->raycastTarget = true;
    GameObject* w = UiKit::Picture(root, "Window", {0, -40}, {940, 1120}, "ui/panel")->gameObject();
    auto* notes = root->AddComponent<ReleaseNotes>();
    notes->title = UiKit::Label(w, "Title", {0, 470}, {840, 110},
                                std::string("WHAT'S NEW IN ") + SceneBuilderCampaign::VERSION, 84,
                                FontFace::Display, Theme::REWARD);
    UiKit::Label(
        w, "Notes", {0, 20}, {820, 760},
        "- The road opens: ten places across Ashgrove County, from the Route 9 gas station to the radio "
        "tower.\n"
        "- Turn over the cards of each wave, fight what is face up, loot what is not nailed down.\n"
        "- Clearing a place pays cash and supplies. Entering one costs supplies.\n"
        "- After every raid you must sleep at home before heading out again.\n"
        "- Die, and a new day one begins where your map left off.",
        42, FontFace::Body, Theme::BODY, TextAlign::UpperLeft);
    UiKit::Label(w, "Hint", {0, -480}, {820, 70}, "Tap anywhere to close", 36, FontFace::Body, Theme::MUTED);
    // Set before ShowIfNew, which runs right here during the build and not when the title is first
    // shown.
    notes->version = SceneBuilderCampaign::VERSION;
    notes->ShowIfNew();
    return notes;
}

} // namespace

// Returns the screen with everything set except the title's canvasQuit, which BuildOverlays fills
// in once the quit panel exists. The object name "CanvasTitle" is what that later step searches
// for, so the two must change together.
GameObject* SceneBuilderCampaign::BuildTitle(GameObject* root) {
    GameObject* screen = UiKit::Screen(root, "CanvasTitle", 0);
    UiKit::Picture(screen, "Art", CENTRE, SCREEN, "bg/title");
    UiKit::Picture(screen, "Logo", {540, 1430}, {900, 300}, "ui/logo");
    OutlinedLabel(screen, "Tagline", {540, 1245}, {900, 70}, "HOW MANY DAYS CAN YOU LAST?", 48,
                  FontFace::Display, Theme::MUTED);
    auto* title = screen->AddComponent<CanvasTitleScreen>();
    title->userName =
        OutlinedLabel(screen, "UserName", {540, 760}, {900, 80}, "User: ", 48, FontFace::Body, Theme::BODY);
    // Hidden from the start, with only the "User: " prefix as its text; the title component holds
    // the label and can complete and show it.
    title->userName->gameObject()->SetActive(false);
    Handle<CanvasTitleScreen> h(title);
    UiKit::SlabButton(screen, "Play", {540, 560}, {600, 170}, "PLAY", "ui/button_primary", [h] {
        if (h) h->Play();
    });
    UiKit::SlabButton(screen, "Quit", {540, 380}, {360, 120}, "QUIT", "ui/button", [h] {
        if (h) h->Quit();
    });
    OutlinedLabel(screen, "Version", {540, 60}, {600, 50}, std::string("v") + VERSION, 36, FontFace::Body,
                  Theme::MUTED);
    // Without a Database, as in a scene built on its own, tutorialLevel keeps its default value
    // instead of the build failing.
    if (Database::Instance)
        title->tutorialLevel = Database::Instance->GetContent().FindLevelByName("Tutorial");
    // The notes open by themselves once per version; this button opens them again. It is
    // built before the panels, so that their backdrops cover it and take its taps.
    auto notesSlot = std::make_shared<Handle<ReleaseNotes>>();
    // The button is built before the notes exist, so it captures a shared slot that is still
    // empty. Filling the slot below reaches the button's copy too; a Handle captured by value here
    // would stay empty for good. Until then a tap does nothing.
    UiKit::SlabButton(screen, "WhatsNew", {540, 200}, {360, 100}, "WHAT'S NEW", "ui/button", [notesSlot] {
        if (*notesSlot) (*notesSlot)->Open();
    });
    // The name panel comes before the notes, so if both are open at the first start the notes lie
    // on top and take the taps first.
    title->inputNamePanel = BuildNameEntry(screen);
    *notesSlot = Handle<ReleaseNotes>(BuildReleaseNotes(screen));
    return screen;
}

// ---- Map screen ---------------------------------------------------------------------

namespace {

void BuildMapHeader(GameObject* screen, CanvasMap* canvas, float top) {
    GameObject* header =
        UiKit::Picture(screen, "Header", {540, top - 70}, {1080, 140}, "ui/header")->gameObject();
    UiKit::Picture(header, "DayIcon", {-470, 0}, {80, 80}, "icons/day");
    canvas->day = UiKit::Label(header, "Day", {-300, 0}, {240, 100}, "DAY 1", 72, FontFace::Display,
                               Theme::BODY, TextAlign::MiddleLeft);
    UiKit::Picture(header, "SuppliesIcon", {-110, 0}, {80, 80}, "icons/supplies");
    canvas->supplies = UiKit::Label(header, "Supplies", {10, 0}, {150, 100}, "1", 72, FontFace::Display,
                                    Theme::REWARD, TextAlign::MiddleLeft);
    canvas->mapName = UiKit::Label(header, "MapName", {320, 0}, {400, 100}, "", 56, FontFace::Display,
                                   Theme::MUTED, TextAlign::MiddleRight);
}

// Builds one panel that serves every pin: the name, picture, waves, cost and rewards are left
// empty here and reached through the PinInfo fields. Only the captions and the cost icon are
// fixed.
PinInfo* BuildPinInfo(GameObject* screen) {
    UiKit::Panel p = Modal(screen, "PinInfo", {960, 1280}, 960, [](GameObject* o) {
        if (auto* info = o->GetComponent<PinInfo>()) info->Disable();
    });
    GameObject* w = p.window;
    auto* info = p.root->AddComponent<PinInfo>();
    info->anim = p.anim;
    info->levelName = UiKit::Label(w, "LevelName", {-40, 545}, {760, 110}, "", 84, FontFace::Display,
                                   Theme::BODY, TextAlign::MiddleLeft);
    // The location's portrait picture, seen through a wide window around its skyline.
    GameObject* frame = UiKit::Node(w, "ThumbnailFrame", {0, 200}, {880, 500});
    // Without the mask the picture, which is much taller than this 500-unit frame, would spread
    // over the texts below.
    frame->AddComponent<RectMask>();
    // The height follows the canvas proportions, so a full-screen background is not stretched at
    // 880 wide. Moved down by 170, the picture shows the strip from 80 below its own centre to 420
    // above it (-250 + 170 and 250 + 170).
    info->thumbnail = UiKit::Picture(frame, "Thumbnail", {0, -170}, {880, 880 * SCREEN.y / SCREEN.x}, "");
    info->levelWaves = UiKit::Label(w, "Waves", {0, -110}, {860, 80}, "", 52, FontFace::Body, Theme::BODY,
                                    TextAlign::MiddleLeft);
    UiKit::Label(w, "CostCaption", {-250, -200}, {360, 80}, "Entry cost:", 52, FontFace::Body, Theme::BODY,
                 TextAlign::MiddleLeft);
    UiKit::Picture(w, "CostIcon", {-100, -200}, {80, 80}, "icons/supplies");
    info->suppliesReq = UiKit::Label(w, "Cost", {30, -200}, {180, 90}, "", 72, FontFace::Display,
                                     Theme::REWARD, TextAlign::MiddleLeft);
    info->suppliesReward = UiKit::Label(w, "SuppliesReward", {0, -290}, {860, 80}, "", 48, FontFace::Body,
                                        Theme::BODY, TextAlign::MiddleLeft);
    info->moneyReward = UiKit::Label(w, "MoneyReward", {0, -370}, {860, 80}, "", 48, FontFace::Body,
                                     Theme::BODY, TextAlign::MiddleLeft);
    Handle<PinInfo> h(info);
    UiKit::SlabButton(w, "Begin", {0, -520}, {600, 170}, "BEGIN", "ui/button_primary", [h] {
        if (h) h->Begin();
    });
    UiKit::SlabButton(w, "Close", {410, 550}, {100, 100}, "", "icons/close", [h] {
        if (h) h->Close();
    });
    return info;
}

// The loadout: the backpack as saved (to look at; the map has no hand to draw into) and the money.
Loadout* BuildLoadout(GameObject* screen) {
    GameObject* root = UiKit::Node(screen, "Loadout", CENTRE, SCREEN);
    // Built switched off: its components wake when the player first opens it.
    root->SetActive(false);
    // A full-screen tap target behind the window, so that taps beside it do not reach the pins and
    // buttons of the map.
    auto* dim = root->AddComponent<Image>();
    dim->color = Theme::BACKDROP;
    dim->raycastTarget = true;
    GameObject* w = UiKit::Picture(root, "Window", {0, 20}, {1000, 1400}, "ui/panel")->gameObject();
    UiKit::Label(w, "Title", {-180, 620}, {560, 100}, "LOADOUT", 84, FontFace::Display, Theme::BODY,
                 TextAlign::MiddleLeft);
    UiKit::Picture(w, "MoneyIcon", {-400, 510}, {80, 80}, "icons/money");
    auto* loadout = root->AddComponent<Loadout>();
    loadout->money = UiKit::Label(w, "Money", {-200, 510}, {300, 90}, "$0", 72, FontFace::Display,
                                  Theme::MONEY, TextAlign::MiddleLeft);
    // One label serves two components: it is created for the Loadout and handed to the Backpack
    // below as well, so both refer to the same item count.
    loadout->textItems = UiKit::Label(w, "Items", {260, 510}, {340, 90}, "Items: 0/10", 52, FontFace::Display,
                                      Theme::MUTED, TextAlign::MiddleRight);
    GameObject* pack = UiKit::Node(w, "Backpack", {0, -60}, {960, 940});
    GameObject* slots = UiKit::Node(pack, "Slots", {0, 0}, {960, 940});
    // Two columns, filled row by row. Slot 7 is in row 7 / 2 = 3 on the right: x = 243, y = 370 -
    // 3 * 185 = -185. A slot is 470 by 165, which leaves gaps of 16 across and 20 down. Five rows
    // reach from 452.5 to -452.5 and fit the 940-high node; a sixth would not.
    for (int i = 0; i < Backpack::MAX_SLOT; ++i) {
        float x = i % 2 == 0 ? -243.f : 243.f;
        float y = 370.f - static_cast<float>(i / 2) * 185.f; // NOLINT(bugprone-integer-division): the row
        Image* panel = UiKit::Picture(slots, "Slot" + std::to_string(i), {x, y}, {470, 165}, "ui/slot");
        auto* slot = panel->gameObject()->AddComponent<BackpackSlot>();
        slot->image = panel;
        slot->empty = "icons/menu_backpack";
        slot->icon = UiKit::Picture(panel->gameObject(), "Icon", {-165, 0}, {110, 110}, "");
        slot->textUI = UiKit::Label(panel->gameObject(), "Name", {50, 0}, {320, 130}, "Empty", 38,
                                    FontFace::BodyBold, Theme::BODY, TextAlign::MiddleLeft);
        // Called last, when the image, empty picture, icon and text are all set, so that each slot
        // starts out without a card.
        slot->RemoveCard();
    }
    auto* backpack = pack->AddComponent<Backpack>();
    backpack->verticalPanel = slots;
    backpack->textItems = loadout->textItems;
    loadout->backpack = backpack;
    Handle<Loadout> h(loadout);
    // Toggle is enough to close, since this button can only be tapped while the loadout is open.
    UiKit::SlabButton(w, "Close", {440, 620}, {90, 90}, "", "icons/close", [h] {
        if (h) h->Toggle();
    });
    return loadout;
}

// A fixed help page, switched off before its components are added, like the loadout. It has no
// close button; the backdrop on the root, where the Raid component also sits, is the tap target.
Raid* BuildRaid(GameObject* screen) {
    GameObject* root = UiKit::Node(screen, "Raid", CENTRE, SCREEN);
    root->SetActive(false);
    auto* dim = root->AddComponent<Image>();
    dim->color = Theme::BACKDROP;
    dim->raycastTarget = true;
    GameObject* w = UiKit::Picture(root, "Window", {0, 40}, {960, 1260}, "ui/panel")->gameObject();
    UiKit::Label(w, "Title", {0, 540}, {860, 110}, "HOW A RAID WORKS", 84, FontFace::Display, Theme::BODY);
    // The healing amount is taken from DayPassed::REST_HEAL and follows that constant. The 0.5
    // supplies for a night and the half price for cleared places are plain text, to be edited here
    // when those rules change.
    UiKit::Label(
        w, "Body", {0, 20}, {840, 900},
        "Tap the red pin to look at the next place on the road. Entering costs " +
            Theme::Coloured(Theme::REWARD, "supplies") +
            "; without enough you stay put.\n\n"
            "Inside, every wave deals cards. Turn them over, fight, loot, and take the exit once nothing is "
            "face down. Clear the last wave to earn " +
            Theme::Coloured(Theme::MONEY, "cash") + " and " + Theme::Coloured(Theme::REWARD, "supplies") +
            ".\n\n"
            "After a raid you must go home and sleep before you head out again. A night costs " +
            Theme::Coloured(Theme::REWARD, "0.5 supplies") + " and heals " +
            std::to_string(DayPassed::REST_HEAL) +
            " HP, up to your maximum; a night without supplies heals nothing.\n\n" +
            "Places you cleared before can be raided again for half the supplies.",
        42, FontFace::Body, Theme::BODY, TextAlign::UpperLeft);
    UiKit::Label(w, "Hint", {0, -570}, {820, 70}, "Tap anywhere to close", 36, FontFace::Body, Theme::MUTED);
    return root->AddComponent<Raid>();
}

// One pin: the marker (the tap target) standing on its tip, its name plate and the check mark.
Pin* BuildPin(GameObject* parent, const std::string& name, const MapPin& data, const std::string& sprite) {
    // Pin positions in the data count from the map's lower left corner, while children are placed
    // from the parent's centre, hence the subtraction. On a canvas 1080 wide a pin at x 700 gets
    // 700 - 540 = 160.
    GameObject* o = UiKit::Node(parent, name,
                                {data.position.x - SCREEN.x / 2, data.position.y - SCREEN.y / 2}, {160, 200});
    // With the pivot at the bottom centre, the data position marks the marker's tip and not its
    // middle; without this each pin would sit half its height, 100 units, too low.
    o->transform().pivot = {0.5f, 0};
    auto* marker = o->AddComponent<Image>();
    marker->sprite = sprite;
    marker->raycastTarget = true;
    auto* button = o->AddComponent<Button>();
    // The name plate reads at 36 canvas units or more at the map's smallest scale (0.72): a
    // long name goes on two lines.
    GameObject* plate = UiKit::Picture(o, "Plate", {0, -58}, {390, 116}, "ui/panel_plate")->gameObject();
    auto* pin = o->AddComponent<Pin>();
    pin->levelData = data.levelData;
    pin->image = marker;
    pin->locationName =
        UiKit::Label(plate, "Name", {0, 0}, {370, 108}, "", 64, FontFace::Display, Theme::BODY);
    pin->locationName->bestFit = true;
    // The lower bound for the shrinking text: 50 * 0.72 = 36 units under the banner, and 50 * 0.8
    // = 40 without it. A smaller map scale needs a larger minimum here.
    pin->locationName->minFontSize = 50;
    pin->locationName->lineSpacing = 0.9f;
    // The mark starts both transparent and inactive, so switching the object on does not show it
    // by itself; its colour has to be raised as well.
    Image* mark = UiKit::Picture(o, "CheckMark", {0, 110}, {150, 150}, "map/pin_cleared", Colour::Clear());
    mark->gameObject()->AddComponent<CheckMark>();
    mark->gameObject()->SetActive(false);
    pin->checkMark = mark->gameObject();
    Handle<Pin> h(pin);
    button->onClick.AddListener([h] {
        if (h) h->ShowPinInfo();
    });
    return pin;
}

// The daily challenge's pin in the map's upper right part: the marker
// (the tap target) on its name plate, a line that says how the day's run stands, and the
// button to the day's board, stacked so the road and the frame stay clear.
void BuildDailyPin(GameObject* screen) {
    // Below the leaderboard and upload buttons, which keep their place with or without the
    // banner band.
    GameObject* o = UiKit::Node(screen, "DailyPin", {790, 1270}, {320, 420});
    // Everything below is placed from the centre of this node, so the whole group can be moved by
    // changing the node's position alone.
    auto* daily = o->AddComponent<DailyPin>();
    // The group is stacked by hand: the marker covers -10 to 190, the plate -80 to -10, the status
    // line -145 to -85 and the board button -228 to -152. Making one taller means shifting those
    // below it.
    GameObject* pin = UiKit::Node(o, "DailyMarker", {0, 90}, {160, 200});
    daily->marker = pin->AddComponent<Image>();
    daily->marker->sprite = "map/pin_daily";
    daily->marker->raycastTarget = true;
    auto* tap = pin->AddComponent<Button>();
    GameObject* plate = UiKit::Picture(o, "DailyPlate", {0, -45}, {280, 70}, "ui/panel_plate")->gameObject();
    daily->title =
        UiKit::Label(plate, "Name", {0, 0}, {260, 64}, "DAILY", 44, FontFace::Display, Theme::REWARD);
    daily->title->bestFit = true;
    GameObject* line =
        UiKit::Picture(o, "DailyStatusBack", {0, -115}, {320, 60}, "", Theme::SHADE.WithAlpha(0.85f))
            ->gameObject();
    line->GetComponent<Image>()->cornerRadius = 12;
    // A sibling of its dark back and not a child, so it repeats the back's position; it is built
    // afterwards in order to be drawn over it.
    daily->status = UiKit::Label(o, "DailyStatus", {0, -115}, {300, 52}, "", 36, FontFace::Body, Theme::BODY);
    daily->status->bestFit = true;
    Handle<DailyPin> h(daily);
    tap->onClick.AddListener([h] {
        if (h) h->Tap();
    });
    Button* board = UiKit::SlabButton(o, "DailyBoard", {0, -190}, {240, 76}, "", "ui/button", [h] {
        if (h) h->ShowBoard();
    });
    UiKit::Picture(board->gameObject(), "Icon", {-80, 0}, {56, 56}, "icons/stats");
    UiKit::Label(board->gameObject(), "Caption", {25, 0}, {150, 60}, "THE BOARD", 38, FontFace::Display,
                 Theme::BODY);
    daily->boardButton = board->gameObject();
}

} // namespace

// Builds one map, picture and pins, at full canvas size and then scales the whole object, so pins
// keep the coordinates of the data and shrink along with the picture. `data` must not be null; a
// map without pins gives an empty Levels node.
GameObject* SceneBuilderCampaign::BuildMapTemplate(GameObject* parent, const MapPtr& data, float scale) {
    GameObject* o = UiKit::Picture(parent, "Map", {0, 0}, SCREEN, data->background)->gameObject();
    o->transform().localScale = {scale, scale, 1};
    auto* map = o->AddComponent<Map>();
    map->name = data->name;
    map->levels = UiKit::Node(o, "Levels", {0, 0}, SCREEN);
    // Names follow the order of the data, from Pin0 upwards, and the children of Levels are
    // exactly these pins.
    for (std::size_t i = 0; i < data->pins.size(); ++i)
        BuildPin(map->levels, "Pin" + std::to_string(i), data->pins[i], "map/pin");
    // The trader is optional and counts as present only if it has a level. Its pin hangs on the
    // map itself and not under Levels, so code that walks the levels does not meet it.
    if (data->trader.levelData)
        map->trader = BuildPin(o, "TraderPin", data->trader, "map/pin_trader")->gameObject();
    return o;
}

// `bannerBand` picks the scale, the frame's centre and the header's height together; mixing values
// of the two layouts would make the header and the frame collide. Fills in the pinInfo and
// canvasMap parts.
GameObject* SceneBuilderCampaign::BuildMap(GameObject* root, GameManagerParts& parts, bool bannerBand) {
    const float scale = bannerBand ? MAP_SCALE_UNDER_BANNER : MAP_SCALE;
    const Vec2 frameCentre = bannerBand ? MAP_FRAME_CENTRE_UNDER_BANNER : MAP_FRAME_CENTRE;
    GameObject* screen = UiKit::Screen(root, "CanvasMap", 0);
    // Built switched off: the map is laid out when the screen is first shown.
    screen->SetActive(false);
    UiKit::Picture(screen, "Ground", CENTRE, SCREEN, "", Theme::DEEPEST);
    auto* canvas = screen->AddComponent<CanvasMap>();
    // The frame is 48 units larger than the scaled map, a border of 24 on each side: on a canvas
    // 1080 wide, 864 + 48 = 912 at scale 0.8. The border panel built next has the map's exact size
    // and the same centre.
    UiKit::Picture(screen, "Frame", frameCentre, {SCREEN.x * scale + 48, SCREEN.y * scale + 48},
                   "ui/panel_dark");
    canvas->borderPanel = UiKit::Node(screen, "BorderPanel", frameCentre, SCREEN * scale);
    // CanvasMap gets a function and not a finished map, so it can build whichever map it needs.
    // The scale is captured by value because the function is called after this method has
    // returned.
    canvas->mapTemplate = [scale](GameObject* parent, const MapPtr& map) {
        return BuildMapTemplate(parent, map, scale);
    };
    BuildMapHeader(screen, canvas, bannerBand ? SCREEN.y - BANNER_BAND : SCREEN.y);
    // Placed on the screen and not on the map template, so it keeps its size at both map scales
    // and does not depend on which map is built.
    BuildDailyPin(screen);
    Handle<CanvasMap> h(canvas);
    // Three buttons, each 320 wide and centred at 185, 540 and 895, leave 25 units at the screen's
    // edges and 35 between them.
    IconButton(screen, "Home", {185, 100}, "icons/home", "HOME", [h] {
        if (h) h->GoToHome();
    });
    IconButton(screen, "LoadoutButton", {540, 100}, "icons/loadout", "LOADOUT", [h] {
        if (h) h->ToggleLoadout();
    });
    IconButton(screen, "RaidButton", {895, 100}, "icons/raid", "RAID", [h] {
        if (h) h->ToggleRaid();
    });
    // The panels come after the header, the daily pin and the buttons, so their backdrops cover
    // all of these. The pin's panel is last and lies above the other two.
    canvas->loadout = BuildLoadout(screen);
    canvas->raid = BuildRaid(screen);
    PinInfo* info = BuildPinInfo(screen);
    parts.pinInfo = info->gameObject();
    parts.canvasMap = screen;
    return screen;
}

// ---- Overlays -----------------------------------------------------------------------

namespace {

// The window starts in the first of the bands set below. A band is a centre and a height: {570,
// 540} covers 300 to 840, {1390, 540} covers 1120 to 1660 and {1785, 260} covers 1655 to 1915.
void BuildDialogue(GameObject* root, GameManagerParts& parts) {
    GameObject* screen = UiKit::Screen(root, "CanvasDialogue", DIALOGUE_LAYER);
    auto* area = screen->AddComponent<Image>();
    area->color = Theme::BACKDROP;
    area->raycastTarget = true;
    auto* panel = screen->AddComponent<CanvasDialogue>();
    // A solid back under the panel picture: the line must not be read over the map's pins.
    Image* back = UiKit::Picture(screen, "WindowBack", {540, 570}, {992, 532}, "", Theme::WINDOW);
    back->cornerRadius = 24;
    GameObject* w = UiKit::Picture(screen, "Window", {540, 570}, {1000, 540}, "ui/panel_dark")->gameObject();
    // The component gets both the window and its back, because the two are siblings: moving or
    // resizing one does not carry the other along. The back is 8 units smaller each way, so it
    // stays 4 units inside the picture's edge.
    panel->window = w;
    panel->windowBack = back->gameObject();
    // Where the box may sit, clear of what a line talks about: above the hand (its usual
    // place), over the upper board, or over the header for a short line when the board is
    // taken (an open backpack).
    panel->bands = {{570, 540}, {1390, 540}, {1785, 260}};
    panel->dialogue = UiKit::Label(w, "Line", {0, 30}, {880, 420}, "", 46, FontFace::Body, Theme::BODY,
                                   TextAlign::MiddleLeft);
    panel->dialogue->bestFit = true;
    Text* marker = UiKit::Label(w, "Proceed", {300, -215}, {340, 70}, "TAP TO GO ON", 40, FontFace::Display,
                                Theme::REWARD, TextAlign::MiddleRight);
    panel->proceed = marker->gameObject();
    panel->proceed->SetActive(false);
    // Above the box, or inside it at its left: built after it, so it is drawn over it.
    panel->image = UiKit::Picture(screen, "Picture", {540, 1130}, {640, 560}, "");
    // Pictures of other proportions are fitted into the 640 by 560 area instead of being
    // stretched. At its first place the area begins at 1130 - 280 = 850, 10 units above the
    // window's top at 840.
    panel->image->preserveAspect = true;
    panel->image->gameObject()->SetActive(false);
    // Switched off only after everything is attached, unlike the map screen, which is switched off
    // before its components are added.
    screen->SetActive(false);
    parts.canvasDialogue = screen;
}

// Builds the one quit panel that the title and the coordinator share. Its backdrop takes taps but
// has no action of its own, so the two buttons are the answers offered here.
void BuildQuit(GameObject* root, GameManagerParts& parts) {
    GameObject* screen = UiKit::Screen(root, "CanvasQuit", QUIT_LAYER);
    auto* dim = screen->AddComponent<Image>();
    dim->color = Theme::BLACK.WithAlpha(0.7f);
    dim->raycastTarget = true;
    auto* quit = screen->AddComponent<CanvasQuit>();
    GameObject* w = UiKit::Picture(screen, "Window", CENTRE, {900, 560}, "ui/panel")->gameObject();
    UiKit::Label(w, "Title", {0, 170}, {800, 110}, "LEAVE FOR NOW?", 84, FontFace::Display, Theme::BODY);
    UiKit::Label(w, "Body", {0, 50}, {800, 100}, "Your map and your stash stay as you last saved them.", 40,
                 FontFace::Body, Theme::MUTED);
    Handle<CanvasQuit> h(quit);
    UiKit::SlabButton(w, "Yes", {-200, -150}, {340, 140}, "QUIT", "ui/button_danger", [h] {
        if (h) h->Yes();
    });
    UiKit::SlabButton(w, "No", {200, -150}, {340, 140}, "STAY", "ui/button", [h] {
        if (h) h->No();
    });
    screen->SetActive(false);
    parts.canvasQuit = screen;
}

} // namespace

// Needs BuildTitle to have run under the same `root`: a missing "CanvasTitle" stops the build.
// BuildQuit has to come before the last step, which reads parts.canvasQuit to find the panel. The
// title keeps a plain pointer to that component, so the quit screen must live as long as the title
// uses it.
void SceneBuilderCampaign::BuildOverlays(GameObject* root, GameManagerParts& parts) {
    BuildDialogue(root, parts);
    BuildQuit(root, parts);
    // The title's quit button asks on the same panel.
    SceneWiring::Get<CanvasTitleScreen>(SceneWiring::Child(root, "CanvasTitle")).canvasQuit =
        &SceneWiring::Get<CanvasQuit>(*parts.canvasQuit);
}

} // namespace talom::game
