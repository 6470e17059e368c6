/*
 * Builds the panels that appear over the board during a run (the use, discard and sell areas, the
 * backpack, the search and the journal) and attaches the components behind the header, board
 * targets, menu bar, hand and canvas. The panels and their drop targets are created inactive, and
 * their objects are recorded in GameManagerParts for other code to show. Later steps read what
 * earlier ones recorded: BuildHand must run before BuildPanels, since the backpack is linked into
 * the hand, and BuildHeaderInfo must run before BuildCanvasInGame if the canvas is to get its area
 * info. Taps and animation events reach the components mostly through handles that are tested
 * before use.
 */
#include "game/scene/SceneBuilderHand.h"

#include "engine/audio/Audio.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/DiscardPanel.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/HoldToInspect.h"
#include "game/encounter/SearchPanel.h"
#include "game/encounter/SellPanel.h"
#include "game/encounter/TargetBackpack.h"
#include "game/encounter/TargetCardUse.h"
#include "game/encounter/TargetDiscard.h"
#include "game/encounter/TargetSell.h"
#include "game/encounter/TargetSlot.h"
#include "game/encounter/UseCardPanel.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/BackpackSlot.h"
#include "game/inventory/MoneyPanel.h"
#include "game/scene/SceneWiring.h"
#include "game/screens/AreaInfo.h"
#include "game/screens/CanvasInGame.h"
#include "game/screens/GameManager.h"
#include "game/screens/Journal.h"
#include "game/screens/Menu.h"

#include <string>

