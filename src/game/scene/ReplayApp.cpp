/*
 * Records the running game as a replay session, and plays recorded sessions back on screen or
 * headless with a report. Both kinds of playback build their game through BuildGame, which reads a
 * segment's flags into the process-wide options; Flags writes the same words when recording. The
 * viewer holds one Session at a time: Frame reads the controls, moves on when a session is done,
 * sets the time scale, refreshes the strip and ticks the engine. Options and time scale are
 * global, so the viewer's destructor puts the options back and sets the scale to 1.
 */
#include "game/scene/ReplayApp.h"

#include "app/AppOptions.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Database.h"
#include "game/online/Leaderboard.h"
#include "game/presentation/CanvasInfo.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayVerifier.h"
#include "game/replay/Replays.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SceneBuilderCampaign.h"
#include "game/scene/UiKit.h"
#include "game/screens/ReleaseNotes.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace talom::app {

using namespace talom::game;

namespace {
// The notes of this version were put away as the game was built (they were seen at an
// earlier launch): the file that says so lives beside the save, outside what a session
// records, so the session's switches carry it.
const char* const kNotesSeen = "--notes-seen";

// Searches the tree depth first and looks at the first object carrying ReleaseNotes. A scene
// without one gives false, the same as notes still showing.
bool NotesPutAway(engine::Engine& engine) {
    std::function<engine::GameObject*(engine::GameObject*)> find = [&](engine::GameObject* o) {
        if (o->GetComponent<ReleaseNotes>()) return o;
        for (auto& child : o->children())
            if (engine::GameObject* found = find(child.get())) return found;
        return static_cast<engine::GameObject*>(nullptr);
    };
    engine::GameObject* notes = find(engine.root());
    return notes && !notes->activeSelf();
}
} // namespace

// The words must stay the ones BuildGame parses. Each is written with a trailing space and the
// last space is dropped, so noAds with leaderboardOnStart 2 gives "--no-ads
// --leaderboard-open-verified", and no switches give an empty string.
std::string ReplayApp::Flags() {
    const AppOptions& o = AppOptions::Current();
    std::string flags;
    if (o.noAds) flags += "--no-ads ";
    if (o.debug) flags += "--debug ";
    if (o.leaderboardOnStart == 1) flags += "--leaderboard-open ";
    if (o.leaderboardOnStart == 2) flags += "--leaderboard-open-verified ";
    if (!flags.empty()) flags.pop_back();
    return flags;
}

// Resets the options before parsing, so a switch left from this launch or the previous session
// does not leak into the new game. Unknown words are passed over. The scene is built into
// Engine::Current(), so the target engine must be the current one by now.
void ReplayApp::BuildGame(engine::Engine&, const ReplaySegment& segment) {
    AppOptions& o = AppOptions::Current();
    std::istringstream words(segment.flags);
    o.noAds = o.debug = false;
    o.leaderboardOnStart = 0;
    for (std::string w; words >> w;) {
        if (w == "--no-ads") o.noAds = true;
        if (w == "--debug") o.debug = true;
        if (w == "--leaderboard-open") o.leaderboardOnStart = 1;
        if (w == "--leaderboard-open-verified") o.leaderboardOnStart = 2;
        // The session began with this version's notes seen: so does the game built for it.
        if (w == kNotesSeen)
            engine::Files::WriteAllTextAtomic(ReleaseNotes::SeenFilePath(), SceneBuilderCampaign::VERSION);
    }
    SceneBuilder::Build(SceneBuilder::GameOptions());
}

// Call it once the scene is built: the notes switch depends on an object in the tree, which is why
// it is added here and not in Flags.
std::unique_ptr<ReplayRecorder> ReplayApp::Record(engine::Engine& engine) {
    std::string flags = Flags();
    if (NotesPutAway(engine)) flags += (flags.empty() ? "" : " ") + std::string(kNotesSeen);
    return std::make_unique<ReplayRecorder>(engine, Replays::BeginSessionFile(), engine::Random::Seed(),
                                            flags);
}

