// talom-verify: plays an uploaded campaign's replay again by the game's own rules, headless
// (no window, no sound), and prints one JSON line saying whether every save came out as
// recorded and which day and kills the campaign reached. The leaderboard service runs it as
// a child process with CPU, memory and wall-clock limits; it never trusts what it reads.
//
//   talom-verify [--max-bytes N] [--daily DATE] [FILE | -]   (no FILE or "-": the replay on stdin)
//   talom-verify --blank-out OUT [FILE | -]      writes the replay to OUT ("-": stdout) with
//                                                the player's identifier blanked, to watch
//
// Exit status: 0 verified; 1 played again but not as recorded; 2 refused (unreadable,
// damaged, too large, not a replay).
#include "app/ContentFolders.h"
#include "engine/platform/Files.h"
#include "game/data/Persistence.h"
#include "game/online/DailyChallenge.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayVerifier.h"
#include "game/replay/Replays.h"
#include "game/scene/ReplayApp.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

using talom::game::ReplayFile;

// A replay this large is far beyond any campaign (a bot's is about a KiB); the service caps
// its own uploads well below this.
constexpr std::size_t DEFAULT_MOST_BYTES = 16u << 20;

int Answer(const nlohmann::json& line, int status) {
    std::cout << line.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) << "\n";
    std::cout.flush();
    return status;
}

int Refuse(const std::string& reason) {
    return Answer({{"verified", false}, {"reason", reason}}, 2);
}

// Reads at most `most` bytes from `in`; nothing when there is more.
std::optional<std::string> ReadBounded(std::istream& in, std::size_t most, std::string& why) {
    std::string bytes;
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > most) {
            why = "the replay is larger than " + std::to_string(most) + " bytes";
            return std::nullopt;
        }
    }
    if (in.bad()) {
        why = "the replay cannot be read";
        return std::nullopt;
    }
    return bytes;
}

// A scratch folder for the game's files while it plays, removed at the end.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::error_code ec;
        std::string base = std::filesystem::temp_directory_path(ec).string();
        if (ec || base.empty()) base = "/tmp";
        std::string pattern = base + "/talom-verify-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// The replay with the player's secret identifier taken out of every save in it, and the
// digests that were taken over those saves zeroed: it still plays in the viewer, but
// nothing in it can overwrite the player's record.
std::optional<ReplayFile> Blanked(ReplayFile replay, std::string& why) {
    auto blank = [&why](std::string& text) {
        if (text.empty()) return true;
        nlohmann::json save = nlohmann::json::parse(text, nullptr, false);
        if (!save.is_object()) {
            why = "a save in the replay is not a record";
            return false;
        }
        if (save.contains("id")) save["id"] = "";
        text = save.dump();
        return true;
    };
    for (talom::game::ReplaySegment& segment : replay.segments) {
        if (!blank(segment.save)) return std::nullopt;
        for (talom::game::ReplayEvent& e : segment.events) {
            if (e.kind == talom::game::ReplayEvent::Kind::Save ||
                e.kind == talom::game::ReplayEvent::Kind::End)
                e.digest = {};
        }
    }
    return replay;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t most = DEFAULT_MOST_BYTES;
    std::string path;
    // The daily challenge's date the replay claims to belong to (--daily DATE), if any.
    std::string dailyDate;
    std::string blankOut;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--max-bytes" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long long n = std::strtoull(argv[++i], &end, 10);
            if (!end || *end || n == 0) return Refuse("--max-bytes needs a positive whole number");
            most = static_cast<std::size_t>(n);
        } else if (a == "--daily" && i + 1 < argc) {
            dailyDate = argv[++i];
        } else if (a == "--blank-out" && i + 1 < argc) {
            blankOut = argv[++i];
        } else if (a == "--help") {
            std::cout << "usage: talom-verify [--max-bytes N] [--daily DATE] [--blank-out OUT] [FILE | -]\n";
            return 0;
        } else if (path.empty() && (a == "-" || a.rfind("--", 0) != 0)) {
            path = a;
        } else {
            return Refuse("unknown argument: " + a);
        }
    }

    std::string why;
    std::optional<std::string> bytes;
    if (path.empty() || path == "-") {
        bytes = ReadBounded(std::cin, most, why);
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) return Refuse("the replay cannot be opened");
        bytes = ReadBounded(file, most, why);
    }
    if (!bytes) return Refuse(why);
    std::optional<ReplayFile> replay = ReplayFile::Read(*bytes, &why);
    if (!replay) return Refuse(why);
    if (replay->segments.empty()) return Refuse("the replay holds no session");
    if (!blankOut.empty()) {
        std::optional<ReplayFile> blanked = Blanked(std::move(*replay), why);
        if (!blanked) return Refuse(why);
        const std::string bytes = blanked->Write();
        if (blankOut == "-") {
            std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            std::cout.flush();
            return std::cout ? 0 : 2;
        }
        std::ofstream out(blankOut, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return out ? 0 : 2;
    }

    ScratchFolder scratch;
    if (scratch.path.empty()) return Refuse("no scratch folder to play in");
    talom::engine::Files::SetPersistentDataPath(scratch.path);
    talom::engine::Files::durable = false;
    talom::app::ContentFolders::Locate();

    const talom::game::ReplayReport report =
        talom::game::ReplayVerifier::Verify(*replay, &talom::game::ReplayApp::BuildGame);
    nlohmann::json line = {{"verified", report.ok},
                           {"sessions", report.sessions.size()},
                           {"steps", report.steps},
                           {"seconds", report.seconds}};
    // What the daily board checks: the first session's seed, and whether it starts from the
    // day's fixed starting record.
    const talom::game::ReplaySegment& first = replay->segments.front();
    line["seed"] = std::to_string(first.seed);
    const std::optional<talom::game::SaveData> start = talom::game::Persistence::Deserialise(first.save);
    line["daily_start"] =
        start && talom::game::DailyChallenge::IsStartingRecord(*start, dailyDate, first.seed);
    if (!report.sessions.empty()) {
        line["days"] = report.sessions.back().day;
        line["kills"] = report.sessions.back().kills;
        // One player through the whole replay, or none named.
        std::string player = report.sessions.front().player;
        for (const talom::game::SessionReport& s : report.sessions) {
            if (s.player != player) player.clear();
        }
        line["player"] = player;
        line["seed"] = std::to_string(replay->segments.front().seed);
    }
    if (!report.ok) {
        std::string reason = "the replay does not play again as recorded";
        for (const talom::game::SessionReport& s : report.sessions) {
            if (s.ok) continue;
            const std::string session = "session " + std::to_string(s.number);
            if (!s.followsOn)
                reason = session + " does not start from the save the session before ended with";
            else if (!s.problem.empty())
                reason = session + ": " + s.problem;
            else
                reason = session + ": " + std::to_string(s.matched) + " of " + std::to_string(s.saves) +
                         " saves matched";
            break;
        }
        line["reason"] = reason;
    }
    return Answer(line, report.ok ? 0 : 1);
}
