#pragma once
// Group commit: uploads that arrive while a commit is under way wait and go together in
// the next transaction, so one disk flush answers many players. Each caller still gets
// its answer only after its own run is committed. One committer thread does the writing,
// so callers need not hold a thread of their own while they wait.
#include "server/core/Store.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace talom::server {

class GroupCommit {
  public:
    // Commits a batch in one transaction and gives each run's outcome, in order.
    using CommitBatch = std::function<std::vector<UploadOutcome>(const std::vector<const RunToStore*>& runs,
                                                                 std::int64_t nowSeconds)>;
    // Runs in one batch at most.
    static constexpr std::size_t MAX_BATCH = 256;

    explicit GroupCommit(CommitBatch commit);
    // Commits what is still queued, then stops the committer.
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Queues one run; `done` is called on the committer thread once the run is committed
    // (with its outcome) or has failed (with the error).
    void Submit(RunToStore run, std::int64_t nowSeconds, SaveDone done);
    // Saves one run and waits for it; throws what its commit threw.
    UploadOutcome Save(const RunToStore& run, std::int64_t nowSeconds);

  private:
    struct Pending {
        RunToStore run;
        std::int64_t nowSeconds = 0;
        SaveDone done;
        UploadOutcome outcome = UploadOutcome::Kept;
        std::exception_ptr error;
    };
    void Loop();
    void CommitAll(std::vector<Pending>& batch);

    CommitBatch commit;
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<Pending> queue;
    bool stopping = false;
    std::thread committer;
};

} // namespace talom::server
