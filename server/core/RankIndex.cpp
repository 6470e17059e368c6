/*
 * Keeps ranked records in sorted blocks, best first, so that a rank or a page is found by binary
 * search. Apply sends each row through ApplyOne, which uses `keys` to drop stale changes and to
 * find a record's old place, then calls Erase and Insert as needed. Those keep `blocks`,
 * `lastKeys` and `before` the same length and lower `countedUpTo`, from where Settle recounts
 * `before`. RankOf and Slice rely on `before`, so they may run only after Settle. Nothing here
 * locks.
 */
#include "server/core/RankIndex.h"

#include <algorithm>

namespace talom::server {

namespace {

bool EntryBefore(const auto& entry, const RankKey& key) {
    return entry.key < key;
}

} // namespace

// The floor of 2 keeps Split working: with 0, a block of one entry would be split and its lower
// half left empty, with no last key to read.
RankIndex::RankIndex(std::size_t blockSize) : blockSize(std::max<std::size_t>(2, blockSize)) {}

RankIndex::RankIndex(std::size_t blockSize, bool verifiedOnly) : RankIndex(blockSize) {
    this->verifiedOnly = verifiedOnly;
}

std::size_t RankIndex::Apply(const std::vector<RankRow>& rows) {
    std::size_t changed = 0;
    for (const RankRow& row : rows)
        changed += ApplyOne(row) ? 1 : 0;
    Settle();
    return changed;
}

// Returns false and changes nothing for a row already seen or older. An unverified row that is not
// held is also skipped, without raising `version`.
bool RankIndex::ApplyOne(const RankRow& row) {
    RankKey key{row.days, row.zombiesKilled, row.seq};
    auto it = keys.find(row.id);
    if (verifiedOnly && !row.verified) {
        // The feed gives a record's present state only, so a change older than one seen
        // never comes back: a record not held needs no note that it is out.
        if (it == keys.end() || row.version <= it->second.version) return false;
        Erase(it->second.key);
        keys.erase(it);
        version = std::max(version, row.version);
        return true;
    }
    if (it != keys.end()) {
        // A change already seen (the feed may give it twice), or older than one seen.
        if (row.version <= it->second.version) return false;
        it->second.version = row.version;
        // With an unchanged key only the version moves and the blocks stay untouched. Erase must
        // run while the stored key is still the old one, since that key is how it finds the entry.
        if (!(it->second.key == key)) {
            Erase(it->second.key);
            it->second.key = key;
            Insert({key, row.id});
        }
    } else {
        keys.emplace(row.id, Known{key, row.version});
        Insert({key, row.id});
    }
    // A prefix of 0 means none was given. Once two ids share a prefix its entry stays at -1,
    // whichever of them comes again.
    if (row.digestPrefix != 0) {
        auto [at, added] = byDigest.emplace(row.digestPrefix, row.id);
        if (!added && at->second != row.id) at->second = -1;
    }
    version = std::max(version, row.version);
    return true;
}

// An id given here may have no key: a record that leaves a verified-only index keeps its prefix
// entry.
std::optional<std::int64_t> RankIndex::IdOfDigest(std::uint64_t digestPrefix) const {
    auto it = byDigest.find(digestPrefix);
    if (it == byDigest.end() || it->second < 0) return std::nullopt;
    return it->second;
}

// Picks the first block whose last key is not before `key`. With blocks ending at 30, 20 and 10
// days, a 25-day key belongs to the second. A key past them all goes to the last block, so Insert
// appends there.
std::size_t RankIndex::FindBlock(const RankKey& key) const {
    auto it = std::lower_bound(lastKeys.begin(), lastKeys.end(), key);
    if (it == lastKeys.end()) return lastKeys.empty() ? 0 : lastKeys.size() - 1;
    return static_cast<std::size_t>(it - lastKeys.begin());
}

void RankIndex::Touched(std::size_t block) {
    countedUpTo = std::min(countedUpTo, block);
}

void RankIndex::Insert(const Entry& entry) {
    if (blocks.empty()) {
        blocks.push_back({entry});
        lastKeys.push_back(entry.key);
        before.push_back(0);
        countedUpTo = 0;
        ++size;
        return;
    }
    std::size_t b = FindBlock(entry.key);
    std::vector<Entry>& block = blocks[b];
    block.insert(std::lower_bound(block.begin(), block.end(), entry.key, EntryBefore<Entry>), entry);
    lastKeys[b] = block.back().key;
    ++size;
    // `before[b]` counts earlier blocks only, so a change inside block b outdates the counts from
    // b + 1 on.
    Touched(b + 1);
    if (block.size() > 2 * blockSize) Split(b);
}

void RankIndex::Erase(const RankKey& key) {
    std::size_t b = FindBlock(key);
    std::vector<Entry>& block = blocks[b];
    auto at = std::lower_bound(block.begin(), block.end(), key, EntryBefore<Entry>);
    if (at == block.end() || !(at->key == key)) return;
    block.erase(at);
    --size;
    Touched(b + 1);
    // An emptied block goes at once, since `lastKeys` needs a last entry to copy. The next block
    // slides into place b with an outdated count, hence Touched(b).
    if (block.empty()) {
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(b));
        lastKeys.erase(lastKeys.begin() + static_cast<std::ptrdiff_t>(b));
        before.erase(before.begin() + static_cast<std::ptrdiff_t>(b));
        Touched(b);
        return;
    }
    lastKeys[b] = block.back().key;
    // Keep blocks from thinning out: a small block joins its neighbour.
    if (block.size() < blockSize / 2 && blocks.size() > 1) MergeWithNext(b + 1 < blocks.size() ? b : b - 1);
}

