/*
 * Builds the whole game scene in code under the current engine's root: singletons, screens, panels
 * and overlays, with their pictures, sounds and button actions. Build runs the builders in a fixed
 * order and passes a Scene that collects what later ones need; its parts gather panels and
 * factories until GameManager::Wire takes them, and references between screens wait in SceneWiring
 * until the end. Parts, wiring and content live on Build's stack, so their pointers are cleared
 * before the Scene is returned. FindLocation and StartLocation then put a built scene into a run.
 */
#include "game/scene/SceneBuilder.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiKit.h"
#include "game/ads/AdManager.h"
#include "game/data/Database.h"
#include "game/data/Lessons.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/Clawed.h"
#include "game/encounter/DeathPanel.h"
#include "game/encounter/EKG.h"
#include "game/encounter/Exit.h"
#include "game/encounter/ExitInfo.h"
#include "game/encounter/ExitWarning.h"
#include "game/encounter/LevelClearInfo.h"
#include "game/encounter/Status.h"
#include "game/history/RunHistory.h"
#include "game/online/Leaderboard.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CanvasInfo.h"
#include "game/presentation/TextSlideOut.h"
#include "game/replay/Replays.h"
#include "game/scene/CardViewTemplate.h"
#include "game/scene/HouseAdverts.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/SceneBuilderCampaign.h"
#include "game/scene/SceneBuilderComforts.h"
#include "game/scene/SceneBuilderHand.h"
#include "game/scene/SceneBuilderHome.h"
#include "game/scene/SceneBuilderOnline.h"
#include "game/scene/SceneBuilderTrader.h"
#include "game/scene/SceneBuilderTutorial.h"
#include "game/scene/SceneContent.h"
#include "game/scene/SceneWiring.h"
#include "game/screens/CanvasFader.h"
#include "game/screens/GameManager.h"
#include "game/settings/SettingsManager.h"

#include <array>

