#pragma once
// A player on the title watching the leaderboard's first run: the taps, and the replay played
// in the viewer to its end. Shared by the replay tests and the verified-upload tests.
#include "engine/core/Input.h"
#include "game/online/LeaderboardEntry.h"
#include "game/online/ReplayWatch.h"
#include "game/replay/ReplayFile.h"
#include "game/scene/ReplayApp.h"
#include "game/screens/Application.h"
#include "support/Driver.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace talom::test {

// The first object of that name the player can see, anywhere in the scene; null if none.
inline GameObject* ShownNamed(GameObject* under, const std::string& name) {
    if (under->name == name && under->activeInHierarchy()) return under;
    for (auto& child : under->children())
        if (GameObject* found = ShownNamed(child.get(), name)) return found;
    return nullptr;
}

// Steps frames, letting real time pass for the network, until `done` or ten seconds ran out.
inline bool StepUntil(Driver& d, const std::function<bool()>& done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
        d.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// What watching the first row came to.
struct Watched {
    std::shared_ptr<const game::ReplayFile> replay; // what the game's window would play
    app::WatchReturn back;                          // where the game would come back to
    bool marked = false;                            // the row carried the verified mark
    bool quit = false;                              // the session ended for the replay
    std::string problem;                            // the step that went wrong, if one did
};

// On the game's title (built in `d`), as a player: the notes closed if they show, the
// leaderboard button, the first row, WATCH. The window's binding is stood in for as the
// game binds it: the replay is kept, the session asked to end.
inline Watched WatchTheFirstRow(Driver& d) {
    Watched w;
    game::ReplayWatch::PlayReplay = [&w](std::shared_ptr<const game::ReplayFile> replay) {
        w.replay = std::move(replay);
        w.back = app::WatchReturn::Now();
        game::Application::Quit();
    };
    d.Advance(2);
    // What is new in this version comes first for a named player: a tap closes it.
    if (GameObject* notes = ShownNamed(d.root(), "ReleaseNotes")) {
        d.Tap(Driver::CentreOf(notes));
        d.Advance(1);
    }
    GameObject* button = ShownNamed(d.root(), "LeaderboardButton");
    if (!button) return w.problem = "no leaderboard button on the title", w;
    d.Tap(Driver::CentreOf(button));
    GameObject* row = nullptr;
    if (!StepUntil(d, [&] {
            GameObject* list = d.Find("RowList");
            row = list && list->childCount() > 0 ? list->GetChild(0) : nullptr;
            return row != nullptr;
        }))
        return w.problem = "the leaderboard showed no row", w;
    w.marked = row->GetComponent<game::LeaderboardEntry>()->verifiedMark->activeInHierarchy();
    d.Tap(Driver::CentreOf(row));
    d.Advance(0.4f);
    if (!d.IsShown("WatchRun")) return w.problem = "the row's card has no WATCH", w;
    d.Tap("WatchRun");
    if (!StepUntil(d, [&] { return w.replay != nullptr; }))
        return w.problem = "no replay came: " + d.TextOf("ReplayWatchMessage"), w;
    w.quit = game::Application::quitRequested;
    game::ReplayWatch::PlayReplay = nullptr;
    return w;
}

// Plays a replay in the viewer at 16x to its end and returns the day its strip shows there
// (-1 when it never shows one); BACK on the strip then closes it (`closed` says whether).
inline int DayAtTheEnd(const game::ReplayFile& replay, bool* closed = nullptr) {
    app::ReplayViewer viewer(replay);
    viewer.controls.speed = 16;
    for (int frame = 0; frame < 200000 && !viewer.AtEnd(); ++frame)
        if (!viewer.Frame(0.05f)) return -1;
    if (!viewer.AtEnd() || !viewer.Frame(0.05f)) return -1;
    const std::string& caption = viewer.caption();
    const std::size_t at = caption.find("   day ");
    if (at == std::string::npos || caption.find("(the end)") == std::string::npos) return -1;
    const int day = std::atoi(caption.c_str() + at + 7);
    engine::Input::QueuePointerDown({1000, 46});
    engine::Input::QueuePointerUp({1000, 46});
    if (closed) *closed = !viewer.Frame(0.05f);
    return day;
}

} // namespace talom::test
