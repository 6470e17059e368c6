/*
 * Runs each fade as a tween on the panel's colour under a key made from the object's instance id,
 * and every tween ends in Done. Done reads the flags set by the method that started the fade and
 * hides the object, runs the change routine or fades back in over the same number of seconds.
 */
#include "game/screens/CanvasFader.h"

#include "engine/core/Tween.h"
#include "engine/ui/Theme.h"

#include <string>

namespace talom::game {

using namespace engine;

std::string CanvasFader::Key() const {
    return std::to_string(gameObject()->GetInstanceID()) + "_fade";
}

void CanvasFader::FadeOutIn(std::function<Routine()> onFadeOut, float duration) {
    dur = duration;
    isFadingIn = false;
    autoFadeIn = true;
    OnFadeOut = std::move(onFadeOut);
    StartFadeOut();
}

void CanvasFader::FadeOut(float duration) {
    dur = duration;
    autoFadeIn = false;
    StartFadeOut();
}

void CanvasFader::StartFadeOut() {
    gameObject()->SetActive(true);
    // The tween's callbacks hold a handle instead of this, so a step that comes after the fader is
    // gone does nothing.
    Handle<CanvasFader> self(this);
    Tween::Start(
        Key(), Colour::Clear(), Theme::BLACK, dur, Ease::Linear,
        [self](Colour c) {
            if (self) self->Fade(c);
        },
        [self] {
            if (self) self->Done();
        });
}

void CanvasFader::FadeIn(float duration) {
    dur = duration;
    isFadingIn = true;
    Handle<CanvasFader> self(this);
    Tween::Start(
        Key(), Theme::BLACK, Colour::Clear(), dur, Ease::Linear,
        [self](Colour c) {
            if (self) self->Fade(c);
        },
        [self] {
            if (self) self->Done();
        });
}

void CanvasFader::Fade(Colour colour) {
    if (panel) panel->color = colour;
}

void CanvasFader::Done() {
    if (isFadingIn || !autoFadeIn) {
        gameObject()->SetActive(false);
        return;
    }
    if (OnFadeOut) {
        // The callable moves into the coroutine's own parameter and lives until the change has
        // finished, even if OnFadeOut is replaced meanwhile.
        auto change = OnFadeOut;
        StartCoroutine(RunChangeThenFadeIn(std::move(change)));
        return;
    }
    FadeIn(dur);
}

Routine CanvasFader::RunChangeThenFadeIn(std::function<Routine()> change) {
    co_await change();
    FadeIn(dur);
}

} // namespace talom::game
