// The in-memory ranking against a plain sort of the same records.
#include "server/core/RankIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace talom::server::test {

namespace {

TEST(RankIndex, AgreesWithASortAfterRandomChanges) {
    // Tiny blocks, so that blocks split, merge and empty all the time.
    RankIndex index(4);
    std::map<std::int64_t, RankKey> truth;
    std::mt19937 random(7);
    std::int64_t version = 0;
    // Changes arrive one by one and in runs, as the store's change feed gives them.
    std::vector<RankRow> run;
    for (int step = 0; step < 3000; ++step) {
        std::int64_t id = 1 + random() % 200;
        ++version;
        // Few distinct scores, so ties are common.
        RankKey key{1 + static_cast<std::int64_t>(random() % 6), static_cast<std::int64_t>(random() % 4),
                    version};
        if (truth.count(id) && random() % 3 == 0) key = truth[id]; // a change that keeps the score
        truth[id] = key;
        run.push_back({id, key.days, key.zombiesKilled, key.seq, version});
        if (step % 200 < 100 || step % 100 == 99) {
            if (run.size() == 1) {
                index.Apply(run.front());
            } else {
                index.Apply(run);
            }
            run.clear();
        }
        if (step % 100 != 99) continue;
        std::vector<std::pair<RankKey, std::int64_t>> sorted;
        for (auto& [i, k] : truth)
            sorted.push_back({k, i});
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(index.Size(), sorted.size());
        for (std::size_t r = 0; r < sorted.size(); ++r) {
            ASSERT_EQ(index.RankOf(sorted[r].first), static_cast<std::int64_t>(r) + 1);
            ASSERT_EQ(index.KeyOf(sorted[r].second), sorted[r].first);
        }
        for (std::size_t offset :
             {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(10), sorted.size() - 3}) {
            std::vector<std::int64_t> slice = index.Slice(offset, 10);
            ASSERT_EQ(slice.size(), std::min<std::size_t>(10, sorted.size() - offset)) << offset;
            for (std::size_t k = 0; k < slice.size(); ++k)
                ASSERT_EQ(slice[k], sorted[offset + k].second) << offset;
        }
    }
    EXPECT_EQ(index.Version(), version);
    EXPECT_TRUE(index.Slice(index.Size(), 10).empty());
}

TEST(RankIndex, FindsRecordsByDigestPrefixUnlessTwoShareIt) {
    RankIndex index;
    index.Apply({1, 5, 0, 1, 1, 0xabcdef});
    index.Apply({2, 6, 0, 2, 2, 0x123456});
    index.Apply({1, 7, 0, 3, 3, 0xabcdef}); // the same player again
    EXPECT_EQ(index.IdOfDigest(0xabcdef), 1);
    EXPECT_EQ(index.IdOfDigest(0x123456), 2);
    EXPECT_FALSE(index.IdOfDigest(0x999));
    index.Apply({3, 1, 0, 4, 4, 0x123456}); // another digest with the same first 64 bits
    EXPECT_FALSE(index.IdOfDigest(0x123456));
    EXPECT_EQ(index.RankOf(RankKey{7, 0, 3}), 1);
}

TEST(RankIndex, OrdersByDaysThenZombiesThenEarlierChange) {
    EXPECT_TRUE((RankKey{5, 0, 9} < RankKey{4, 100, 1}));
    EXPECT_TRUE((RankKey{5, 3, 9} < RankKey{5, 2, 1}));
    EXPECT_TRUE((RankKey{5, 3, 1} < RankKey{5, 3, 2}));
    EXPECT_FALSE((RankKey{5, 3, 2} < RankKey{5, 3, 2}));
}

} // namespace

} // namespace talom::server::test
