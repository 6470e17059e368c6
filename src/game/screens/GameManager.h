#pragma once
// The run coordinator: every screen, panel and drop area of a run, the one modal lock,
// the settlement of a player action, feedback and screen changes.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Theme.h"
#include "game/data/SOCard.h"
#include "game/data/SOLevel.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOTrader.h"
#include "game/encounter/HandCards.h"
#include "game/inventory/Backpack.h"
#include "game/narrative/SODialogue.h"
#include "game/presentation/PanelStack.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace talom::game {

class Board;
class CanvasFader;
class CardSlot;
class Clawed;
class DeathPanel;
class LevelClearInfo;
// The claw overlay's class, named apart from the coordinator's Clawed().
using ClawedOverlay = Clawed;

// What the run coordinator holds of the scene: the card and floating-text templates, every
// screen, panel and drop area of a run. The scene builder fills one in as it builds and hands
// it over whole with GameManager::Wire once the scene is built. Every part is required: the one
// builder builds every screen for every scene (the staged ones and the tests' included), so a
// missing part is a fault of the builder, never a scene without that screen.
struct GameManagerParts {
    using Prefab = std::function<engine::GameObject*(engine::GameObject*)>;

    Prefab cardTemplate;
    std::string facedownSprite;
    Prefab textSlideOut;
    ClawedOverlay* clawed = nullptr;
    engine::GameObject* canvasDialogue = nullptr;
    engine::GameObject* areaInfo = nullptr;
    Board* board = nullptr;
    engine::GameObject* handCards = nullptr;
    engine::GameObject* canvasInGame = nullptr;
    engine::GameObject* canvasMap = nullptr;
    CanvasFader* canvasFader = nullptr;
    engine::GameObject* canvasQuit = nullptr;
    engine::GameObject* backpack = nullptr;
    engine::GameObject* journal = nullptr;
    engine::GameObject* useCardPanel = nullptr;
    engine::GameObject* discardPanel = nullptr;
    engine::GameObject* sellPanel = nullptr;
    engine::GameObject* pinInfo = nullptr;
    LevelClearInfo* levelClearInfo = nullptr;
    DeathPanel* deathPanel = nullptr;
    engine::GameObject* searchPanel = nullptr;
    engine::GameObject* trader = nullptr;
    engine::GameObject* useCardTargeter = nullptr;
    engine::GameObject* boardCardTargeter = nullptr;
    engine::GameObject* backpackTargeter = nullptr;
    engine::GameObject* discardTargeter = nullptr;
    engine::GameObject* traderTargeter = nullptr;
    engine::GameObject* sellTargeter = nullptr;
};

class GameManager : public engine::Component, public GameManagerParts {
  public:
    using Parts = GameManagerParts;
    // A part the run needs was not handed over: the scene must not be played.
    struct MissingPart : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static inline engine::InstanceSlot<GameManager> Instance;
    // True while a modal panel covers the board; a second panel may not open. Read from
    // the open panels (PanelStack): it cannot be set by hand, only by opening a panel.
    struct Obstruction {
        operator bool() const { return PanelStack::Obstructed(); }
    };
    static constexpr Obstruction isBoardObstructed{};

    // Takes every part at once. A missing part throws MissingPart, with the names of all the
    // missing ones, and the coordinator keeps what it had.
    void Wire(const Parts& parts);
    // The names of the parts missing from `parts`, in the order they are declared.
    static std::vector<std::string> MissingParts(const Parts& parts);

    void Awake() override;
    void OnDestroy() override;

    // The run ends at once (a death): every open panel is put away, the board's and the
    // panels' pending routines stop, and nothing of the run goes on until the next screen.
    void EndRun();
    // True from a death until the run screen is next shown.
    bool IsRunOver() const { return runOver; }

    // Accessors.
    const std::string& GetFacedownCardSprite() const { return facedownSprite; }
    const Prefab& GetCardTemplate() const { return cardTemplate; }
    CardList GetBackPackCards() const;
    int GetBackpackCardsCount() const;
    // Runs a routine on the coordinator, so that it outlives its caller.
    void RunRoutine(engine::Routine routine);

