#pragma once
// The leaderboard's order, held in memory as an order-statistic tree: the rank of any
// player and the players at any position are found in O(log n), however many players
// are ahead. It is a cache of the store, fed from the store's change counter.
#include "server/core/Record.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talom::server {

// Where a record sorts: most days, then most zombies killed, then the earlier upload.
struct RankKey {
    std::int64_t days = 0;
    std::int64_t zombiesKilled = 0;
    std::int64_t seq = 0;

    bool operator<(const RankKey& other) const {
        return std::tuple(-days, -zombiesKilled, seq) <
               std::tuple(-other.days, -other.zombiesKilled, other.seq);
    }
    bool operator==(const RankKey& other) const = default;
};

class RankIndex {
  public:
    // Puts a changed record at its new place (adding it if new).
    void Apply(const RankRow& row);
    // 1 for the best player; a key not in the index gets the rank it would have.
    std::int64_t RankOf(const RankKey& key) const;
    // The key the index holds for a record, if any.
    std::optional<RankKey> KeyOf(std::int64_t id) const;
    // Record ids from position `offset` (0 = first place), at most `count` of them.
    std::vector<std::int64_t> Slice(std::size_t offset, std::size_t count) const;
    std::size_t Size() const { return tree.size(); }
    // The last change counter applied.
    std::int64_t Version() const { return version; }

  private:
    using Tree = __gnu_pbds::tree<RankKey, std::int64_t, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    Tree tree;
    std::unordered_map<std::int64_t, RankKey> keys;
    std::int64_t version = 0;
};

} // namespace talom::server
