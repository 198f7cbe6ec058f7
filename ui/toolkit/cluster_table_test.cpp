#include "ui/toolkit/cluster_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/utf8.hpp"

namespace ts::ui {
namespace {

std::string cluster_text(int i) { return "cluster " + std::to_string(i); }

TEST(ClusterTable, OneCodePointACluster) {
    ClusterTable table;
    const auto first = table.code_for("a", "face", 1);
    const auto second = table.code_for("b", "face", 1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(is_cluster_code(*first) && is_cluster_code(*second));
    EXPECT_EQ(table.code_for("a", "face", 2), first);
    EXPECT_EQ(table.text_of(*second), "b");
    EXPECT_EQ(table.text_of(U'a'), "");
    EXPECT_TRUE(table.has_new());
    table.rebuilt();
    EXPECT_FALSE(table.has_new());
    table.code_for("a", "face", 3);
    EXPECT_FALSE(table.has_new());  // known already
}

TEST(ClusterTable, KeepsTheRecentlyUsedWithinItsBound) {
    ClusterTable table;
    std::set<char32_t> live_codes;
    for (int i = 0; i < static_cast<int>(kMaxClusters); ++i)
        table.code_for(cluster_text(i), "f", 1);
    // The first ten are drawn again in a later frame, through their prepared text.
    std::string prepared;
    for (int i = 0; i < 10; ++i)
        base::append_utf8(prepared, *table.code_for(cluster_text(i), "f", 1));
    table.touch(prepared, 2);
    const std::uint64_t generation = table.generation();
    const auto newest = table.code_for("one more", "f", 3);
    ASSERT_TRUE(newest);
    EXPECT_LE(table.size(), kMaxClusters);
    EXPECT_GT(table.generation(), generation);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(table.text_of(*table.code_for(cluster_text(i), "f", 3)), cluster_text(i));
    for (const auto& [text, cluster] : table.clusters()) live_codes.insert(cluster.code);
    EXPECT_EQ(live_codes.size(), table.size());
}

TEST(ClusterTable, DroppedCodePointsWaitForTheRebuild) {
    ClusterTable table;
    std::set<char32_t> given;
    int i = 0;
    // Far more clusters than code points, all in one frame without a rebuild:
    // no code point is given twice, and past the last one text keeps its
    // characters.
    for (; i < 10000; ++i) {
        const auto code = table.code_for(cluster_text(i), "f", static_cast<std::uint64_t>(i));
        if (!code) break;
        EXPECT_TRUE(given.insert(*code).second) << i;
    }
    EXPECT_EQ(given.size(), std::size_t(kLastClusterCode - kFirstClusterCode + 1));
    EXPECT_LE(table.size(), kMaxClusters);
    table.rebuilt();
    EXPECT_TRUE(table.code_for(cluster_text(i), "f", 20000));
}

}  // namespace
}  // namespace ts::ui
