#include "app/Autoplay.h"

#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Theme.h"
#include "game/data/Database.h"
#include "game/data/SOHeal.h"
#include "game/data/SOLevel.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOWeaponExplosive.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/Exit.h"
#include "game/encounter/TargetCardUse.h"
#include "game/encounter/TargetSlot.h"
#include "game/screens/Pin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace talom::app {

using namespace talom::engine;

namespace {
// The portrait canvas every screen is laid out on.
constexpr float CANVAS_WIDTH = Theme::CANVAS.x, CANVAS_HEIGHT = Theme::CANVAS.y;

bool OnCanvas(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < CANVAS_WIDTH && p.y < CANVAS_HEIGHT;
}

void Uses(const GameObject* object, bool& tap, bool& drag);

// True when a finger landing on `hit` reaches `object`: the touch goes up from what it lands
// on to the first thing that answers it, and that must be `object` itself, not something
// inside it (a tap on the middle of the radio's panel presses a request, it does not put the
// radio down).
bool Reaches(const GameObject* hit, const GameObject* object) {
    for (; hit; hit = hit->parent()) {
        if (hit == object) return true;
        bool tap = false, drag = false;
        Uses(hit, tap, drag);
        if (tap || drag) return false;
    }
    return false;
}

// What a finger can do with the object: tap it (a click handler, an interactable button),
// drag it (a drag handler, or a press handler without a click), or nothing.
void Uses(const GameObject* object, bool& tap, bool& drag) {
    tap = drag = false;
    bool press = false;
    for (const auto& component : object->components()) {
        if (!component->enabled()) continue;
        if (auto* button = dynamic_cast<const Button*>(component.get()); button && !button->IsInteractable())
            continue;
        tap = tap || dynamic_cast<const IPointerClickHandler*>(component.get());
        drag = drag || dynamic_cast<const IDragHandler*>(component.get());
        press = press || dynamic_cast<const IPointerDownHandler*>(component.get());
    }
    // Something that answers a press but not a click is picked up and carried (a card in the hand).
    drag = drag || (press && !tap);
}

void Collect(GameObject* object, std::vector<GameObject*>& out) {
    if (!object->activeInHierarchy()) return;
    out.push_back(object);
    for (const auto& child : object->children())
        Collect(child.get(), out);
}

// Every shown object under `object` carrying a component of kind T.
template <class T> void Shown(GameObject* object, std::vector<T*>& out) {
    if (!object->activeInHierarchy()) return;
    if (auto* t = object->GetComponent<T>(); t && t->enabled()) out.push_back(t);
    for (const auto& child : object->children())
        Shown<T>(child.get(), out);
}

// The hand pointer of the tutorial, when one is shown.
GameObject* FindPointer(GameObject* object) {
    if (!object->activeInHierarchy()) return nullptr;
    if (object->name.find("HandPointer") != std::string::npos) return object;
    for (const auto& child : object->children())
        if (GameObject* p = FindPointer(child.get())) return p;
    return nullptr;
}

Vec2 WorldCentre(const GameObject* object) {
    const RectTransform& r = object->transform();
    return r.LocalToWorld().Apply((r.RectMin() + r.RectMax()) * 0.5f);
}

template <class T> bool IsA(const game::CardPtr& card) {
    return card && dynamic_cast<const T*>(card.get());
}
bool IsWeapon(const game::CardPtr& c) {
    return IsA<game::SOWeaponMelee>(c) || IsA<game::SOWeaponRange>(c);
}

// What the board shows right now, as a player reads it.
struct BoardView {
    std::vector<game::TargetSlot*> zombies, locked;
    int faceDown = 0;
};

BoardView ReadBoard(GameObject* root) {
    BoardView board;
    std::vector<game::TargetSlot*> slots;
    Shown(root, slots);
    for (game::TargetSlot* slot : slots) {
        game::CardBoard* card = slot->cardSlot ? slot->cardSlot->GetCard() : nullptr;
        if (!card || !card->data || slot->cardSlot->isTrader) continue;
        if (!card->IsFaceUp())
            ++board.faceDown;
        else if (IsA<game::SOZombie>(card->data))
            board.zombies.push_back(slot);
        else if (auto* box = dynamic_cast<const game::SOSearchable*>(card->data.get());
                 box && box->GetLockState() == game::SOSearchable::LockState::Locked)
            board.locked.push_back(slot);
    }
    return board;
}

bool NameShownIn(GameObject* object, const std::string& name) {
    if (!object->activeInHierarchy()) return false;
    if (object->name == name) return true;
    for (const auto& child : object->children())
        if (NameShownIn(child.get(), name)) return true;
    return false;
}

std::string Where(Vec2 p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
}
} // namespace

