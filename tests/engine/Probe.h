#pragma once
// A test component that writes every lifecycle and pointer call it gets into a journal,
// so a test can compare the order of calls with the order the engine promises.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <string>
#include <vector>

namespace talom::test {

using namespace talom::engine;

// The shared record of what happened, in order.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    void Clear() { lines.clear(); }
    // Only the lines that start with `prefix` (to look at one kind of call).
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // Only the lines that end with `suffix`.
    std::vector<std::string> Ending(const std::string& suffix) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(l);
        return out;
    }
};

// Logs "<tag>.Awake", "<tag>.OnEnable", ... and "<tag>.down", ".up", ".click", ".enter", ".exit".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler {
  public:
    Probe(Journal& j, std::string t) : journal(j), tag(std::move(t)) {}

    // Optional extra work on some calls.
    std::function<void()> onAwake, onStart, onUpdate, onDown, onDestroy;

    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart();
    }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override {
        Log("OnDestroy");
        if (onDestroy) onDestroy();
    }
    void OnPointerDown(const PointerEventData&) override {
        Log("down");
        if (onDown) onDown();
    }
    void OnPointerUp(const PointerEventData&) override { Log("up"); }
    void OnPointerClick(const PointerEventData&) override { Log("click"); }
    void OnPointerEnter(const PointerEventData&) override { Log("enter"); }
    void OnPointerExit(const PointerEventData&) override { Log("exit"); }

    Journal& journal;
    std::string tag;

  private:
    void Log(const char* what) { journal.Add(tag + "." + what); }
};

// A full-screen layer whose children are placed in canvas units (origin bottom-left).
inline GameObject* Layer(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().pivot = {0, 0};
    o->transform().sizeDelta = {1080, 1920};
    return o;
}

// A rectangle with an Image (a raycast target) centred at `centre` in its parent's space.
inline GameObject* Box(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size = {100, 100}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = centre;
    o->transform().sizeDelta = size;
    o->AddComponent<Image>();
    return o;
}

} // namespace talom::test
