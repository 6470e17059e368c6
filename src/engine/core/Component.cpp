/*
 * Handles switching a component on and off and its routines, which the engine runs and stops by
 * their owning component.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace talom::engine {

Component::~Component() {
    if (Engine* e = Engine::Current()) e->routines.StopAllOf(this);
}

void Component::SetEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    // The flag is kept, but the hooks are not called while the object is being built, not yet
    // awake or inactive.
    if (!owner || owner->constructing || !awoken || !owner->activeInHierarchy()) return;
    if (value && !enabledCalled) {
        // Set before OnEnable runs, so a SetEnabled(false) made inside it is matched by OnDisable.
        enabledCalled = true;
        OnEnable();
        if (!started) Engine::Current()->QueueStart(this);
    } else if (!value && enabledCalled) {
        enabledCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!owner || !owner->activeInHierarchy()) return {}; // an inactive object runs no routine
    return Engine::Current()->routines.Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    Engine::Current()->routines.Stop(handle);
}

void Component::StopAllCoroutines() {
    Engine::Current()->routines.StopAllOf(this);
}

} // namespace talom::engine
