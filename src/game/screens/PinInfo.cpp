#include "game/screens/PinInfo.h"

#include "engine/ui/Theme.h"
#include "game/ads/AdManager.h"
#include "game/data/Database.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/PanelStack.h"
#include "game/screens/GameManager.h"
#include "game/screens/Numbers.h"

#include <cmath>

namespace talom::game {

using namespace engine;

namespace {
// Supplies are sums of quarters and halves; a hair of float drift must not refuse a
// player who has exactly enough.
constexpr float SUPPLIES_EPSILON = 1e-4f;
} // namespace

void PinInfo::Awake() {
    if (!anim) anim = GetComponent<Animator>();
}

void PinInfo::OnEnable() {
    PanelStack::OpenFor(this, PanelStack::Kind::Over, &PinInfo::Close, &PinInfo::Disable);
    if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
}

void PinInfo::SetLevelData(LevelPtr data) {
    levelData = std::move(data);
    if (!levelData) return;
    if (thumbnail) thumbnail->sprite = levelData->thumbnail;
    if (levelName) levelName->text = levelData->name;
    if (levelWaves)
        levelWaves->text = "Run length: " + engine::Theme::Coloured(engine::Theme::RUN_LENGTH,
                                                                    std::to_string(levelData->waves));
    if (suppliesReq) suppliesReq->text = Numbers::Shortest(levelData->suppliesCost);
    if (suppliesReward)
        suppliesReward->text =
            "Supplies Reward: <color=yellow>" + Numbers::Shortest(levelData->suppliesReward) + "</color>";
    if (moneyReward)
        moneyReward->text =
            "Money Reward: <color=yellow>$" + std::to_string(levelData->moneyReward) + "</color>";
}

void PinInfo::Close() {
    PanelStack::Close(gameObject());
    if (anim && anim->HasState("SlideOut"))
        anim->Play("SlideOut");
    else
        Disable();
    if (GameManager::Instance) GameManager::Instance->ShowPinInfo(false, nullptr);
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void PinInfo::Disable() {
    gameObject()->SetActive(false);
}

void PinInfo::Begin() {
    // A preview sliding away has already let its location go (the board's level is cleared):
    // its Begin, pressed on the way out, begins nothing.
    if (!PanelStack::IsOpen(gameObject())) return;
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    if (!levelData || !Database::Instance) return;
    SaveData& save = Database::Instance->GetSaveData();
    bool trader = levelData->IsTrader();
    if (save.allowRest && !trader) {
        // The player must rest at home first.
        if (GameManager::Instance)
            if (DialoguePtr rest = Database::Instance->GetDialogue("D-03"))
                GameManager::Instance->ShowDialogue(rest->Clone(), nullptr, nullptr);
        return;
    }
    if (!trader && AdManager::Instance) AdManager::Instance->ShowInterstitial();
    float cost = levelData->suppliesCost;
    if (save.supplies + SUPPLIES_EPSILON < cost) {
        RefuseForSupplies();
        return;
    }
    // From here the preview belongs to the way in: nothing closes it under the fade.
    PanelStack::Close(gameObject());
    if (GameManager::Instance)
        GameManager::Instance->FadeOutIn([this, cost] { return EnterLocation(cost); }, 0);
}

void PinInfo::RefuseForSupplies() {
    GameObject* label = suppliesReq ? suppliesReq->gameObject() : gameObject();
    if (GameManager::Instance) {
        GameManager::Instance->Shake(label, 100, 2, 0.5f);
        GameManager::Instance->SpawnSlidingText(label, "Insufficient supplies", GameManager::Red(), 60, 30);
    }
    if (AudioManager::Instance) AudioManager::Instance->PlayUIInvalid();
}

Routine PinInfo::EnterLocation(float cost) {
    GameManager* gm = GameManager::Instance;
    if (gm) {
        gm->ShowCanvasInGame(true, false);
        gm->ShowCanvasMap(false);
    }
    gameObject()->SetActive(false);
    if (Database::Instance) {
        // In memory only: the file is written when the location is left.
        float& supplies = Database::Instance->GetSaveData().supplies;
        supplies -= cost;
        if (std::fabs(supplies) < SUPPLIES_EPSILON) supplies = 0;
    }
    co_await NextFrame{};
}

} // namespace talom::game
