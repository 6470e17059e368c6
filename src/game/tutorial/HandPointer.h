#pragma once
// The pointing hand the tutorial puts over the screen: it bobs on the spot to tap, or
// slides again and again from one spot to another to show a drag. Its position is the hint.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace talom::game {

class HandPointer : public engine::Component {
  public:
    // How far the hand bobs, and how long each half of a bob takes.
    static constexpr float BOB_DISTANCE = 10.f;
    static constexpr float BOB_SECONDS = 0.3f;

    // Direction of the next bob; flips at every tap tween.
    bool isUpward = false;
    // Targets right of this x are pointed at from the other side (the picture mirrored about
    // the fingertip), so the hand stays on the screen.
    float mirrorBeyondX = 1e9f;

    // Glides to `position` and bobs there until destroyed. A point with an x or a y of 0
    // names no target: the hand bobs where it is.
    void StartTap(engine::Vec2 position);
    // Slides from `from` to `to` over `duration` seconds, jumps back and slides again,
    // until destroyed. Also shows the hand.
    void StartMove(engine::Vec2 from, engine::Vec2 to, float duration);
    // Takes the hand off the screen.
    void Stop();

  private:
    std::string TapKey() const;
    std::string MoveKey() const;
    void SetPosition(engine::Vec2 p);
    void Face(float targetX);
    void Move();

    // The drag being shown, kept for as long as it loops.
    engine::Vec2 moveFrom;
    engine::Vec2 moveTo;
    float moveDuration = 1.f;
};

} // namespace talom::game