std::string CampaignSummary::Line() const {
    return "campaign " + std::to_string(number) + ": days " + std::to_string(days) + ", kills " +
           std::to_string(kills) + ", locations cleared " + std::to_string(locationsCleared) +
           ", cause of death: " + end + ", " + std::to_string(actions) + " actions";
}

Autoplay::Autoplay(Engine& e, AutoplaySettings s, Invariants i)
    : engine(e), settings(std::move(s)), invariants(std::move(i)), random(settings.seed) {}

std::vector<Autoplay::Target> Autoplay::Reachable() const {
    std::vector<GameObject*> shown;
    Collect(engine.root(), shown);
    std::vector<Target> targets;
    for (GameObject* object : shown) {
        bool tap = false, drag = false;
        Uses(object, tap, drag);
        if (!tap && !drag) continue;
        // The centre, else the first of a few points inside the object a finger can reach
        // (a card of the hand shows only its top above the screen's edge).
        const RectTransform& r = object->transform();
        const Vec2 lo = r.RectMin(), hi = r.RectMax();
        for (Vec2 f :
             {Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.2f}, Vec2{0.5f, 0.8f}, Vec2{0.2f, 0.5f}, Vec2{0.8f, 0.5f}}) {
            const Vec2 at =
                r.LocalToWorld().Apply(Vec2{lo.x + (hi.x - lo.x) * f.x, lo.y + (hi.y - lo.y) * f.y});
            if (!OnCanvas(at) || !Reaches(EventSystem::Raycast(engine.root(), at), object)) continue;
            targets.push_back({object, at, drag && !tap, 1, nullptr});
            break;
        }
    }
    return targets;
}

void Autoplay::Frame() {
    const float real = settings.frameSeconds.empty()
                           ? 1.f / 60
                           : settings.frameSeconds[frameTurn++ % settings.frameSeconds.size()];
    engine.Tick(real * settings.speed);
    if (afterFrame) afterFrame();
}

void Autoplay::CloseFrame() {
    const float speed = settings.speed;
    settings.speed = 1;
    Frame();
    settings.speed = speed;
}

void Autoplay::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

