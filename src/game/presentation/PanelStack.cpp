/*
 * Keeps two lists, open panels and panels still closing, and answers from them what may open and
 * what the back key does. Open appends an entry, Close moves it to the second list, and DismissAll
 * empties both. A panel switched off without Close stops counting at the next query.
 */
#include "game/presentation/PanelStack.h"

#include <algorithm>

namespace talom::game {

using namespace engine;

std::vector<PanelStack::Entry>& PanelStack::Entries() {
    (void)registered;
    static std::vector<Entry> entries;
    return entries;
}

std::vector<PanelStack::Entry>& PanelStack::Closing() {
    static std::vector<Entry> closing;
    return closing;
}

void PanelStack::Prune() {
    auto& entries = Entries();
    std::erase_if(entries, [](const Entry& e) { return !e.panel || !e.panel->activeSelf(); });
}

bool PanelStack::CanOpen(Kind kind) {
    Prune();
    // The final panel is refused only by another one, so a fade or a covering panel does not hold
    // it back.
    if (kind == Kind::Final) return !Final();
    if (Final() || (IsFading && IsFading())) return false;
    return kind == Kind::Over || kind == Kind::Interrupt || !Obstructed();
}

bool PanelStack::Open(GameObject* panel, Kind kind, std::function<void()> back,
                      std::function<void()> dismiss) {
    if (!panel) return false;
    // A repeated call succeeds but drops the new callbacks; the first ones stay.
    if (IsOpen(panel)) return true;
    if (!CanOpen(kind)) return false;
    Entries().push_back({Handle<GameObject>(panel), kind, std::move(back), std::move(dismiss)});
    return true;
}

void PanelStack::Close(const GameObject* panel) {
    auto& entries = Entries();
    auto& closing = Closing();
    std::erase_if(closing, [](const Entry& e) { return !e.panel || !e.panel->activeSelf(); });
    // Copied before the erase below, so DismissAll can still reach a panel that is sliding away.
    for (const Entry& e : entries)
        if (e.panel.get() == panel) closing.push_back(e);
    std::erase_if(entries, [panel](const Entry& e) { return !e.panel || e.panel.get() == panel; });
}

bool PanelStack::IsOpen(const GameObject* panel) {
    Prune();
    const auto& entries = Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [panel](const Entry& e) { return e.panel.get() == panel; });
}

bool PanelStack::Obstructed() {
    Prune();
    const auto& entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.kind != Kind::Over; });
}

bool PanelStack::Final() {
    const auto& entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [](const Entry& e) {
        return e.kind == Kind::Final && e.panel && e.panel->activeSelf();
    });
}

GameObject* PanelStack::Top() {
    Prune();
    const auto& entries = Entries();
    return entries.empty() ? nullptr : entries.back().panel.get();
}

bool PanelStack::Back() {
    // Mid-fade the screen is changing: the key waits for the far side (and asks nothing).
    if (IsFading && IsFading()) return true;
    Prune();
    auto& entries = Entries();
    if (entries.empty()) return false;
    // The death panel stands above the rest: nothing below it answers the key.
    Entry top = entries.back();
    for (const Entry& e : entries)
        if (e.kind == Kind::Final) top = e;
    // The entry is a copy because its callback may call Close, which erases the original from the
    // list.
    if (top.back) top.back();
    return true;
}

void PanelStack::DismissAll() {
    // Each dismissal may close others or open nothing; take the list as it stands.
    std::vector<Entry> open = std::move(Closing());
    Closing().clear();
    std::erase_if(open, [](const Entry& e) { return !e.panel || !e.panel->activeSelf(); });
    for (Entry& e : Entries())
        open.push_back(std::move(e));
    // Both lists are empty before any callback runs, so a dismissal that calls Close cannot
    // disturb the loop below. With C closing and A then B open, the order is B, A, C.
    Entries().clear();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        // An earlier dismissal may have destroyed this panel.
        if (!it->panel) continue;
        if (it->dismiss)
            it->dismiss();
        else
            it->panel->SetActive(false);
    }
}

int PanelStack::Count() {
    Prune();
    return static_cast<int>(Entries().size());
}

} // namespace talom::game
