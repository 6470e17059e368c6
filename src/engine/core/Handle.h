#pragma once
// Objects that can be destroyed, and handles that read as null once they are.
#include <memory>

namespace talom::engine {

// The base of everything in the scene that can be destroyed: game objects and components.
// Each has an instance number (unique while the program runs), used for tween keys.
class Object {
  public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId; }
    // The token a handle watches; it dies with the object.
    std::weak_ptr<void> LifeToken() const { return life; }

  private:
    int instanceId;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

// A reference to an object or component that reads as null once it has been destroyed,
// so a tween or routine callback can test "the view still exists".
template <class T> class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr(p) {
        if (p) token = static_cast<const Object*>(p)->LifeToken();
    }
    template <class U> Handle(const Handle<U>& o) : ptr(o.get()) {
        if (ptr) token = static_cast<const Object*>(ptr)->LifeToken();
    }
    T* get() const { return token.expired() ? nullptr : ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr = nullptr;
    std::weak_ptr<void> token;
};

} // namespace talom::engine
