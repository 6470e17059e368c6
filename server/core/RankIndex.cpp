#include "server/core/RankIndex.h"

#include <algorithm>

namespace talom::server {

void RankIndex::Apply(const RankRow& row) {
    RankKey key{row.days, row.zombiesKilled, row.seq};
    auto it = keys.find(row.id);
    if (it != keys.end()) {
        if (!(it->second == key)) {
            tree.erase(it->second);
            it->second = key;
            tree.insert({key, row.id});
        }
    } else {
        keys.emplace(row.id, key);
        tree.insert({key, row.id});
    }
    version = std::max(version, row.version);
}

std::int64_t RankIndex::RankOf(const RankKey& key) const {
    return static_cast<std::int64_t>(tree.order_of_key(key)) + 1;
}

std::optional<RankKey> RankIndex::KeyOf(std::int64_t id) const {
    auto it = keys.find(id);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

std::vector<std::int64_t> RankIndex::Slice(std::size_t offset, std::size_t count) const {
    std::vector<std::int64_t> ids;
    if (offset >= tree.size()) return ids;
    for (auto it = tree.find_by_order(offset); it != tree.end() && ids.size() < count; ++it)
        ids.push_back(it->second);
    return ids;
}

} // namespace talom::server
