#pragma once
// The verdict on an uploaded run: what talom-verify found when it played the replay again,
// held against what the upload claims and who uploaded it.
#include "server/core/ChildProcess.h"
#include "server/core/Store.h"

namespace talom::server {

class Verdict {
  public:
    // The public sentences (the operator's detail says more).
    static constexpr const char* FEWER_DAYS = "The replay does not reach the claimed days.";
    static constexpr const char* OTHER_DAYS = "The replay ends on another day than the one claimed.";
    static constexpr const char* FEWER_KILLS = "The replay does not reach the claimed kills.";
    static constexpr const char* OTHER_KILLS = "The replay shows other kills than the ones claimed.";
    static constexpr const char* OTHER_PLAYER = "The replay is another player's run.";
    static constexpr const char* MISMATCH = "The replay does not play again as recorded.";
    static constexpr const char* UNREADABLE = "The replay could not be read.";
    static constexpr const char* TOO_COSTLY = "The replay took too long to check.";
    static constexpr const char* FAILED = "The replay could not be checked.";

    // Judges one job from the verifier's run over its replay. Every way the run can end
    // (refused, mismatched, killed at a limit, crashed, silent, garbled) is a verdict;
    // only a run that never started is none (the caller tries again later). A run of a
    // day's board must also have begun from that day's starting record with the day's
    // seed, which `dailySalt` makes.
    static VerifyVerdict Judge(const VerifyJob& job, const ChildRun& run, const std::string& dailySalt = {});
};

} // namespace talom::server
