#include "app/Invariants.h"

#include "engine/platform/Files.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/HandCards.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/Storage.h"

#include <algorithm>

namespace talom::app {

namespace {
void Range(std::vector<std::string>& broken, const std::string& what, int value, int low, int high) {
    if (value < low || value > high)
        broken.push_back(what + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                         std::to_string(high));
}

// The first component of kind T in the scene, shown or not.
template <class T> T* Find(engine::GameObject* object) {
    if (auto* t = object->GetComponent<T>()) return t;
    for (const auto& child : object->children())
        if (auto* t = Find<T>(child.get())) return t;
    return nullptr;
}

// The first component of kind T on a shown object.
template <class T> T* FindShown(engine::GameObject* object) {
    if (!object->activeInHierarchy()) return nullptr;
    if (auto* t = object->GetComponent<T>(); t && t->enabled()) return t;
    for (const auto& child : object->children())
        if (auto* t = FindShown<T>(child.get())) return t;
    return nullptr;
}

bool NameShown(engine::GameObject* object, const std::string& name) {
    if (!object->activeInHierarchy()) return false;
    if (object->name == name) return true;
    for (const auto& child : object->children())
        if (NameShown(child.get(), name)) return true;
    return false;
}

// The run screen is up while its hand is shown: then its backpack is the live one.
std::optional<int> HandCount(engine::GameObject* root) {
    auto* hand = FindShown<game::HandCards>(root);
    if (!hand) return std::nullopt;
    return static_cast<int>(
        std::count_if(hand->cards.begin(), hand->cards.end(), [](engine::RectTransform* view) {
            auto* card = view ? view->gameObject()->GetComponent<game::CardHand>() : nullptr;
            return card && card->data;
        }));
}

std::optional<int> BoardCount(engine::GameObject* root) {
    auto* board = FindShown<game::Board>(root);
    if (!board) return std::nullopt;
    return static_cast<int>(std::count_if(board->cardSlots.begin(), board->cardSlots.end(),
                                          [](game::CardSlot* slot) { return slot && slot->GetCard(); }));
}

// The backpack of the run screen: the nearest one to its hand.
std::optional<int> BackpackCount(engine::GameObject* root) {
    auto* hand = FindShown<game::HandCards>(root);
    if (!hand) return std::nullopt;
    game::Backpack* pack = nullptr;
    for (engine::GameObject* up = hand->gameObject(); up && !pack; up = up->parent())
        pack = Find<game::Backpack>(up);
    if (!pack) return std::nullopt;
    return pack->GetCardsCount();
}

// Home storage is live while the home's own panels are up (its storage button shows).
std::optional<int> StorageCount(engine::GameObject* root) {
    if (!NameShown(root, "StorageButton")) return std::nullopt;
    auto* storage = Find<game::Storage>(root);
    if (!storage) return std::nullopt;
    return storage->GetCardsCount();
}

int Shown(const CampaignView& view, const std::string& place) {
    for (const PlaceCount& p : view.shown)
        if (p.name == place) return p.count;
    return 0;
}
} // namespace

std::string CampaignView::Census() const {
    std::string out;
    for (const PlaceCount& p : shown)
        out += (out.empty() ? "" : ", ") + p.name + " " + std::to_string(p.count);
    if (const game::SaveData* r = Current())
        out += (out.empty() ? "" : ", ") + std::string("record deck ") + std::to_string(r->deck.size()) +
               ", storage " + std::to_string(r->storage.size());
    return out;
}

const game::SaveData* CampaignView::Current() const {
    if (live) return &*live;
    return record ? &*record : nullptr;
}

int CampaignView::CardsHeld() const {
    const game::SaveData* r = Current();
    bool backpackShown = false, storageShown = false;
    int n = 0;
    for (const PlaceCount& p : shown) {
        if (p.holds == Holds::Nothing) continue;
        n += p.count;
        backpackShown = backpackShown || p.holds == Holds::Backpack;
        storageShown = storageShown || p.holds == Holds::Storage;
    }
    if (r && !backpackShown) n += static_cast<int>(r->deck.size());
    if (r && !storageShown) n += static_cast<int>(r->storage.size());
    return n;
}

Invariants Invariants::ForTheGame() {
    Invariants rules;
    rules.AddPlace("board", kBoardMost, BoardCount);
    rules.AddPlace("hand", kHandMost, HandCount, Holds::Extra);
    rules.AddPlace("backpack", kBackpackMost, BackpackCount, Holds::Backpack);
    rules.AddPlace("storage", kStorageMost, StorageCount, Holds::Storage);
    // An event may take a card it asks for or empty the hand; the exit's warning leaves
    // behind the hand cards the backpack cannot take; the supply package drops what does
    // not fit; a radio request takes the cards it asked for.
    for (const char* panel : {"EventPanel", "ExitWarning", "Package", "ComRequest", "DeathPanel"})
        rules.AddLossPanel(panel);
    rules.SetLossRule([](const CampaignView& before, const CampaignView& after, const std::string& action) {
        if (!before.panels.empty() || !after.panels.empty()) return before.CardsHeld();
        // The tutorial deals its own cards: it starts on an empty backpack.
        const game::SaveData* was = before.Current();
        const int tutorial = was && !was->isTutorialDone ? static_cast<int>(was->deck.size()) : 0;
        // A dragged hand card may be used up, sold, thrown away or stored at home.
        if (action.rfind("drag ", 0) == 0) return 1 + tutorial;
        if (tutorial > 0) return tutorial;
        // Leaving with a hand the backpack cannot take loses the rest (after the warning).
        return std::max(0, Shown(before, "hand") + Shown(before, "backpack") - kBackpackMost);
    });
    return rules;
}

void Invariants::AddPlace(std::string name, int most, PlaceCounter counter, Holds holds) {
    places.push_back({std::move(name), most, std::move(counter), holds});
}

CampaignView Invariants::Look(const std::string& saveFile, engine::GameObject* root) const {
    CampaignView view;
    if (auto text = engine::Files::ReadAllText(saveFile)) {
        view.saveExists = true;
        view.record = game::Persistence::Deserialise(*text);
    } else {
        view.saveExists = engine::Files::Exists(saveFile);
    }
    if (game::Database::Instance) view.live = game::Database::Instance->GetSaveData();
    if (!root) return view;
    for (const Place& place : places)
        if (auto count = place.counter(root)) view.shown.push_back({place.name, *count, place.holds});
    for (const std::string& panel : lossPanels)
        if (NameShown(root, panel)) view.panels.push_back(panel);
    return view;
}

std::vector<std::string> Invariants::Check(const CampaignView& now, const CampaignView* before,
                                           const std::string& action) const {
    std::vector<std::string> broken;
    if (now.saveExists && !now.record) broken.push_back("the save file does not parse");
    if (before && before->saveExists && !now.saveExists) broken.push_back("the save file is gone");
    // The file's record, then the live one where it breaks a rule the file does not.
    std::vector<std::string> fileBroken;
    auto checkRecord = [](std::vector<std::string>& out, const game::SaveData& r) {
        Range(out, "hp", r.hp, 0, 20);
        Range(out, "av", r.av, -1, 20);
        if (r.money < 0) out.push_back("money " + std::to_string(r.money) + " is negative");
        Range(out, "backpack cards", static_cast<int>(r.deck.size()), 0, kBackpackMost);
        Range(out, "storage cards", static_cast<int>(r.storage.size()), 0, kStorageMost);
    };
    if (now.record) checkRecord(fileBroken, *now.record);
    broken.insert(broken.end(), fileBroken.begin(), fileBroken.end());
    if (now.live) {
        std::vector<std::string> liveBroken;
        checkRecord(liveBroken, *now.live);
        for (const std::string& rule : liveBroken)
            if (std::find(fileBroken.begin(), fileBroken.end(), rule) == fileBroken.end())
                broken.push_back(rule + " (in the running game)");
    }
    for (const PlaceCount& shown : now.shown)
        for (const Place& place : places)
            if (place.name == shown.name) Range(broken, shown.name + " cards", shown.count, 0, place.most);
    // After a death the next campaign starts with cards of its own.
    const game::SaveData* was = before ? before->Current() : nullptr;
    if (was && now.Current() && was->hp > 0) {
        const int allowed = lossRule ? lossRule(*before, now, action) : 0;
        const int lost = before->CardsHeld() - now.CardsHeld();
        if (lost > allowed)
            broken.push_back(std::to_string(lost) + " card(s) lost (held " +
                             std::to_string(before->CardsHeld()) + ", now " +
                             std::to_string(now.CardsHeld()) + "; the rules allow " +
                             std::to_string(allowed) + "; now " + now.Census() + ")");
    }
    return broken;
}

} // namespace talom::app
