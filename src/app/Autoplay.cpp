#include "app/Autoplay.h"

#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace talom::app {

using namespace talom::engine;

namespace {
// The portrait canvas every screen is laid out on.
constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;

bool OnCanvas(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < kCanvasWidth && p.y < kCanvasHeight; }

// True when `hit` is `object` or lies inside it.
bool Within(const GameObject* hit, const GameObject* object) {
    for (; hit; hit = hit->parent())
        if (hit == object) return true;
    return false;
}

// What a finger can do with the object: tap it (a click handler, an interactable button),
// drag it (a drag handler, or a press handler without a click), or nothing.
void Uses(const GameObject* object, bool& tap, bool& drag) {
    tap = drag = false;
    bool press = false;
    for (const auto& component : object->components()) {
        if (!component->enabled()) continue;
        if (auto* button = dynamic_cast<const Button*>(component.get()); button && !button->IsInteractable()) continue;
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
    for (const auto& child : object->children()) Collect(child.get(), out);
}

std::string Where(Vec2 p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," + std::to_string(static_cast<int>(std::lround(p.y)));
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
        for (Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.2f}, Vec2{0.5f, 0.8f}, Vec2{0.2f, 0.5f}, Vec2{0.8f, 0.5f}}) {
            const Vec2 at = r.LocalToWorld().Apply(Vec2{lo.x + (hi.x - lo.x) * f.x, lo.y + (hi.y - lo.y) * f.y});
            if (!OnCanvas(at) || !Within(EventSystem::Raycast(engine.root(), at), object)) continue;
            targets.push_back({object, at, drag && !tap});
            break;
        }
    }
    return targets;
}

void Autoplay::Frame() {
    engine.Tick(std::min(0.1f, settings.speed / 60.f));
    if (afterFrame) afterFrame();
}

void Autoplay::Tap(Vec2 at) {
    Input::QueuePointerDown(at);
    Frame();
    Input::QueuePointerUp(at);
    Frame();
}

void Autoplay::Drag(Vec2 from, Vec2 to) {
    Input::QueuePointerDown(from);
    Frame();
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        Input::QueuePointerMove(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
        Frame();
    }
    Input::QueuePointerUp(to);
    Frame();
}

void Autoplay::Settle() {
    const float step = std::min(0.1f, settings.speed / 60.f);
    const int most = static_cast<int>(std::ceil(3.f / step));
    Frame();
    for (int i = 0; i < most && engine.IsBusy(); ++i) Frame();
}

bool Autoplay::Act() {
    const std::vector<Target> targets = Reachable();
    std::string what;
    if (targets.empty()) {
        ++idleTurns;
        what = "wait";
    } else {
        idleTurns = 0;
        const Target& t = targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random)];
        if (t.drag) {
            // Drop it on something else a finger could reach, else anywhere on the canvas.
            Vec2 to{std::uniform_real_distribution<float>(40, kCanvasWidth - 40)(random),
                    std::uniform_real_distribution<float>(40, kCanvasHeight - 40)(random)};
            if (targets.size() > 1) {
                const Target& onto = targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random)];
                if (onto.object != t.object) to = onto.at;
            }
            what = "drag " + t.object->name + " from " + Where(t.at) + " to " + Where(to);
            Drag(t.at, to);
        } else {
            what = "tap " + t.object->name + " at " + Where(t.at);
            Tap(t.at);
            // A text box takes a name typed on the keyboard, as a player would.
            if (t.object->GetComponent<InputField>() && InputField::AnyFocused()) {
                const std::string name = "Scout" + std::to_string(std::uniform_int_distribution<int>(100, 999)(random));
                Input::QueueText(name);
                Frame();
                what += ", type " + name;
            }
        }
    }
    Settle();
    ++done;
    log.push_back(what);
    if (onAction) onAction(what);
    Check(what);
    if (idleTurns >= kStuckTurns) {
        brokenRules.push_back("after action " + std::to_string(done) + " (" + what + "): stuck, nothing to tap or drag for " +
                              std::to_string(kStuckTurns) + " turns");
        idleTurns = 0;
    }
    NoticeScreen();
    return brokenRules.empty();
}

void Autoplay::Check(const std::string& after) {
    CampaignView now = invariants.Look(settings.saveFile, engine.root());
    for (const std::string& rule : invariants.Check(now, looked ? &last : nullptr))
        brokenRules.push_back("after action " + std::to_string(done) + " (" + after + "): " + rule);
    // A location cleared: the map's level went up, or the campaign moved on to the next map.
    if (looked && last.record && now.record &&
        (now.record->mapIdx > last.record->mapIdx ||
         (now.record->mapIdx == last.record->mapIdx && now.record->mapLevel > last.record->mapLevel)))
        ++cleared;
    last = std::move(now);
    looked = true;
}

void Autoplay::NoticeScreen() {
    // The screen is named by the shown objects right under the root.
    std::string names;
    for (const auto& child : engine.root()->children())
        if (child->activeInHierarchy()) names += (names.empty() ? "" : "+") + child->name;
    if (names == screen) return;
    screen = names;
    if (onMoment) onMoment("screen-" + names);
}

CampaignSummary Autoplay::Summary(const std::string& why) const {
    CampaignSummary s;
    s.number = campaign;
    s.actions = done - campaignStart;
    s.locationsCleared = cleared;
    s.end = why;
    if (last.record) {
        s.days = last.record->day;
        s.kills = last.record->zombiesKilled;
    }
    return s;
}

int Autoplay::Run(std::ostream& out) {
    Settle();
    Check("start");
    NoticeScreen();
    if (onMoment) onMoment("start");
    const long budget = settings.actions > 0 ? settings.actions : kCampaignMost;
    int printed = 0;
    std::string why;
    while (why.empty()) {
        if (!brokenRules.empty()) {
            why = "none (a rule broke)";
        } else if (done >= budget) {
            why = "alive after " + std::to_string(done - campaignStart) + " actions (" +
                  (settings.actions > 0 ? "the action budget)" : "the most one campaign may take)");
        } else {
            const bool wasAlive = !last.record || last.record->hp > 0;
            Act();
            if (brokenRules.empty() && wasAlive && last.record && last.record->hp == 0) {
                if (onMoment) onMoment("death-" + std::to_string(campaign));
                out << Summary("killed (hp 0)").Line() << "\n";
                ++printed;
                if (settings.actions == 0) break;
                // The game takes the player back to the title; the next campaign starts there.
                ++campaign;
                campaignStart = done;
                cleared = 0;
            } else if (settings.days > 0 && last.record && last.record->day >= settings.days) {
                why = "alive on day " + std::to_string(last.record->day) + " (the day limit)";
            }
        }
    }
    if (!why.empty() && (done > campaignStart || printed == 0)) out << Summary(why).Line() << "\n";
    if (onMoment) onMoment("end");
    for (const std::string& rule : brokenRules) out << "broken: " << rule << "\n";
    return brokenRules.empty() ? 0 : 3;
}

} // namespace talom::app
