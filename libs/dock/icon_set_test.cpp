/*
 * Builds icon sets from small tables and checks the recoloured text, the replacement of duplicate
 * names and the three outcomes of a lookup: found, fallback and empty.
 */
#include "dock/icon_set.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ts::dock {
namespace {

// "both" holds the colour word twice, so replacing just the first occurrence would show. "thin"
// has a width other than 2, which must survive, and "square" serves as the fallback.
const std::vector<IconSvg> kTable = {
    {"both", R"(<svg fill="currentColor" stroke="currentColor" stroke-width="2"/>)"},
    {"thin", R"(<svg stroke="currentColor" stroke-width="1.5"/>)"},
    {"square", R"(<svg stroke-width="2"><rect/></svg>)"},
};

TEST(IconSet, RecoloursEveryCurrentColorAndOnlyWidthTwo) {
    const IconSet set = build_icon_set(kTable, "#ffffff", "1.75", "bytes://icons/", "square");
    EXPECT_EQ(*set.icons.at("both"),
              R"(<svg fill="#ffffff" stroke="#ffffff" stroke-width="1.75"/>)");
    EXPECT_EQ(*set.icons.at("thin"), R"(<svg stroke="#ffffff" stroke-width="1.5"/>)");
}

TEST(IconSet, WithoutStrokeWidthKeepsTheWidths) {
    const IconSet set = build_icon_set(kTable, "red", std::nullopt, "b/", "square");
    EXPECT_EQ(*set.icons.at("both"), R"(<svg fill="red" stroke="red" stroke-width="2"/>)");
}

TEST(IconSet, LaterRowWithTheSameNameReplaces) {
    const std::vector<IconSvg> table = {{"a", "first"}, {"a", "second"}};
    const IconSet set = build_icon_set(table, "#fff", std::nullopt, "", "a");
    ASSERT_EQ(set.icons.size(), 1u);
    EXPECT_EQ(*set.icons.at("a"), "second");
}

TEST(IconSet, LookupFallsBackToTheDefaultUnderItsOwnAddress) {
    const IconSet set = build_icon_set(kTable, "#ffffff", "1.75", "bytes://icons/", "square");
    const IconSource known = lookup_icon_source(set, "thin");
    EXPECT_EQ(known.uri, "bytes://icons/thin.svg");
    // Comparing two shared_ptr compares the pointers, so equal text in a separate string would
    // fail here.
    EXPECT_EQ(known.bytes, set.icons.at("thin"));  // shared, not copied

    const IconSource unknown = lookup_icon_source(set, "no-such-icon");
    EXPECT_EQ(unknown.uri, "bytes://icons/no-such-icon.svg");
    // The bytes are those of "square" although the address keeps the unknown name.
    EXPECT_EQ(unknown.bytes, set.icons.at("square"));
}

TEST(IconSet, LookupWithoutNameOrFallbackGivesEmptyBytes) {
    // The table has no row "missing", so the second search fails as well.
    const IconSet set = build_icon_set(kTable, "#ffffff", "1.75", "bytes://icons/", "missing");
    const IconSource source = lookup_icon_source(set, "other");
    // An assertion that stops the test, because the next line dereferences the pointer.
    ASSERT_NE(source.bytes, nullptr);
    EXPECT_TRUE(source.bytes->empty());
    EXPECT_EQ(source.uri, "bytes://icons/other.svg");
}

}  // namespace
}  // namespace ts::dock
