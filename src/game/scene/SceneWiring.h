#pragma once
// Finds the scene's objects by name while the builder wires them together. A name that is
// not there stops the build of the scene with that name in the message: nothing is skipped
// in silence and nothing missing is used. References from one screen to another are queued
// with Later and set in one phase once every screen exists (Resolve).
#include "engine/core/GameObject.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace talom::game {

class SceneWiring {
  public:
    // The build of the scene stopped: an object it names is not there.
    struct Missing : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The child `name` of `parent`.
    static engine::GameObject& Child(engine::GameObject* parent, const std::string& name);
    // The object `name` anywhere under `under`.
    static engine::GameObject& Deep(engine::GameObject* under, const std::string& name);
    // The component T on the object `name` anywhere under `under`.
    template <class T> static T& Get(engine::GameObject* under, const std::string& name) {
        engine::GameObject& o = Deep(under, name);
        T* c = o.GetComponent<T>();
        if (!c) throw Missing("the scene's \"" + name + "\" lacks the component it is wired by");
        return *c;
    }

    // The component T on `o`.
    template <class T> static T& Get(engine::GameObject& o) {
        T* c = o.GetComponent<T>();
        if (!c) throw Missing("the scene's \"" + o.name + "\" lacks the component it is wired by");
        return *c;
    }

    // A reference between screens, set once every screen exists, in the order queued.
    void Later(std::function<void()> step) { steps.push_back(std::move(step)); }
    // Sets every queued reference (a missing name stops here, with the name).
    void Resolve();

  private:
    std::vector<std::function<void()>> steps;
};

} // namespace talom::game
