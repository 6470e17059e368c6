/*
 * Turns the end of one verifier process into a verdict through a chain of checks, where the first
 * that fails picks the public sentence. How the process ended comes first, then its JSON line,
 * whose run it is, the day's board if there is one, and last the claimed days and kills. Nothing
 * is kept between calls.
 */
#include "server/core/Verdict.h"

#include "server/core/Daily.h"

#include <nlohmann/json.hpp>

#include <csignal>

namespace talom::server {

namespace {

VerifyVerdict Reject(const char* reason, std::string detail) {
    VerifyVerdict v;
    v.state = VerifyState::Rejected;
    v.reason = reason;
    v.detail = std::move(detail);
    return v;
}

// A missing key or a value that is not a string gives "", so callers need no type check.
std::string Text(const nlohmann::json& line, const char* key) {
    auto it = line.find(key);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

VerifyVerdict Verdict::Judge(const VerifyJob& job, const ChildRun& run, const std::string& dailySalt) {
    if (run.timedOut) return Reject(TOO_COSTLY, "killed at the wall-clock limit");
    // Must stay ahead of the general signal test below, which would report these two as FAILED.
    if (run.signal == SIGXCPU || run.signal == SIGKILL)
        return Reject(TOO_COSTLY, "killed at the CPU limit (signal " + std::to_string(run.signal) + ")");
    if (run.outputCut) return Reject(FAILED, "the verifier wrote more than allowed");
    if (run.signal != 0) return Reject(FAILED, "the verifier ended by signal " + std::to_string(run.signal));
    // One JSON line: the first line of what it wrote.
    const std::string first = run.out.substr(0, run.out.find('\n'));
    // With exceptions off, bad or empty text parses to a discarded value, which is no object and
    // so ends as FAILED below.
    nlohmann::json line = nlohmann::json::parse(first, nullptr, false);
    if (!line.is_object() || !line.contains("verified") || !line["verified"].is_boolean())
        return Reject(FAILED, "the verifier's answer is not a verdict (exit status " +
                                  std::to_string(run.exitCode) + ")");
    const std::string said = Text(line, "reason");
    if (!line["verified"].get<bool>()) {
        // Status 1 with a refusal counts as a mismatch, any other status as an unreadable replay.
        if (run.exitCode == 1)
            return Reject(MISMATCH, said.empty() ? "it does not play again as recorded" : said);
        return Reject(UNREADABLE, said.empty() ? "refused" : said);
    }
    if (run.exitCode != 0) return Reject(FAILED, "verified, yet exit status " + std::to_string(run.exitCode));
    // The replay's saves carry the identifier of the player whose run it is: its digest
    // must be the uploader's. A run copied under another identity fails here.
    if (Text(line, "player") != job.digest)
        return Reject(OTHER_PLAYER,
                      "the replay's saves carry another player's identifier than the uploader's");
    if (!job.daily.empty()) {
        // Empty means the run fits the day; otherwise the text is the public sentence, which
        // Reject copies before `daily` goes away.
        const std::string daily = Daily::CheckVerifierLine(first, job.daily, dailySalt);
        if (!daily.empty())
            return Reject(daily.c_str(), "for the day " + job.daily + " the replay begins with seed " +
                                             Text(line, "seed") + ", from " +
                                             (line.contains("daily_start") && line["daily_start"] == true
                                                  ? "the day's starting record"
                                                  : "another starting record"));
    }
    // A missing count becomes -1, below any claim of 0 or more, so it is rejected.
    const auto days = line.value("days", static_cast<std::int64_t>(-1));
    const auto kills = line.value("kills", static_cast<std::int64_t>(-1));
    const std::string shown =
        "; the replay reaches day " + std::to_string(days) + " with " + std::to_string(kills) + " kills";
    // Claims must match exactly: for 30 claimed days, a replay reaching 28 gives FEWER_DAYS and
    // one reaching 31 OTHER_DAYS. Kills are compared only once the days agree.
    if (days < job.days) return Reject(FEWER_DAYS, "claimed " + std::to_string(job.days) + " days" + shown);
    if (days != job.days) return Reject(OTHER_DAYS, "claimed " + std::to_string(job.days) + " days" + shown);
    if (kills < job.zombiesKilled)
        return Reject(FEWER_KILLS, "claimed " + std::to_string(job.zombiesKilled) + " kills" + shown);
    if (kills != job.zombiesKilled)
        return Reject(OTHER_KILLS, "claimed " + std::to_string(job.zombiesKilled) + " kills" + shown);
    // `blanked` and `cpuSeconds` stay at their defaults here; VerifyPool::Check fills them in
    // afterwards.
    VerifyVerdict v;
    v.state = VerifyState::Verified;
    v.detail = "day " + std::to_string(days) + ", " + std::to_string(kills) + " kills, " +
               std::to_string(line.value("steps", 0L)) + " steps";
    return v;
}

} // namespace talom::server
