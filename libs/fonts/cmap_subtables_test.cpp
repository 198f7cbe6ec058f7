/*
 * Builds `cmap` tables byte by byte and checks which glyphs CmapSubtables finds in them. The
 * format builders write one subtable apiece, cmap() puts a directory in front of them, and the
 * tests compare lookups with glyph numbers worked out by hand. Several length fields are written
 * as 0, so a lookup that began to rely on them would fail here.
 */
#include "fonts/cmap_subtables.hpp"

#include <gtest/gtest.h>

#include "fonts/font_test_support.hpp"

namespace ts::fonts {
namespace {

using testing::Bytes;
using testing::put_u16;
using testing::put_u32;

Bytes format0(std::uint8_t code, std::uint8_t glyph) {
    Bytes t;
    put_u16(t, 0);
    put_u16(t, 262);
    put_u16(t, 0);
    t.resize(262, 0);
    // The glyph array follows a six-byte header, so code 0x30 lands at byte 54 and the 256
    // one-byte entries end at 262.
    t[6 + code] = glyph;
    return t;
}

// Two segments: 0x20-0x22 by delta (glyph = code + 10), 0x41-0x43 through
// the glyph array (3, 0, 9 before a delta of 100), then the final 0xFFFF.
Bytes format4() {
    Bytes t;
    put_u16(t, 4);
    put_u16(t, 0);  // length, not read
    put_u16(t, 0);
    put_u16(t, 6);  // segCountX2
    put_u16(t, 0);
    put_u16(t, 0);
    put_u16(t, 0);
    for (const std::uint16_t end : {0x22, 0x43, 0xFFFF}) put_u16(t, end);
    put_u16(t, 0);
    for (const std::uint16_t start : {0x20, 0x41, 0xFFFF}) put_u16(t, start);
    for (const std::uint16_t delta : {10, 100, 1}) put_u16(t, delta);
    // idRangeOffset of the second segment points 4 bytes on, past the third
    // offset, at the glyph array.
    for (const std::uint16_t offset : {0, 4, 0}) put_u16(t, offset);
    // A zero in this array stays glyph 0 and takes no delta: 0x41 gives 3 + 100 = 103 and 0x43
    // gives 9 + 100 = 109, but 0x42 gives 0.
    for (const std::uint16_t glyph : {3, 0, 9}) put_u16(t, glyph);
    return t;
}

// Codes run on from `first`: with first 0x100 and glyphs {0, 21}, 0x101 gives 21 and 0x102 is past
// the count.
Bytes format6(std::uint16_t first, std::vector<std::uint16_t> glyphs) {
    Bytes t;
    put_u16(t, 6);
    put_u16(t, 0);
    put_u16(t, 0);
    put_u16(t, first);
    put_u16(t, static_cast<std::uint16_t>(glyphs.size()));
    for (const std::uint16_t g : glyphs) put_u16(t, g);
    return t;
}

Bytes format10(std::uint32_t first, std::vector<std::uint16_t> glyphs) {
    Bytes t;
    put_u16(t, 10);
    put_u16(t, 0);
    put_u32(t, 0);
    put_u32(t, 0);
    put_u32(t, first);
    put_u32(t, static_cast<std::uint32_t>(glyphs.size()));
    for (const std::uint16_t g : glyphs) put_u16(t, g);
    return t;
}

// One group whose whole range shares a single glyph, unlike format 12, where the glyph number
// rises with the code. The length 28 is a 16-byte header plus one 12-byte group.
Bytes format13(std::uint32_t first, std::uint32_t last, std::uint32_t glyph) {
    Bytes t;
    put_u16(t, 13);
    put_u16(t, 0);
    put_u32(t, 28);
    put_u32(t, 0);
    put_u32(t, 1);
    put_u32(t, first);
    put_u32(t, last);
    put_u32(t, glyph);
    return t;
}

// A cmap table whose records point at the subtables in order; `offsets`
// may repeat or leave the table.
Bytes cmap(const std::vector<Bytes>& subtables, std::vector<std::uint32_t> extra_offsets = {}) {
    Bytes t;
    put_u16(t, 0);
    put_u16(t, static_cast<std::uint16_t>(subtables.size() + extra_offsets.size()));
    // The extra records count here too, or the offsets would point into the directory. Five
    // subtables without extras start at 4 + 8 * 5 = 44.
    std::uint32_t offset =
        static_cast<std::uint32_t>(4 + 8 * (subtables.size() + extra_offsets.size()));
    std::vector<std::uint32_t> offsets;
    for (const Bytes& s : subtables) {
        offsets.push_back(offset);
        offset += static_cast<std::uint32_t>(s.size());
    }
    offsets.insert(offsets.end(), extra_offsets.begin(), extra_offsets.end());
    for (const std::uint32_t o : offsets) {
        put_u16(t, 3);
        put_u16(t, 0);
        put_u32(t, o);
    }
    for (const Bytes& s : subtables) t.insert(t.end(), s.begin(), s.end());
    return t;
}

TEST(CmapSubtables, ReadsEachFormat) {
    const Bytes table = cmap({format0(0x30, 7), format4(), format6(0x100, {0, 21}),
                              format10(0x10000, {31, 32}), format13(0x20000, 0x2FFFF, 44)});
    const CmapSubtables subtables(table);
    // Format 0 covers 0x20 and 0x41 with glyph 0, so their answers show the search moving on to
    // format 4. 0x23, 0x10002 and 0x30000 lie just past a segment, an array and a group.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0x30, 7},     {0x31, 0},    {0x20, 0x2A},  {0x22, 0x2C}, {0x23, 0},
        {0x41, 103},   {0x42, 0},    {0x43, 109},   {0x100, 0},   {0x101, 21},
        {0x10001, 32}, {0x10002, 0}, {0x2ABCD, 44}, {0x30000, 0},
    };
    for (const auto& [code, glyph] : cases)
        EXPECT_EQ(subtables.glyph(code), glyph) << std::hex << code;
}

TEST(CmapSubtables, FirstSubtableWithAGlyphAnswers) {
    const CmapSubtables subtables(cmap({format0(0x41, 0), format6(0x41, {5}), format0(0x41, 9)}));
    EXPECT_EQ(subtables.glyph(0x41), 5u);
}

TEST(CmapSubtables, BrokenRecordsAndTablesAnswerNothing) {
    // 0xFFFFFF lies outside the table, and 4 points at the first encoding record, whose platform
    // number 3 is then read as a format. Neither may keep the good record from answering.
    Bytes table = cmap({format4()}, {0xFFFFFF, 4});
    EXPECT_EQ(CmapSubtables(table).glyph(0x41), 103u);
    // Three records take 28 bytes, so 12 bytes of the format 4 subtable remain, less than its
    // 14-byte header.
    table.resize(40);  // the subtable is cut short
    EXPECT_EQ(CmapSubtables(table).glyph(0x41), 0u);
    EXPECT_EQ(CmapSubtables(Bytes{0, 0}).glyph(0x41), 0u);
}

// The mapping is the same in these calls; what varies is the platform and encoding of the record.
TEST(CmapSubtables, RecognisesUnicodeSubtables) {
    EXPECT_TRUE(has_unicode_subtable(testing::cmap_table({{U'A', 1, 1}})));
    EXPECT_TRUE(has_unicode_subtable(testing::cmap_table({{U'A', 1, 1}}, 0, 3)));
    EXPECT_FALSE(has_unicode_subtable(testing::cmap_table({{U'A', 1, 1}}, 3, 0)));
    EXPECT_FALSE(has_unicode_subtable(testing::cmap_table({{U'A', 1, 1}}, 1, 0)));
}

}  // namespace
}  // namespace ts::fonts
