/*
 * Coordinates a run: it opens and closes panels, swaps screens and settles what an action costs.
 * Wire hands it the scene's parts. The toggles of the covering panels first ask PanelStack for a
 * place and switch the drop-target layers only once it is granted, leaving a dismissal behind for
 * DismissAll. EndRun sets runOver and showing the in-run screen clears it; in between, no action
 * event goes out and a closing trader leaves the exit alone. Ports are tested before they are
 * called, so one that nobody has filled is skipped.
 */
#include "game/screens/GameManager.h"

#include "game/data/Database.h"
#include "game/data/Lessons.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/Clawed.h"
#include "game/encounter/DeathPanel.h"
#include "game/encounter/DiscardPanel.h"
#include "game/encounter/Exit.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/LevelClearInfo.h"
#include "game/encounter/SearchPanel.h"
#include "game/encounter/SellPanel.h"
#include "game/encounter/Status.h"
#include "game/encounter/UseCardPanel.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/MoneyPanel.h"
#include "game/inventory/Trader.h"
#include "game/presentation/Shaker.h"
#include "game/presentation/TextSlideOut.h"
#include "game/screens/AreaInfo.h"
#include "game/screens/CanvasFader.h"
#include "game/screens/CanvasInGame.h"
#include "game/screens/Menu.h"
#include "game/screens/PinInfo.h"
#include "game/settings/SettingsManager.h"

namespace talom::game {

using namespace engine;

// Returns the names of the absent parts in table order, or an empty list when the set is complete.
std::vector<std::string> GameManager::MissingParts(const Parts& parts) {
    // A part added to Parts is checked only if it also gets a row here.
    const std::pair<const char*, bool> present[] = {
        {"cardTemplate", static_cast<bool>(parts.cardTemplate)},
        {"facedownSprite", !parts.facedownSprite.empty()},
        {"textSlideOut", static_cast<bool>(parts.textSlideOut)},
        {"clawed", parts.clawed},
        {"canvasDialogue", parts.canvasDialogue},
        {"areaInfo", parts.areaInfo},
        {"board", parts.board},
        {"handCards", parts.handCards},
        {"canvasInGame", parts.canvasInGame},
        {"canvasMap", parts.canvasMap},
        {"canvasFader", parts.canvasFader},
        {"canvasQuit", parts.canvasQuit},
        {"backpack", parts.backpack},
        {"journal", parts.journal},
        {"useCardPanel", parts.useCardPanel},
        {"discardPanel", parts.discardPanel},
        {"sellPanel", parts.sellPanel},
        {"pinInfo", parts.pinInfo},
        {"levelClearInfo", parts.levelClearInfo},
        {"deathPanel", parts.deathPanel},
        {"searchPanel", parts.searchPanel},
        {"trader", parts.trader},
        {"useCardTargeter", parts.useCardTargeter},
        {"boardCardTargeter", parts.boardCardTargeter},
        {"backpackTargeter", parts.backpackTargeter},
        {"discardTargeter", parts.discardTargeter},
        {"traderTargeter", parts.traderTargeter},
        {"sellTargeter", parts.sellTargeter},
    };
    std::vector<std::string> missing;
    for (const auto& [name, there] : present)
        if (!there) missing.emplace_back(name);
    return missing;
}

// All or nothing: the check throws before anything is copied, so a failed call leaves the parts as
// they were. With the board and the trader absent, the message ends in "its board, trader".
void GameManager::Wire(const Parts& parts) {
    const std::vector<std::string> missing = MissingParts(parts);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing)
            names += (names.empty() ? "" : ", ") + name;
        throw MissingPart("the run coordinator was not handed its " + names);
    }
    // Assigns only the Parts base; the coordinator's other members keep their values.
    static_cast<Parts&>(*this) = parts;
}

void GameManager::Awake() {
    Instance.Claim(this);
    Handle<GameManager> self(this);
    // The fader switches its object on when a fade-out starts and off in Done, so its active state
    // tells whether a fade is running. The handle makes the answer false once the coordinator is
    // gone.
    PanelStack::IsFading = [self] {
        return self && self->canvasFader && self->canvasFader->gameObject()->activeSelf();
    };
}

