#include "game/scene/ReplayApp.h"

#include "app/AppOptions.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/UiKit.h"
#include "engine/platform/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/replay/ReplayVerifier.h"
#include "game/replay/Replays.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace talom::app {

using namespace talom::game;

std::string ReplayApp::Flags() {
    const AppOptions& o = AppOptions::Current();
    std::string flags;
    if (o.noAds) flags += "--no-ads ";
    if (o.debug) flags += "--debug ";
    if (!flags.empty()) flags.pop_back();
    return flags;
}

void ReplayApp::BuildGame(engine::Engine&, const ReplaySegment& segment) {
    AppOptions& o = AppOptions::Current();
    std::istringstream words(segment.flags);
    o.noAds = o.debug = false;
    for (std::string w; words >> w;) {
        if (w == "--no-ads") o.noAds = true;
        if (w == "--debug") o.debug = true;
    }
    SceneBuilder::Build(SceneBuilder::GameOptions());
}

std::unique_ptr<ReplayRecorder> ReplayApp::Record(engine::Engine& engine) {
    return std::make_unique<ReplayRecorder>(engine, Replays::BeginSessionFile(), engine::Random::Seed(),
                                            Flags());
}

void ReplayOverlay::Show(float progress, const std::string& text) {
    if (bar) bar->fillAmount = std::clamp(progress, 0.f, 1.f);
    if (caption && caption->text != text) caption->text = text;
}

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
    return overlay;
}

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
    std::snprintf(summary, sizeof summary,
                  "%s: %zu sessions, %ld steps, %d campaign days in %.2f s (%.0f steps/s, %.1f days/s)",
                  report.ok ? "verified" : "NOT verified", report.sessions.size(), report.steps, report.days,
                  report.seconds, report.seconds > 0 ? report.steps / report.seconds : 0.0,
                  report.seconds > 0 ? report.days / report.seconds : 0.0);
    out << summary << "\n";
    return report.ok ? 0 : 1;
}

} // namespace talom::app
