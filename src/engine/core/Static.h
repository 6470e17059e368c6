#pragma once
// Static ports and singleton slots that are cleared when a scene is torn down, so each
// scene (and each test) starts clean.
#include <functional>
#include <vector>

namespace talom::engine {

// Everything that must be cleared when the scene goes away registers here.
class StaticRegistry {
public:
    static void Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
    static void ResetAll() {
        for (auto& r : Resets()) r();
    }

private:
    static std::vector<std::function<void()>>& Resets() {
        static std::vector<std::function<void()>> resets;
        return resets;
    }
};

// A static port: a delegate a component publishes when it becomes active, which callers
// invoke through the class (`Board::Spawn(...)`). Empty until published; cleared at teardown.
template <class Sig>
class Port : public std::function<Sig> {
public:
    Port() {
        StaticRegistry::Register([this] { static_cast<std::function<Sig>&>(*this) = nullptr; });
    }
    using std::function<Sig>::operator=;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
};

// A singleton slot (`GameManager::Instance`). The first instance registers; a second never
// replaces it. Cleared at teardown.
template <class T>
class InstanceSlot {
public:
    InstanceSlot() {
        StaticRegistry::Register([this] { ptr = nullptr; });
    }
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    // Registers `candidate` when none is registered yet; true when it is the instance.
    bool Claim(T* candidate) {
        if (ptr == nullptr) ptr = candidate;
        return ptr == candidate;
    }
    // Called by the instance when it is destroyed.
    void Release(T* candidate) {
        if (ptr == candidate) ptr = nullptr;
    }
    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    operator T*() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }

private:
    T* ptr = nullptr;
};

} // namespace talom::engine
