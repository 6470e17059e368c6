/*
 * Restarts a short hit picture on demand: ShowMelee picks the picture and switches the object on,
 * which runs OnEnable, and that starts the shake, the fade and the timed switch-off.
 */
#include "game/presentation/Impact.h"

#include "engine/core/Tween.h"
#include "engine/ui/Theme.h"
#include "game/presentation/Shaker.h"

#include <string>

namespace talom::game {

using namespace engine;

void Impact::Awake() {
    shaker = GetComponent<Shaker>();
    bg = GetComponent<Image>();
    if (melee) meleeOutline = melee->gameObject()->GetComponent<Outline>();
    if (range) rangeOutline = range->gameObject()->GetComponent<Outline>();
}

void Impact::ShowMelee(bool val) {
    if (melee) melee->gameObject()->SetActive(val);
    if (range) range->gameObject()->SetActive(!val);
    // An impact still showing is switched off first, so that switching it on runs OnEnable again.
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

void Impact::OnEnable() {
    if (shaker) shaker->Begin();
    StartCoroutine(HideLater());
    Handle<Impact> self(this);
    SetAlpha(1);
    // The fade outlasts the showing by 0.25 s: at the default 0.5 s it is two thirds through, with
    // alpha about 0.04, when the object goes off.
    Tween::Start(std::to_string(GetInstanceID()) + "_fade", 1.f, 0.f, duration + 0.25f, Ease::CubicOut,
                 [self](float a) {
                     if (self) self->SetAlpha(a);
                 });
}

Routine Impact::HideLater() {
    co_await WaitSeconds(duration);
    gameObject()->SetActive(false);
}

void Impact::SetAlpha(float a) {
    if (melee) melee->color = primaryColor.WithAlpha(a);
    if (range) range->color = primaryColor.WithAlpha(a);
    if (bg) bg->color = Theme::BLACK.WithAlpha(a);
    if (meleeOutline) meleeOutline->effectColor = outlineColor.WithAlpha(a);
    if (rangeOutline) rangeOutline->effectColor = outlineColor.WithAlpha(a);
}

} // namespace talom::game
