#include "game/presentation/LongPress.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace talom::game {

using namespace engine;

void LongPress::Begin(Vec2 where) {
    pressing = true;
    held = 0;
    sinceTick = Engine::Current() ? Engine::Current()->TickCount() : 0;
    at = where;
}

bool LongPress::Due() {
    if (!pressing) return false;
    if (!Input::GetPointer() || Vec2::Distance(Input::pointerPosition(), at) > STILL_DISTANCE) {
        pressing = false;
        return false;
    }
    // Held in the player's seconds: at a faster animation speed more steps run a second, and
    // a press must not come due sooner for it.
    held += Time::timeScale > 0 ? Time::deltaTime / Time::timeScale : 0;
    // The window keeps drawing while a press is timed, though nothing else moves.
    if (Engine* engine = Engine::Current()) engine->RequestFrame();
    long frames = Engine::Current() ? Engine::Current()->TickCount() - sinceTick : MIN_FRAMES;
    if (held < SECONDS || frames < MIN_FRAMES) return false;
    pressing = false;
    return true;
}

} // namespace talom::game
