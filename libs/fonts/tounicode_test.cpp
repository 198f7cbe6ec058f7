/*
 * Feeds small ToUnicode programs, built as text, through parse_tounicode and compares what
 * tounicode_lookup gives for single codes. Further tests look inside the map at the derived index,
 * at the budget and sequence counters that the add functions advance by reference, and at the
 * UTF-16 helpers. The tests that call the add functions directly do not rebuild the index, so they
 * check stored definitions and counters instead of looking codes up.
 */
#include "fonts/tounicode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ts::fonts {
namespace {

ToUnicodeMap read_to_unicode(std::string_view data) {
    ToUnicodeMap map;
    parse_tounicode(map, data);
    return map;
}

// The declared count stays 1 however many entries are passed, so the cases with two entries also
// pin that the reader goes by the entries and not by the count.
std::string bfchar(std::string_view entries) {
    return "1 beginbfchar\n" + std::string(entries) + "\nendbfchar\n";
}

std::string bfrange(std::string_view entries) {
    return "1 beginbfrange\n" + std::string(entries) + "\nendbfrange\n";
}

// A `text` of nullopt means the lookup must find nothing at all, which is a different result from
// an empty string.
struct LookupCase {
    std::string data;
    std::uint32_t code;
    std::optional<std::string> text;
};

// Where definitions overlap, the later one wins, whichever kind it is. Code 5 reads "F" (0x41 + 5)
// when the range follows the single code, and "X" when it comes first. Code 4 reads "b" (0x61 + 1)
// or "E" (0x41 + 4) by the order of the two ranges.
TEST(ToUnicode, ReadsEntriesAsTheyAreDefined) {
    // Offsets are added modulo 65,536: 0x41 + 0xFFFF gives 0x40, "@". In an array, /x uses up the
    // place of code 1, so code 2 still gets "C", and the element past the last code is dropped. A
    // reversed range is skipped together with its array and the next entry is read, whereas <zz>
    // ends its section, so code 5 stays undefined while the following bfchar section still counts.
    const LookupCase cases[] = {
        {bfchar("<0041> <00410042>"), 65, "AB"},
        {bfchar("<0041> /A <0042> <0043>"), 65, std::nullopt},
        {bfchar("<0041> /A <0042> <0043>"), 66, "C"},
        {bfchar("<41> <D83DDE00>"), 0x41, "\U0001F600"},
        {bfchar("<41> <D83D0041>"), 0x41, "\uFFFDA"},
        {bfchar("<41> <DE00>"), 0x41, "\uFFFD"},
        {bfchar("<41> <004>"), 0x41, std::nullopt},
        {bfrange("<0000> <0002> <0041>"), 0, "A"},
        {bfrange("<0000> <0002> <0041>"), 2, "C"},
        {bfrange("<0000> <0002> <0041>"), 3, std::nullopt},
        {bfrange("<0010> <0010> <0041>"), 0x10, "A"},
        {bfrange("<0000> <FFFF> <0041>"), 0xFFFF, "@"},
        {bfrange("<00000000> <00010000> <0041> <05> <05> <0058>"), 0x8000, std::nullopt},
        {bfrange("<00000000> <00010000> <0041> <05> <05> <0058>"), 5, "X"},
        {bfrange("<0000> <0002> [<0041> /x <0043> <0044>]"), 0, "A"},
        {bfrange("<0000> <0002> [<0041> /x <0043> <0044>]"), 1, std::nullopt},
        {bfrange("<0000> <0002> [<0041> /x <0043> <0044>]"), 2, "C"},
        {bfrange("<0000> <0002> [<0041> /x <0043> <0044>]"), 3, std::nullopt},
        {bfrange("<0002> <0000> [<0041>] <0009> <0009> <0058>"), 2, std::nullopt},
        {bfrange("<0002> <0000> [<0041>] <0009> <0009> <0058>"), 9, "X"},
        {bfrange("<zz> <0001> <0041> <0005> <0005> <0058>") + bfchar("<07> <0059>"), 5,
         std::nullopt},
        {bfrange("<zz> <0001> <0041> <0005> <0005> <0058>") + bfchar("<07> <0059>"), 7, "Y"},
        {bfrange("<0000> <00FF> <FFFF>"), 1, std::string(1, '\0')},
        {bfrange("<0000> <00FF> <D83DDE00>"), 1, "\U0001F601"},
        {bfchar("<05> <0058>") + bfrange("<00> <0A> <0041>"), 5, "F"},
        {bfrange("<00> <0A> <0041>") + bfchar("<05> <0058>"), 5, "X"},
        {bfrange("<00> <0A> <0041> <03> <05> <0061>"), 4, "b"},
        {bfrange("<03> <05> <0061> <00> <0A> <0041>"), 4, "E"},
        {bfrange("<00010000> <00010005> <0041>"), 0x10002, "C"},
        {bfchar("<00010000> <0058>"), 0x10000, "X"},
        {bfrange("<FFFFFFF0> <FFFFFFFF> <0041>"), 0xFFFFFFFF, "P"},
        {"% beginbfchar\n" + bfchar("<01> <0041>"), 1, "A"},
    };
    for (const auto& c : cases) {
        // A failing EXPECT_EQ does not end the loop, so the trace tells which row failed.
        SCOPED_TRACE(c.data + " code " + std::to_string(c.code));
        EXPECT_EQ(tounicode_lookup(read_to_unicode(c.data), c.code), c.text);
    }
}

// Code 1 has both kinds of entry and the stream's wins. The encoding entries are added after the
// index was built, which shows that they need no rebuild.
TEST(ToUnicode, EncodingMapIsTheLastResort) {
    ToUnicodeMap map = read_to_unicode(bfchar("<01> <0041>"));
    map.encoding_map[1] = "z";
    map.encoding_map[2] = "y";
    EXPECT_EQ(tounicode_lookup(map, 1), "A");
    EXPECT_EQ(tounicode_lookup(map, 2), "y");
    EXPECT_EQ(tounicode_lookup(map, 3), std::nullopt);
}

TEST(ToUnicode, EmptyMapHasNoDerivedData) {
    const ToUnicodeMap map = read_to_unicode("/CIDInit /ProcSet findresource begin");
    EXPECT_TRUE(map.ranges.empty());
    EXPECT_TRUE(map.segments.empty());
    EXPECT_TRUE(map.small_index.empty());
    EXPECT_TRUE(map.char_bits.empty());
    EXPECT_TRUE(map.chars.empty());
}

// Range 1 (0x20 to 0x25) is later than range 0 (0x10 to 0x2F) and cuts it in two, so range 0 wins
// again from 0x26. A segment stores no end: it runs to the next start, which is why each gap needs
// a segment of its own without a range.
TEST(ToUnicode, IndexHoldsRunsOfWinningRanges) {
    const ToUnicodeMap map =
        read_to_unicode(bfrange("<10> <2F> <0041> <20> <25> <0061> <40> <41> <0030>"));
    ASSERT_EQ(map.ranges.size(), 3u);
    const std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>> expected = {
        {0x10, 0}, {0x20, 1}, {0x26, 0}, {0x30, std::nullopt}, {0x40, 2}, {0x42, std::nullopt}};
    // An ASSERT, because the loop below indexes `segments` up to the expected size.
    ASSERT_EQ(map.segments.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(map.segments[i].start, expected[i].first);
        EXPECT_EQ(map.segments[i].range, expected[i].second);
    }
    // The table ends just past the highest covered small code, 0x41, so a reader must check its
    // size before indexing.
    EXPECT_EQ(map.small_index.size(), 0x42u);
    EXPECT_EQ(map.small_index[0x0F], kNoUnicodeRange);
    EXPECT_EQ(map.small_index[0x22], 1u);
    EXPECT_EQ(map.small_index[0x35], kNoUnicodeRange);
}

// The closing segment starts at 0xFFFFFFFF + 1, which would wrap to 0 in 32 bits; this is why
// `start` has 64.
TEST(ToUnicode, RangeReachingTheTopOfTheCodeSpaceEndsAtTwoToThe32) {
    const ToUnicodeMap map = read_to_unicode(bfrange("<FFFFFFF0> <FFFFFFFF> <0041>"));
    ASSERT_EQ(map.segments.size(), 2u);
    EXPECT_EQ(map.segments[1].start, std::uint64_t{1} << 32);
    EXPECT_TRUE(map.small_index.empty());
}

// Code 0x81 is 129 = 2 * 64 + 1, hence bit 1 of word 2 and three words in all. Code 0x10000 gets
// no bit and must be found through `chars` alone.
TEST(ToUnicode, CharBitsCoverOnlySmallCodes) {
    const ToUnicodeMap map = read_to_unicode(bfchar("<0081> <0041> <00010000> <0042>"));
    ASSERT_EQ(map.char_bits.size(), 3u);
    EXPECT_EQ(map.char_bits[2], std::uint64_t{1} << 1);
    EXPECT_EQ(tounicode_lookup(map, 0x10000), "B");
}

// The single code and the range spend 1 + 2 units. A refused definition leaves `sequence` and
// `budget` untouched, even when one unit is left and a range needs two.
TEST(ToUnicode, BudgetEndsTheReadingAndKeepsWhatWasRead) {
    ToUnicodeMap map;
    std::uint64_t budget = 3;
    std::uint32_t sequence = 0;
    EXPECT_TRUE(add_tounicode_char(map, budget, sequence, 1, "a"));
    EXPECT_TRUE(add_tounicode_range(map, budget, sequence, 2, 4, {0x41}));
    EXPECT_EQ(budget, 0u);
    EXPECT_FALSE(add_tounicode_char(map, budget, sequence, 9, "z"));
    EXPECT_EQ(sequence, 2u);
    budget = 1;
    EXPECT_FALSE(add_tounicode_range(map, budget, sequence, 5, 6, {0x41}));
    EXPECT_EQ(budget, 1u);
    EXPECT_EQ(map.ranges.size(), 1u);
    EXPECT_EQ(map.chars.size(), 1u);
}

TEST(ToUnicode, FullBudgetOfSingleCodesStopsTheNextEntry) {
    // 1,048,576 codes in the array form (one unit each), then one more entry.
    std::string data = "1 beginbfrange\n<000000> <0FFFFF> [";
    for (std::uint64_t i = 0; i < kToUnicodeBudget; ++i) data += "<0041>";
    data += "]\nendbfrange\n" + bfchar("<00200000> <0058>");
    // The array's elements land in `chars`, one for each code, so 0x0FFFFF takes the last unit and
    // 0x200000 finds none.
    const ToUnicodeMap map = read_to_unicode(data);
    EXPECT_EQ(map.chars.size(), kToUnicodeBudget);
    EXPECT_EQ(tounicode_lookup(map, 0x0FFFFF), "A");
    EXPECT_EQ(tounicode_lookup(map, 0x200000), std::nullopt);
}

// The counter stays at its maximum instead of wrapping to 0, since a wrapped number would make a
// later definition look older than the ones before it.
TEST(ToUnicode, SequenceStopsAtItsMaximum) {
    ToUnicodeMap map;
    std::uint64_t budget = 10;
    std::uint32_t sequence = 0xFFFFFFFEu;
    add_tounicode_char(map, budget, sequence, 1, "a");
    add_tounicode_char(map, budget, sequence, 2, "b");
    EXPECT_EQ(sequence, 0xFFFFFFFFu);
    EXPECT_EQ(map.chars.at(2).sequence, 0xFFFFFFFFu);
}

// Code 12 has offset 2, and 0xFFFE + 2 wraps to 0 without a carry into 0x0041. A code below the
// range gets the destination unchanged.
TEST(ToUnicode, RangeTextWrapsTheLastUnitOnly) {
    UnicodeRange range{{0x0041, 0xFFFE}, 10, 20, 1};
    EXPECT_EQ(tounicode_range_text(range, 12), std::string("A") + std::string(1, '\0'));
    EXPECT_EQ(tounicode_range_text(range, 5), "A\uFFFE");
    EXPECT_EQ(tounicode_range_text(UnicodeRange{{}, 0, 5, 1}, 3), "");
}

// The odd byte 0x42 becomes 0x4200. A high surrogate followed by another one turns into U+FFFD
// alone, and the second still pairs with 0xDE00.
TEST(ToUnicode, Utf16Helpers) {
    EXPECT_EQ(utf16be_units(std::string_view("\x00\x41\x42", 3)),
              (std::vector<std::uint16_t>{0x0041, 0x4200}));
    EXPECT_EQ(utf16be_to_string(std::string_view("\xD8\x3D\xDE\x00", 4)), "\U0001F600");
    EXPECT_EQ(utf16be_to_string(std::string_view("\xD8\x3D\xD8\x3D\xDE\x00", 6)),
              "\uFFFD\U0001F600");
}

}  // namespace
}  // namespace ts::fonts