int Autoplay::Roll(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

void Autoplay::Flick(Vec2 from, Vec2 to) {
    Input::QueuePointerDown(from);
    Frame();
    Input::QueuePointerMove(Vec2::Lerp(from, to, 0.5f));
    Frame();
    Input::QueuePointerMove(to);
    Frame();
    Input::QueuePointerUp(to);
    Frame();
}

namespace {
// What a finger at `at` reaches: the first object up from the one hit that answers a touch.
const GameObject* Answering(GameObject* root, Vec2 at) {
    const GameObject* hit = EventSystem::Raycast(root, at);
    for (const GameObject* up = hit; up; up = up->parent()) {
        bool tap = false, drag = false;
        Uses(up, tap, drag);
        if (tap || drag) return up;
    }
    return hit;
}

GameObject* FindShownNamed(GameObject* object, const std::string& name) {
    if (!object->activeInHierarchy()) return nullptr;
    if (object->name == name) return object;
    for (const auto& child : object->children())
        if (GameObject* found = FindShownNamed(child.get(), name)) return found;
    return nullptr;
}
} // namespace

bool Autoplay::TapNamed(const std::string& name, std::string& what) {
    GameObject* object = FindShownNamed(engine.root(), name);
    if (!object) return false;
    const Vec2 at = WorldCentre(object);
    const GameObject* hit = EventSystem::Raycast(engine.root(), at);
    Tap(at);
    // Named as aimed, and by what it landed on when that was something else.
    what += (what.empty() ? "" : ", ") + std::string("tap ") + name + " at " + Where(at);
    if (hit && hit != object && hit->parent() != object) what += " (on " + hit->name + ")";
    return true;
}

bool Autoplay::ChaosMove(const std::vector<Target>& targets, std::string& what) {
    std::vector<const Target*> taps, cards, faceDown, containers;
    for (const Target& t : targets) {
        if (!t.drag) taps.push_back(&t);
        if (t.drag && t.object->GetComponent<game::CardHand>()) cards.push_back(&t);
        if (auto* slot = t.object->GetComponent<game::TargetSlot>()) {
            game::CardBoard* card = slot->cardSlot ? slot->cardSlot->GetCard() : nullptr;
            if (card && card->data && !card->IsFaceUp() && !card->isFlipping) faceDown.push_back(&t);
            if (card && card->data && card->IsFaceUp() && IsA<game::SOSearchable>(card->data))
                containers.push_back(&t);
        }
    }
    auto pick = [this](const std::vector<const Target*>& from) {
        return from[static_cast<std::size_t>(Roll(0, static_cast<int>(from.size()) - 1))];
    };
    static const char* const hot[] = {"ExitSign", "Backpack",       "Journal",   "Discard",
                                      "Package",  "LevelClearInfo", "DeathPanel"};
    // Each tap is named by what it lands on at that moment (a panel may have gone meanwhile).
    auto tapOne = [&](const Target& t) {
        const GameObject* hit = Answering(engine.root(), t.at);
        Tap(t.at);
        what += (what.empty() ? "" : ", ") + std::string("tap ") + (hit ? hit->name : "nothing") + " at " +
                Where(t.at);
    };
    // The worst moments first when they come: the exit while a container is face up (to be
    // searched) or while zombies are (they strike once more, perhaps for the last time).
    std::vector<game::Exit*> signs;
    Shown(engine.root(), signs);
    const bool strike =
        !signs.empty() && signs.front()->allowExit && !ReadBoard(engine.root()).zombies.empty();
    if (strike && Roll(0, 1)) {
        TapNamed("ExitSign", what);
        return true;
    }
    switch (!containers.empty() && Roll(0, 1) ? 6 : Roll(0, 7)) {
    case 0: // the same thing two or three times over
        if (taps.empty()) return false;
        {
            const Target& t = *pick(taps);
            for (int i = Roll(2, 3); i > 0; --i) {
                tapOne(t);
                Frames(Roll(0, 2));
            }
        }
        return true;
    case 1: // something, then at once something else that matters
        if (taps.empty()) return false;
        tapOne(*pick(taps));
        Frames(Roll(0, 15));
        TapNamed(hot[Roll(0, 6)], what);
        return true;
    case 2: { // a blow while the card still turns
        if (faceDown.empty() || cards.empty()) return false;
        // Named before the taps: what they name may be gone by the end of the move.
        const Target& slot = *pick(faceDown);
        const Target& card = *pick(cards);
        const std::string slotName = slot.object->name, cardName = card.object->name;
        const Vec2 slotAt = slot.at, cardAt = card.at;
        tapOne(slot);
        Frames(Roll(4, 10));
        Flick(cardAt, slotAt);
        what += ", flick " + cardName + " from " + Where(cardAt) + " to " + slotName + " " + Where(slotAt);
        return true;
    }
    case 3: { // a drag let go on an edge: of the screen, of a slot, of a panel
        if (cards.empty()) return false;
        const Target& card = *pick(cards);
        Vec2 to{static_cast<float>(Roll(0, 1079)), static_cast<float>(Roll(0, 1919))};
        switch (Roll(0, 2)) {
        case 0:
            to.x = Roll(0, 1) ? 1 : CANVAS_WIDTH - 1;
            break;
        case 1:
            to.y = Roll(0, 1) ? 1 : CANVAS_HEIGHT - 1;
            break;
        default:
            if (!taps.empty()) {
                const GameObject* o = pick(taps)->object;
                const RectTransform& r = o->transform();
                to = r.LocalToWorld().Apply(Vec2{Roll(0, 1) ? r.RectMin().x : r.RectMax().x, r.RectMin().y});
            }
        }
        Vec2 end = to;
        const std::string name = card.object->name;
        const Vec2 from = card.at;
        Drag(from, nullptr, end);
        what = "drag " + name + " from " + Where(from) + " to " + Where(end) + " (an edge)";
        return true;
    }
    case 4: // the back key, once or twice
        for (int i = Roll(1, 2); i > 0; --i) {
            Input::QueueKeyDown(Key::Escape);
            Frame();
            Input::QueueKeyUp(Key::Escape);
            Frame();
            what += (what.empty() ? "" : ", ") + std::string("press Escape");
        }
        return true;
    case 5: // blind taps anywhere (over a fade, a slide, a deal)
        for (int i = Roll(1, 3); i > 0; --i) {
            const Vec2 at{static_cast<float>(Roll(20, 1060)), static_cast<float>(Roll(20, 1900))};
            const GameObject* hit = Answering(engine.root(), at);
            Tap(at);
            what += (what.empty() ? "" : ", ") + std::string("tap ") + (hit ? hit->name : "nothing") +
                    " at " + Where(at);
            Frames(Roll(0, 6));
        }
        return true;
    case 6: // a search, then the exit before it ends
        if (containers.empty()) return false;
        tapOne(*pick(containers));
        Frames(Roll(0, 60));
        TapNamed("ExitSign", what);
        return true;
    default: // the package, then away from home while it delivers
        if (!TapNamed("Package", what)) return false;
        Frames(Roll(0, 50));
        TapNamed("ExitSign", what);
        return true;
    }
}

void Autoplay::Tap(Vec2 at) {
    Input::QueuePointerDown(at);
    Frame();
    Input::QueuePointerUp(at);
    Frame();
}

void Autoplay::Drag(Vec2 from, const std::function<std::optional<Vec2>()>& onto, Vec2& to) {
    Input::QueuePointerDown(from);
    Frame();
    // A little way up first, so the card is held and shows where it may go.
    const Vec2 lifted = from + Vec2{0, 60};
    Input::QueuePointerMove(lifted);
    Frame();
    Frame();
    if (onto)
        if (auto found = onto()) to = *found;
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        Input::QueuePointerMove(Vec2::Lerp(lifted, to, static_cast<float>(i) / steps));
        Frame();
    }
    Frame();
    Input::QueuePointerUp(to);
    Frame();
}

