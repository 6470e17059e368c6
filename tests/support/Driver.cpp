/*
 * Turns calls such as a tap or a drag into queued input events, each followed by an engine tick,
 * so a test can read the outcome as soon as the call returns. Names are resolved to points first,
 * through Find, Require and AimAt, and the point overloads then do the queuing. Sounds are read
 * back through Recorder from the mixer in use.
 */
#include "support/Driver.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <stdexcept>

namespace talom::test {

using namespace talom::engine;

Driver::Driver() : eng(std::make_unique<Engine>()) {
    Audio::SetMixer(nullptr);
}

Driver::~Driver() {
    eng.reset();
}

void Driver::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        eng->Tick(STEP_SECONDS);
}

void Driver::Advance(float seconds) {
    // The quotient is rounded up, so 0.02 s (1.2 frames) runs 2. Taking off a thousandth of a
    // frame first keeps float error from turning an exact 90 into 91. A negative duration runs no
    // frames.
    int frames = static_cast<int>(std::ceil(seconds / STEP_SECONDS - 1e-3f));
    Step(std::max(frames, 0));
}

void Driver::PointerDown(Vec2 at) {
    Input::QueuePointerDown(at);
    Step();
}
void Driver::PointerDown(const std::string& objectPath) {
    PointerDown(AimAt(objectPath));
}

void Driver::PointerMove(Vec2 to) {
    Input::QueuePointerMove(to);
    Step();
}
void Driver::PointerMove(const std::string& objectPath) {
    PointerMove(AimAt(objectPath));
}

void Driver::PointerUp() {
    PointerUp(Input::pointerPosition());
}
void Driver::PointerUp(Vec2 at) {
    Input::QueuePointerUp(at);
    Step();
}
void Driver::PointerUp(const std::string& objectPath) {
    PointerUp(AimAt(objectPath));
}

void Driver::Tap(Vec2 at) {
    PointerDown(at);
    PointerUp(at);
}
void Driver::Tap(const std::string& objectPath) {
    // The name is resolved once, before the press, so the release lands on the same point even if
    // the press moves, hides or destroys the object.
    Tap(AimAt(objectPath));
}

void Driver::Drag(Vec2 from, Vec2 to, int steps) {
    PointerDown(from);
    steps = std::max(steps, 1);
    // Starts at 1 because the press already put the pointer at `from`; the last step has a
    // fraction of exactly 1, so the pointer is on `to` a frame before the release.
    for (int i = 1; i <= steps; ++i)
        PointerMove(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
    PointerUp(to);
}
void Driver::Drag(const std::string& fromPath, const std::string& toPath, int steps) {
    // Only the source must be shown; an inactive target is accepted, though a missing one still
    // throws. Both points are fixed before the press.
    Drag(AimAt(fromPath), CentreOf(toPath), steps);
}

void Driver::Type(const std::string& text) {
    Input::QueueText(text);
    Step();
}

void Driver::Press(Key key) {
    Input::QueueKeyDown(key);
    Step();
    Input::QueueKeyUp(key);
    Step();
}

GameObject* Driver::Find(const std::string& name) const {
    if (GameObject* o = root()->Find(name)) return o;
    // A name with a slash is taken as an exact path and is never searched for deeper in the scene.
    if (name.find('/') != std::string::npos) return nullptr;
    return root()->FindDeep(name);
}

GameObject* Driver::Require(const std::string& name) const {
    GameObject* o = Find(name);
    if (!o) throw std::runtime_error("Driver: no object \"" + name + "\" in the scene");
    return o;
}

bool Driver::IsShown(const std::string& name) const {
    GameObject* o = Find(name);
    return o && o->activeInHierarchy();
}

std::string Driver::TextOf(const std::string& name) const {
    GameObject* o = Require(name);
    if (auto* t = o->GetComponent<Text>()) return t->PlainText();
    if (auto* t = o->GetComponentInChildren<Text>()) return t->PlainText();
    throw std::runtime_error("Driver: \"" + name + "\" shows no text");
}

Vec2 Driver::AimAt(const std::string& objectPath) const {
    GameObject* o = Require(objectPath);
    if (!o->activeInHierarchy()) throw std::runtime_error("Driver: \"" + objectPath + "\" is not shown");
    return CentreOf(o);
}

Vec2 Driver::CentreOf(const GameObject* object) {
    const RectTransform& r = object->transform();
    return r.LocalToWorld().Apply((r.RectMin() + r.RectMax()) * 0.5f);
}

HeadlessMixer& Driver::Recorder() const {
    HeadlessMixer* recorder = Audio::Recorder();
    if (!recorder) throw std::runtime_error("Driver: the mixer in use is not the headless recorder");
    return *recorder;
}

const std::vector<HeadlessMixer::Played>& Driver::Played() const {
    // This is the recorder's own list, not a copy, so it changes as later frames play sounds;
    // PlayedOf returns a separate vector.
    return Recorder().played;
}

std::vector<HeadlessMixer::Played> Driver::PlayedOf(const std::string& clip) const {
    return Recorder().OfClip(clip);
}

int Driver::PlayedCount(const std::string& clip) const {
    return Recorder().Count(clip);
}

int Driver::PlayedCount(const std::string& clip, float volume) const {
    int n = 0;
    for (const auto& p : Recorder().OfClip(clip))
        if (std::fabs(p.volume - volume) < 1e-3f) ++n;
    return n;
}

void Driver::ClearPlayed() {
    Recorder().Clear();
}

long Driver::Frame() const {
    return Time::frameCount;
}

} // namespace talom::test