// Either pointer may be null. The caption is assigned only when its words differ, so an unchanged
// text is not written again on every frame.
void ReplayOverlay::Show(float progress, const std::string& text) {
    if (bar) bar->fillAmount = std::clamp(progress, 0.f, 1.f);
    if (caption && caption->text != text) caption->text = text;
}

// Choosing a speed also resumes a paused replay, while Space leaves the speed alone, so playback
// goes on at the rate it had. Nothing here sets close back to false.
void ReplayControls::Read() {
    using namespace talom::engine;
    for (const InputEvent& e : Input::TakeQueued()) {
        // Closed on the release, so the key's release does not reach the game coming back.
        if (e.kind == InputEvent::Kind::KeyUp && (e.key == Key::Escape || e.key == KeyFromChar('q')))
            close = true;
        // The strip lies along the bottom from y 0 to 92, so being inside the corner means a low y
        // and a high x.
        if (e.kind == InputEvent::Kind::PointerUp && e.position.x >= ReplayOverlay::kBackLeft &&
            e.position.y <= ReplayOverlay::kBackTop)
            close = true;
        if (e.kind != InputEvent::Kind::KeyDown) continue;
        if (e.key == Key::Space)
            paused = !paused;
        else if (e.key == KeyFromChar('1'))
            speed = 1, paused = false;
        else if (e.key == KeyFromChar('4'))
            speed = 4, paused = false;
        else if (e.key == KeyFromChar('6') || e.key == KeyFromChar('f'))
            speed = 16, paused = false;
    }
}

// Any speed other than 1 or 4 reads as 16, so a speed added in Read needs its own case here.
std::string ReplayControls::Speed() const {
    if (paused) return "paused";
    return speed == 1   ? std::string("1\u00d7")
           : speed == 4 ? std::string("4\u00d7")
                        : std::string("16\u00d7");
}

// Sorting order 30000 keeps the strip above the game's screens; the pause overlay, for one, sits
// at 2000.
ReplayOverlay ReplayApp::BuildOverlay(engine::Engine& engine) {
    using namespace talom::engine;
    GameObject* screen = UiKit::Screen(engine.root(), "ReplayOverlay", 30000);
    screen->GetComponent<Canvas>()->receivesRaycasts = false;
    ReplayOverlay overlay;
    UiKit::Picture(screen, "ReplayStrip", {540, 46}, {1080, 92}, "", Colour(0.04f, 0.05f, 0.06f, 0.82f));
    Image* track = UiKit::Picture(screen, "ReplayTrack", {540, 14}, {1040, 12}, "", Colour(1, 1, 1, 0.18f));
    overlay.bar = UiKit::Picture(track->gameObject(), "ReplayBar", {0, 0}, {1040, 12}, "", UiKit::Reward());
    overlay.bar->fillOrigin = Image::FillOrigin::Left;
    overlay.bar->fillAmount = 0;
    overlay.caption = UiKit::Label(screen, "ReplayCaption", {540, 54}, {1040, 56}, "", 36, FontFace::BodyBold,
                                   UiKit::Body(), TextAlign::MiddleLeft);
    overlay.caption->raycastTarget = false;
    // Narrows the label so it stops short of the BACK corner. With that corner starting at 880,
    // the width is 840 and the centre 440, so the text runs from x 20 to 860.
    overlay.caption->transform().sizeDelta = {ReplayOverlay::kBackLeft - 40, 56};
    overlay.caption->transform().localPosition = Vec3(Vec2{20 + (ReplayOverlay::kBackLeft - 40) / 2, 54});
    overlay.caption->bestFit = true;
    overlay.caption->minFontSize = 26;
    overlay.caption->wordWrap = false;
    // The strip is not a raycast target (the game under it is only shown): the viewer reads
    // a tap on this corner itself.
    const float backWidth = 1080 - ReplayOverlay::kBackLeft - 16;
    // Leaves 8 units free on either side: with the corner at 880 the button is 184 wide, centred
    // at 980, and spans 888 to 1072.
    Image* back = UiKit::Picture(screen, "ReplayBack", {ReplayOverlay::kBackLeft + 8 + backWidth / 2, 54},
                                 {backWidth, 56}, "", Colour::FromHex(0x2E363E));
    back->cornerRadius = 16;
    UiKit::Label(back->gameObject(), "ReplayBackLabel", {0, 3}, {backWidth, 56}, "BACK", 44,
                 FontFace::Display, UiKit::Body(), TextAlign::MiddleCenter)
        ->raycastTarget = false;
    return overlay;
}

