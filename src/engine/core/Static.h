#pragma once
// Static ports and singleton slots that are cleared when a scene is torn down, so each
// scene (and each test) starts clean.
#include "engine/core/Handle.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace talom::engine {

// Everything that must be cleared when the scene goes away registers here.
class StaticRegistry {
  public:
    static void Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
    static void ResetAll() {
        for (auto& r : Resets())
            r();
    }

  private:
    static std::vector<std::function<void()>>& Resets() {
        static std::vector<std::function<void()>> resets;
        return resets;
    }
};

// A static port: a delegate a component publishes when it becomes active, which callers
// invoke through the class (`Board::Spawn(...)`). Empty until published; cleared at teardown.
template <class Sig> class Port;

template <class R, class... Args> class Port<R(Args...)> : public std::function<R(Args...)> {
  public:
    using Base = std::function<R(Args...)>;
    Port() {
        StaticRegistry::Register([this] { static_cast<Base&>(*this) = nullptr; });
    }
    using Base::operator=;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // Publishes `fn` on behalf of `owner`: once the owner is destroyed a call does nothing
    // (and gives R's default), instead of running on a freed component.
    template <class Owner, class Fn> void Publish(Owner* owner, Fn fn) {
        Handle<Owner> alive(owner);
        static_cast<Base&>(*this) = [alive, fn = std::move(fn)](Args... args) -> R {
            if (!alive) {
                if constexpr (std::is_void_v<R>)
                    return;
                else
                    return R{};
            }
            return fn(std::forward<Args>(args)...);
        };
    }
};

// A singleton slot (`GameManager::Instance`). The first instance registers; a second never
// replaces it while the first lives. A destroyed instance reads as null (as if it had
// released the slot), so nothing reaches a freed singleton. Cleared at teardown.
template <class T> class InstanceSlot {
  public:
    InstanceSlot() {
        StaticRegistry::Register([this] {
            ptr = nullptr;
            life.reset();
        });
    }
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    // Registers `candidate` when none is registered yet; true when it is the instance.
    bool Claim(T* candidate) {
        if (get() == nullptr) {
            ptr = candidate;
            life.reset();
            if constexpr (std::is_base_of_v<Object, T>)
                if (candidate) life = static_cast<const Object*>(candidate)->LifeToken();
        }
        return ptr == candidate;
    }
    // Called by the instance when it is destroyed.
    void Release(T* candidate) {
        if (ptr == candidate) {
            ptr = nullptr;
            life.reset();
        }
    }
    T* get() const {
        if constexpr (std::is_base_of_v<Object, T>)
            if (ptr && life.expired()) return nullptr;
        return ptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    T* ptr = nullptr;
    std::weak_ptr<void> life; // the instance's life token, for objects
};

} // namespace talom::engine
