/*
 * Animates a pointing hand with tweens that loop by starting the next one from their own
 * completion callback. A tap begins each half bob wherever the last one ended, while a drag
 * replays its stored endpoints. The callbacks check a handle first, because Stop destroys the hand
 * without stopping its tweens.
 */
#include "game/tutorial/HandPointer.h"

#include "engine/core/Tween.h"

namespace talom::game {

using namespace engine;

std::string HandPointer::TapKey() const {
    return std::to_string(gameObject()->GetInstanceID());
}

std::string HandPointer::MoveKey() const {
    return std::to_string(gameObject()->GetInstanceID()) + "_move";
}

void HandPointer::SetPosition(Vec2 p) {
    RectTransform& rect = transform();
    rect.SetPosition(p);
    rect.localPosition.z = 0;
}

void HandPointer::Face(float targetX) {
    // Replaces whatever x scale the hand had; a target exactly at the limit is not mirrored.
    transform().localScale.x = targetX > mirrorBeyondX ? -1.f : 1.f;
}

void HandPointer::StartTap(Vec2 position) {
    isUpward = !isUpward;
    const Vec2 p = transform().position();
    Vec2 target = position;
    // From y 700 with isUpward just flipped to false, the bob ends at 690; the next call flips it
    // back and returns to 700.
    if (position.x == 0 || position.y == 0)
        target = {p.x, isUpward ? p.y + BOB_DISTANCE : p.y - BOB_DISTANCE};
    else
        Face(position.x);
    Handle<HandPointer> self(this);
    Tween::Start(
        TapKey(), p, target, BOB_SECONDS, Ease::SineInOut,
        [self](Vec2 v) {
            if (self) self->SetPosition(v);
        },
        [self] {
            if (self) self->StartTap({0, 0});
        });
}

void HandPointer::StartMove(Vec2 from, Vec2 to, float duration) {
    moveFrom = from;
    moveTo = to;
    moveDuration = duration;
    Face(from.x);
    Move();
    gameObject()->SetActive(true);
}

void HandPointer::Move() {
    Handle<HandPointer> self(this);
    Tween::Start(
        MoveKey(), moveFrom, moveTo, moveDuration, Ease::CubicInOut,
        [self](Vec2 v) {
            if (self) self->SetPosition(v);
        },
        [self] {
            if (!self) return;
            self->SetPosition(self->moveFrom);
            self->Move();
        });
}

void HandPointer::Stop() {
    GameObject::Destroy(gameObject());
}

} // namespace talom::game