void Autoplay::Settle() {
    const double until = Time::timeAsDouble + 3;
    Frame();
    // A frame may run no step at all (a short frame): the queued input waits for the next.
    while ((engine.IsBusy() || Input::HasQueued()) && Time::timeAsDouble < until)
        Frame();
}

// What the bot reads off the screen before it weighs its choices.
struct Autoplay::Reading {
    const game::SaveData* record = nullptr;
    int hp = 20, av = 20;
    BoardView board;
    bool handFull = false, haveWeapon = false;
    // The run screen's board is covered by a panel: the panel's own buttons close it.
    bool boardCovered = false;
    // Chaos play seeks out the moments that overlap: radio deliveries and their package.
    bool chaos = false;
    std::function<std::optional<Vec2>()> useArea;
};

void Autoplay::Weigh(std::vector<Target>& targets) const {
    GameObject* root = engine.root();
    Reading r;
    r.record = last.Current();
    r.chaos = settings.chaos;
    r.hp = r.record ? r.record->hp : 20;
    r.av = r.record ? r.record->av : 20;
    r.board = ReadBoard(root);
    // Only what a finger can reach now is worth a drag (a panel may cover the board).
    auto reachable = [&targets](game::TargetSlot* slot) {
        return std::any_of(targets.begin(), targets.end(),
                           [slot](const Target& t) { return t.object == slot->gameObject(); });
    };
    std::erase_if(r.board.zombies, [&](game::TargetSlot* slot) { return !reachable(slot); });
    std::erase_if(r.board.locked, [&](game::TargetSlot* slot) { return !reachable(slot); });
    std::vector<game::CardHand*> hand;
    Shown(root, hand);
    r.handFull = hand.size() >= 7;
    for (game::CardHand* card : hand)
        r.haveWeapon = r.haveWeapon || IsWeapon(card->data);
    r.boardCovered = !hand.empty() && std::none_of(targets.begin(), targets.end(), [](const Target& t) {
        return t.object->GetComponent<game::TargetSlot>() != nullptr;
    });
    r.useArea = [root]() -> std::optional<Vec2> {
        std::vector<game::TargetCardUse*> areas;
        Shown(root, areas);
        if (areas.empty()) return std::nullopt;
        return WorldCentre(areas.front()->gameObject());
    };
    std::size_t pick = 0;
    for (Target& t : targets) {
        ++pick;
        if (auto* slot = t.object->GetComponent<game::TargetSlot>())
            WeighBoardSlot(t, *slot, r);
        else if (auto* card = t.object->GetComponent<game::CardHand>())
            WeighHandCard(t, *card, r, pick);
        else
            WeighControl(t, r);
    }
}

