/*
 * Runs the rewards panel through one toggle. A hidden panel is registered with the panel stack,
 * filled with the cash reward and activated; a shown one slides out, leaves the stack and brings
 * the exit back. Enabling it starts the music and asks for an interstitial, except when the level
 * is a trader.
 */
#include "game/encounter/LevelClearInfo.h"

#include "game/ads/AdManager.h"
#include "game/data/Lessons.h"
#include "game/encounter/Board.h"
#include "game/encounter/Exit.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"

#include <charconv>

namespace talom::game {

using namespace engine;

void LevelClearInfo::Awake() {
    anim = GetComponent<Animator>();
}

std::string LevelClearInfo::ShortDecimal(float amount) {
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float. It
    // adds no terminator, so the string is cut at the returned end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, amount);
    return std::string(buffer, result.ptr);
}

void LevelClearInfo::SetSupplies(float amount) {
    if (message) message->text = amount > 0 ? suppliesFound : noSuppliesFound;
    if (supplies) supplies->text = "+" + ShortDecimal(amount);
}

void LevelClearInfo::OnEnable() {
    if (AudioManager::Instance) AudioManager::Instance->PlayBGMCustom(levelCompleteBgm, 1, 1);
    LevelPtr level = Board::LevelData ? Board::LevelData() : nullptr;
    if (!(level && level->IsTrader()) && AdManager::Instance) AdManager::Instance->ShowInterstitial();
}

void LevelClearInfo::OnPointerClick(const PointerEventData&) {
    if (enableDismiss) Toggle();
}

void LevelClearInfo::Toggle() {
    if (!gameObject()->activeSelf()) {
        Handle<LevelClearInfo> self(this);
        // The back key dismisses the rewards as a tap does, once a tap may.
        auto back = [self] {
            if (self && self->enableDismiss) self->Toggle();
        };
        auto dismiss = [self] {
            if (self) self->Disable();
        };
        // A refusal by the stack leaves the panel hidden and the exit untouched.
        if (!PanelStack::Open(gameObject(), PanelStack::Kind::Covering, back, dismiss)) return;
        LevelPtr level = Board::LevelData ? Board::LevelData() : nullptr;
        // A trader or a missing level pays nothing, and the label reads "+$0 cash reward".
        int reward = level && !level->IsTrader() ? level->moneyReward : 0;
        if (money) money->text = "+$" + std::to_string(reward) + " cash reward";
        gameObject()->SetActive(true);
        if (Exit::Enable) Exit::Enable(false);
        if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
        return;
    }
    // A further tap during the slide-out would otherwise restart it and notify the lesson again.
    if (anim && anim->currentState() == "SlideOut" && anim->IsPlaying()) return;
    // With no animator there is no slide to wait for, so the panel is hidden at once.
    if (anim)
        anim->Play("SlideOut");
    else
        Disable();
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    PanelStack::Close(gameObject());
    if (Exit::ShowExit) Exit::ShowExit();
    Lessons::Notify(LessonMoment::LevelFinishTap);
}

void LevelClearInfo::Disable() {
    gameObject()->SetActive(false);
}

} // namespace talom::game