void GameManager::OnDestroy() {
    Instance.Release(this);
}

CardList GameManager::GetBackPackCards() const {
    Backpack* pack = Comp<Backpack>(backpack);
    return pack ? pack->GetCards() : CardList{};
}

int GameManager::GetBackpackCardsCount() const {
    Backpack* pack = Comp<Backpack>(backpack);
    return pack ? pack->GetCardsCount() : 0;
}

// The routine becomes a coroutine of the coordinator, so EndRun stops it together with the others.
void GameManager::RunRoutine(Routine routine) {
    StartCoroutine(std::move(routine));
}

// Settles one player action: action value first, then the board's strike, then the action event.
// With deductAP set and AddAv answering -1, one hit point is taken; if the strike also returns 3,
// the label shows -4. Only that one point goes through AddHp here, while the strike's damage is
// just added to the total shown. At a trader no action value is asked for and the extra point is
// never charged.
void GameManager::CheckActionDamage(bool includeZombieDamage, bool deductAP) {
    LevelPtr level = Board::LevelData ? Board::LevelData() : nullptr;
    bool atTrader = level && level->IsTrader();
    int result = 0;
    if (Status::AddAv) result = Status::AddAv(atTrader ? 0 : (deductAP ? -1 : 0));
    // An action without action value costs one hit point.
    int extra = 0;
    if (!atTrader && result == -1) {
        if (Status::AddHp) Status::AddHp(-1);
        extra = 1;
    }
    int total = extra;
    if (includeZombieDamage) total = (Board::ZombiesAttack ? Board::ZombiesAttack() : 0) + extra;
    if (total > 0 && Status::ShowSlidingValue) Status::ShowSlidingValue(-total, true);
    // A strike that killed ends the run: the variants do not act for a dead player.
    if (runOver) return;
    Board::InvokeOnAction();
}

// Leaves the exit as it is while the trader is active or during the tutorial. With no port to ask,
// the board counts as safe and the exit is enabled.
void GameManager::CheckIfBoardIsSafe() {
    if (Trader::IsActive && Trader::IsActive()) return;
    LevelPtr level = Board::LevelData ? Board::LevelData() : nullptr;
    if (level && level->IsTutorial()) return;
    if (Exit::Enable) Exit::Enable(Board::IsBoardSafe ? Board::IsBoardSafe() : true);
}

void GameManager::Clawed() {
    ShakeScreen(100, 5);
    if (clawed) clawed->gameObject()->SetActive(true);
}

void GameManager::SpawnCards(const CardList& specificCards, bool forceSpawn) {
    if (board) board->SpawnCards(&specificCards, forceSpawn);
}

void GameManager::SpawnSlidingText(GameObject* parent, const std::string& text, Colour color, float size,
                                   int yDir) {
    if (!parent || !textSlideOut) return;
    GameObject* made = GameObject::Instantiate(textSlideOut, parent);
    // The text starts at the parent's own origin without rotation, and its colour, size, direction
    // and wording are all set before Animate starts it.
    made->transform().localPosition = {0, 0, 0};
    made->transform().localRotation = 0;
    auto* slide = made->GetComponent<TextSlideOut>();
    if (!slide) return;
    slide->SetColor(color);
    slide->SetSize(size);
    slide->SetYDirection(yDir);
    slide->SetText(text);
    slide->Animate();
}

void GameManager::Shake(GameObject* target, float speed, float amount, float duration) {
    if (!target) return;
    // A shake already running on the object is restarted, so its rest position stays the
    // true one instead of a point of the running jitter.
    Shaker* shaker = target->GetComponent<Shaker>();
    if (!shaker) shaker = target->AddComponent<Shaker>();
    shaker->timePassed = 0;
    shaker->Begin(speed, amount, duration);
}

