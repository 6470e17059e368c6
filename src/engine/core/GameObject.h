#pragma once
// Scene objects: a name, an active flag, ordered children, owned components and a rect.
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace talom::engine {

class Component;

// One object of the scene tree. Objects are made with Create (or by a prefab function
// through Instantiate) and go away with Destroy, which takes effect at the end of the frame.
class GameObject : public Object {
  public:
    std::string name;

    // Makes a new object under `parent` (the scene root when null), active by default.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Makes an object tree with a prefab function. Lifecycle calls of the whole tree run
    // once it is complete: Awake and OnEnable of every component, in hierarchy order.
    static GameObject* Instantiate(const std::function<GameObject*(GameObject* parent)>& prefab,
                                   GameObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    static void Destroy(GameObject* object);
    // Destroys one component at the end of the frame.
    static void Destroy(Component* component);

    ~GameObject() override;

    RectTransform& transform() { return rect; }
    const RectTransform& transform() const { return rect; }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    // Activates or deactivates; OnEnable / OnDisable run down the tree in child order.
    void SetActive(bool value);
    // True once Destroy has been called on it or a parent.
    bool IsDestroying() const { return destroying; }

    GameObject* parent() const { return parentObject; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return childList; }
    int childCount() const { return static_cast<int>(childList.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves the object under a new parent (keeping its local position), at `index` or last.
    void SetParent(GameObject* newParent, int index = -1);
    // A descendant by a "/"-separated path of names ("Board/Slot3"), or null.
    GameObject* Find(const std::string& path) const;
    // The first descendant (depth first, including inactive ones) with that name, or null.
    GameObject* FindDeep(const std::string& name) const;

    // Adds a component. Outside a prefab build on an active object it wakes at once.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), !OverridesUpdate<T>());
        return raw;
    }
    // The first component of exactly or derived from T on this object, or null.
    template <class T> T* GetComponent() const {
        for (auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // The first T on this object or a descendant (depth first).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : childList)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The first T on this object or a parent.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parentObject)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

  private:
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string n);
    void Attach(std::unique_ptr<Component> component, bool updateIsEmpty);
    // True when T (or a class between it and Component) declares its own Update.
    template <class T> static constexpr bool OverridesUpdate() {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    }
    // Runs the activation walk: wakes and enables components that just became active.
    void PropagateActivation(bool becameActive);
    // Wakes and enables one component whose object is active.
    static void WakeComponent(Component* c);
    // OnDisable and OnDestroy of the whole tree, before it is freed.
    void TearDown();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : childList)
            ch->CollectInChildren<T>(out, includeInactive);
    }

    RectTransform rect;
    bool active = true;
    bool destroying = false;
    bool constructing = false; // made inside a prefab build that has not finished
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<GameObject>> childList;
    std::vector<std::unique_ptr<Component>> componentList;
};

} // namespace talom::engine
