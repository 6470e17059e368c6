/*
 * Runs the mark through a chain of tweens: OnEnable starts a 0.7 s shrink and a 0.5 s colour
 * change together, the end of the shrink starts Linger, and the end of Linger's fade switches the
 * object off. Awake must come first, as it supplies the image and the id that keys the tweens.
 */
#include "game/presentation/CheckMark.h"

#include "engine/core/Tween.h"
#include "engine/ui/Theme.h"

#include <string>

namespace talom::game {

using namespace engine;

void CheckMark::Awake() {
    image = GetComponent<Image>();
    instanceId = GetInstanceID();
}

void CheckMark::OnEnable() {
    // The local scale it rests at is taken once, so a second showing starts from the same size.
    if (!restTaken) {
        restScale = transform().localScale;
        restTaken = true;
    }
    std::string key = std::to_string(instanceId);
    Handle<CheckMark> self(this);
    Vec2 rest{restScale.x, restScale.y};
    Tween::Start(
        key + "_scale", rest * 2.f, rest, 0.7f, Ease::QuintIn,
        [self](Vec2 s) {
            if (self) self->transform().localScale = {s.x, s.y, self->transform().localScale.z};
        },
        [self] {
            // The object may have been switched off during the shrink; then the chain ends here.
            if (self && self->gameObject()->activeInHierarchy()) self->StartCoroutine(self->Linger());
        });
    Tween::Start(key + "_appear", Colour::Clear(), Theme::GREEN, 0.5f, Ease::Linear, [self](Colour c) {
        if (self && self->image) self->image->color = c;
    });
}

Routine CheckMark::Linger() {
    co_await WaitSeconds(2);
    // The fade starts from the colour the mark has now, so it does not jump.
    Colour from = image ? image->color : Theme::GREEN;
    Handle<CheckMark> self(this);
    Tween::Start(
        std::to_string(instanceId) + "_disappear", from, Colour::Clear(), 0.5f, Ease::Linear,
        [self](Colour c) {
            if (self && self->image) self->image->color = c;
        },
        [self] {
            if (self) self->gameObject()->SetActive(false);
        });
}

} // namespace talom::game
