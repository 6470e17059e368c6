/*
 * Plays a recorded session into the engine and checks that the game repeats it. The constructor
 * attaches the player as the engine's step input and as the listener for saves, and the destructor
 * detaches it. Within a step, BeginStep delivers cancelled presses and web replies, TakeInput
 * swaps the window's events for the recorded ones and EndStep compares the final state, while
 * NoteSave compares saves as they are written. They share one cursor into the events, which must
 * be in step order.
 */
#include "game/replay/ReplayPlayer.h"

#include "engine/core/Time.h"
#include "engine/platform/Http.h"
#include "engine/platform/Random.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"

#include <algorithm>

namespace talom::game {

using namespace engine;

ReplayPlayer::ReplayPlayer(Engine& e, const ReplaySegment& s) : engine(e), segment(s) {
    // These pointers lead into the segment's own events, so that vector must not change while the
    // player lives.
    for (const ReplayEvent& event : segment.events)
        if (event.kind == ReplayEvent::Kind::Save)
            saves.push_back(&event);
        else if (event.kind == ReplayEvent::Kind::End)
            end = &event;
    // Events noted before the first step (none, as the recorder starts) are taken at once.
    while (cursor < segment.events.size() && segment.events[cursor].step <= Time::frameCount)
        ++cursor;
    if (std::optional<SaveData> start = Persistence::Deserialise(segment.save)) lastDay = start->day;
    engine.stepInput = this;
    Persistence::onSaved = [this](const std::string& text) { NoteSave(text); };
}

ReplayPlayer::~ReplayPlayer() {
    if (engine.stepInput == this) engine.stepInput = nullptr;
    // The callback captured `this`; left in place, the next save would call into a destroyed
    // player.
    Persistence::onSaved = nullptr;
}

// Has to run before TakeInput for the same step: it reads on from the cursor without moving it,
// and TakeInput then passes those events.
void ReplayPlayer::BeginStep(long step) {
    // What happened between the last step and this one: a press let go, replies delivered.
    for (std::size_t i = cursor; i < segment.events.size() && segment.events[i].step == step; ++i) {
        const ReplayEvent& e = segment.events[i];
        if (e.kind == ReplayEvent::Kind::Cancel) {
            engine.CancelHeldPress();
        } else if (e.kind == ReplayEvent::Kind::Reply) {
            if (!HttpClient::Deliver(e.sequence, static_cast<HttpResult>(e.result), e.responseCode, e.text,
                                     e.error))
                Problem("web reply " + std::to_string(e.sequence) + " at step " + std::to_string(step) +
                        " answers no request the game made");
        }
    }
}

void ReplayPlayer::TakeInput(long step, std::vector<InputEvent>& events) {
    // What the window sends while a replay plays is not the player's: only the recording counts.
    events.clear();
    // Events of steps already gone by are dropped, not taken late.
    while (cursor < segment.events.size() && segment.events[cursor].step < step)
        ++cursor;
    for (; cursor < segment.events.size() && segment.events[cursor].step == step; ++cursor)
        if (segment.events[cursor].kind == ReplayEvent::Kind::Input)
            events.push_back(segment.events[cursor].input);
}

void ReplayPlayer::EndStep(long step) {
    // Once the last step is played through: a file written at a save point ends on the very
    // step that saved (the game uploads such a file while the session goes on).
    if (step == segment.steps && seen < saves.size())
        Problem("the session ended with " + std::to_string(saves.size() - seen) + " of its " +
                std::to_string(saves.size()) + " saves not written");
    if (!end || endChecked || step != end->step) return;
    endChecked = true;
    if (!Database::Instance) return Problem("the session ended with no record to compare");
    // Draws are compared only when the records agree: an equal record reached with another number
    // of draws still means that the random sequence stands elsewhere.
    if (Sha256Of(Persistence::Serialise(Database::Instance->GetSaveData())) != end->digest)
        Problem("the session ended at step " + std::to_string(step) + " with another record than recorded");
    else if (Random::Draws() != end->draws)
        Problem("the session ended at step " + std::to_string(step) + " after " +
                std::to_string(Random::Draws()) + " random draws, recorded after " +
                std::to_string(end->draws));
}

void ReplayPlayer::NoteSave(const std::string& text) {
    if (std::optional<SaveData> record = Persistence::Deserialise(text)) {
        // Only rises count. Starting from day 3, saves at days 5, 1 and 2 add 2, 0 and 1, so 3
        // days in all.
        if (lastDay >= 0 && record->day > lastDay) days += record->day - lastDay;
        lastDay = record->day;
    }
    // Counts every save, matching or not, so that the next one is still compared with its own
    // place in the recording.
    const std::size_t n = ++seen;
    if (n > saves.size()) {
        Problem("save " + std::to_string(n) + " at step " + std::to_string(Time::frameCount) +
                " was never written in the recording");
        return;
    }
    const ReplayEvent& want = *saves[n - 1];
    // Content is compared first, then the step, then the draws, and a save counts as matched only
    // when all three agree.
    if (Sha256Of(text) != want.digest)
        Problem("save " + std::to_string(n) + " at step " + std::to_string(Time::frameCount) +
                " differs from the recording's");
    else if (want.step != Time::frameCount)
        Problem("save " + std::to_string(n) + " was written at step " + std::to_string(Time::frameCount) +
                ", recorded at step " + std::to_string(want.step));
    else if (want.draws != Random::Draws())
        Problem("save " + std::to_string(n) + " at step " + std::to_string(Time::frameCount) +
                " came after " + std::to_string(Random::Draws()) + " random draws, recorded after " +
                std::to_string(want.draws));
    else
        ++matched;
}

void ReplayPlayer::Problem(const std::string& what) {
    // The first problem is kept, since later ones may merely follow from it.
    if (problem.empty()) problem = what;
}

bool ReplayPlayer::Done() const {
    return Time::frameCount >= segment.steps;
}

float ReplayPlayer::Progress() const {
    // A session without steps counts as finished, which also avoids dividing by zero.
    if (segment.steps <= 0) return 1;
    return std::clamp(static_cast<float>(Time::frameCount) / static_cast<float>(segment.steps), 0.f, 1.f);
}

bool ReplayPlayer::AllMatched() const {
    // False until all recorded saves have been written, even with no problem noted. With no saves
    // recorded it is true from the start, so it is a verdict only once the session has been played
    // through.
    return problem.empty() && matched == saves.size() && seen == saves.size();
}

} // namespace talom::game
