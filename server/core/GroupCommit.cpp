#include "server/core/GroupCommit.h"

#include <algorithm>

namespace talom::server {

GroupCommit::GroupCommit(CommitBatch commit) : commit(std::move(commit)) {}

UploadOutcome GroupCommit::Save(const RunToStore& run, std::int64_t nowSeconds) {
    Pending pending;
    pending.run = &run;
    pending.nowSeconds = nowSeconds;
    std::unique_lock lock(mutex);
    queue.push_back(&pending);
    while (!pending.done) {
        if (!leading) {
            Lead(lock);
        } else {
            finished.wait(lock);
        }
    }
    if (pending.error) std::rethrow_exception(pending.error);
    return pending.outcome;
}

void GroupCommit::Lead(std::unique_lock<std::mutex>& lock) {
    leading = true;
    std::size_t count = std::min(queue.size(), MaxBatch);
    std::vector<Pending*> batch(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
    lock.unlock();
    std::vector<const RunToStore*> runs;
    for (Pending* p : batch)
        runs.push_back(p->run);
    try {
        std::vector<UploadOutcome> outcomes = commit(runs, batch.front()->nowSeconds);
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i]->outcome = outcomes.at(i);
    } catch (...) {
        // One bad run must not fail the others: commit them one by one.
        if (batch.size() == 1) {
            batch.front()->error = std::current_exception();
        } else {
            CommitEach(batch);
        }
    }
    lock.lock();
    for (Pending* p : batch)
        p->done = true;
    leading = false;
    finished.notify_all();
}

void GroupCommit::CommitEach(const std::vector<Pending*>& batch) {
    for (Pending* p : batch) {
        try {
            p->outcome = commit({p->run}, p->nowSeconds).at(0);
        } catch (...) {
            p->error = std::current_exception();
        }
    }
}

} // namespace talom::server
