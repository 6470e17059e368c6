#pragma once
// Per-address token buckets: each address may send `rate` requests a second on average,
// with bursts of up to `burst`. A rate of 0 turns the limit off.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace talom::server {

class RateLimiter {
  public:
    RateLimiter(double rate, double burst);
    // Takes one token for this address; false when the address is over its limit.
    bool Allow(const std::string& address);
    // Same, at a given time (tests).
    bool Allow(const std::string& address, std::chrono::steady_clock::time_point now);

  private:
    struct Bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point last;
    };
    static constexpr std::size_t SHARD_COUNT = 16;
    // Addresses kept per shard before idle ones are forgotten.
    static constexpr std::size_t MAX_ADDRESSES_PER_SHARD = 8192;
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    void Forget(Shard& shard, std::chrono::steady_clock::time_point now);

    double rate;
    double burst;
    Shard shards[SHARD_COUNT];
};

} // namespace talom::server