void Autoplay::WeighBoardSlot(Target& t, const game::TargetSlot& slot, const Reading& r) {
    game::CardBoard* card = slot.cardSlot ? slot.cardSlot->GetCard() : nullptr;
    if (!card || !card->data)
        t.weight = 0.2f;
    else if (slot.cardSlot->isTrader)
        t.weight = r.record && r.record->money >= 40 && !r.handFull ? 2 : 0.2f;
    // A flip lets every face-up zombie strike: zombies are fought first.
    else if (!card->IsFaceUp())
        t.weight = r.board.zombies.empty() || !r.haveWeapon ? 10 : 3;
    else if (IsA<game::SOZombie>(card->data))
        t.weight = 0.2f;
    else
        t.weight = r.handFull && game::Card::IsLootable(card->data) ? 0.3f : 12;
}

void Autoplay::WeighHandCard(Target& t, const game::CardHand& card, const Reading& r, std::size_t pick) {
    auto at = [](game::TargetSlot* slot) -> std::function<std::optional<Vec2>()> {
        GameObject* object = slot->gameObject();
        return [object]() -> std::optional<Vec2> { return WorldCentre(object); };
    };
    const game::CardPtr& data = card.data;
    if (IsWeapon(data) && !r.board.zombies.empty()) {
        // A zombie this blow kills first (the fewer left, the fewer strike back), else the weakest.
        t.weight = 15;
        std::vector<game::TargetSlot*> aim = r.board.zombies;
        std::sort(aim.begin(), aim.end(), [](game::TargetSlot* a, game::TargetSlot* b) {
            return a->cardSlot->GetCard()->HP() < b->cardSlot->GetCard()->HP();
        });
        game::TargetSlot* best = aim.front();
        for (game::TargetSlot* z : aim)
            if (z->cardSlot->GetCard()->HP() <= card.Value()) best = z;
        t.onto = at(best);
    } else if (IsA<game::SOWeaponExplosive>(data) && r.board.zombies.size() >= 2) {
        t.weight = 10;
        t.onto = r.useArea;
    } else if (IsA<game::SOHeal>(data) && r.hp <= 12) {
        t.weight = r.hp <= 6 ? 25 : 12;
        t.onto = r.useArea;
    } else if (IsA<game::SOSyringe>(data) && r.av <= 4) {
        // Action points run low: every hit and flip then costs hit points.
        t.weight = r.av < 1 ? 25 : 12;
        t.onto = r.useArea;
    } else if (IsA<game::SOToolBox>(data) && !r.board.locked.empty()) {
        t.weight = 8;
        t.onto = at(r.board.locked[pick % r.board.locked.size()]);
    } else {
        // Played with now and then: dropped back on the hand, or somewhere of its own.
        t.weight = 0.3f;
    }
}

void Autoplay::WeighControl(Target& t, const Reading& r) {
    const std::string& name = t.object->name;
    const bool restDue = r.record && r.record->allowRest;
    if (t.object->GetComponent<game::Exit>() || name == "ExitSign" || name == "Exit") {
        // Home is left only after the rest it was visited for.
        const bool clear = r.board.faceDown == 0 && (r.board.zombies.empty() || !r.haveWeapon);
        t.weight = restDue ? 0.3f : clear ? 20 : 0.3f;
    } else if (auto* pin = t.object->GetComponent<game::Pin>()) {
        const int level = pin->levelData ? pin->levelData->level : 0;
        t.weight = restDue ? 0.2f : (r.record && level == r.record->mapLevel ? 12 : 2);
    } else if (name == "Home" || name == "HomePin" || name == "Rest" || name == "BedButton") {
        t.weight = restDue ? 15 : 0.5f;
    } else if (name == "TraderPin") {
        t.weight = restDue ? 0.2f : 2;
    } else if (name == "Play" || name == "Begin" || name == "Proceed" || name == "Submit" ||
               name == "Field" || name == "DeathPanel" || name == "LevelClearInfo" || name == "EventPanel" ||
               name == "DayPassed") {
        t.weight = 12;
    } else if (name == "ComRequest" || name == "RadioButton") {
        // A radio request now and then; most times the radio is put down again.
        t.weight = r.chaos ? 6 : 0.5f;
    } else if (name == "Package") {
        t.weight = r.chaos ? 10 : 1;
    } else if (name == "HomeComs") {
        t.weight = 3;
    } else if (name.rfind("Option", 0) == 0) {
        t.weight = 30;
    } else if (name.find("Close") != std::string::npos || name == "Continue") {
        // Closes a panel or a full-screen advert (its close button).
        t.weight = 8;
    } else if (name == "DailyMarker" || name == "DailyBoard") {
        // The daily run is a campaign of its own in a session of its own: the bot plays the
        // player's campaign and leaves the daily pin alone.
        t.weight = 0;
    } else if (name == "Quit" || name == "ReleaseNotes" || name == "LeaderboardButton" ||
               name == "Viewport" || name == "Discard" || name == "Journal" || name == "Info" ||
               name == "Status" || name == "Previous" || name == "Next" || name == "Prev" ||
               name == "Backpack" || name.rfind("BackpackSlot", 0) == 0) {
        // Looked at now and then, as a curious player would (and closed again).
        t.weight = r.boardCovered && (name == "Journal" || name == "Status" || name == "Backpack") ? 6 : 0.1f;
    }
}

