/*
 * Limits requests by address with token buckets that refill only when an address asks again, so no
 * timer is needed. The address's hash picks a shard, whose mutex is held for the whole check.
 */
#include "server/core/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace talom::server {

// A request costs one whole token, so a burst below 1 would refuse every request.
RateLimiter::RateLimiter(double rate, double burst) : rate(rate), burst(std::max(1.0, burst)) {}

bool RateLimiter::Allow(const std::string& address) {
    return Allow(address, std::chrono::steady_clock::now());
}

bool RateLimiter::Allow(const std::string& address, std::chrono::steady_clock::time_point now) {
    if (rate <= 0) return true;
    Shard& shard = shards[std::hash<std::string>{}(address) % SHARD_COUNT];
    std::lock_guard lock(shard.mutex);
    auto it = shard.buckets.find(address);
    if (it == shard.buckets.end()) {
        // Forget may drop entries, so it runs before the new bucket is added.
        if (shard.buckets.size() >= MAX_ADDRESSES_PER_SHARD) Forget(shard, now);
        it = shard.buckets.emplace(address, Bucket{burst, now}).first;
    }
    Bucket& bucket = it->second;
    // At rate 2 and burst 5, an empty bucket holds 3 tokens after 1.5 seconds.
    double elapsed = std::chrono::duration<double>(now - bucket.last).count();
    // The clock is read before the lock is taken, so another thread may have stored a later time;
    // the bucket then gets no refill.
    if (elapsed > 0) {
        bucket.tokens = std::min(burst, bucket.tokens + elapsed * rate);
        bucket.last = now;
    }
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

// The caller must hold the shard's mutex.
void RateLimiter::Forget(Shard& shard, std::chrono::steady_clock::time_point now) {
    // Forget buckets that have refilled: they behave exactly like a fresh one.
    std::erase_if(shard.buckets, [&](const auto& entry) {
        double elapsed = std::chrono::duration<double>(now - entry.second.last).count();
        return entry.second.tokens + elapsed * rate >= burst;
    });
    // Still full of busy addresses: start over rather than grow without bound.
    if (shard.buckets.size() >= MAX_ADDRESSES_PER_SHARD) shard.buckets.clear();
}

} // namespace talom::server
