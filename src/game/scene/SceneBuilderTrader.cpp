#include "game/scene/SceneBuilderTrader.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"
#include "game/data/Database.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/HoldToInspect.h"
#include "game/inventory/CardSlotTrader.h"
#include "game/inventory/Trader.h"
#include "game/narrative/EventContent.h"
#include "game/narrative/EventManager.h"
#include "game/narrative/EventPanel.h"
#include "game/presentation/AudioManager.h"
#include "game/scene/CardViewTemplate.h"
#include "game/scene/SceneWiring.h"
#include "game/screens/GameManager.h"

#include <array>
#include <string>

namespace talom::game {

using namespace engine;

namespace {

// The trader covers the board band and the gap above it (y 430 to 1690); its window is a
// little narrower.
constexpr Vec2 BAND_CENTRE = Theme::PANEL_BAND_CENTRE;
constexpr Vec2 BAND_SIZE = Theme::PANEL_BAND_SIZE;
constexpr Vec2 TRADER_WINDOW{1010, 1250};
// Stock cards are drawn smaller than on the board, with their price plate below.
constexpr float SLOT_SCALE = 0.68f;
constexpr std::array<float, 3> COLUMNS{-320, 0, 320};
constexpr std::array<float, 3> ROWS{285, -75, -435};
// The event panel's window.
constexpr Vec2 EVENT_WINDOW{960, 1580};
constexpr float EVENT_WINDOW_Y = 1010;
// The event panel draws over the hand and every panel of the run screen.
constexpr int EVENT_LAYER = 400;

// One stock slot: the slot picture, its price plate (price, units left) and its labels.
GameObject* BuildStockSlot(GameObject* grid, int i) {
    Vec2 at{COLUMNS[i % 3], ROWS[i / 3]};
    Image* slotImage = UiKit::Picture(grid, "TraderSlot" + std::to_string(i), at,
                                      {CardViewTemplate::WIDTH, CardViewTemplate::HEIGHT}, "ui/slot");
    GameObject* slotObject = slotImage->gameObject();
    slotObject->transform().localScale = {SLOT_SCALE, SLOT_SCALE, 1};
    auto* slot = slotObject->AddComponent<CardSlot>();
    slot->isTrader = true;
    auto* labels = slotObject->AddComponent<CardSlotTrader>();
    // In slot units (drawn at 72 %): the plate straddles the card's lower edge.
    GameObject* plate =
        UiKit::Picture(slotObject, "PricePlate", {0, -236}, {340, 96}, "ui/panel_plate")->gameObject();
    labels->price = UiKit::Label(plate, "Price", {-50, 0}, {210, 84}, "", 72, FontFace::Display, Theme::MONEY,
                                 TextAlign::MiddleLeft);
    labels->priceColour = Theme::MONEY;
    labels->soldOutColour = Theme::RED;
    labels->stocks = UiKit::Label(plate, "Stocks", {72, 2}, {76, 80}, "", 64, FontFace::Display, Theme::BODY,
                                  TextAlign::MiddleRight);
    UiKit::Label(plate, "Left", {142, 0}, {60, 70}, "LEFT", 52, FontFace::Display, Theme::MUTED,
                 TextAlign::MiddleLeft);
    return slotObject;
}

// A small round button with an icon.
Button* IconButton(GameObject* parent, const std::string& name, Vec2 at, const std::string& icon,
                   std::function<void()> onClick) {
    Button* b = UiKit::SlabButton(parent, name, at, {120, 120}, "", "ui/button_round", std::move(onClick));
    UiKit::Picture(b->gameObject(), "Icon", {0, 0}, {72, 72}, icon);
    return b;
}

// Dims an option's caption and slab while the option cannot be taken (the button's own
// state tint is not drawn by every renderer).
class OptionLook : public Component {
  public:
    Button* button = nullptr;
    Text* caption = nullptr;
    Image* slab = nullptr;
    void Update() override {
        float alpha = button && !button->interactable() ? 0.25f : 1.f;
        if (caption) caption->color.a = alpha;
        if (slab) slab->color.a = alpha < 1 ? 0.45f : 1.f;
    }
};

// An option button of the event panel.
Button* OptionButton(GameObject* parent, int i, Text*& caption, std::function<void()> onClick) {
    Button* b = UiKit::SlabButton(parent, "Option" + std::to_string(i + 1), {0, 60 - i * 118.f}, {860, 104},
                                  "", "ui/button", std::move(onClick));
    caption =
        UiKit::Label(b->gameObject(), "Caption", {0, 0}, {820, 90}, "", 50, FontFace::Display, Theme::BODY);
    caption->minFontSize = 34;
    auto* look = b->gameObject()->AddComponent<OptionLook>();
    look->button = b;
    look->caption = caption;
    look->slab = b->GetComponent<Image>();
    return b;
}

} // namespace

Trader* SceneBuilderTrader::BuildTrader(GameObject* screen, GameManagerParts& parts) {
    Handle<Trader> trader;
    auto panel = UiKit::ModalPanel(screen, "Trader", TRADER_WINDOW, 960, [](GameObject* p) {
        if (auto* t = p->GetComponent<Trader>()) t->Disable();
    });
    // The panel covers the board band only: the hand stays in reach for selling.
    panel.root->transform().localPosition = {BAND_CENTRE.x, BAND_CENTRE.y, 0};
    panel.root->transform().sizeDelta = BAND_SIZE;
    GameObject* w = panel.window;
    auto* component = panel.root->AddComponent<Trader>();
    component->anim = panel.anim;
    trader = component;
    // A stock card shows whole, so its name may run the spine's full length: every name
    // then keeps the spine's full size, 36 canvas units or more at the counter's scale.
    component->dressCard = [](GameObject* view) {
        if (GameObject* spine = view->Find("NamePanel/Spine")) {
            spine->transform().sizeDelta = CardViewTemplate::SPINE_FULL;
            spine->transform().localPosition = Vec3(CardViewTemplate::SPINE_FULL_AT);
        }
    };

    UiKit::Label(w, "Title", {0, 545}, {600, 110}, "TRADER", 84, FontFace::Display, Theme::BODY);
    // The hint keeps between the (i) and close buttons, on two lines under the title.
    Text* hint = UiKit::Label(w, "Hint", {0, 472}, {680, 88},
                              "Tap a card to buy it. Drag one from your hand or backpack to sell it.", 36,
                              FontFace::Body, Theme::MUTED);
    hint->bestFit = true;
    hint->minFontSize = 36;
    IconButton(w, "SellInfo", {-420, 545}, "icons/info", [trader] {
        if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
        if (trader) trader->ShowSellInfo();
    });
    IconButton(w, "Close", {420, 545}, "icons/close", [trader] {
        if (trader) trader->Close();
    });

    GameObject* grid = UiKit::Node(w, "Grid", {0, 0}, {1000, 1100});
    GameObject* targets = UiKit::Node(w, "TraderTargets", {0, 0}, {1000, 1100});
    for (int i = 0; i < SLOTS; ++i) {
        GameObject* slotObject = BuildStockSlot(grid, i);
        // The tap target over the slot's card.
        Image* target =
            UiKit::Picture(targets, "TraderTarget" + std::to_string(i), {COLUMNS[i % 3], ROWS[i / 3]},
                           {CardViewTemplate::WIDTH * SLOT_SCALE, CardViewTemplate::HEIGHT * SLOT_SCALE}, "",
                           Theme::INVISIBLE, true);
        Handle<CardSlot> slot(slotObject->GetComponent<CardSlot>());
        target->gameObject()->AddComponent<HoldToInspect>()->cardSlot = slot.get();
        target->gameObject()->AddComponent<Button>()->onClick.AddListener([slot] {
            if (slot) slot->Tap();
        });
    }
    targets->SetActive(false);
    component->grid = grid;
    component->PublishPorts();
    parts.trader = panel.root;
    parts.traderTargeter = targets;
    return component;
}

EventPanel* SceneBuilderTrader::BuildEventPanel(GameObject* screen) {
    auto built = UiKit::ModalPanel(screen, "EventPanel", EVENT_WINDOW, EVENT_WINDOW_Y, [](GameObject* p) {
        if (auto* e = p->GetComponent<EventPanel>()) e->Disable();
    });
    auto* canvas = built.root->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = EVENT_LAYER;
    GameObject* w = built.window;
    // A solid back inside the frame: the story is not read over the board.
    UiKit::Picture(w, "WindowBack", {0, 0}, {EVENT_WINDOW.x - 36, EVENT_WINDOW.y - 36}, "", Theme::WINDOW)
        ->cornerRadius = 40;
    auto* panel = built.root->AddComponent<EventPanel>();
    panel->anim = built.anim;

    // The picture, seen through a window of its own at the top of the panel.
    GameObject* frame =
        UiKit::Picture(w, "PictureFrame", {0, 520}, {884, 464}, "", Theme::BORDER)->gameObject();
    GameObject* view = UiKit::Node(frame, "PictureView", {0, 0}, {876, 456});
    view->AddComponent<RectMask>();
    panel->image = UiKit::Picture(view, "Picture", {0, -60}, {876, 1557}, "");
    UiKit::Picture(view, "Shade", {0, -168}, {876, 120}, "", Theme::SHADE);

    panel->name = UiKit::Label(w, "Name", {0, 225}, {860, 100}, "", 84, FontFace::Display, Theme::REWARD);
    panel->desc = UiKit::Label(w, "Desc", {0, 20}, {860, 300}, "", 44, FontFace::Body, Theme::BODY);
    panel->desc->minFontSize = 36;

    panel->optionPanel = UiKit::Node(w, "Options", {0, -300}, {880, 480});
    std::array<Text*, 4> captions{};
    Handle<EventPanel> handle(panel);
    std::array<std::function<void()>, 4> choose = {[handle] {
                                                       if (handle) handle->Option1();
                                                   },
                                                   [handle] {
                                                       if (handle) handle->Option2();
                                                   },
                                                   [handle] {
                                                       if (handle) handle->Option3();
                                                   },
                                                   [handle] {
                                                       if (handle) handle->Option4();
                                                   }};
    for (int i = 0; i < 4; ++i)
        panel->buttons[i] = OptionButton(panel->optionPanel, i, captions[i], choose[i]);
    panel->textOption1 = captions[0];
    panel->textOption2 = captions[1];
    panel->textOption3 = captions[2];
    panel->textOption4 = captions[3];
    panel->textProceed = UiKit::Label(w, "Proceed", {0, -250}, {600, 70}, "TAP TO CONTINUE", 44,
                                      FontFace::Display, Theme::REWARD);
    panel->textProceed->gameObject()->SetActive(false);
    return panel;
}

void SceneBuilderTrader::BuildEventManager(EventPanel* panel, std::vector<EventPtr> events) {
    // The manager lives as long as the program, so an event does not come back until every
    // other one has been shown.
    GameObject* o =
        GameObject::Create("EventManager", &SceneWiring::Deep(Engine::Current()->root(), "Singletons"));
    auto* manager = o->AddComponent<EventManager>();
    manager->eventPanel = panel;
    manager->events = std::move(events);
}

void SceneBuilderTrader::BuildPanels(GameObject* screen, GameManagerParts& parts,
                                     std::vector<EventPtr> events) {
    BuildTrader(screen, parts);
    BuildEventManager(BuildEventPanel(screen), std::move(events));
}

} // namespace talom::game