    // Action settlement: the AV paid, the face-up zombies' counter-attack, the variants.
    void CheckActionDamage(bool includeZombieDamage, bool deductAP);
    // Enables the exit exactly when no card on the board is face down.
    void CheckIfBoardIsSafe();
    void Clawed();
    void SpawnCards(const CardList& specificCards, bool forceSpawn);

    // Feedback.
    void SpawnSlidingText(engine::GameObject* parent, const std::string& text, engine::Colour color,
                          float size, int yDir);
    void Shake(engine::GameObject* target, float speed, float amount, float duration);
    void ShakeScreen(float speed, float amount);
    // Virtual so that a test can watch the dialogues asked for.
    virtual void ShowDialogue(DialoguePtr dialogue, std::function<void()> onPreDialogue,
                              std::function<void()> onPostDialogue);

    // Screens and panels.
    void ShowCanvasInGame(bool val, bool isHome);
    void ShowCanvasMap(bool val);
    void ShowDeathPanel(bool val);
    void ShowPinInfo(bool val, LevelPtr levelData);
    void SetLevel(LevelPtr levelData);
    void SetAreaInfo(const LevelPtr& levelData);
    void AddWave();
    void ShowSearchPanel(bool val, CardSlot* cardSlot, std::shared_ptr<SOSearchable> dataSearchable);
    void ToggleUseCardPanel(bool val);
    void ToggleDiscardPanel();
    void ToggleSellPanel();
    void ToggleBackpack();
    void ToggleJournal();
    void ToggleTrader(std::shared_ptr<SOTrader> data);
    void ToggleBackpackTargeter(bool val);
    void ToggleLevelClearInfo();
    void TraderClearStocks();

    // Inventory.
    void LoadBackPackData();
    void StoreHandCardsToBackpack();
    bool HasEnoughBackpackSlotForHandCards() const;
    // True when the backpack or, failing that, the hand holds a card of exact kind T.
    template <class T> bool Has() const;
    // Takes a card of exact kind T from the hand if it has one, else from the backpack.
    template <class T> void RemoveCardType();

    // Screen change through the fader; 0 means the default second.
    void FadeOutIn(std::function<engine::Routine()> onFadeOut, float dur);

    // The game's red for refusals and damage.
    static engine::Colour Red() { return engine::Theme::PURE_RED; }

    // --- The campaign screens: the back key and the dialogue player (GameManagerCampaign.cpp).
    // The back key (Escape on the desktop) opens and closes the quit confirmation.
    void Update() override;

  private:
    engine::Routine ToggleSellPanelAtEndOfFrame();
    // Opens a covering panel of the run screen; `dismiss` puts it away at once.
    bool OpenCovering(engine::GameObject* panel, std::function<void()> back, std::function<void()> dismiss);
    bool runOver = false;
    static void SetActive(engine::GameObject* o, bool val) {
        if (o) o->SetActive(val);
    }
    static bool IsOpen(engine::GameObject* o) { return o && o->activeSelf(); }
    // The component of a held panel or screen, if it has one.
    template <class T> static T* Comp(engine::GameObject* o) { return o ? o->GetComponent<T>() : nullptr; }
    bool AtHome() const;
};

template <class T> bool GameManager::Has() const {
    if (Backpack* pack = Comp<Backpack>(backpack); pack && pack->Has<T>()) return true;
    HandCards* hand = Comp<HandCards>(handCards);
    return hand && hand->Has<T>();
}

template <class T> void GameManager::RemoveCardType() {
    if (HandCards* hand = Comp<HandCards>(handCards); hand && hand->Has<T>()) {
        hand->RemoveCardType<T>();
        return;
    }
    if (Backpack* pack = Comp<Backpack>(backpack); pack && pack->Has<T>()) pack->RemoveCardType<T>();
}

} // namespace talom::game
