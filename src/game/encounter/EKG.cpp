/*
 * Draws an endless heartbeat trace whose picture and tempo depend on the HP band. HP changes
 * arrive through the SetColor port, are sorted by StatusFor and applied by SetStatus. The pulse
 * runs apart from that: Stroke starts a fill tween, StrokeDone flips the origin and starts the
 * next stroke, and the timing fields are read afresh each time.
 */
#include "game/encounter/EKG.h"

#include "engine/core/Tween.h"

#include <cmath>

namespace talom::game {

using namespace engine;

void EKG::Awake() {
    image = GetComponent<Image>();
    SetStatus(Status::Fine);
}

void EKG::OnEnable() {
    SetColor = [this](int hp, int maxHp) { ChangeStatus(hp, maxHp); };
    StartCoroutine(StartPulse());
}

Routine EKG::StartPulse() {
    co_await EndOfFrame{};
    Run();
}

EKG::Status EKG::StatusFor(int hp, int maxHp) {
    // Rounded to the nearest, halves to even.
    int a = static_cast<int>(std::nearbyint(static_cast<float>(maxHp) / 1.3f));
    int b = static_cast<int>(std::nearbyint(static_cast<float>(maxHp) / 2.5f));
    int c = maxHp / 5;
    // With maxHp 20 the limits are 15, 8 and 4: from 16 up is Fine, 9 to 15 Caution, 5 to 8
    // Serious, 1 to 4 Danger, and 0 or less Dead.
    if (hp > a) return Status::Fine;
    if (hp > b) return Status::Caution;
    if (hp > c) return Status::Serious;
    if (hp < 1) return Status::Dead;
    return Status::Danger;
}

void EKG::ChangeStatus(int hp, int maxHp) {
    SetStatus(StatusFor(hp, maxHp));
}

void EKG::SetStatus(Status status) {
    current = status;
    const std::array<std::string, 2>* sprites = &fine;
    switch (status) {
    case Status::Fine:
        sprites = &fine;
        pulseDuration = 1.3f;
        delayBeforeNextPulse = 0.75f;
        break;
    case Status::Caution:
        sprites = &caution;
        pulseDuration = 0.8f;
        delayBeforeNextPulse = 0.5f;
        break;
    case Status::Serious:
        sprites = &serious;
        pulseDuration = 0.6f;
        delayBeforeNextPulse = 0.25f;
        break;
    case Status::Danger:
        sprites = &danger;
        pulseDuration = 0.4f;
        delayBeforeNextPulse = 0.1f;
        break;
    case Status::Dead:
        sprites = &dead;
        pulseDuration = 5;
        delayBeforeNextPulse = 0;
        break;
    }
    if (bg) bg->sprite = (*sprites)[0];
    if (image) image->sprite = (*sprites)[1];
}

void EKG::Run() {
    if (!image) return;
    image->fillOrigin = Image::FillOrigin::Left;
    Stroke(0, 1, 0);
}

void EKG::Stroke(float from, float to, float delay) {
    if (delay > 0) {
        StartCoroutine(StrokeAfter(from, to, delay));
        return;
    }
    // The tween's callbacks may run after this component is gone, so they hold a Handle and test
    // it.
    Handle<EKG> self(this);
    bool draw = to > from;
    Tween::Start(
        std::to_string(GetInstanceID()) + "_fill", from, to, pulseDuration, Ease::CubicInOut,
        [self](float v) {
            if (self && self->image) self->image->fillAmount = v;
        },
        [self, draw] {
            if (self) self->StrokeDone(draw);
        });
    // The trace is a decoration: a window at rest draws it a few times a second.
    Tween::SetAmbient(std::to_string(GetInstanceID()) + "_fill");
}

Routine EKG::StrokeAfter(float from, float to, float delay) {
    co_await WaitSeconds(delay);
    Stroke(from, to, 0);
}

void EKG::StrokeDone(bool wasDraw) {
    // The chain of strokes ends here when the object is inactive; OnEnable starts a new one.
    if (!image || !gameObject()->activeInHierarchy()) return;
    // Flip the origin: the wipe runs from the left edge the trace was drawn from.
    image->fillOrigin =
        image->fillOrigin == Image::FillOrigin::Left ? Image::FillOrigin::Right : Image::FillOrigin::Left;
    // A drawn trace is wiped at once, a wiped one waits before the next beat. At Fine a cycle
    // takes 1.3 s to draw, 1.3 s to wipe and 0.75 s of rest, 3.35 s in all.
    if (wasDraw)
        Stroke(1, 0, 0);
    else
        Stroke(0, 1, delayBeforeNextPulse);
}

} // namespace talom::game
