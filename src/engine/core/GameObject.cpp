/*
 * Keeps the scene tree and turns changes in it into component lifecycle calls. A parent's
 * childList owns its children, while parentObject points back without owning. SetActive and
 * SetParent compare activeInHierarchy before and after a change and, when it differs, hand over to
 * PropagateActivation, which walks down the tree and wakes components through WakeComponent.
 * During an Instantiate build that waking is put off until Engine::EndConstruction closes the
 * outermost build. Destroy just queues; Engine::FlushDestroys later calls TearDown and then frees
 * the object, so a running engine is needed throughout.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <sstream>

namespace talom::engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    rect.owner = this;
}

GameObject::~GameObject() {
    // Children go first, then this object's components.
    childList.clear();
    componentList.clear();
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    Engine* engine = Engine::Current();
    assert(engine && "no engine is running");
    if (!parent) parent = engine->root();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = owned.get();
    raw->parentObject = parent;
    // Holds back activation walks on this object; EndConstruction clears the flag through the list
    // that NoteConstructed fills.
    if (engine->InConstruction()) raw->constructing = true;
    parent->childList.push_back(std::move(owned));
    engine->NoteConstructed(raw);
    return raw;
}

GameObject* GameObject::Instantiate(const std::function<GameObject*(GameObject*)>& prefab,
                                    GameObject* parent) {
    Engine* engine = Engine::Current();
    if (!parent) parent = engine->root();
    engine->BeginConstruction();
    GameObject* made = nullptr;
    try {
        made = prefab(parent);
    } catch (...) {
        // The depth must drop on failure too, or InConstruction would stay true and components
        // added later would not wake.
        engine->EndConstruction();
        throw;
    }
    engine->EndConstruction();
    return made;
}

void GameObject::Destroy(GameObject* object) {
    // Marked objects are skipped, so destroying the same object twice queues it once.
    if (object && !object->destroying) Engine::Current()->QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component && !component->destroying) Engine::Current()->QueueDestroy(component);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (!o->active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    // Under an inactive parent both readings are false, so the flag changes and no callbacks run.
    bool was = activeInHierarchy();
    active = value;
    bool now = activeInHierarchy();
    if (was != now) Engine::Current()->NoteActivationChanged();
    if (was != now && !constructing) PropagateActivation(now);
}

void GameObject::WakeComponent(Component* c) {
    if (c->destroying) return;
    // Each flag is set before its callback, so a callback that toggles the object and leads back
    // here does not run Awake or OnEnable a second time.
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    if (!c->owner->activeInHierarchy()) return; // Awake may switch its object off
    if (c->enabledFlag && !c->enabledCalled) {
        c->enabledCalled = true;
        c->OnEnable();
    }
    // Start waits for the engine's next RunStarts. Switching off and on before then can queue the
    // component again; RunStarts skips it once started is set.
    if (!c->started) Engine::Current()->QueueStart(c);
}

void GameObject::PropagateActivation(bool becameActive) {
    if (becameActive) {
        if (constructing || !activeInHierarchy()) return;
        // Indexed, with the size read afresh each round, because Awake or OnEnable may add
        // components and reallocate the list.
        for (std::size_t i = 0; i < componentList.size(); ++i) {
            if (!activeInHierarchy()) return;
            WakeComponent(componentList[i].get());
        }
        for (std::size_t i = 0; i < childList.size(); ++i) {
            GameObject* child = childList[i].get();
            if (child->active && !child->destroying) child->PropagateActivation(true);
            if (!activeInHierarchy()) return;
        }
    } else {
        Engine* engine = Engine::Current();
        for (std::size_t i = 0; i < componentList.size(); ++i) {
            Component* c = componentList[i].get();
            // Pairs OnDisable with an earlier OnEnable: a component that was never enabled gets
            // neither.
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
            engine->routines.StopAllOf(c);
        }
        for (std::size_t i = 0; i < childList.size(); ++i) {
            GameObject* child = childList[i].get();
            // A child whose own flag is off was already inactive, so its subtree has nothing to
            // switch off.
            if (child->active) child->PropagateActivation(false);
        }
    }
}

void GameObject::TearDown() {
    // Children reached by the recursion below may walk again, but enabledCalled is already
    // cleared, so OnDisable is not repeated.
    if (activeInHierarchy() && !constructing) PropagateActivation(false);
    Engine* engine = Engine::Current();
    destroying = true;
    for (std::size_t i = 0; i < componentList.size(); ++i) {
        Component* c = componentList[i].get();
        engine->routines.StopAllOf(c);
        // If a parent and its child are both queued, the child is torn down twice; the destroying
        // flag keeps OnDestroy to one call.
        if (c->awoken && !c->destroying) {
            c->destroying = true;
            c->OnDestroy();
        }
        c->destroying = true;
    }
    for (std::size_t i = 0; i < childList.size(); ++i)
        childList[i]->TearDown();
}

void GameObject::Attach(std::unique_ptr<Component> component, bool updateIsEmpty) {
    Component* raw = component.get();
    raw->owner = this;
    raw->updateIsEmpty = updateIsEmpty;
    componentList.push_back(std::move(component));
    Engine* engine = Engine::Current();
    // The second test also covers a component added to an existing object while a prefab is being
    // built; EndConstruction wakes it.
    if (constructing || engine->InConstruction()) {
        engine->NoteAttached(raw);
        return;
    }
    if (activeInHierarchy()) WakeComponent(raw);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return childList[index].get();
}

int GameObject::GetSiblingIndex() const {
    if (!parentObject) return 0;
    auto& sib = parentObject->childList;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parentObject) return;
    auto& sib = parentObject->childList;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) return;
    auto owned = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    // The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B,
    // C, A, D.
    sib.insert(sib.begin() + index, std::move(owned));
}

void GameObject::SetAsLastSibling() {
    if (parentObject) SetSiblingIndex(static_cast<int>(parentObject->childList.size()) - 1);
}

void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void GameObject::SetParent(GameObject* newParent, int index) {
    if (!newParent) newParent = Engine::Current()->root();
    if (newParent == parentObject) {
        // With the parent unchanged, a negative index leaves the sibling order alone.
        if (index >= 0) SetSiblingIndex(index);
        return;
    }
    for (GameObject* p = newParent; p; p = p->parentObject)
        assert(p != this && "an object cannot hold its parent");
    bool was = activeInHierarchy();
    auto& sib = parentObject->childList;
    int from = GetSiblingIndex();
    auto owned = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    auto& dest = newParent->childList;
    // The two lists differ here, so the removal above does not shift positions in dest.
    if (index < 0 || index > static_cast<int>(dest.size())) index = static_cast<int>(dest.size());
    dest.insert(dest.begin() + index, std::move(owned));
    parentObject = newParent;
    bool now = activeInHierarchy();
    if (was != now) Engine::Current()->NoteActivationChanged();
    if (was != now && !constructing) PropagateActivation(now);
}

GameObject* GameObject::Find(const std::string& path) const {
    std::stringstream ss(path);
    std::string part;
    const GameObject* at = this;
    while (std::getline(ss, part, '/')) {
        // Empty parts are skipped, so "/Board//Slot3" equals "Board/Slot3", and an empty path
        // returns this object.
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& ch : at->childList)
            if (ch->name == part && !ch->destroying) {
                // The first match is final: if two children are named "Board", the second is not
                // tried when the first lacks "Slot3".
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::FindDeep(const std::string& n) const {
    for (auto& ch : childList) {
        // Skips the whole subtree of an object being destroyed.
        if (ch->destroying) continue;
        if (ch->name == n) return ch.get();
        if (auto* f = ch->FindDeep(n)) return f;
    }
    return nullptr;
}

} // namespace talom::engine