bool Autoplay::FollowPointer(std::string& what) {
    GameObject* pointer = FindPointer(engine.root());
    if (!pointer) return false;
    // Watch it for a second of game time: a bob in place is a tap, a slide is a drag.
    std::vector<Vec2> seen{pointer->transform().position()};
    const double until = Time::timeAsDouble + 1.2;
    // Watched at the game's own pace: at a high --speed a frame spans most of the slide, and
    // two or three looks at it cannot tell where it starts.
    while (Time::timeAsDouble < until && FindPointer(engine.root()) == pointer) {
        CloseFrame();
        if (FindPointer(engine.root()) != pointer) return false;
        seen.push_back(pointer->transform().position());
    }
    float jump = 0;
    std::size_t at = 0;
    float lowX = seen[0].x, highX = lowX, lowY = seen[0].y, highY = lowY;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const Vec2 d = seen[i] - seen[i - 1];
        const float step = std::hypot(d.x, d.y);
        if (step > jump) jump = step, at = i;
        lowX = std::min(lowX, seen[i].x), highX = std::max(highX, seen[i].x);
        lowY = std::min(lowY, seen[i].y), highY = std::max(highY, seen[i].y);
    }
    const bool slides = std::hypot(highX - lowX, highY - lowY) > 60;
    // A hint followed many times over leads nowhere: the bot plays on by itself a while.
    const Vec2 hint = slides ? seen[at] : seen.back();
    hintRepeats = std::hypot(hint.x - lastHint.x, hint.y - lastHint.y) < 20 ? hintRepeats + 1 : 0;
    lastHint = hint;
    if (hintRepeats >= 6) {
        if (hintRepeats >= 10) hintRepeats = 0;
        return false;
    }
    if (slides) {
        // The slide runs smoothly to its end, then jumps back to its start: the largest step.
        const Vec2 from = seen[at], to = seen[at - 1];
        Vec2 end = to;
        Drag(
            from, [to]() -> std::optional<Vec2> { return to; }, end);
        what = "drag along the hand pointer from " + Where(from) + " to " + Where(end);
    } else {
        Tap(hint);
        what = "tap the hand pointer at " + Where(hint);
    }
    return true;
}

