#pragma once
// Behaviours hung on scene objects, with the engine's lifecycle calls.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace talom::engine {

// What a component is to the drawing and raycast walks, so the walks that run every
// frame need no dynamic_cast. Set by the UI classes' constructors.
enum class DrawRole : unsigned char { None, Graphic, Canvas, CanvasGroup, RectMask };

// A behaviour of a scene object. The engine calls, in this order:
//   Awake      once, when its object is first active in hierarchy (at once for an active object)
//   OnEnable   each time it becomes enabled and its object active in hierarchy
//   Start      once, before its first Update
//   Update     once a frame while enabled and active
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, when it is destroyed (only if it woke)
class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    RectTransform& transform() const { return owner->transform(); }

    bool enabled() const { return enabledFlag; }
    // Enables or disables the component; OnEnable / OnDisable run when its object is active.
    void SetEnabled(bool value);
    // Enabled and its object active in hierarchy.
    bool isActiveAndEnabled() const { return enabledFlag && owner && owner->activeInHierarchy(); }

    template <class T> T* GetComponent() const { return owner->GetComponent<T>(); }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return owner->GetComponentInChildren<T>(includeInactive);
    }

    // Runs a routine owned by this component: it starts at once and runs until its first
    // wait; it stops when this component's object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Components whose class does not override Update are left out of the update pass.
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool HasAwoken() const { return awoken; }
    DrawRole drawRole() const { return role; }

  protected:
    DrawRole role = DrawRole::None;

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner = nullptr;
    bool enabledFlag = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false; // OnEnable ran and OnDisable has not
    bool destroying = false;
    bool updateIsEmpty = false; // its class keeps Component's empty Update (set by AddComponent)
};

} // namespace talom::engine
