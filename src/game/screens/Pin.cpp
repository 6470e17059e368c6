/*
 * Bobs the current map pin up and down and opens its preview on a tap. SetAsCurrent starts the
 * first half of the bob, and each tween's completion starts the next one the other way until
 * StopTween raises isTweenStopped. The tweens share one key made from the instance id, so Awake
 * must have run before any of them starts.
 */
#include "game/screens/Pin.h"

#include "engine/core/Tween.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"

namespace talom::game {

using namespace engine;

void Pin::Awake() {
    instanceId = GetInstanceID();
    if (locationName && levelData) locationName->text = levelData->name;
    if (!image) image = GetComponent<Image>();
    orgPos = transform().position();
}

void Pin::OnDisable() {
    engine::Tween::Stop(TweenKey());
}

void Pin::ShowPinInfo() {
    if (GameManager::Instance) GameManager::Instance->ShowPinInfo(true, GetLevelData());
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void Pin::SetAsCurrent() {
    isTweenStopped = false;
    transform().SetPosition(orgPos);
    transform().localPosition.z = 0;
    const Colour red(1, 0, 0, 1);
    if (image) image->color = red;
    if (locationName) locationName->color = red;
    Tween({0, 0});
}

void Pin::Tween(Vec2 target) {
    isUpward = !isUpward;
    Vec2 from = transform().position();
    Vec2 to = target;
    // A zero in either coordinate means "no target": from y = 200 an upward half ends at 210, and
    // the next brings it back to 200.
    if (target.x == 0 || target.y == 0) to = from + Vec2(0, isUpward ? BOB_HEIGHT : -BOB_HEIGHT);
    // The callbacks can outlive the pin, so they hold a handle and test it before each use.
    Handle<Pin> self = this;
    engine::Tween::Start(
        TweenKey(), Vec3(from), Vec3(to), BOB_SECONDS, Ease::SineInOut,
        [self](Vec3 p) {
            if (!self) return;
            self->transform().SetPosition(p.xy());
            self->transform().localPosition.z = 0;
        },
        [self] {
            if (self && !self->isTweenStopped) self->Tween({0, 0});
        });
    // The bob in place is a slow decoration; the move back home on a stop is not.
    if (target.x == 0 || target.y == 0) engine::Tween::SetAmbient(TweenKey());
}

void Pin::StopTween() {
    if (isTweenStopped) return;
    Tween(orgPos);
    // The move home reads this flag when it completes, and so starts no further bob.
    isTweenStopped = true;
}

void Pin::ShowCheckMark() {
    if (checkMark) checkMark->SetActive(true);
}

} // namespace talom::game
