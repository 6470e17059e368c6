#pragma once
// A list of listeners, as a button's "on click" or a field's "on submit".
#include <functional>
#include <vector>

namespace talom::engine {

template <class... Args> class Event {
  public:
    void AddListener(std::function<void(Args...)> fn) { listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners.clear(); }
    // Calls every listener in the order they were added (a copy, so listeners may change the list).
    void Invoke(Args... args) const {
        auto copy = listeners;
        for (auto& fn : copy)
            if (fn) fn(args...);
    }
    std::size_t Count() const { return listeners.size(); }

  private:
    std::vector<std::function<void(Args...)>> listeners;
};

} // namespace talom::engine
