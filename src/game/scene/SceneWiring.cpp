/*
 * Looks scene objects up by name, throwing Missing with the name sought, and runs the queued
 * wiring steps in order.
 */
#include "game/scene/SceneWiring.h"

namespace talom::game {

namespace {
std::string Where(engine::GameObject* o) {
    return o ? "\"" + o->name + "\"" : "nothing (its parent is missing)";
}
} // namespace

engine::GameObject& SceneWiring::Child(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = parent ? parent->Find(name) : nullptr;
    if (!o) throw Missing("the scene has no \"" + name + "\" under " + Where(parent));
    return *o;
}

engine::GameObject& SceneWiring::Deep(engine::GameObject* under, const std::string& name) {
    engine::GameObject* o = under ? under->FindDeep(name) : nullptr;
    if (!o) throw Missing("the scene has no \"" + name + "\" anywhere under " + Where(under));
    return *o;
}

void SceneWiring::Resolve() {
    std::vector<std::function<void()>> now;
    // Emptying the queue first means a second Resolve repeats nothing, and a step that calls Later
    // does not grow the vector being iterated.
    now.swap(steps);
    for (auto& step : now)
        step();
}

} // namespace talom::game