// A leaderboard that is missing, or switched off itself or through a parent, counts as closed, and
// both fields stay false.
WatchReturn WatchReturn::Now() {
    WatchReturn back;
    CanvasInfo* layer = CanvasInfo::Instance.get();
    if (!layer || !layer->leaderboard || !layer->leaderboard->gameObject()->activeInHierarchy()) return back;
    back.leaderboard = true;
    back.verifiedOnly = layer->leaderboard->verifiedOnly;
    return back;
}

// Uses the same 0, 1 and 2 as Flags and BuildGame. It writes 0 too, so a closed leaderboard
// cancels an earlier request.
void WatchReturn::Restore() const {
    AppOptions::Current().leaderboardOnStart = !leaderboard ? 0 : verifiedOnly ? 2 : 1;
}

namespace {
// Says how a session played (on the terminal): as recorded to its end, or its first difference.
bool Tell(const game::ReplayPlayer& player, std::size_t i, std::size_t sessions) {
    // A difference is reported even if the session was left early. One left early without a
    // difference meets neither branch and prints nothing.
    if (!player.firstProblem().empty())
        std::fprintf(stderr, "talom: session %zu did not play as recorded: %s\n", i + 1,
                     player.firstProblem().c_str());
    else if (player.Done() && player.AllMatched())
        std::printf("session %zu of %zu: played to its end, every save as recorded\n", i + 1, sessions);
    std::fflush(stdout);
    // Lets Frame mark the session as told in the same statement that tells it.
    return true;
}
} // namespace

// One session on screen: its sandbox, its own game and the player that feeds it the input.
struct ReplayViewer::Session {
    // Member order matters: destruction runs backwards, so the player goes before the engine it
    // feeds, and the sandbox outlives the game built in it.
    explicit Session(const ReplaySegment& segment) : sandbox(segment) {}
    ReplaySandbox sandbox;
    engine::Engine engine;
    ReplayOverlay overlay;
    std::unique_ptr<ReplayPlayer> player;
    bool told = false;
};

// The replay is held by reference, so it must outlive the viewer. The options are copied before
// Begin(0) lets BuildGame overwrite them. A replay without sessions leaves current null, and Frame
// then returns false at once.
ReplayViewer::ReplayViewer(const ReplayFile& replay, std::function<void(engine::Engine&)> attachTo)
    : file(replay), attach(std::move(attachTo)), kept(AppOptions::Current()) {
    // An empty session still counts as one step, so sessions of 0 and 300 steps total 301. Frame
    // applies the same floor; the two must agree for the bar to end full.
    for (const auto& s : file.segments)
        total += std::max(1L, s.steps);
    if (!file.segments.empty()) Begin(0);
}

// A session closed before its end is told here, while its player still exists; the game is then
// torn down before the global settings change back.
ReplayViewer::~ReplayViewer() {
    if (current && !current->told && current->player) Tell(*current->player, index, sessions());
    current.reset();
    engine::Time::timeScale = 1;
    // The recorded sessions' switches are theirs: the player's come back.
    AppOptions::Current() = kept;
}

std::size_t ReplayViewer::sessions() const {
    return file.segments.size();
}

void ReplayViewer::Begin(std::size_t i) {
    if (current && !current->told && current->player) Tell(*current->player, index, sessions());
    // Drops the old session first. Assigning the new one directly would construct a second sandbox
    // and engine while the first still lived.
    current.reset();
    index = i;
    const ReplaySegment& segment = file.segments[i];
    current = std::make_unique<Session>(segment);
    if (attach) attach(current->engine);
    ReplayApp::BuildGame(current->engine, segment);
    current->overlay = ReplayApp::BuildOverlay(current->engine);
    current->player = std::make_unique<ReplayPlayer>(current->engine, segment);
}