void GameManager::ShakeScreen(float speed, float amount) {
    // A player who turned screen shake off keeps a still board; the cards still shake.
    if (!SettingsManager::ScreenShakeOn()) return;
    if (board) Shake(board->gameObject(), speed, amount, 0.5f);
}

void GameManager::ShowCanvasInGame(bool val, bool isHome) {
    // A screen change puts away whatever was open over the old one: the next location
    // starts with every panel closed and the lock free.
    PanelStack::DismissAll();
    if (val) runOver = false;
    // The home flag has to be settled before the screen is activated below, because CanvasInGame
    // reads it in OnEnable. Without that component the flag is written directly, so AtHome still
    // answers correctly.
    if (CanvasInGame* screen = Comp<CanvasInGame>(canvasInGame))
        screen->ShowHome(isHome);
    else
        CanvasInGame::isHome = isHome;
    SetActive(canvasInGame, val);
}

void GameManager::ShowCanvasMap(bool val) {
    SetActive(canvasMap, val);
}

void GameManager::ShowDeathPanel(bool val) {
    if (!deathPanel) return;
    GameObject* panel = deathPanel->gameObject();
    if (!val) {
        PanelStack::Close(panel);
        panel->SetActive(false);
        return;
    }
    // A second call while the panel is up must not end the run again.
    if (PanelStack::IsOpen(panel)) return;
    // EndRun comes before the panel is opened, because its DismissAll would otherwise put away the
    // death panel too.
    EndRun();
    // The death panel answers no back key: a tap starts again.
    PanelStack::Open(
        panel, PanelStack::Kind::Final, [] {}, [panel] { panel->SetActive(false); });
    panel->SetActive(true);
}

void GameManager::EndRun() {
    // Set before the dismissals: the trader's dismissal goes through ToggleTrader, which refreshes
    // the exit unless the run is over.
    runOver = true;
    PanelStack::DismissAll();
    // What the board and the panels still had waiting (a deal, a search, a blobber's
    // burst, a sell panel) belongs to the run that ended.
    StopAllCoroutines();
    if (board) board->EndRun();
    if (SearchPanel* panel = Comp<SearchPanel>(searchPanel)) panel->Cancel();
    if (Exit::Stop) Exit::Stop();
    // The layers go off last, because dismissals such as the use-card panel's switch the board's
    // card targets on again.
    SetActive(useCardTargeter, false);
    SetActive(discardTargeter, false);
    SetActive(sellTargeter, false);
    SetActive(traderTargeter, false);
    SetActive(boardCardTargeter, false);
}

// With val false only the board's level is cleared, and the pin panel is not touched here. With
// val true and no level it is the reverse: the panel is hidden and the board keeps its level.
void GameManager::ShowPinInfo(bool val, LevelPtr levelData) {
    if (!val) {
        SetLevel(nullptr);
        return;
    }
    if (!levelData) {
        SetActive(pinInfo, false);
        return;
    }
    SetActive(pinInfo, true);
    // The panel receives the level first, because the next step moves the pointer away.
    if (auto* info = pinInfo ? pinInfo->GetComponent<PinInfo>() : nullptr) info->LevelData(levelData);
    SetLevel(std::move(levelData));
}

// A null level clears the board's level but leaves the header's last name and wave standing, since
// SetAreaInfo ignores null.
void GameManager::SetLevel(LevelPtr levelData) {
    if (board) board->levelData = levelData;
    SetAreaInfo(levelData);
}

void GameManager::SetAreaInfo(const LevelPtr& levelData) {
    if (!levelData) return;
    if (AreaInfo* header = Comp<AreaInfo>(areaInfo)) {
        header->SetAreaName(levelData->name);
        header->SetAreaWave(levelData->GetCurrentWave(), levelData->waves);
    }
}

void GameManager::AddWave() {
    if (AreaInfo* header = Comp<AreaInfo>(areaInfo)) header->AddWave();
}

