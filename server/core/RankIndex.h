#pragma once
// The leaderboard's order, held in memory: the rank of any player and the players at any
// position are found in O(log n) (plus one short scan), however many players are ahead.
// It is a cache of the store, fed from the store's change counter.
//
// The order is kept as a list of sorted blocks of a few hundred entries with the count of
// entries before each block, so a rank is a binary search over the blocks' last keys, one
// count and a binary search inside one block: a handful of cache lines, where a binary
// tree would chase forty scattered nodes.
#include "server/core/Record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace talom::server {

// Where a record sorts: most days, then most zombies killed, then the earlier upload.
struct RankKey {
    std::int64_t days = 0;
    std::int64_t zombiesKilled = 0;
    std::int64_t seq = 0;

    bool operator<(const RankKey& other) const {
        if (days != other.days) return days > other.days;
        if (zombiesKilled != other.zombiesKilled) return zombiesKilled > other.zombiesKilled;
        return seq < other.seq;
    }
    bool operator==(const RankKey& other) const = default;
};

class RankIndex {
  public:
    // `blockSize` entries per block on average (small values for tests).
    explicit RankIndex(std::size_t blockSize = 256);
    // With `verifiedOnly`, only the rows marked verified are ranked: a record that loses
    // the mark (a newer upload waits for its check) leaves the index.
    RankIndex(std::size_t blockSize, bool verifiedOnly);

    // Puts changed records at their new places (adding the new ones), then recounts the
    // blocks after the first one touched, so every read after it is a binary search.
    // A row whose change was applied already is passed over. Returns the rows applied.
    std::size_t Apply(const std::vector<RankRow>& rows);
    // One changed record (a run of changes is cheaper through the call above).
    std::size_t Apply(const RankRow& row) { return Apply(std::vector<RankRow>{row}); }
    // 1 for the best player; a key not in the index gets the rank it would have.
    std::int64_t RankOf(const RankKey& key) const;
    // The id of the record whose digest starts with these 64 bits, if known and unique.
    std::optional<std::int64_t> IdOfDigest(std::uint64_t digestPrefix) const;
    // The key the index holds for a record, if any.
    std::optional<RankKey> KeyOf(std::int64_t id) const;
    // Record ids from position `offset` (0 = first place), at most `count` of them.
    std::vector<std::int64_t> Slice(std::size_t offset, std::size_t count) const;
    std::size_t Size() const { return size; }
    // The last change counter applied.
    std::int64_t Version() const { return version; }

  private:
    struct Entry {
        RankKey key;
        std::int64_t id;
    };
    // A record's place and the change that put it there.
    struct Known {
        RankKey key;
        std::int64_t version = 0;
    };
    bool ApplyOne(const RankRow& row);
    // Brings the per-block counts up to date after a run of changes.
    void Settle();
    // The block that holds `key` or would take it.
    std::size_t FindBlock(const RankKey& key) const;
    void Insert(const Entry& entry);
    void Erase(const RankKey& key);
    void Split(std::size_t block);
    void MergeWithNext(std::size_t block);
    void Touched(std::size_t block);

    std::size_t blockSize;
    bool verifiedOnly = false;
    std::vector<std::vector<Entry>> blocks;
    std::vector<RankKey> lastKeys;
    std::vector<std::size_t> before;
    // Counts in `before` are right up to this block (all of them between calls).
    std::size_t countedUpTo = 0;
    std::unordered_map<std::int64_t, Known> keys;
    // Digest prefix to record id; -1 where two digests share a prefix.
    std::unordered_map<std::uint64_t, std::int64_t> byDigest;
    std::size_t size = 0;
    std::int64_t version = 0;
};

} // namespace talom::server
