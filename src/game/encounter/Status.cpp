/*
 * Keeps the player's HP and AV and pushes each change outward. Callers come in through the ports
 * bound in OnEnable; AddHP and AddAV clamp the result and hand it to SetHP and SetAV, which store
 * it, copy it to the save record once there is one, refresh the numbers and slide the bar. The
 * saved values are loaded at the end of the frame in which the component is enabled.
 */
#include "game/encounter/Status.h"

#include "engine/core/Input.h"
#include "engine/core/Tween.h"
#include "engine/ui/Theme.h"
#include "game/data/Database.h"
#include "game/encounter/EKG.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"

#include <algorithm>

namespace talom::game {

using namespace engine;

namespace {
float InverseLerp(float a, float b, float v) {
    // An empty range would divide by zero, so it counts as an empty bar.
    if (a == b) return 0;
    return std::clamp((v - a) / (b - a), 0.f, 1.f);
}
} // namespace

void Status::OnEnable() {
    (void)registered;
    GetStats = [this] { return _GetStats(); };
    GetLimits.Publish(this, [this] { return std::array<int, 2>{maxHP, maxAV}; });
    AddHp = [this](int v) { return AddHP(v); };
    AddAv = [this](int v) { return AddAV(v); };
    ShowSlidingValue = [this](int v, bool isHP) { SpawnSlidingValue(v, isHP); };
    StartCoroutine(StartRoutine());
}

Routine Status::StartRoutine() {
    // On the first start hp and av are 0 and saveData is null until this resumes; a change made
    // earlier is replaced by the saved values.
    co_await EndOfFrame{};
    if (Database::Instance) saveData = &Database::Instance->GetSaveData();
    if (saveData) {
        SetHP(saveData->hp);
        SetAV(saveData->av);
    }
    UpdateStatValues();
}

void Status::Update() {
    if (!debugKeys) return;
    if (Input::GetKeyDown(KeyFromChar('k')))
        AddHP(2);
    else if (Input::GetKeyDown(KeyFromChar('l')))
        AddHP(-2);
}

void Status::OnPointerClick(const PointerEventData&) {
    if (valuesPanel) valuesPanel->SetActive(!valuesPanel->activeSelf());
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

int Status::AddHP(int value) {
    SetHP(std::clamp(hp + value, 0, maxHP));
    return hp;
}

// From 2 AV, adding -5 gives -3, which is held at -1. Adding 3 after that gives -1 + 3 + 1 = 3,
// just as it would from 0.
int Status::AddAV(int value) {
    // An exhausted -1 counts as 0 for any later change.
    SetAV(std::clamp(av + value + (av < 0 ? 1 : 0), -1, maxAV));
    return av;
}

void Status::SetHP(int value) {
    hp = value;
    if (saveData) saveData->hp = value;
    UpdateStatValues();
    TweenValue(hpBar, InverseLerp(0, static_cast<float>(maxHP), static_cast<float>(hp)));
    if (EKG::SetColor) EKG::SetColor(hp, maxHP);
    // AddHP clamps at 0, which is what makes this exact test enough for any blow. Loading a saved
    // 0 opens the panel too.
    if (hp == 0 && GameManager::Instance) GameManager::Instance->ShowDeathPanel(true);
}

void Status::SetAV(int value) {
    av = value;
    if (saveData) saveData->av = value;
    UpdateStatValues();
    // At -1 the fraction is clamped to 0, so an exhausted player sees an empty bar.
    TweenValue(avBar, InverseLerp(0, static_cast<float>(maxAV), static_cast<float>(av)));
}

void Status::TweenValue(Image* bar, float to) {
    if (!bar) return;
    Handle<Image> handle(bar);
    // The key is made from the bar's own id, so HP and AV slide independently. Starting at the
    // current fill lets a change in mid-slide carry on from where the bar stands.
    Tween::Start(std::to_string(bar->gameObject()->GetInstanceID()) + "_fill", bar->fillAmount, to, 1.f,
                 Ease::CubicOut, [handle](float v) {
                     if (handle) handle->fillAmount = v;
                 });
}

void Status::UpdateStatValues() {
    if (hpNumbers) hpNumbers->text = std::to_string(hp) + " / " + std::to_string(maxHP);
    if (avNumbers) avNumbers->text = std::to_string(std::max(av, 0)) + " / " + std::to_string(maxAV);
    if (!textValues) return;
    // Each number says what it is.
    textValues->text = Theme::Coloured(Theme::RED, "HP " + std::to_string(hp)) + "  " +
                       Theme::Coloured(Theme::AV, "AV " + std::to_string(std::max(av, 0))) +
                       "  <color=yellow>ARMOUR 0</color>";
}

void Status::SpawnSlidingValue(int value, bool isHP) {
    Colour colour = value < 0 ? Theme::PURE_RED : Theme::GREEN;
    if (!isHP) colour = Theme::AV_CHANGE;
    std::string text = value < 0 ? std::to_string(value) : "+" + std::to_string(value);
    if (GameManager::Instance) GameManager::Instance->SpawnSlidingText(gameObject(), text, colour, 60, 50);
}

} // namespace talom::game
