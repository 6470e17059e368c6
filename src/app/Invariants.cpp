#include "app/Invariants.h"

#include "engine/platform/Files.h"
#include "game/data/Database.h"
#include "game/data/Lessons.h"
#include "game/data/Persistence.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/DeathPanel.h"
#include "game/encounter/ExitInfo.h"
#include "game/encounter/ExitWarning.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/LevelClearInfo.h"
#include "game/history/RunHistory.h"
#include "game/home/HomeManager.h"
#include "game/inventory/Backpack.h"
#include "game/inventory/Package.h"
#include "game/inventory/Storage.h"
#include "game/narrative/EventPanel.h"
#include "game/presentation/PanelStack.h"
#include "game/screens/CanvasInGame.h"
#include "game/screens/GameManager.h"
#include "game/screens/Map.h"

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

// Every component of kind T on a shown object.
template <class T> void Collect(engine::GameObject* object, std::vector<T*>& out) {
    if (!object->activeInHierarchy()) return;
    if (auto* t = object->GetComponent<T>(); t && t->enabled()) out.push_back(t);
    for (const auto& child : object->children())
        Collect(child.get(), out);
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

// The supply package's waiting cards: the player's, though no record holds them.
std::optional<int> PackageCount(engine::GameObject*) {
    if (!game::HomeManager::Instance || !game::HomeManager::Instance->package) return std::nullopt;
    return static_cast<int>(game::HomeManager::Instance->package->Cards().size());
}

bool ShownObject(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

// The panels of the run that cover the board, by what the player sees.
std::vector<std::string> CoveringShown(engine::GameObject* root) {
    std::vector<std::string> out;
    auto* gm = game::GameManager::Instance.get();
    if (!gm) return out;
    auto note = [&out](const engine::GameObject* o, const char* name) {
        if (ShownObject(o)) out.push_back(name);
    };
    note(gm->backpack, "backpack");
    note(gm->journal, "journal");
    note(gm->trader, "trader");
    note(gm->discardPanel, "discard panel");
    note(gm->useCardPanel, "use panel");
    note(gm->levelClearInfo ? gm->levelClearInfo->gameObject() : nullptr, "rewards panel");
    if (auto* e = FindShown<game::EventPanel>(root)) note(e->gameObject(), "event panel");
    if (auto* e = FindShown<game::ExitInfo>(root)) note(e->gameObject(), "exit information");
    if (auto* e = FindShown<game::ExitWarning>(root)) note(e->gameObject(), "exit warning");
    if (game::HomeManager::Instance && game::HomeManager::Instance->storage)
        note(game::HomeManager::Instance->storage->gameObject(), "storage");
    return out;
}

// What the screen shows that no moment of the game may show.
void ScreenRules(engine::GameObject* root, const CampaignView& view, std::vector<std::string>& broken) {
    auto* gm = game::GameManager::Instance.get();
    // The death panel ends the run: nothing of it is open with it, or opens after it.
    if (gm && gm->deathPanel && ShownObject(gm->deathPanel->gameObject()))
        for (const std::string& panel : CoveringShown(root))
            broken.push_back("the " + panel + " is open with the death panel");
    // A closing gives back what the opening took: with nothing open over a location's
    // board, the board takes taps again.
    if (gm && gm->boardCardTargeter && FindShown<game::Board>(root) && !game::CanvasInGame::isHome &&
        !game::Lessons::Running() && game::PanelStack::Count() == 0 && CoveringShown(root).empty() &&
        !NameShown(root, "CanvasFader") && !gm->IsRunOver() && !game::HandCards::cardDragging &&
        !gm->boardCardTargeter->activeInHierarchy())
        broken.push_back("the board takes no taps, with no panel open over it");
    // A zombie that counts as face up has its hit points.
    if (auto* board = FindShown<game::Board>(root))
        for (std::size_t i = 0; i < board->cardSlots.size(); ++i) {
            game::CardBoard* card = board->cardSlots[i]->GetCard();
            if (card && card->IsFaceUp() && card->GetData() && card->GetData()->Is<game::SOZombie>() &&
                card->HP() <= 0)
                broken.push_back("the face-up zombie in slot " + std::to_string(i) + " shows " +
                                 std::to_string(card->HP()) + " hit points");
        }
    // The map's check mark plays on the pin just cleared, the one before the level reached.
    const game::SaveData* record = view.Current();
    if (auto* map = FindShown<game::Map>(root); map && map->levels && record) {
        int i = 0;
        for (const auto& pin : map->levels->children()) {
            if (engine::GameObject* mark = pin->Find("CheckMark");
                ShownObject(mark) && i != record->mapLevel - 2)
                broken.push_back("the check mark plays on pin " + std::to_string(i) + " at map level " +
                                 std::to_string(record->mapLevel));
            ++i;
        }
    }
}

void ReadBoard(engine::GameObject* root, CampaignView& view) {
    auto* board = FindShown<game::Board>(root);
    if (!board) return;
    view.boardShown = true;
    view.wave = board->levelData ? board->levelData->GetCurrentWave() : -1;
    for (std::size_t i = 0; i < board->cardSlots.size(); ++i) {
        game::CardSlot* slot = board->cardSlots[i];
        game::CardBoard* card = slot && !slot->isTrader ? slot->GetCard() : nullptr;
        if (!card || !card->GetData()) continue;
        const game::CardPtr& data = card->GetData();
        BoardCard seen{static_cast<int>(i),
                       engine::Handle<game::CardBoard>(card),
                       data->id,
                       data->Is<game::SOSearchable>(),
                       data->Is<game::SOZombie>(),
                       card->IsFadingOut()};
        // A blobber, face up or about to be, may burst and wipe the board.
        if (seen.zombie && data->id == "Z-06") view.blobber = true;
        view.board.push_back(std::move(seen));
    }
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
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
    rules.AddPlace("board", BOARD_MOST, BoardCount);
    rules.AddPlace("hand", HAND_MOST, HandCount, Holds::Extra);
    rules.AddPlace("backpack", BACKPACK_MOST, BackpackCount, Holds::Backpack);
    rules.AddPlace("storage", STORAGE_MOST, StorageCount, Holds::Storage);
    rules.AddPlace("package", PACKAGE_MOST, PackageCount, Holds::Extra);
    // An event may take a card it asks for or empty the hand; the exit's warning leaves
    // behind the hand cards the backpack cannot take; the supply package drops what does
    // not fit; a radio request takes the cards it asked for.
    for (const char* panel : {"EventPanel", "ExitWarning", "ComRequest", "DeathPanel"})
        rules.AddLossPanel(panel);
    rules.SetLossRule([](const CampaignView& before, const CampaignView& after, const std::string& action) {
        if (!before.panels.empty() || !after.panels.empty()) return before.CardsHeld();
        // The tutorial deals its own cards, and its end hands the player a starting backpack
        // of its own.
        const game::SaveData* was = before.Current();
        if (was && !was->isTutorialDone) return before.CardsHeld();
        // A tapped package drops all but seven of its cards.
        const int dropped =
            action.find("tap Package") != std::string::npos ? std::max(0, Shown(before, "package") - 7) : 0;
        // A dragged hand card may be used up, sold, thrown away or stored at home; so may one
        // lifted by a tap and put down by the next.
        const bool tapToTarget = before.lifted || action.find("tap Card") != std::string::npos;
        const int moves = Occurrences(action, "drag ") + Occurrences(action, "flick ") +
                          (tapToTarget ? Occurrences(action, "tap ") : 0);
        if (moves > 0 && action.find("tap ExitSign") == std::string::npos) return moves + dropped;
        // Leaving with a hand the backpack cannot take loses the rest (after the warning).
        return dropped + std::max(0, Shown(before, "hand") + Shown(before, "backpack") - BACKPACK_MOST);
    });
    return rules;
}

int Invariants::GainsAllowed(const std::string& action) {
    // Each tap on a board slot or a trader's stock may bring one card.
    return Occurrences(action, "tap Target") + Occurrences(action, "tap TraderTarget");
}

void Invariants::BoardRule(const CampaignView& before, const CampaignView& now, const std::string& action,
                           std::vector<std::string>& broken) {
    // A card leaves the board by a tap on its slot, a kill, a search of its own, the sweep
    // of a wave or a blobber's burst; a card that vanished otherwise was taken by a flow
    // that no longer owned its slot.
    if (!before.boardShown || !now.boardShown || before.wave != now.wave || before.blobber || now.blobber ||
        !before.panels.empty() || !now.panels.empty())
        return;
    const game::SaveData* was = before.Current();
    if (!was || !was->isTutorialDone) return;
    for (const BoardCard& card : before.board) {
        if (card.view || card.container || card.zombie || card.fading) continue;
        if (action.find("Target" + std::to_string(card.slot) + " ") != std::string::npos) continue;
        broken.push_back("the " + card.id + " in slot " + std::to_string(card.slot) +
                         " left the board with nothing done to it");
    }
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
    ReadBoard(root, view);
    ScreenRules(root, view, view.screenBroken);
    if (game::RunHistory::Instance) view.deaths = game::RunHistory::Instance->Runs().size();
    std::vector<game::CardHand*> hand;
    Collect(root, hand);
    view.lifted = std::any_of(hand.begin(), hand.end(), [](const game::CardHand* c) { return c->isLifted; });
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
        Range(out, "backpack cards", static_cast<int>(r.deck.size()), 0, BACKPACK_MOST);
        Range(out, "storage cards", static_cast<int>(r.storage.size()), 0, STORAGE_MOST);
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
    broken.insert(broken.end(), now.screenBroken.begin(), now.screenBroken.end());
    if (before) BoardRule(*before, now, action, broken);
    // After a death the next campaign starts with cards of its own.
    const game::SaveData* was = before ? before->Current() : nullptr;
    if (was && now.Current() && was->hp > 0 && before->deaths == now.deaths) {
        const int allowed = lossRule ? lossRule(*before, now, action) : 0;
        const int lost = before->CardsHeld() - now.CardsHeld();
        // Cards come from the board (a loot), the trader, an event or a radio request; a
        // package only moves them into the hand.
        // Only a radio request's word sends cards to the package (its end may come during a
        // screen change): the package may grow, nothing else may without a tap.
        int sent = std::max(0, Shown(now, "package") - Shown(*before, "package"));
        // A radio request's word and a tap on the package in one action: the word sends its
        // cards to the package and the tap hands up to seven of them over at once, so the
        // package never shows them.
        if (action.find("tap CanvasDialogue") != std::string::npos &&
            action.find("tap Package") != std::string::npos)
            sent += 7;
        if (before->panels.empty() && now.panels.empty() && was->isTutorialDone &&
            -lost > GainsAllowed(action) + sent)
            broken.push_back(std::to_string(-lost) + " card(s) more than before (held " +
                             std::to_string(before->CardsHeld()) + ", now " +
                             std::to_string(now.CardsHeld()) + "; before " + before->Census() + "; now " +
                             now.Census() + ")");
        if (lost > allowed)
            broken.push_back(
                std::to_string(lost) + " card(s) lost (held " + std::to_string(before->CardsHeld()) +
                ", now " + std::to_string(now.CardsHeld()) + "; the rules allow " + std::to_string(allowed) +
                "; before " + before->Census() + "; now " + now.Census() + ")");
    }
    return broken;
}

} // namespace talom::app
