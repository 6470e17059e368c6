/*
 * Turns a store address into the matching store, verification states into text and back, and lends
 * stores without a thread of their own a SaveAsync that blocks.
 */
#include "server/core/Store.h"

#include "server/core/PostgresStore.h"
#include "server/core/SqliteStore.h"

namespace talom::server {

const char* VerifyStateName(VerifyState state) {
    switch (state) {
    case VerifyState::Pending:
        return "pending";
    case VerifyState::Verified:
        return "verified";
    case VerifyState::Rejected:
        return "rejected";
    case VerifyState::None:
        break;
    }
    return "none";
}

// Any other text, the empty string included, reads as None, so unknown input is not an error.
VerifyState VerifyStateFromName(const std::string& name) {
    if (name == "pending") return VerifyState::Pending;
    if (name == "verified") return VerifyState::Verified;
    if (name == "rejected") return VerifyState::Rejected;
    return VerifyState::None;
}

void Store::SaveAsync(RunToStore run, std::int64_t nowSeconds, SaveDone done) {
    UploadOutcome outcome = UploadOutcome::Kept;
    try {
        outcome = Save(run, nowSeconds);
    } catch (...) {
        done(outcome, std::current_exception());
        return;
    }
    // Called outside the try: an exception thrown by `done` itself must not lead to a second call.
    done(outcome, nullptr);
}

std::unique_ptr<Store> Store::Open(const std::string& url, const std::string& replicaUrl) {
    if (url.rfind("sqlite:", 0) == 0) {
        // "sqlite:" is 7 characters, so "sqlite:/a/b.db" leaves "/a/b.db". The replica address
        // plays no part here.
        std::string path = url.substr(7);
        if (path.empty()) throw StoreError("sqlite: no file given");
        return std::make_unique<SqliteStore>(path);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresStore>(url, replicaUrl);
    }
    throw StoreError("unknown database address (expected sqlite:PATH or postgresql://...)");
}

} // namespace talom::server