bool ReplayViewer::AtEnd() const {
    return current && index + 1 >= sessions() && current->player->Done();
}

// Closing returns before the tick, so the game does not advance on that frame.
bool ReplayViewer::Frame(float dt) {
    if (!current) return false;
    controls.Read();
    if (controls.close) return false;
    // Read before this frame's Tick, so a session that finishes in the tick is noticed on the next
    // call.
    bool over = current->player->Done();
    // How the session played, said once, as soon as its end is on the screen.
    if (over && !current->told) current->told = Tell(*current->player, index, sessions());
    if (over && index + 1 < sessions()) {
        // Has to run before Begin, which moves index on to the next session.
        before += std::max(1L, file.segments[index].steps);
        Begin(index + 1);
        over = false;
    }
    const ReplaySegment& segment = file.segments[index];
    // The last session's end stays on screen until the viewer closes it.
    engine::Time::timeScale = controls.paused || over ? 0.f : controls.speed;
    std::string text = "Replay  " + controls.Speed() + "   session " + std::to_string(index + 1) + " of " +
                       std::to_string(sessions());
    // Without a database the caption just leaves out the day and the kills.
    if (Database::Instance) {
        const SaveData& record = Database::Instance->GetSaveData();
        text += "   day " + std::to_string(record.day) + "   kills " + std::to_string(record.zombiesKilled);
    }
    text += over ? "   (the end)" : "   Space, 1, 4, 6";
    // Capped at the session's steps, so frames spent after its end do not push the bar on. With
    // sessions of 100 and 300 steps, a frameCount of 150 in the second gives (100 + 150) / 400 =
    // 0.625.
    const long done = before + std::min<long>(engine::Time::frameCount, std::max(1L, segment.steps));
    current->overlay.Show(static_cast<float>(done) / static_cast<float>(std::max(1L, total)), text);
    shown = text;
    current->engine.Tick(dt);
    return true;
}

// A non-null result holds at least one session. Each failure has already been written to err, so
// callers only test for null.
std::unique_ptr<ReplayFile> ReplayApp::Load(const std::string& path, std::ostream& err) {
    std::string why;
    std::optional<ReplayFile> file = ReplayFile::Load(path, &why);
    if (!file) {
        err << "talom: cannot play the replay: " << why << "\n";
        return nullptr;
    }
    if (file->segments.empty()) {
        err << "talom: cannot play the replay: " << path << " holds no session\n";
        return nullptr;
    }
    return std::make_unique<ReplayFile>(std::move(*file));
}

int ReplayApp::Verify(const std::string& path, std::ostream& out, std::ostream& err) {
    std::unique_ptr<ReplayFile> file = Load(path, err);
    if (!file) return 2;
    // A differing version is a note and not a failure: it is given once, for the first such
    // session, and the replay is still played.
    for (const ReplaySegment& s : file->segments)
        if (s.version != Replays::GameVersion()) {
            err << "talom: note: a session was recorded by version " << s.version << ", this is "
                << Replays::GameVersion() << "\n";
            break;
        }
    ReplayReport report = ReplayVerifier::Verify(*file, &ReplayApp::BuildGame);
    for (const SessionReport& s : report.sessions)
        out << s.Line() << "\n";
    char summary[200];
    // A measured time of zero gives rates of 0 instead of a division by zero.
    std::snprintf(summary, sizeof summary,
                  "%s: %zu sessions, %ld steps, %d campaign days in %.2f s (%.0f steps/s, %.1f days/s)",
                  report.ok ? "verified" : "NOT verified", report.sessions.size(), report.steps, report.days,
                  report.seconds, report.seconds > 0 ? report.steps / report.seconds : 0.0,
                  report.seconds > 0 ? report.days / report.seconds : 0.0);
    out << summary << "\n";
    return report.ok ? 0 : 1;
}

} // namespace talom::app
