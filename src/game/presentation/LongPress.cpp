#include "game/presentation/LongPress.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace talom::game {

using namespace engine;

void LongPress::Begin(Vec2 where) {
    pressing = true;
    held = 0;
    at = where;
}

bool LongPress::Due() {
    if (!pressing) return false;
    if (!Input::GetPointer() || Vec2::Distance(Input::pointerPosition(), at) > STILL_DISTANCE) {
        pressing = false;
        return false;
    }
    held += Time::unscaledDeltaTime;
    // The window keeps drawing while a press is timed, though nothing else moves.
    if (Engine* engine = Engine::Current()) engine->RequestFrame();
    if (held < SECONDS) return false;
    pressing = false;
    return true;
}

} // namespace talom::game
