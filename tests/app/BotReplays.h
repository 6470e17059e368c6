#pragma once
// Bot sessions of the real game recorded as replays, and the edit that forges one: shared by
// the replay tests and the verified-upload tests.
#include "app/Autoplay.h"
#include "app/Invariants.h"
#include "engine/core/Input.h"
#include "game/data/Persistence.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/Replays.h"
#include "game/scene/ReplayApp.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace talom::test {

// One session of the real game played by the bot and recorded: `actions` settled actions
// with frames of `frames` real seconds in turn. `atTheEnd` sees the recorder while the
// session still goes on. Returns the replay's path.
inline std::string PlayRecordedSession(uint64_t seed, long actions, std::vector<float> frames,
                                       float speed = 1,
                                       const std::function<void(game::ReplayRecorder&)>& atTheEnd = {}) {
    Driver d;
    game::Replays::SeedSession(seed);
    game::ReplaySegment none;
    app::ReplayApp::BuildGame(d.engine(), none);
    auto recording = app::ReplayApp::Record(d.engine());
    const std::string path = recording->path();
    app::AutoplaySettings s;
    s.seed = seed;
    s.actions = actions;
    s.speed = speed;
    s.frameSeconds = std::move(frames);
    s.saveFile = game::Persistence::SaveFile();
    app::Autoplay bot(d.engine(), s, app::Invariants::ForTheGame());
    std::ostringstream out;
    EXPECT_EQ(bot.Run(out), 0) << out.str();
    if (atTheEnd) atTheEnd(*recording);
    return path;
}

// Lets go of the tap that led to the session's first save one step later. False when the
// session has no such tap.
inline bool MoveTheReleaseBeforeTheFirstSave(game::ReplaySegment& segment) {
    using game::ReplayEvent;
    std::vector<ReplayEvent>& events = segment.events;
    auto save = std::find_if(events.begin(), events.end(),
                             [](const ReplayEvent& e) { return e.kind == ReplayEvent::Kind::Save; });
    if (save == events.end()) return false;
    auto up = std::find_if(std::make_reverse_iterator(save), events.rend(), [](const ReplayEvent& e) {
        return e.kind == ReplayEvent::Kind::Input && e.input.kind == engine::InputEvent::Kind::PointerUp;
    });
    if (up == events.rend()) return false;
    ReplayEvent moved = *up;
    events.erase(std::next(up).base());
    moved.step += 1;
    events.insert(
        std::upper_bound(events.begin(), events.end(), moved,
                         [](const ReplayEvent& a, const ReplayEvent& b) { return a.step < b.step; }),
        moved);
    return true;
}

} // namespace talom::test