namespace talom::game {

using namespace engine;

namespace {

// The drop areas and panels sit over the board band and the gap above it (y 430 to 1690).
constexpr Vec2 AREA_CENTRE{540, 1070};
// Centred at y 1070, this covers y 690 to 1450 and x 70 to 1010.
constexpr Vec2 AREA_SIZE{940, 760};
constexpr Vec2 BAND_CENTRE = Theme::PANEL_BAND_CENTRE;
constexpr Vec2 BAND_SIZE = Theme::PANEL_BAND_SIZE;
// A panel's window rests at its root and waits this far below when hidden.
constexpr float SLIDE_DROP = 1300;

// Get returns a reference, and its address is handed on so that components can keep the label as a
// pointer.
Text* LabelOf(GameObject* parent, const std::string& name) {
    return &SceneWiring::Get<Text>(parent, name);
}

// A dimmed backdrop over the board band that catches taps meant for the board.
void Backdrop(GameObject* root, Vec2 rootCentre) {
    // The band is given in screen coordinates but the picture is a child of the root, so the
    // root's centre is subtracted. Callers must pass the same centre they gave the root, and must
    // call this before adding the window, so that the window lies on top.
    Image* dim =
        UiKit::Picture(root, "Backdrop", BAND_CENTRE - rootCentre, BAND_SIZE, "", Theme::BACKDROP, true);
    (void)dim;
}

// Slides `window` in from below when its root shows, and out again by "SlideOut".
Animator* Slides(GameObject* root, GameObject* window, std::function<void()> onSlideOutEnd) {
    auto* anim = root->AddComponent<Animator>();
    // The window's present position is taken as its resting place, so it must be in its final
    // place before this call. A window resting at y 0 starts from -1300.
    Vec2 rest{window->transform().localPosition.x, window->transform().localPosition.y};
    Vec2 below{rest.x, rest.y - SLIDE_DROP};
    anim->AddState(Animator::Slide("SlideIn", window, below, rest, 0.3f, Ease::CubicOut));
    AnimatorState out = Animator::Slide("SlideOut", window, rest, below, 0.25f, Ease::CubicIn);
    // The event time equals the length of the slide, so the callback runs when the window has
    // reached the bottom. Change both numbers together. An empty callback adds no event.
    if (onSlideOutEnd) out.events.emplace_back(0.25f, std::move(onSlideOutEnd));
    anim->AddState(std::move(out));
    anim->defaultState = "SlideIn";
    return anim;
}

// A drop area: the panel the player sees and the invisible target that catches the card.
struct DropArea {
    // The panel and the target are separate children of the screen, so either can be switched on
    // without the other.
    GameObject* panel = nullptr;
    GameObject* highlight = nullptr;
    Text* caption = nullptr;
    Text* hint = nullptr;
    GameObject* target = nullptr;
};

// Makes the looks, the animation and the catcher that the three drop areas share. The caller then
// adds its own panel component to `panel` and its own target component to `target`, and links the
// two.
DropArea BuildDropArea(GameObject* screen, const std::string& name, const std::string& sprite,
                       const std::string& caption, Colour captionColour, const std::string& hint) {
    DropArea area;
    area.panel = UiKit::Node(screen, name, AREA_CENTRE, AREA_SIZE);
    area.panel->SetActive(false);
    // A dark plate under the area's outline keeps the words readable over any card.
    Image* plate =
        UiKit::Picture(area.panel, "Plate", {0, 0}, AREA_SIZE, "", Theme::DEEPEST.WithAlpha(0.82f));
    plate->cornerRadius = 24;
    UiKit::Picture(area.panel, "Background", {0, 0}, AREA_SIZE, sprite);
    // A translucent sheet over the whole area, at about 27 percent opacity, with the same corner
    // radius as the plate so that their edges match. It is returned separately because the panel
    // components keep it as their highlight.
    Image* glow =
        UiKit::Picture(area.panel, "Highlight", {0, 0}, AREA_SIZE, "", Theme::REWARD.WithAlpha(70 / 255.f));
    glow->cornerRadius = 24;
    area.highlight = glow->gameObject();
    area.caption = UiKit::Label(area.panel, "Caption", {0, 270}, {860, 130}, caption, 96, FontFace::Display,
                                captionColour);
    area.caption->richText = true;
    area.hint =
        UiKit::Label(area.panel, "Hint", {0, -285}, {860, 70}, hint, 44, FontFace::BodyBold, Theme::BODY);
    // Shown with a quick fade and scale; "Hide" fades it and ends the panel.
    auto* anim = area.panel->AddComponent<Animator>();
    AnimatorState show = Animator::Fade("Show", area.panel, 0, 1, 0.15f, Ease::CubicOut);
    anim->AddState(std::move(show));
    anim->defaultState = "Show";
    AnimatorState hide = Animator::Fade("Hide", area.panel, 1, 0, 0.2f, Ease::CubicIn);
    // The event is made before the caller has added its panel component, so it captures the object
    // and looks for a DropPanel only when the fade has ended. The event time of 0.2 matches the
    // length of the fade.
    Handle<GameObject> panel(area.panel);
    hide.events.emplace_back(0.2f, [panel] {
        if (panel)
            if (DropPanel* p = panel->GetComponent<DropPanel>()) p->Disable();
    });
    anim->AddState(std::move(hide));

    // The catcher has a clear colour, so it shows nothing, and it covers exactly the panel's
    // rectangle. A change to the centre or size must apply to both, or cards would land beside the
    // area the player sees.
    Image* catcher =
        UiKit::Picture(screen, name + "Target", AREA_CENTRE, AREA_SIZE, "", Colour::Clear(), true);
    area.target = catcher->gameObject();
    area.target->SetActive(false);
    return area;
}

// Makes one slot of a slot panel. A tap on the slot's body adds its card to the hand, while the
// small button at its right shows the card's information.
BackpackSlot* BuildSlot(GameObject* slots, const SceneBuilderHand::SlotPanelLook& look, int index, Vec2 at) {
    Image* panel = UiKit::Picture(slots, look.slotName + std::to_string(index), at, {470, 165}, "",
                                  Colour::White(), true);
    panel->cornerRadius = 20;
    GameObject* o = panel->gameObject();
    auto* slot = o->AddComponent<BackpackSlot>();
    slot->image = panel;
    slot->empty = look.emptyIcon;
    slot->icon = UiKit::Picture(o, "Icon", {-165, 0}, {110, 110}, "");
    slot->textUI = UiKit::Label(o, "Name", {25, 0}, {250, 130}, "Empty", 38, FontFace::BodyBold, Theme::BODY,
                                TextAlign::MiddleLeft);
    // Both buttons share this handle to the slot component, not to a card, so what they act on is
    // whatever the slot holds at the time of the tap.
    Handle<BackpackSlot> handle(slot);
    o->AddComponent<Button>()->onClick.AddListener([handle] {
        if (handle) handle->AddToHand();
    });
    UiKit::SlabButton(o, "Info", {185, 0}, {84, 84}, "", "icons/info", [handle] {
        if (handle) handle->ShowInfo();
    });
    // Puts the new slot into its state without a card. It comes last, when the image, icon, text
    // and empty icon have all been set.
    slot->RemoveCard();
    return slot;
}

void BuildBackpack(GameObject* screen, GameManager* gm, GameManagerParts& parts) {
    SceneBuilderHand::SlotPanelLook look{"Backpack",
                                         "BACKPACK",
                                         "Tap a card to take it. Drop a card here to keep it.",
                                         "BackpackSlot",
                                         "icons/menu_backpack",
                                         Backpack::MAX_SLOT};
    // Filled by the lambda below. BuildSlotPanel knows the component only as a SlotPanel, and this
    // keeps the Backpack type for the calls further down. Capturing the local by reference works
    // because BuildSlotPanel calls the lambda before it returns and does not keep it.
    Backpack* backpack = nullptr;
    SceneBuilderHand::BuiltSlotPanel built = SceneBuilderHand::BuildSlotPanel(
        screen, look, [&backpack](GameObject* root) { return backpack = root->AddComponent<Backpack>(); },
        [gm] {
            // The close button goes through the game manager and not straight to the panel.
            // Without a manager it does nothing.
            if (gm) gm->ToggleBackpack();
        });
    parts.backpack = built.root;
    parts.backpackTargeter = built.target;
    // It shows the save's backpack from the start (the run screen loads it again when shown).
    backpack->LoadSaved();
    // The hand, built first, draws its cards from the backpack.
    if (!parts.handCards) throw SceneWiring::Missing("the backpack is built before the hand it fills");
    // The link is made here and not in BuildHand, because the backpack does not exist when the
    // hand is built. A missing hand throws above, so a wrong build order shows at once.
    SceneWiring::Get<HandCards>(*parts.handCards).backpack = backpack;
}

void BuildDropAreas(GameObject* screen, GameManagerParts& parts) {
    // Each area follows the same pattern: build the shared parts, add the panel component, hand it
    // the labels it changes, point the target at it, and record both objects in the parts.
    DropArea use = BuildDropArea(screen, "UseCardPanel", "ui/drop_use", "USE", Theme::SUCCESS,
                                 "Drop the card here to use it");
    auto* usePanel = use.panel->AddComponent<UseCardPanel>();
    usePanel->highlight = use.highlight;
    // Only the use area passes its hint label to its panel. In the other two areas the hint keeps
    // its fixed text.
    usePanel->hint = use.hint;
    use.target->AddComponent<TargetCardUse>()->useCardArea = usePanel;
    parts.useCardPanel = use.panel;
    parts.useCardTargeter = use.target;

    DropArea discard = BuildDropArea(screen, "DiscardPanel", "ui/drop_discard", "DISCARD", Theme::RED,
                                     "Drop a card here to throw it away");
    auto* discardPanel = discard.panel->AddComponent<DiscardPanel>();
    discardPanel->highlight = discard.highlight;
    discard.target->AddComponent<TargetDiscard>()->discardArea = discardPanel;
    parts.discardPanel = discard.panel;
    parts.discardTargeter = discard.target;

    DropArea sell = BuildDropArea(screen, "SellPanel", "ui/drop_sell", "SELL", Theme::BODY,
                                  "Drop the card here to sell it");
    auto* sellPanel = sell.panel->AddComponent<SellPanel>();
    sellPanel->highlight = sell.highlight;
    // The large "SELL" caption doubles as the price label, so the panel can replace the word set
    // above.
    sellPanel->sellPrice = sell.caption;
    sell.target->AddComponent<TargetSell>()->sellArea = sellPanel;
    parts.sellPanel = sell.panel;
    parts.sellTargeter = sell.target;
}

// The window with the card's picture, its name and a progress bar. It gets no slide animation,
// unlike the journal and the backpack.
void BuildSearchPanel(GameObject* screen, GameManagerParts& parts) {
    const Vec2 centre{540, 1050};
    GameObject* root = UiKit::Node(screen, "SearchPanel", centre, {760, 860});
    root->SetActive(false);
    Backdrop(root, centre);
    GameObject* w = UiKit::Picture(root, "Window", {0, 0}, {760, 860}, "ui/panel_dark")->gameObject();
    UiKit::Label(w, "Title", {0, 350}, {700, 100}, "SEARCHING...", 84, FontFace::Display, Theme::BODY);
    auto* panel = root->AddComponent<SearchPanel>();
    panel->imageCard = UiKit::Picture(w, "Card", {0, 40}, {280, 392}, "");
    panel->imageCard->preserveAspect = true;
    // The picture is a board card's size: its name sits where the board card's does.
    panel->cardName = UiKit::Label(panel->imageCard->gameObject(), "Name", {0, -154}, {240, 56}, "", 30,
                                   FontFace::BodyBold, Theme::BODY);
    GameObject* frame =
        UiKit::Picture(w, "ProgressFrame", {0, -270}, {600, 60}, "ui/progress_frame")->gameObject();
    // The fill is 580 by 40 in a frame of 600 by 60, which leaves a margin of 10 on each side. It
    // grows from the left and starts empty.
    panel->progress = UiKit::Picture(frame, "Progress", {0, 0}, {580, 40}, "ui/progress_fill");
    panel->progress->fillOrigin = Image::FillOrigin::Left;
    panel->progress->fillAmount = 0;
    parts.searchPanel = root;
}

void BuildJournal(GameObject* screen, GameManagerParts& parts) {
    const Vec2 centre{540, 1060};
    GameObject* root = UiKit::Node(screen, "Journal", centre, {960, 1200});
    root->SetActive(false);
    Backdrop(root, centre);
    GameObject* w = UiKit::Picture(root, "Window", {0, 0}, {960, 1200}, "ui/panel")->gameObject();
    auto* journal = root->AddComponent<Journal>();
    UiKit::Label(w, "Heading", {0, 520}, {880, 90}, "JOURNAL", 84, FontFace::Display, Theme::REWARD);
    journal->pageTitle =
        UiKit::Label(w, "PageTitle", {0, 410}, {880, 90}, "", 60, FontFace::Display, Theme::BODY);
    journal->pageBody = UiKit::Label(w, "PageBody", {0, 20}, {860, 660}, "", 44, FontFace::Body, Theme::BODY,
                                     TextAlign::UpperLeft);
    // Lets a long page shrink from size 44 to no less than 36 to fit its box of 860 by 660.
    journal->pageBody->bestFit = true;
    journal->pageBody->minFontSize = 36;
    journal->pageNumber =
        UiKit::Label(w, "PageNumber", {0, -480}, {300, 80}, "", 52, FontFace::Display, Theme::MUTED);
    // The page buttons only ask the journal to turn. What happens at the first and last page is
    // decided there.
    Handle<Journal> handle(journal);
    UiKit::SlabButton(w, "Previous", {-300, -480}, {220, 120}, "<", "ui/button", [handle] {
        if (handle) handle->PreviousPage();
    });
    UiKit::SlabButton(w, "Next", {300, -480}, {220, 120}, ">", "ui/button", [handle] {
        if (handle) handle->NextPage();
    });
    // No callback is passed, so the journal's slide out carries no event at its end.
    Slides(root, w, {});
    parts.journal = root;
}

} // namespace

// Expects the header to hold its labels "AreaName", "AreaWave" and "Money" already, and finds them
// by these exact names. The header itself is recorded as the area info object, from which
// BuildCanvasInGame later fetches the component.
void SceneBuilderHand::BuildHeaderInfo(GameObject* header, GameManagerParts& parts) {
    auto* info = header->AddComponent<AreaInfo>();
    info->areaName = LabelOf(header, "AreaName");
    info->areaWave = LabelOf(header, "AreaWave");
    parts.areaInfo = header;
    if (Text* label = LabelOf(header, "Money")) {
        // The money component sits on the label's own object, not on the header.
        auto* money = label->gameObject()->AddComponent<MoneyPanel>();
        money->money = label;
        money->sfxAddMoney.name = "sfx/money";
    }
}

void SceneBuilderHand::BuildBoardTarget(GameObject* target, CardSlot* slot) {
    // The target passes taps on itself; a plain button here would tap the slot twice.
    if (auto* button = target->GetComponent<Button>()) {
        // The listeners are removed as well as the button disabled, so enabling it again would not
        // bring the old action back.
        button->onClick.RemoveAllListeners();
        button->SetEnabled(false);
    }
    // Both components must refer to the same slot: one handles the target itself, the other the
    // holding of a finger on it.
    target->AddComponent<TargetSlot>()->cardSlot = slot;
    target->AddComponent<HoldToInspect>()->cardSlot = slot;
}

void SceneBuilderHand::BuildMenu(GameObject* bar, const std::vector<Button*>& buttons, Board* board,
                                 Exit* exit) {
    auto* menu = bar->AddComponent<Menu>();
    menu->board = board;
    menu->exit = exit;
    // The list is stored as given, null entries included. The loop below skips those when it wires
    // the buttons.
    menu->buttons = buttons;
    Handle<Menu> handle(menu);
    for (Button* b : buttons) {
        if (!b) continue;
        // The object's name picks the action, and it is copied into the callback, so renaming the
        // object later has no effect. The match is exact, and a button with another name does
        // nothing when tapped.
        const std::string name = b->gameObject()->name;
        // Clears earlier listeners first, so one tap causes one action even if the button was
        // wired before. Toggles called twice would cancel each other out.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([handle, name] {
            if (!handle) return;
            if (name == "Exit")
                handle->Exit();
            else if (name == "Discard")
                handle->ToggleDiscard();
            else if (name == "Journal")
                handle->ToggleJournal();
            else if (name == "Backpack")
                handle->ToggleBackpack();
        });
    }
}

