#pragma once
// Group commit: uploads that arrive while a commit is under way wait and go together in
// the next transaction, so one disk flush answers many players. Each caller still gets
// its answer only after its own run is committed.
#include "server/core/Store.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace talom::server {

class GroupCommit {
  public:
    // Commits a batch in one transaction and gives each run's outcome, in order.
    using CommitBatch = std::function<std::vector<UploadOutcome>(const std::vector<const RunToStore*>& runs,
                                                                 std::int64_t nowSeconds)>;
    // Runs in one batch at most.
    static constexpr std::size_t MaxBatch = 256;

    explicit GroupCommit(CommitBatch commit);
    // Saves one run, possibly together with others; throws what its commit threw.
    UploadOutcome Save(const RunToStore& run, std::int64_t nowSeconds);

  private:
    struct Pending {
        const RunToStore* run = nullptr;
        std::int64_t nowSeconds = 0;
        UploadOutcome outcome = UploadOutcome::Kept;
        std::exception_ptr error;
        bool done = false;
    };
    void Lead(std::unique_lock<std::mutex>& lock);
    void CommitEach(const std::vector<Pending*>& batch);

    CommitBatch commit;
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<Pending*> queue;
    bool leading = false;
};

} // namespace talom::server
