/*
 * Runs from many callers go into a queue that one thread empties in batches, handing each batch to
 * the commit function and then giving each run its own answer through its callback. The mutex
 * guards the queue and the stop flag only; committing and answering happen with it released.
 */
#include "server/core/GroupCommit.h"

#include <algorithm>
#include <future>

namespace talom::server {

GroupCommit::GroupCommit(CommitBatch commit) : commit(std::move(commit)) {
    committer = std::thread([this] { Loop(); });
}

GroupCommit::~GroupCommit() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    queued.notify_one();
    committer.join();
}

void GroupCommit::Submit(RunToStore run, std::int64_t nowSeconds, SaveDone done) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(Pending{std::move(run), nowSeconds, std::move(done), UploadOutcome::Kept, nullptr});
    }
    queued.notify_one();
}

UploadOutcome GroupCommit::Save(const RunToStore& run, std::int64_t nowSeconds) {
    std::promise<UploadOutcome> answer;
    Submit(run, nowSeconds, [&answer](UploadOutcome outcome, std::exception_ptr error) {
        if (error) {
            answer.set_exception(error);
        } else {
            answer.set_value(outcome);
        }
    });
    return answer.get_future().get();
}

void GroupCommit::Loop() {
    std::unique_lock lock(mutex);
    for (;;) {
        queued.wait(lock, [&] { return stopping || !queue.empty(); });
        // Empty here means stopping is set, so runs still queued are committed before the thread
        // ends.
        if (queue.empty()) return;
        // With 300 runs waiting, this takes 256 and leaves 44 for the next turn.
        std::size_t count = std::min(queue.size(), MAX_BATCH);
        std::vector<Pending> batch;
        batch.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            batch.push_back(std::move(queue.front()));
            queue.pop_front();
        }
        // Submit needs this lock: holding it during the commit would keep the next batch from
        // gathering.
        lock.unlock();
        CommitAll(batch);
        for (Pending& p : batch)
            p.done(p.outcome, p.error);
        lock.lock();
    }
}

void GroupCommit::CommitAll(std::vector<Pending>& batch) {
    std::vector<const RunToStore*> runs;
    for (const Pending& p : batch)
        runs.push_back(&p.run);
    try {
        // The first run's time serves the whole batch; the retry below uses each run's own.
        std::vector<UploadOutcome> outcomes = commit(runs, batch.front().nowSeconds);
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i].outcome = outcomes.at(i);
        return;
    } catch (...) {
        // A run alone in its batch has had its try, so its error is final.
        if (batch.size() == 1) {
            batch.front().error = std::current_exception();
            return;
        }
    }
    // One bad run must not fail the others: commit them one by one.
    for (Pending& p : batch) {
        try {
            p.outcome = commit({&p.run}, p.nowSeconds).at(0);
        } catch (...) {
            p.error = std::current_exception();
        }
    }
}

} // namespace talom::server