// Needs children called "CardsArea" and "DrawArea" under the hand, and keeps pointers to their
// transforms. The `backpack` field is left for BuildBackpack to fill.
void SceneBuilderHand::BuildHand(GameObject* hand, GameManagerParts& parts) {
    auto* cards = hand->AddComponent<HandCards>();
    cards->cardsArea = &SceneWiring::Child(hand, "CardsArea").transform();
    cards->drawArea = &SceneWiring::Child(hand, "DrawArea").transform();
    parts.handCards = hand;
}

// The hand must have been built before this, or BuildBackpack throws. The order of the calls also
// sets the order of the siblings on the screen.
void SceneBuilderHand::BuildPanels(GameObject* screen, GameManager* gm, GameManagerParts& parts) {
    BuildDropAreas(screen, parts);
    BuildBackpack(screen, gm, parts);
    BuildSearchPanel(screen, parts);
    BuildJournal(screen, parts);
}

void SceneBuilderHand::BuildCanvasInGame(GameObject* screen, const GameManagerParts& parts, Board* board) {
    auto* canvas = screen->AddComponent<CanvasInGame>();
    canvas->board = board;
    // Copied at this moment, so the board target must be in the parts before the call. The same
    // holds for the area info, which is left unset when no header was recorded.
    canvas->boardTargeter = parts.boardCardTargeter;
    if (parts.areaInfo) canvas->areaInfo = parts.areaInfo->GetComponent<AreaInfo>();
}