void GameManager::ShowSearchPanel(bool val, CardSlot* cardSlot,
                                  std::shared_ptr<SOSearchable> dataSearchable) {
    if (SearchPanel* panel = Comp<SearchPanel>(searchPanel))
        panel->Show(val, cardSlot, std::move(dataSearchable));
}

bool GameManager::AtHome() const {
    return CanvasInGame::isHome;
}

// Returns false when the panel is still on screen or the stack refuses it. Callers must then
// return before they switch any layer, or the drop targets would no longer match what is open.
bool GameManager::OpenCovering(GameObject* panel, std::function<void()> back, std::function<void()> dismiss) {
    // A panel still sliding away opens again only once it is gone: its slide's end would
    // switch it off under the new opening.
    if (IsOpen(panel)) return false;
    return PanelStack::Open(panel, PanelStack::Kind::Covering, std::move(back), std::move(dismiss));
}

// Safe to repeat in either direction: opening an open panel returns early, and closing one that is
// already off just sets the same states again.
void GameManager::ToggleUseCardPanel(bool val) {
    if (!useCardPanel) return;
    if (val) {
        if (PanelStack::IsOpen(useCardPanel)) return;
        Handle<GameManager> self(this);
        auto back = [self] {
            if (self) self->ToggleUseCardPanel(false);
        };
        // The back action takes the normal way out with its slide, while the dismissal switches
        // everything off at once, for when the whole stack is cleared. It therefore has to restore
        // the layers itself.
        auto dismiss = [self] {
            if (!self) return;
            SetActive(self->useCardTargeter, false);
            SetActive(self->useCardPanel, false);
            SetActive(self->boardCardTargeter, !self->AtHome());
        };
        if (!OpenCovering(useCardPanel, back, dismiss)) return;
        SetActive(useCardTargeter, true);
        SetActive(useCardPanel, true);
    } else {
        PanelStack::Close(useCardPanel);
        SetActive(useCardTargeter, false);
        // Hide is called only for a panel that is still on; otherwise there is nothing to slide
        // away.
        if (UseCardPanel::Hide && IsOpen(useCardPanel))
            UseCardPanel::Hide();
        else
            SetActive(useCardPanel, false);
    }
    // The board's card targets return when the panel closes, except at home, where the board is
    // not shown.
    SetActive(boardCardTargeter, !val && !AtHome());
}

void GameManager::ToggleDiscardPanel() {
    // A panel that is not in the scene never takes the lock.
    if (!discardPanel) return;
    if (!PanelStack::IsOpen(discardPanel)) {
        Handle<GameManager> self(this);
        // The back action can call the same toggle, because the panel is open at that point and
        // the call takes the closing branch.
        auto back = [self] {
            if (self) self->ToggleDiscardPanel();
        };
        auto dismiss = [self] {
            if (!self) return;
            SetActive(self->discardTargeter, false);
            SetActive(self->discardPanel, false);
            SetActive(self->boardCardTargeter, !self->AtHome());
            if (Menu::EnableIcons) Menu::EnableIcons();
        };
        // Nothing has been switched before this point, so a refused opening leaves the layers and
        // the menu icons unchanged.
        if (!OpenCovering(discardPanel, back, dismiss)) return;
        SetActive(discardTargeter, true);
        SetActive(discardPanel, true);
        if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(MenuButton::Discard);
        SetActive(boardCardTargeter, false);
    } else {
        PanelStack::Close(discardPanel);
        SetActive(discardTargeter, false);
        if (DiscardPanel::Hide)
            DiscardPanel::Hide();
        else
            SetActive(discardPanel, false);
        SetActive(boardCardTargeter, !AtHome());
    }
}

void GameManager::ToggleSellPanel() {
    if (sellPanel) StartCoroutine(ToggleSellPanelAtEndOfFrame());
}