// Halves an overfull block: at a block size of 256, the 513th entry leaves 256 below and 257
// above.
void RankIndex::Split(std::size_t b) {
    std::vector<Entry>& block = blocks[b];
    std::vector<Entry> upper(block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2), block.end());
    block.resize(block.size() / 2);
    lastKeys[b] = block.back().key;
    RankKey upperLast = upper.back().key;
    // Inserting may move the elements of `blocks`, so `block` must not be used from here on; both
    // last keys are read before this.
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(upper));
    lastKeys.insert(lastKeys.begin() + static_cast<std::ptrdiff_t>(b + 1), upperLast);
    before.insert(before.begin() + static_cast<std::ptrdiff_t>(b + 1), 0);
    Touched(b + 1);
}

// Block b + 1 must exist, so Erase passes b - 1 when the thin block is the last one. The joined
// block can be too large again: 127 and 512 entries make 639, split into 319 and 320.
void RankIndex::MergeWithNext(std::size_t b) {
    std::vector<Entry>& block = blocks[b];
    std::vector<Entry>& next = blocks[b + 1];
    block.insert(block.end(), next.begin(), next.end());
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(b + 1));
    lastKeys.erase(lastKeys.begin() + static_cast<std::ptrdiff_t>(b + 1));
    before.erase(before.begin() + static_cast<std::ptrdiff_t>(b + 1));
    lastKeys[b] = blocks[b].back().key;
    Touched(b + 1);
    if (blocks[b].size() > 2 * blockSize) Split(b);
}

// Each count builds on the one before it, so the work starts at the first outdated block. Sizes 3,
// 5 and 4 give the counts 0, 3 and 8.
void RankIndex::Settle() {
    if (countedUpTo == 0 && !before.empty()) {
        before[0] = 0;
        countedUpTo = 1;
    }
    for (std::size_t b = std::max<std::size_t>(countedUpTo, 1); b < blocks.size(); ++b) {
        before[b] = before[b - 1] + blocks[b - 1].size();
    }
    countedUpTo = blocks.size();
}

// Adds the entries in earlier blocks to those ahead in this one, plus 1: with 512 before the block
// and 3 ahead inside it, the rank is 516.
std::int64_t RankIndex::RankOf(const RankKey& key) const {
    if (blocks.empty()) return 1;
    std::size_t b = FindBlock(key);
    const std::vector<Entry>& block = blocks[b];
    auto at = std::lower_bound(block.begin(), block.end(), key, EntryBefore<Entry>);
    return static_cast<std::int64_t>(before[b] + static_cast<std::size_t>(at - block.begin())) + 1;
}

std::optional<RankKey> RankIndex::KeyOf(std::int64_t id) const {
    auto it = keys.find(id);
    if (it == keys.end()) return std::nullopt;
    return it->second.key;
}

std::vector<std::int64_t> RankIndex::Slice(std::size_t offset, std::size_t count) const {
    std::vector<std::int64_t> ids;
    if (offset >= size) return ids;
    // The last block that starts at or before `offset`.
    std::size_t b =
        static_cast<std::size_t>(std::upper_bound(before.begin(), before.end(), offset) - before.begin()) - 1;
    // With counts 0, 3 and 8, offset 4 lands in block 1 at entry 1. `before[0]` is 0, so the
    // search above finds a block for every offset.
    std::size_t i = offset - before[b];
    for (; b < blocks.size() && ids.size() < count; ++b, i = 0) {
        for (; i < blocks[b].size() && ids.size() < count; ++i)
            ids.push_back(blocks[b][i].id);
    }
    return ids;
}

} // namespace talom::server