// Builds a panel with a scrolling grid of card slots, its slide animation, its close button and
// its drop target. The caller supplies the texts, the slot count and, through `addPanel`, the
// concrete component. Only the fields of the common SlotPanel base are set here.
SceneBuilderHand::BuiltSlotPanel
SceneBuilderHand::BuildSlotPanel(GameObject* screen, const SlotPanelLook& look,
                                 const std::function<SlotPanel*(GameObject*)>& addPanel,
                                 std::function<void()> onClose) {
    const Vec2 centre{540, 1050};
    GameObject* root = UiKit::Node(screen, look.name, centre, {1000, 1180});
    root->SetActive(false);
    Backdrop(root, centre);
    Image* window = UiKit::Picture(root, "Background", {0, 0}, {1000, 1180}, "ui/panel");
    GameObject* w = window->gameObject();
    UiKit::Label(w, "Title", {-170, 520}, {560, 100}, look.title, 84, FontFace::Display, Theme::BODY,
                 TextAlign::MiddleLeft);
    Text* items = UiKit::Label(w, "Items", {190, 520}, {300, 90}, "Items: 0/10", 52, FontFace::Display,
                               Theme::MUTED, TextAlign::MiddleRight);
    UiKit::Label(w, "Hint", {0, 440}, {900, 60}, look.hint, 36, FontFace::Body, Theme::MUTED);
    GameObject* viewport = UiKit::Node(w, "Viewport", {0, -75}, {960, 930});
    // Clips the slots to the viewport, so rows scrolled out of it do not show over the title or
    // below the window.
    viewport->AddComponent<RectMask>();
    GameObject* slots = UiKit::Node(viewport, "Slots", {0, 0}, {960, 930});
    for (int i = 0; i < look.slotCount; ++i) {
        // Even indexes go left and odd ones right, and each pair shares a row 185 below the last.
        // Slot 5 is at x 243 and y 370 - 2 * 185 = 0. Ten slots make five rows from 370 to -370,
        // which just fit the viewport's height of 930.
        float x = i % 2 == 0 ? -243.f : 243.f;
        float y = 370.f - static_cast<float>(i / 2) * 185.f; // NOLINT(bugprone-integer-division): the row
        BuildSlot(slots, look, i, {x, y});
    }
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->content = slots;
    scroll->viewport = viewport;

    auto* audio = root->AddComponent<AudioSource>();
    // Must return the component it added to the root, because the fields are filled through that
    // pointer straight away. The grid and the sound source exist by now, so they can be linked at
    // once.
    SlotPanel* panel = addPanel(root);
    panel->verticalPanel = slots;
    panel->scrollRect = scroll;
    panel->textItems = items;
    panel->store.name = "sfx/backpack_store";
    panel->open.name = "sfx/backpack_open";
    panel->close.name = "sfx/backpack_close";
    panel->audioSource = audio;
    Handle<SlotPanel> handle(panel);
    // The panel is disabled by the event at the end of "SlideOut", so the window stays visible
    // while it moves away.
    panel->anim = Slides(root, w, [handle] {
        if (handle) handle->Disable();
    });
    UiKit::SlabButton(w, "Close", {440, 520}, {90, 90}, "", "icons/close", std::move(onClose));

    // While a card is held over the panel, it lights up; letting go stores it.
    Image* catcher =
        UiKit::Picture(screen, look.name + "Target", centre, {1000, 1180}, "", Colour::Clear(), true);
    auto* target = catcher->gameObject()->AddComponent<TargetBackpack>();
    target->backpackBG = window;
    target->backpackBGIdle = Colour::White();
    target->backpackBGActive = Theme::BACKPACK_LIT;
    catcher->gameObject()->SetActive(false);
    return {root, panel, catcher->gameObject()};
}

} // namespace talom::game