// Whether to open or close is decided after the wait, from the panel's state at the end of the
// frame and not from its state when the toggle was asked for.
Routine GameManager::ToggleSellPanelAtEndOfFrame() {
    co_await EndOfFrame{};
    if (IsOpen(sellPanel)) {
        PanelStack::Close(sellPanel);
        // The sell area lies over the trader, so closing it brings back both the board's and the
        // trader's targets.
        SetActive(boardCardTargeter, true);
        SetActive(traderTargeter, true);
        SetActive(sellTargeter, false);
        if (SellPanel::Hide)
            SellPanel::Hide();
        else
            SetActive(sellPanel, false);
    } else {
        // The sell area opens over the trader, which holds the lock; it takes none itself.
        Handle<GameManager> self(this);
        auto dismiss = [self] {
            if (!self) return;
            SetActive(self->sellTargeter, false);
            SetActive(self->sellPanel, false);
        };
        if (!PanelStack::Open(sellPanel, PanelStack::Kind::Over, {}, dismiss)) co_return;
        SetActive(boardCardTargeter, false);
        SetActive(traderTargeter, false);
        SetActive(sellTargeter, true);
        // The offer is half the price of the card being dragged, so a card priced 30 is offered at
        // 15. It is set before the panel is shown; with no card held, the panel's price is left
        // alone.
        CardHand* held = HandCards::cardDragging.get();
        if (SellPanel* panel = Comp<SellPanel>(sellPanel); panel && held && held->GetData())
            panel->SetSellPrice(held->GetData()->price / 2);
        SetActive(sellPanel, true);
    }
}

void GameManager::ToggleBackpack() {
    if (!backpack) return;
    // The backpack also opens over the trader's counter (which keeps the lock), so that a
    // player who came with an empty hand can take out what they mean to sell.
    const bool atCounter = Trader::IsActive && Trader::IsActive();
    if (!PanelStack::IsOpen(backpack)) {
        Handle<GameManager> self(this);
        auto back = [self] {
            if (self) self->ToggleBackpack();
        };
        // The dismissal keeps a copy of atCounter from the moment of opening, so it restores the
        // layer that was in use then: the trader's targets at the counter, the board's elsewhere,
        // and no board targets at home.
        auto dismiss = [self, atCounter] {
            if (!self) return;
            SetActive(self->backpack, false);
            SetActive(self->boardCardTargeter, !self->AtHome() && !atCounter);
            if (atCounter) SetActive(self->traderTargeter, true);
            if (Menu::EnableIcons) Menu::EnableIcons();
        };
        bool opened = atCounter ? PanelStack::Open(backpack, PanelStack::Kind::Over, back, dismiss)
                                : OpenCovering(backpack, back, dismiss);
        if (!opened) return;
        SetActive(backpack, true);
        if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(MenuButton::Backpack);
        SetActive(boardCardTargeter, false);
        if (atCounter) SetActive(traderTargeter, false);
    } else {
        PanelStack::Close(backpack);
        if (Backpack* pack = Comp<Backpack>(backpack))
            pack->SlideOut();
        else
            SetActive(backpack, false);
        SetActive(boardCardTargeter, !AtHome() && !atCounter);
        if (atCounter) SetActive(traderTargeter, true);
    }
    // Reached after both opening and closing, but not when the opening was refused.
    Lessons::Notify(LessonMoment::ToggleBackpack);
}

void GameManager::ToggleJournal() {
    if (!journal) return;
    if (!PanelStack::IsOpen(journal)) {
        Handle<GameManager> self(this);
        auto back = [self] {
            if (self) self->ToggleJournal();
        };
        auto dismiss = [self] {
            if (!self) return;
            SetActive(self->journal, false);
            if (Menu::EnableIcons) Menu::EnableIcons();
        };
        if (!OpenCovering(journal, back, dismiss)) return;
        SetActive(journal, true);
        if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(MenuButton::Journal);
    } else {
        PanelStack::Close(journal);
        SetActive(journal, false);
    }
}