bool Autoplay::Act() {
    std::string what;
    bool chaosMove = false;
    if (settings.chaos && std::bernoulli_distribution(0.5)(random)) {
        std::vector<Target> targets = Reachable();
        chaosMove = ChaosMove(targets, what);
        if (chaosMove) idleTurns = 0;
    }
    if (!chaosMove && !FollowPointer(what)) {
        std::vector<Target> targets = Reachable();
        Weigh(targets);
        std::erase_if(targets, [](const Target& t) { return t.weight <= 0; });
        // The same tap again and again (4 of the last 12) changes nothing: something covers
        // its effect (an open panel) or it loops, so the bot tries other things for a while.
        for (Target& t : targets)
            if (std::count(recentTouches.begin(), recentTouches.end(), t.object->name) >= 4)
                t.weight *= 0.05f;
        if (std::getenv("TALOM_AUTOPLAY_TRACE")) {
            const BoardView b = ReadBoard(engine.root());
            const game::SaveData* r = last.Current();
            std::fprintf(stderr, "hp %d av %d day %d; board: %d face down, %zu zombies;", r ? r->hp : -9,
                         r ? r->av : -9, r ? r->day : -9, b.faceDown, b.zombies.size());
            for (const Target& t : targets)
                std::fprintf(stderr, " %s=%.1f", t.object->name.c_str(), t.weight);
            std::fprintf(stderr, "\n");
        }
        if (targets.empty()) {
            ++idleTurns;
            what = "wait";
        } else {
            idleTurns = 0;
            std::vector<float> weights;
            for (const Target& t : targets)
                weights.push_back(t.weight);
            const Target& t =
                targets[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random)];
            if (!t.drag) recentTouches.push_back(t.object->name);
            if (recentTouches.size() > 12) recentTouches.pop_front();
            if (t.drag) {
                // Dropped where its use is, else on something else a finger could reach.
                Vec2 to{std::uniform_real_distribution<float>(40, CANVAS_WIDTH - 40)(random),
                        std::uniform_real_distribution<float>(40, CANVAS_HEIGHT - 40)(random)};
                if (!t.onto && targets.size() > 1) {
                    const Target& other =
                        targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random)];
                    if (other.object != t.object) to = other.at;
                }
                const std::string name = t.object->name;
                const Vec2 from = t.at;
                Drag(from, t.onto, to);
                what = "drag " + name + " from " + Where(from) + " to " + Where(to);
            } else {
                what = "tap " + t.object->name + " at " + Where(t.at);
                const bool field = t.object->GetComponent<InputField>() != nullptr;
                Tap(t.at);
                // A text box takes a name typed on the keyboard, as a player would.
                if (field && InputField::AnyFocused()) {
                    const std::string name =
                        "Scout" + std::to_string(std::uniform_int_distribution<int>(100, 999)(random));
                    Input::QueueText(name);
                    Frame();
                    what += ", type " + name;
                }
            }
        }
    }
    // Chaos mostly acts again before the scene has come to rest.
    if (settings.chaos && std::bernoulli_distribution(0.7)(random))
        Frames(Roll(0, 20));
    else
        Settle();
    ++done;
    log.push_back(what);
    if (onAction) onAction(what);
    Check(what);
    // An empty board whose exit stays shut is a location that can never be left.
    const game::Exit* sign = nullptr;
    {
        std::vector<game::Exit*> signs;
        Shown(engine.root(), signs);
        if (!signs.empty()) sign = signs.front();
    }
    const bool shut = sign && !sign->allowExit && last.boardShown && last.board.empty() &&
                      last.panels.empty() && !NameShownIn(engine.root(), "CanvasFader");
    shutTurns = shut ? shutTurns + 1 : 0;
    if (shutTurns >= STUCK_TURNS) {
        brokenRules.push_back("after action " + std::to_string(done) + " (" + what +
                              "): stuck, the board is empty and its exit stays shut for " +
                              std::to_string(STUCK_TURNS) + " turns");
        shutTurns = 0;
    }
    if (idleTurns >= STUCK_TURNS) {
        brokenRules.push_back("after action " + std::to_string(done) + " (" + what +
                              "): stuck, nothing to tap or drag for " + std::to_string(STUCK_TURNS) +
                              " turns");
        idleTurns = 0;
    }
    NoticeScreen();
    return brokenRules.empty();
}

void Autoplay::Check(const std::string& after) {
    CampaignView now = invariants.Look(settings.saveFile, engine.root());
    // A blobber met in this wave may still burst after it is gone: the board may be wiped
    // until the next wave.
    if (looked && last.blobber && last.boardShown && now.boardShown && last.wave == now.wave)
        now.blobber = true;
    // Mid-fade a screen is being changed (a hand stored but not yet gone): the census waits
    // for the far side and compares it with the view from before the change.
    const bool changing = NameShownIn(engine.root(), "CanvasFader");
    for (const std::string& rule : invariants.Check(now, looked && !changing ? &last : nullptr, after))
        brokenRules.push_back("after action " + std::to_string(done) + " (" + after + "): " + rule);
    // A location cleared: its rewards came up, or (without them) the map's level went up.
    const bool rewards = NameShownIn(engine.root(), "LevelClearInfo");
    if (rewards && !rewardsShown)
        ++cleared, ++clearedInAll;
    else if (!rewards && looked && last.record && now.record && !sawRewards &&
             (now.record->mapIdx > last.record->mapIdx ||
              (now.record->mapIdx == last.record->mapIdx && now.record->mapLevel > last.record->mapLevel)))
        ++cleared, ++clearedInAll;
    sawRewards = sawRewards || rewards;
    rewardsShown = rewards;
    if (changing && looked) return;
    last = std::move(now);
    looked = true;
}