namespace talom::game {

using namespace engine;

namespace {

constexpr Vec2 SCREEN = Theme::CANVAS;
// The death panel draws over the run screen's every layer (events 400, a held card 500).
constexpr int DEATH_LAYER = 850;

// The music flag also decides looping, so a looping sound effect would need a parameter of its
// own.
AudioSource* NamedSource(GameObject* parent, const std::string& name, const std::string& clip,
                         bool music = false) {
    GameObject* o = GameObject::Create(name, parent);
    auto* s = o->AddComponent<AudioSource>();
    s->clip.name = clip;
    s->isMusic = music;
    s->loop = music;
    return s;
}

// Centred on the window, with y counted from its middle. At 820 wide the text keeps 50 units clear
// on either side of the 920 wide windows in BuildPanels.
Text* PanelText(GameObject* window, const std::string& name, float y, float height, const std::string& text,
                float size, FontFace face, Colour colour) {
    return UiKit::Label(window, name, {0, y}, {820, height}, text, size, face, colour);
}

// A bar: its frame and the fill image the status tweens.
Image* Bar(GameObject* parent, const std::string& name, Vec2 pos, const std::string& icon,
           const std::string& fill, Text** numbers) {
    // The icon's centre lies 260 left of the bar's. The frame reaches 210 left and half the icon
    // is 32, which leaves a gap of 18 between them.
    UiKit::Picture(parent, name + "Icon", {pos.x - 260, pos.y}, {64, 64}, icon);
    Image* frame = UiKit::Picture(parent, name + "Frame", pos, {420, 44}, "ui/bar_frame");
    Image* bar = UiKit::Picture(frame->gameObject(), name, {0, 0}, {420, 44}, fill);
    // The fill has the frame's full size and shows only its left share, so a change of value
    // alters fillAmount and not the layout.
    bar->fillOrigin = Image::FillOrigin::Left;
    bar->fillAmount = 0;
    // "16 / 20" on the bar, white with a dark outline so it reads on the fill and the frame.
    Text* label = UiKit::Label(frame->gameObject(), name + "Numbers", {0, 0}, {400, 52}, "", 44,
                               FontFace::Display, Theme::BODY);
    label->wordWrap = false;
    auto* outline = label->gameObject()->AddComponent<Outline>();
    outline->effectColor = Theme::BLACK.WithAlpha(0.9f);
    outline->effectDistance = {3, -3};
    *numbers = label;
    // The caller gets two things: the fill as the result and the label through numbers, which is
    // written without a test and so must not be null.
    return bar;
}

} // namespace

// Serves as a factory: BuildSingletons stores it in the parts, and every call makes a new object
// under the given parent. The text is left empty, and it is no raycast target, so it does not take
// a tap meant for what lies under it.
GameObject* SceneBuilder::BuildTextSlideOut(GameObject* parent) {
    GameObject* o = UiKit::Node(parent, "TextSlideOut", {0, 0}, {700, 110});
    auto* text = o->AddComponent<Text>();
    text->font = FontFace::Display;
    text->fontSize = 60;
    text->wordWrap = false;
    text->raycastTarget = false;
    // A full dark outline: a red "-3" must read on the red HP bar as well as on a card.
    auto* outline = o->AddComponent<Outline>();
    outline->effectColor = Theme::OUTLINE_INK;
    outline->effectDistance = {4, -4};
    o->AddComponent<TextSlideOut>();
    return o;
}

// Needs scene.parts set beforehand, and sets scene.gameManager for the builders after it. Build
// finds the "Singletons" node again by that name to add the ad manager, so the name must match
// there.
void SceneBuilder::BuildSingletons(GameObject* root, Scene& scene) {
    GameObject* singletons = GameObject::Create("Singletons", root);
    GameObject::Create("Database", singletons)->AddComponent<Database>();
    GameObject::Create("Settings", singletons)->AddComponent<SettingsManager>();
    GameObject::Create("RunHistory", singletons)->AddComponent<RunHistory>();

    GameObject* audioObject = GameObject::Create("AudioManager", singletons);
    auto* audio = audioObject->AddComponent<AudioManager>();
    // The one source built as looping music. It has no clip of its own here; the home, map and
    // title tracks are named further down.
    audio->bgm = NamedSource(audioObject, "Music", "", true);
    audio->source1 = NamedSource(audioObject, "Source1", "");
    audio->source2 = NamedSource(audioObject, "Source2", "");
    audio->button = NamedSource(audioObject, "Button", "sfx/ui_button");
    audio->slide = NamedSource(audioObject, "Slide", "sfx/ui_slide");
    audio->invalid = NamedSource(audioObject, "Invalid", "sfx/ui_invalid");
    audio->home.name = "music/home";
    audio->map.name = "music/map";
    audio->title.name = "music/title";

    GameObject* gmObject = GameObject::Create("GameManager", singletons);
    scene.gameManager = gmObject->AddComponent<GameManager>();
    // Factories, not finished objects: each call builds a fresh view. They capture nothing, so
    // they stay valid after Build's locals are gone.
    scene.parts->cardTemplate = [](GameObject* parent) { return CardViewTemplate::Build(parent); };
    scene.parts->textSlideOut = [](GameObject* parent) { return BuildTextSlideOut(parent); };
    scene.parts->facedownSprite = "cards/back";
}

// Without a service no AdManager exists at all. With noAds it does exist, but banner, interstitial
// and reward adverts are all disabled, so the two cases look different to code that asks for the
// manager.
void SceneBuilder::BuildAdManager(GameObject* singletons, const Options& options) {
    if (!options.adService) return;
    auto* ads = GameObject::Create("AdManager", singletons)->AddComponent<AdManager>();
    ads->service = options.adService;
    ads->disableBannerAds = options.noAds;
    ads->disableInterstitialAds = options.noAds;
    ads->disableRewardAds = options.noAds;
}

// Reads the process-wide launch options at the moment of the call, so whoever wants other switches
// has to set them first, as ReplayApp::BuildGame does with a session's flags. The advert service
// is made even with noAds; BuildAdManager does the disabling.
SceneBuilder::Options SceneBuilder::GameOptions() {
    const LaunchOptions& app = LaunchOptions::Current();
    Options options;
    options.debug = app.debug;
    options.noAds = app.noAds;
    // The house adverts draw from the session's seed, so a replay meets the same adverts.
    options.adService = HouseAdverts::MakeService(Replays::AdvertSeed());
    return options;
}

// The header covers y 1690 to 1920 at the top of the screen. Positions of the things in it are
// offsets from its centre, so moving the header moves them all.
void SceneBuilder::BuildHeader(GameObject* screen, GameManagerParts& parts) {
    GameObject* header =
        UiKit::Picture(screen, "Header", {540, 1805}, {1080, 230}, "ui/header")->gameObject();
    // The header's name, wave and money labels (the header and money panel keep them).
    UiKit::Label(header, "AreaName", {-240, 60}, {520, 80}, "", 64, FontFace::Display, Theme::BODY,
                 TextAlign::MiddleLeft);
    UiKit::Label(header, "AreaWave", {110, 60}, {200, 70}, "", 48, FontFace::Display, Theme::MUTED,
                 TextAlign::MiddleLeft);
    UiKit::Picture(header, "MoneyIcon", {300, 60}, {64, 64}, "icons/money");
    UiKit::Label(header, "Money", {420, 60}, {170, 80}, "", 64, FontFace::Display, Theme::MONEY,
                 TextAlign::MiddleRight);

    // The vitals: tap them for the numbers.
    Image* statusArea = UiKit::Picture(header, "Status", {-120, -55}, {800, 120}, "", Theme::INVISIBLE, true);
    GameObject* statusObject = statusArea->gameObject();
    // Sits on an invisible picture made to catch taps, so the whole 800 by 120 area answers and
    // not just the drawn bars.
    auto* status = statusObject->AddComponent<Status>();
    // Bar also fills in the number label through the last argument. The two bars are 54 apart and
    // 44 high, which leaves 10 units between them.
    status->hpBar = Bar(statusObject, "HPBar", {-70, 27}, "icons/hp", "ui/bar_hp", &status->hpNumbers);
    status->avBar = Bar(statusObject, "AVBar", {-70, -27}, "icons/av", "ui/bar_av", &status->avNumbers);

    Image* monitor = UiKit::Picture(statusObject, "EKG", {290, 0}, {220, 110}, "ekg/fine_bg");
    Image* trace = UiKit::Picture(monitor->gameObject(), "Trace", {0, 0}, {220, 110}, "ekg/fine_trace");
    // The component is on the trace and is given the monitor as bg, so it can reach both pictures.
    // Each state below names a pair, the background first and the trace second; a swapped pair
    // would put the wrong picture on each.
    auto* ekg = trace->gameObject()->AddComponent<EKG>();
    ekg->bg = monitor;
    ekg->fine = {"ekg/fine_bg", "ekg/fine_trace"};
    ekg->caution = {"ekg/caution_bg", "ekg/caution_trace"};
    ekg->serious = {"ekg/serious_bg", "ekg/serious_trace"};
    ekg->danger = {"ekg/danger_bg", "ekg/danger_trace"};
    ekg->dead = {"ekg/dead_bg", "ekg/dead_trace"};
    status->ekg = ekg;

    Image* values = UiKit::Picture(statusObject, "Values", {505, 0}, {310, 100}, "ui/panel_plate");
    status->valuesPanel = values->gameObject();
    status->textValues =
        UiKit::Label(values->gameObject(), "Text", {0, 0}, {290, 84}, "", 48, FontFace::Display, Theme::BODY);
    status->textValues->wordWrap = false;
    status->textValues->bestFit = true;
    status->textValues->minFontSize = 36;
    // The plate starts hidden; status keeps a pointer to it, so it can be reached while it is off.
    values->gameObject()->SetActive(false);
    SceneBuilderHand::BuildHeaderInfo(header, parts);
}

// Two nodes with the same centre and size lie over each other: one holds the slots, the other the
// tap targets. Index i has the same place in both, so Target4 covers Slot4. The targets node is
// made second, so it comes after the board on the screen.
void SceneBuilder::BuildBoard(GameObject* screen, Scene& scene) {
    GameObject* boardObject =
        UiKit::Node(screen, "Board", Theme::BOARD_BAND_CENTRE, {904, Theme::BOARD_BAND_SIZE.y});
    GameObject* targets =
        UiKit::Node(screen, "BoardTargets", Theme::BOARD_BAND_CENTRE, {904, Theme::BOARD_BAND_SIZE.y});
    const std::array<float, 3> xs{-312, 0, 312};
    const std::array<float, 3> ys{424, 0, -424};
    std::vector<CardSlot*> slots;
    for (int i = 0; i < 9; ++i) {
        // Counts row by row from the top left: i % 3 picks the column and i / 3 the row. Slot 5 is
        // column 2 of row 1, at {312, 0}.
        Vec2 at{xs[i % 3], ys[i / 3]};
        Image* slotImage = UiKit::Picture(boardObject, "Slot" + std::to_string(i), at,
                                          {CardViewTemplate::WIDTH, CardViewTemplate::HEIGHT}, "ui/slot");
        auto* slot = slotImage->gameObject()->AddComponent<CardSlot>();
        slots.push_back(slot);
        // The tap target over the slot, with the highlight drawn above the card.
        Image* target =
            UiKit::Picture(targets, "Target" + std::to_string(i), at,
                           {CardViewTemplate::WIDTH, CardViewTemplate::HEIGHT}, "", Theme::INVISIBLE, true);
        // Sixteen units larger than the card each way, so a rim of 8 shows on every side. It
        // starts invisible and hangs on the target, while the slot keeps the pointer to it.
        slot->highlight = UiKit::Picture(target->gameObject(), "Highlight", {0, 0},
                                         {CardViewTemplate::WIDTH + 16, CardViewTemplate::HEIGHT + 16},
                                         "ui/slot_highlight", Theme::INVISIBLE);
        SceneBuilderHand::BuildBoardTarget(target->gameObject(), slot);
    }
    scene.board = boardObject->AddComponent<Board>();
    scene.board->sfxCardSpawn.name = "sfx/card_deal";
    scene.parts->board = scene.board;
    scene.parts->boardCardTargeter = targets;
}

void SceneBuilder::BuildMenuBar(GameObject* screen, Scene& scene) {
    GameObject* bar = UiKit::Picture(screen, "MenuBar", {540, 375}, {1080, 110}, "ui/menu_bar")->gameObject();
    GameManager* gm = scene.gameManager;
    Board* board = scene.board;
    GameObject* signObject = nullptr;
    struct Item {
        const char* name;
        const char* icon;
        std::function<void()> action;
    };
    // Exit has no action yet because the sign it presses is built further down; its listener is
    // added at the end. It must stay the first item, since buttons[0] is taken to be the exit
    // button.
    const Item items[] = {
        {"Exit", "icons/menu_exit", {}},
        {"Discard", "icons/menu_discard", [gm] { gm->ToggleDiscardPanel(); }},
        {"Journal", "icons/menu_journal", [gm] { gm->ToggleJournal(); }},
        {"Backpack", "icons/menu_backpack", [gm] { gm->ToggleBackpack(); }},
    };
    std::vector<Button*> buttons;
    // The buttons stand at x -440, -280, -120 and 40. At 130 wide they leave gaps of 30, and the
    // last ends at 105, well short of the sign, which begins at 355.
    float x = -440;
    for (const Item& item : items) {
        Button* b = UiKit::SlabButton(bar, item.name, {x, 0}, {130, 130}, "", "ui/button_round", item.action);
        UiKit::Picture(b->gameObject(), "Icon", {0, 0}, {100, 100}, item.icon);
        // The instance is looked up at each tap, so a button still works, silently, when there is
        // no AudioManager.
        b->onClick.AddListener([] {
            if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
        });
        buttons.push_back(b);
        x += 160;
    }
    // The exit sign at the right end: its picture follows the board, a tap presses it.
    Image* sign =
        UiKit::Picture(bar, "ExitSign", {430, 0}, {150, 150}, "exit/unclear", Colour::White(), true);
    signObject = sign->gameObject();
    Exit* exit = signObject->AddComponent<Exit>();
    exit->image = sign;
    exit->unclear = "exit/unclear";
    exit->clear = "exit/clear";
    exit->exit = "exit/exit";
    exit->clipExit.name = "sfx/exit_door";
    // Handles instead of raw pointers, because the listeners keep them for as long as the buttons
    // live; the exit is tested before it is used.
    Handle<Exit> exitHandle(exit);
    Handle<Board> boardHandle(board);
    auto press = [exitHandle, boardHandle] {
        if (exitHandle) exitHandle->Invoke(boardHandle.get());
    };
    // While the tutorial holds the menu, the sign answers only when the menu's exit button
    // does: a dimmed exit is not a way out (nor a way to the exit's explanation).
    Handle<Button> exitButton(buttons[0]);
    // The guard is for the sign alone. With no lesson running, or with the exit button gone, the
    // sign presses whatever state that button is in.
    signObject->AddComponent<Button>()->onClick.AddListener([press, exitButton] {
        if (Lessons::Running() && exitButton && !exitButton->interactable()) return;
        press();
    });
    // Supplies the action left empty in the list above. Sign and button share one press, so both
    // lead to the same result.
    buttons[0]->onClick.AddListener(press);
    SceneBuilderHand::BuildMenu(bar, buttons, board, exit);
}

// Run after BuildMenuBar, since the exit sign is looked up by name and two of the panels are hung
// on it. The panels are children of the run screen and their components go on the panel's root,
// while texts and buttons go in its window.
void SceneBuilder::BuildPanels(GameObject* screen, Scene& scene) {
    Exit* exit = &SceneWiring::Get<Exit>(screen, "ExitSign");

    // Why the exit will not open.
    auto info = UiKit::ModalPanel(screen, "ExitInfo", {920, 560}, 1050,
                                  [](GameObject* p) { p->GetComponent<ExitInfo>()->Disable(); });
    PanelText(info.window, "Title", 170, 110, "THE WAY IS NOT CLEAR", 84, FontFace::Display, Theme::REWARD);
    PanelText(info.window, "Body", 0, 200, "Turn every card on the board face up to open the exit.", 44,
              FontFace::Body, Theme::BODY);
    PanelText(info.window, "Hint", -200, 60, "Tap to close", 36, FontFace::Body, Theme::MUTED);
    // The panel's close callback looks ExitInfo up when it runs, which is why it could be passed
    // in before the component existed. Without this line that lookup would find nothing to
    // disable.
    exit->exitInfo = info.root->AddComponent<ExitInfo>();

    // The hand will not fit the backpack.
    auto warning = UiKit::ModalPanel(screen, "ExitWarning", {920, 720}, 1050,
                                     [](GameObject* p) { p->GetComponent<ExitWarning>()->Disable(); });
    PanelText(warning.window, "Title", 250, 110, "BACKPACK FULL", 84, FontFace::Display, Theme::RED);
    PanelText(
        warning.window, "Body", 60, 240,
        "Your backpack cannot take every card in your hand. The cards that do not fit will be left behind.",
        44, FontFace::Body, Theme::BODY);
    // Added before the two buttons because their actions capture a handle to it.
    auto* exitWarning = warning.root->AddComponent<ExitWarning>();
    Handle<ExitWarning> w(exitWarning);
    UiKit::SlabButton(warning.window, "Cancel", {-215, -230}, {380, 140}, "STAY", "ui/button", [w] {
        if (w) w->Cancel();
    });
    UiKit::SlabButton(warning.window, "Proceed", {215, -230}, {380, 140}, "LEAVE", "ui/button_danger", [w] {
        if (w) w->Proceed();
    });
    exit->exitWarning = exitWarning;

    // The rewards of a cleared location; a tap dismisses it once it has settled.
    auto clear = UiKit::ModalPanel(
        screen, "LevelClearInfo", {920, 860}, 1050,
        [](GameObject* p) { p->GetComponent<LevelClearInfo>()->Disable(); },
        [](GameObject* p) { p->GetComponent<LevelClearInfo>()->EnableDismiss(); }, 0.7f);
    PanelText(clear.window, "Title", 320, 120, "LOCATION CLEARED", 84, FontFace::Display, Theme::SUCCESS);
    auto* levelClear = clear.root->AddComponent<LevelClearInfo>();
    // Reward, supplies and message are built empty and kept by the component, to be filled for the
    // location just cleared. Title and hints are fixed, so no pointer to them is kept.
    levelClear->money = PanelText(clear.window, "Reward", 160, 100, "", 64, FontFace::Display, Theme::MONEY);
    UiKit::Picture(clear.window, "SuppliesIcon", {-90, 20}, {96, 96}, "icons/supplies");
    levelClear->supplies = UiKit::Label(clear.window, "Supplies", {60, 20}, {200, 100}, "", 84,
                                        FontFace::Display, Theme::REWARD, TextAlign::MiddleLeft);
    levelClear->message = PanelText(clear.window, "Message", -110, 100, "", 44, FontFace::Body, Theme::BODY);
    PanelText(clear.window, "Hint", -330, 60, "Tap to continue", 36, FontFace::Body, Theme::MUTED);
    levelClear->suppliesFound = "Supplies found: you will take them home.";
    levelClear->noSuppliesFound = "No supplies found here.";
    levelClear->levelCompleteBgm.name = "music/level_complete";
    scene.parts->levelClearInfo = levelClear;

    // The tally of the run; a tap starts again once it has settled.
    auto death = UiKit::ModalPanel(
        screen, "DeathPanel", {920, 900}, 1000, {},
        [](GameObject* p) { p->GetComponent<DeathPanel>()->EnableTap(); }, 1.0f);
    // Recolours the Image that ModalPanel put on the root, so the backdrop differs from the other
    // panels'.
    death.root->GetComponent<Image>()->color = Theme::DEATH_BACKDROP;
    // Above every panel of the run (an event included): the run is over under it.
    auto* deathCanvas = death.root->AddComponent<Canvas>();
    // A canvas of its own lets the panel sort by number and not by its place in the run screen,
    // which is at 0. At 850 it is still under the fader at 1000 and the pause overlay at 2000.
    deathCanvas->overrideSorting = true;
    deathCanvas->sortingOrder = DEATH_LAYER;
    PanelText(death.window, "Title", 300, 170, "YOU DIED", 140, FontFace::Display, Theme::RED);
    auto* deathPanel = death.root->AddComponent<DeathPanel>();
    deathPanel->days = PanelText(death.window, "Days", 130, 70, "", 44, FontFace::Body, Theme::BODY);
    deathPanel->zombies = PanelText(death.window, "Zombies", 50, 70, "", 44, FontFace::Body, Theme::BODY);
    deathPanel->mapName = PanelText(death.window, "MapName", -50, 70, "", 44, FontFace::Body, Theme::MUTED);
    deathPanel->levelName =
        PanelText(death.window, "LevelName", -130, 70, "", 44, FontFace::Body, Theme::MUTED);
    PanelText(death.window, "Hint", -340, 60, "Tap to start again", 36, FontFace::Body, Theme::MUTED);
    scene.parts->deathPanel = deathPanel;
}

// The order inside matters: the board comes before the menu bar, whose actions capture it, and the
// menu bar before the panels, which look up its exit sign. The game manager and the parts must
// already be set in the scene.
GameObject* SceneBuilder::BuildInGame(GameObject* root, Scene& scene) {
    GameObject* screen = UiKit::Screen(root, "CanvasInGame", 0);
    GameManager* gm = scene.gameManager;
    GameManagerParts& parts = *scene.parts;
    parts.canvasInGame = screen;
    // Made first, so it lies behind the rest of the screen. It starts clear and without a sprite;
    // the board is given it once the board exists.
    Image* background =
        UiKit::Picture(screen, "Background", Theme::CANVAS_CENTRE, SCREEN, "", Colour::Clear());
    BuildHeader(screen, parts);
    BuildBoard(screen, scene);
    scene.board->background = background;
    BuildMenuBar(screen, scene);

    // The hand covers y 0 to 320. The menu bar, centred at 375 and 110 high, begins right above it
    // at 320, so a taller hand would run under the bar. CardsArea is centred on the screen's
    // bottom edge.
    GameObject* hand = UiKit::Node(screen, "HandCards", {540, 160}, {1080, 320});
    UiKit::Node(hand, "CardsArea", {0, -160}, {1080, 320});
    UiKit::Node(hand, "DrawArea", {460, 0}, {100, 100});
    SceneBuilderHand::BuildHand(hand, parts);

    // The claw marks over everything when zombies strike.
    Image* claws = UiKit::Picture(screen, "Clawed", Theme::CANVAS_CENTRE, SCREEN, "fx/claw_marks");
    GameObject* clawObject = claws->gameObject();
    // Switched off before the overlay gets its behaviour, so it neither shakes nor hurts
    // while the scene is being built.
    clawObject->SetActive(false);
    auto* clawed = clawObject->AddComponent<Clawed>();
    clawed->hurt = clawObject->AddComponent<AudioSource>();
    clawed->hurtSFX = {{"sfx/hurt_1"}, {"sfx/hurt_2"}, {"sfx/hurt_3"}};
    auto* anim = clawObject->AddComponent<Animator>();
    // Fades from opaque to clear in 0.7 seconds, and the event at 0.7 then disables the overlay.
    // The two times belong together: a longer fade with the old event would be cut off.
    AnimatorState show = Animator::Fade("Show", clawObject, 1, 0, 0.7f, Ease::CubicIn);
    Handle<Clawed> clawHandle(clawed);
    show.events.emplace_back(0.7f, [clawHandle] {
        if (clawHandle) clawHandle->Disable();
    });
    anim->AddState(std::move(show));
    anim->defaultState = "Show";
    clawObject->SetActive(false);
    parts.clawed = clawed;

    BuildPanels(screen, scene);
    // Without content the trader panels get an empty event list. Build sets the content before it
    // calls this, so there the loaded events are used.
    SceneBuilderTrader::BuildPanels(screen, parts,
                                    scene.content ? scene.content->events : std::vector<EventPtr>{});
    SceneBuilderHand::BuildPanels(screen, gm, parts);
    SceneBuilderHand::BuildCanvasInGame(screen, parts, scene.board);
    SceneBuilderHome::Build(screen, scene);
    // Switched off only now, once everything in it is built. StartLocation later has the game
    // manager show it.
    screen->SetActive(false);
    return screen;
}

// Order 1000 covers the run screen and its death panel at 850 but stays below the pause overlay.
// The clear panel catches taps, so the screen has to be off while no fade runs, or it would block
// the game without being seen.
void SceneBuilder::BuildFader(GameObject* root, GameManagerParts& parts) {
    GameObject* screen = UiKit::Screen(root, "CanvasFader", 1000);
    Image* panel = UiKit::Picture(screen, "Panel", Theme::CANVAS_CENTRE, SCREEN, "", Colour::Clear(), true);
    auto* fader = screen->AddComponent<CanvasFader>();
    fader->panel = panel;
    screen->SetActive(false);
    parts.canvasFader = fader;
}

void SceneBuilder::BuildPausedOverlay(GameObject* root) {
    // Over everything while the game stands still (the window was away): it says so, and
    // the first tap (or the window coming back) goes on.
    GameObject* screen = UiKit::Screen(root, "PausedOverlay", 2000);
    // Catches taps as well as darkening, so a tap while paused does not land on the game below.
    UiKit::Picture(screen, "Dim", Theme::CANVAS_CENTRE, SCREEN, "", Theme::BLACK.WithAlpha(0.6f), true);
    UiKit::Label(screen, "Paused", {540, 1010}, {900, 160}, "PAUSED", 140, FontFace::Display, Theme::BODY);
    UiKit::Label(screen, "TapToGoOn", {540, 880}, {900, 60}, "Tap to go on", 44, FontFace::Body,
                 Theme::MUTED);
    screen->SetActive(false);
    Handle<GameObject> overlay(screen);
    // The hook stays with the engine, so it holds a handle: once the overlay is destroyed, the
    // hook does nothing. Each Build on the same engine adds another hook.
    Engine::Current()->pauseHooks.push_back([overlay](bool paused) {
        if (GameObject* o = overlay.get()) o->SetActive(paused);
    });
}

// Expects a current engine and builds under its root. Wiring and parts are locals that the
// builders reach through pointers in the scene, so a builder must not keep those pointers for
// later use.
SceneBuilder::Scene SceneBuilder::Build(const Options& options) {
    GameObject* root = Engine::Current()->root();
    Scene scene;
    SceneWiring wiring;
    scene.wiring = &wiring;
    GameManagerParts parts;
    scene.parts = &parts;
    Status::debugKeys = options.debug;
    // In this order: the singletons (the coordinator first), the services, the three screens
    // (title, map, in-run with its panels and home), the tutorial on the board, the pieces
    // hung on the title and the map, the overlays over every screen, the fader and the pause;
    // then the coordinator takes its parts, and the references between screens are set, in
    // one phase.
    BuildSingletons(root, scene);
    // The screens' own content, checked against the catalogue the database has loaded: a
    // fault stops the game before any screen is built.
    const SceneContent content = SceneContent::Load();
    scene.content = &content;
    // Finds the node made by BuildSingletons by its name, so this cannot move ahead of that call.
    BuildAdManager(&SceneWiring::Child(root, "Singletons"), options);
    OnlineUi::BuildWebService(root, LaunchOptions::Current().leaderboardUrl);
    scene.title = SceneBuilderCampaign::BuildTitle(root);
    scene.map = SceneBuilderCampaign::BuildMap(root, parts, options.BannerBand());
    scene.inGame = BuildInGame(root, scene);
    SceneBuilderTutorial::Build(scene);
    // The leaderboard: its button on the title and the map, the upload indicator on the map,
    // and the information layer (card popup, leaderboard) over every screen.
    OnlineUi::AttachToTitle(scene.title);
    OnlineUi::AttachToMap(scene.map);
    SceneBuilderComforts::AttachToTitle(scene.title);
    SceneBuilderComforts::AttachToMap(scene.map);
    SceneBuilderCampaign::BuildOverlays(root, parts);
    CanvasInfo* layer = OnlineUi::BuildCanvasInfo(root);
    BuildFader(root, parts);
    BuildPausedOverlay(root);
    // Comes after BuildFader, the last builder to add to the parts; a part set later than this
    // would not be in what the manager is handed.
    scene.gameManager->Wire(parts);
    // The parts end with this function, so the returned scene must not go on pointing at them. The
    // same holds for the wiring and the content below.
    scene.parts = nullptr;
    // Waits until all screens exist, because a reference may lead from one screen to an object in
    // another that was built later.
    wiring.Resolve();
    scene.wiring = nullptr;
    scene.content = nullptr;
    // Back from a run watched on the leaderboard: the game opens on it, with its filter.
    if (const int board = LaunchOptions::Current().leaderboardOnStart; board && layer && layer->leaderboard) {
        // The filter is set before the leaderboard opens, so it opens already filtered: 2 means
        // verified runs only, 1 means all. The toggle relies on the layer having been built
        // closed.
        layer->leaderboard->SetVerifiedOnly(board == 2);
        layer->ToggleLeaderboard();
    }
    return scene;
}

// A given name is looked up in the whole content, not just the current map. An empty name takes
// the first pin of the current map that has a level. The result is null without a database,
// without a map, or when no pin has a level, and StartLocation accepts that.
LevelPtr SceneBuilder::FindLocation(const std::string& name) {
    if (!Database::Instance) return nullptr;
    if (!name.empty()) return Database::Instance->GetContent().FindLevelByName(name);
    MapPtr map = Database::Instance->GetCurrentMap();
    if (!map) return nullptr;
    for (const MapPin& pin : map->pins)
        if (pin.levelData) return pin.levelData;
    return nullptr;
}

// Does nothing without a level or a game manager.
void SceneBuilder::StartLocation(const Scene& scene, const LevelPtr& level, bool withWaveDialogues) {
    if (!level || !scene.gameManager) return;
    // Works on a copy because the level is shared: clearing waveDialogues on the original would
    // remove them for everyone else who holds it.
    auto copy = std::make_shared<SOLevel>(*level);
    if (!withWaveDialogues) copy->waveDialogues.clear();
    // The level is set before the run screen is shown, so the screen does not come up with the
    // previous one.
    scene.gameManager->SetLevel(copy);
    if (scene.title) scene.title->SetActive(false);
    scene.gameManager->ShowCanvasInGame(true, false);
}

} // namespace talom::game
