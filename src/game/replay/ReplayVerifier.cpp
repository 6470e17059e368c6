/*
 * Replays the sessions one after another, each in its own sandbox with a fresh engine, and gathers
 * the outcomes in a report. The sandbox changes state shared by the whole process (save path,
 * durable writes, scripted web replies, random seed), so two of them must not be alive at once.
 * Within a session the order is fixed: sandbox, engine, scene, then player, and they are torn down
 * in reverse. Continuity between sessions is checked by digest, apart from the play itself.
 */
#include "game/replay/ReplayVerifier.h"

#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/Random.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/Replays.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace talom::game {

using namespace engine;
namespace fs = std::filesystem;

namespace {
std::string ScratchFolder() {
    static int made = 0;
    uint32_t salt = 0;
    // The process id keeps parallel processes apart, the counter keeps one process's folders
    // apart, and the salt avoids a folder left by an earlier process with the same id.
    CryptoRandomBytes(&salt, sizeof salt);
    return (fs::temp_directory_path() / ("talom-replay-" + std::to_string(getpid()) + "-" +
                                         std::to_string(++made) + "-" + std::to_string(salt)))
        .string();
}

// The day and kills the played session reached, as the live record holds them.
void Reached(SessionReport& r) {
    // Without a live record the day, kills and player keep their defaults.
    if (!Database::Instance) return;
    r.day = Database::Instance->GetSaveData().day;
    r.kills = Database::Instance->GetSaveData().zombiesKilled;
    // Whose run it is, without the identifier itself: the service compares this with the
    // digest it keeps of the uploader's.
    r.player = ToHex(Sha256Of(Database::Instance->GetSaveData().id));
}
} // namespace

ReplaySandbox::ReplaySandbox(const ReplaySegment& segment) : dir(ScratchFolder()) {
    // Taken before the early return below, since the destructor restores it even when the folder
    // could not be made.
    previousSave = Persistence::SaveFile();
    if (!Files::MakeDirs(dir)) return;
    // Scratch files: nothing here must outlive the play.
    Files::durable = false;
    // The + 1 drops the first character of FILE_NAME before the join; joining a part that starts
    // with a slash would replace the folder instead of extending it. The path is set before the
    // save is written, because that write asks for it.
    Persistence::SetSaveFile((fs::path(dir) / (Persistence::FILE_NAME + 1)).string());
    bool written = static_cast<bool>(Files::WriteAllTextAtomic(Persistence::SaveFile(), segment.save));
    // Empty text is how the recorder notes an absent file, so no settings or history file is made
    // for it. The save is written even when empty.
    if (!segment.settings.empty())
        written = written && Files::WriteAllTextAtomic(Replays::SettingsFile(), segment.settings);
    if (!segment.history.empty())
        written = written && Files::WriteAllTextAtomic(Replays::HistoryFile(), segment.history);
    // The scene is built after this constructor returns, so draws made while building already come
    // from the recorded seed.
    Replays::SeedSession(segment.seed);
    HttpClient::scripted = true;
    ready = written;
}

ReplaySandbox::~ReplaySandbox() {
    HttpClient::scripted = false;
    Files::durable = true;
    Persistence::SetSaveFile(previousSave);
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir, ec);
}

std::string SessionReport::Line() const {
    char rate[96];
    // 3000 steps in 0.5 s print as 6000 steps/s; a session that took no measurable time prints 0
    // instead of dividing by zero.
    std::snprintf(rate, sizeof rate, "%ld steps in %.2f s (%.0f steps/s)", steps, seconds,
                  seconds > 0 ? steps / seconds : 0.0);
    std::string line = "session " + std::to_string(number) + ": " + std::to_string(matched) + " of " +
                       std::to_string(saves) + " saves matched; day " + std::to_string(day) + ", kills " +
                       std::to_string(kills) + "; " + rate;
    if (!followsOn) line += "; it does not start from the save the session before ended with";
    if (!problem.empty()) line += "; MISMATCH: " + problem;
    return line;
}

ReplayReport ReplayVerifier::Verify(const ReplayFile& replay, const ReplaySceneBuild& build,
                                    const ReplayVerifyOptions& options) {
    ReplayReport report;
    // A replay without sessions fails; otherwise this starts true and one bad session is enough to
    // turn it false.
    report.ok = !replay.segments.empty();
    for (std::size_t i = 0; i < replay.segments.size(); ++i) {
        const ReplaySegment& segment = replay.segments[i];
        SessionReport r;
        r.number = static_cast<int>(i + 1);
        r.saves = segment.SaveCount();
        // The first session has none before it to follow, so it passes.
        r.followsOn = i == 0 || segment.StartDigest() == replay.segments[i - 1].EndDigest();
        const auto began = std::chrono::steady_clock::now();
        {
            // The inner block ends the player, the engine and then the sandbox before the clock is
            // read, so the time includes setting up and clearing away, and the next session starts
            // after this one's state is undone.
            ReplaySandbox sandbox(segment);
            if (!sandbox.ok()) {
                r.problem = "cannot lay out the session's files in " + sandbox.folder();
            } else {
                Engine engine;
                build(engine, segment);
                ReplayPlayer player(engine, segment);
                while (!player.Done()) {
                    if (options.frameSeconds > 0)
                        engine.Tick(options.frameSeconds);
                    else
                        engine.Step();
                    // A frame of many steps may run past the session's end: what came after is
                    // no part of it, but the saves compared stand.
                }
                // These results are read while the player and the scene still exist; Reached needs
                // the live database.
                r.steps = Time::frameCount;
                r.matched = player.savesMatched();
                r.daysPassed = player.daysPassed();
                r.problem = player.firstProblem();
                // The player's own sentence is kept when there is one; this general one covers a
                // failed comparison that left none.
                if (r.problem.empty() && !player.AllMatched())
                    r.problem = "the saves do not match the recording";
                Reached(r);
            }
        }
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        // With 12 of 12 saves matched the session still fails if it does not follow on from the
        // one before. One with no recorded saves can pass, as 0 equals 0.
        r.ok = r.followsOn && r.problem.empty() && r.matched == r.saves;
        report.ok = report.ok && r.ok;
        report.steps += r.steps;
        report.days += r.daysPassed;
        report.seconds += r.seconds;
        report.sessions.push_back(std::move(r));
    }
    return report;
}

} // namespace talom::game