// Data opens the trader and null closes it. A call with data while the trader is already open also
// takes the closing branch.
void GameManager::ToggleTrader(std::shared_ptr<SOTrader> data) {
    if (!trader) return;
    if (data && !PanelStack::IsOpen(trader)) {
        Handle<GameManager> self(this);
        // One function serves as both back action and dismissal, so a cleared stack also takes the
        // sell area away and restores the layers.
        auto close = [self] {
            if (self) self->ToggleTrader(nullptr);
        };
        if (!OpenCovering(trader, close, close)) return;
        // Data already set is kept, so reopening does not replace it. Otherwise the trader gets a
        // clone and not the object passed in.
        if (Trader::HasData && Trader::SetData && !Trader::HasData())
            Trader::SetData(std::static_pointer_cast<SOTrader>(data->Clone()));
        SetActive(trader, true);
        SetActive(traderTargeter, true);
        SetActive(boardCardTargeter, false);
    } else {
        PanelStack::Close(trader);
        // The sell area opened over the trader goes with it.
        if (PanelStack::IsOpen(sellPanel)) {
            PanelStack::Close(sellPanel);
            SetActive(sellTargeter, false);
            if (SellPanel::Hide)
                SellPanel::Hide();
            else
                SetActive(sellPanel, false);
        }
        // The trader goes off before the exit check at the end, which does nothing while the
        // trader reports itself active.
        SetActive(trader, false);
        SetActive(traderTargeter, false);
        SetActive(boardCardTargeter, !AtHome());
        // The exit was not refreshed while the trader was open (a flip may have ended
        // under it): it follows the board again now.
        if (!runOver) CheckIfBoardIsSafe();
    }
}

void GameManager::ToggleBackpackTargeter(bool val) {
    SetActive(backpackTargeter, val);
}

// Pays the money reward and shows the supplies for the level on the board. The money is added on
// each call, so it must be called once for each level cleared.
void GameManager::ToggleLevelClearInfo() {
    LevelPtr level = Board::LevelData ? Board::LevelData() : nullptr;
    if (!level || !Database::Instance) return;
    SaveData& save = Database::Instance->GetSaveData();
    if (!level->IsTrader()) {
        // The panel's figure takes precedence over the saved one, and the sum goes to both: 120
        // held and a reward of 30 make 150. A trader level pays no money.
        int money = (MoneyPanel::GetMoney ? MoneyPanel::GetMoney() : save.money) + level->moneyReward;
        save.money = money;
        if (MoneyPanel::SetMoney) MoneyPanel::SetMoney(money);
    }
    // Only levels below the record's map level count as cleared before. With the record at 3,
    // level 2 shows half its supplies, 5 instead of 10, while level 3 shows them in full.
    bool clearedBefore = level->level < save.mapLevel;
    if (levelClearInfo) {
        levelClearInfo->SetSupplies(clearedBefore ? level->suppliesReward * 0.5f : level->suppliesReward);
        levelClearInfo->Toggle();
    }
}

void GameManager::TraderClearStocks() {
    if (Trader::ClearStocks) Trader::ClearStocks();
}

void GameManager::LoadBackPackData() {
    if (Backpack* pack = Comp<Backpack>(backpack)) pack->LoadSaved();
}

void GameManager::StoreHandCardsToBackpack() {
    if (Backpack* pack = Comp<Backpack>(backpack)) pack->StoreHandCards();
}

// An exact fit passes: three cards in hand still go into a backpack with three free slots. Without
// the hand's port the hand counts as empty.
bool GameManager::HasEnoughBackpackSlotForHandCards() const {
    int hand = HandCards::Cards ? static_cast<int>(HandCards::Cards().size()) : 0;
    return Backpack::MAX_SLOT >= hand + GetBackpackCardsCount();
}

// A duration of zero or less selects the fader's default, which is what the screens rely on when
// they pass 0. The change routine runs only through the fader, so without one the screen does not
// change.
void GameManager::FadeOutIn(std::function<Routine()> onFadeOut, float dur) {
    if (!canvasFader) return;
    canvasFader->FadeOutIn(std::move(onFadeOut), dur <= 0 ? CanvasFader::DEFAULT_FADE_DUR : dur);
}

} // namespace talom::game