void Autoplay::NoticeScreen() {
    // The screen is named by the shown canvases right under the root, less the ones that are
    // always there; a screen behind the fader is not looked at (it is black or half drawn).
    std::string names;
    for (const auto& child : engine.root()->children()) {
        if (!child->activeInHierarchy()) continue;
        if (child->name == "CanvasFader") return;
        if (child->name == "Singletons" || child->name == "WebService" || child->name == "CanvasInfo" ||
            child->name == "HouseAds")
            continue;
        names += (names.empty() ? "" : "+") + child->name;
    }
    // The moments inside a screen: an event met, a location's rewards, the home's rest.
    for (const char* panel : {"EventPanel", "LevelClearInfo", "DayPassed", "ExitWarning", "DeathPanel"})
        if (NameShownIn(engine.root(), panel)) names += std::string("+") + panel;
    // A full-screen advert over it, and the location a board belongs to.
    if (NameShownIn(engine.root(), "CloseCorner")) names += "+advert";
    names += Location();
    if (names == screen) return;
    screen = names;
    if (onMoment) onMoment("screen-" + names);
}

std::string Autoplay::Location() const {
    std::vector<game::Board*> boards;
    Shown(engine.root(), boards);
    for (game::Board* board : boards)
        if (board->levelData && !board->levelData->name.empty()) return " in " + board->levelData->name;
    return "";
}

CampaignSummary Autoplay::Summary(const std::string& why) const {
    CampaignSummary s;
    s.number = campaign;
    s.actions = done - campaignStart;
    s.locationsCleared = cleared;
    s.end = why;
    if (const game::SaveData* r = last.Current()) {
        s.days = r->day;
        s.kills = r->zombiesKilled;
    }
    return s;
}

int Autoplay::Run(std::ostream& out) {
    Settle();
    Check("start");
    NoticeScreen();
    if (onMoment) onMoment("start");
    const long budget =
        settings.actions > 0 ? settings.actions : CAMPAIGN_MOST * (settings.locations > 0 ? 10 : 1);
    int printed = 0;
    std::string why;
    while (why.empty()) {
        if (!brokenRules.empty()) {
            why = "none (a rule broke)";
        } else if (done >= budget) {
            why = "alive after " + std::to_string(done - campaignStart) + " actions (" +
                  (settings.actions > 0 ? "the action budget)" : "the most one campaign may take)");
        } else {
            const game::SaveData* before = last.Current();
            const bool wasAlive = !before || before->hp > 0;
            Act();
            const game::SaveData* now = last.Current();
            if (brokenRules.empty() && wasAlive && now && now->hp == 0) {
                if (onMoment) onMoment("death-" + std::to_string(campaign));
                out << Summary("killed (hp 0)" + Location()).Line() << "\n";
                ++printed;
                // One campaign, unless a budget of actions or locations spans several.
                if (settings.actions == 0 && settings.locations == 0) break;
                // The death panel takes the player to a fresh record; the next campaign starts there.
                ++campaign;
                campaignStart = done;
                cleared = 0;
            } else if (settings.days > 0 && now && now->day >= settings.days) {
                why = "alive on day " + std::to_string(now->day) + " (the day limit)";
            } else if (settings.locations > 0 && clearedInAll >= settings.locations) {
                why = "alive after " + std::to_string(clearedInAll) +
                      " locations cleared in all (the location limit)";
            }
        }
    }
    if (!why.empty() && (done > campaignStart || printed == 0)) out << Summary(why).Line() << "\n";
    if (onMoment) onMoment("end");
    for (const std::string& rule : brokenRules)
        out << "broken: " << rule << "\n";
    return brokenRules.empty() ? 0 : 3;
}

} // namespace talom::app
