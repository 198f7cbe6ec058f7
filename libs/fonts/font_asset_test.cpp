/*
 * Exercises the font gate by editing real fonts one table at a time and comparing the outcome with
 * the exact user message. Small helpers each introduce a single fault or name record into DejaVu
 * Sans or Inter, and the tables of cases pair such a font with the text it should produce. The
 * tests go from validation to names, then to the asset policy, family keys, the built-in list and
 * text coverage. They need the installed font files that font_file reads.
 */
#include "fonts/font_asset.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "fonts/font_test_support.hpp"

namespace ts::fonts {
namespace {

using testing::Bytes;
using testing::CmapGroup;
using testing::font_file;
using testing::NameRecord;
using testing::SfntEditor;

// The messages are spelled out again here, so a change of wording in the gate fails these tests.
constexpr const char* kTooLarge = "the selected font exceeds 16 MiB";
constexpr const char* kNotStandalone =
    "select a standalone TrueType/OpenType font (not a font collection)";
constexpr const char* kVariable = "select a static instance of this variable font before embedding";
constexpr const char* kNoOutlines =
    "the selected font has no usable TrueType/CFF outlines and metrics";
constexpr const char* kNoEmbedding =
    "this font's embedding permissions prohibit editable outline embedding";
constexpr const char* kNoMapping = "the selected font has no Unicode mapping or valid units per em";
constexpr const char* kTooManyMappings =
    "the selected font has too many Unicode mappings for one PDF font";
constexpr const char* kGlyphOutside =
    "the selected font maps Unicode to a glyph outside its program";
constexpr const char* kNoFamily = "the font has no family name";
constexpr const char* kExcludedFamily =
    "this font family is excluded by the project's asset policy";
constexpr const char* kAdobe =
    "Adobe-authored font assets are excluded by the project's asset policy";
constexpr const char* kNoLicence =
    "select an openly licensed font whose name table declares its licence (OFL, Apache, Ubuntu, "
    "Bitstream Vera or MIT)";
// Contains the keyword "SIL Open Font", so a font with this text passes the licence check unless
// an earlier check refuses it.
constexpr const char* kOfl =
    "This Font Software is licensed under the SIL Open Font License, Version 1.1.";

// Turns success into the word "accepted", so one string comparison covers both outcomes and a
// failure prints the actual refusal.
std::string refusal(const std::expected<void, std::string>& result) {
    return result ? std::string("accepted") : result.error();
}

const Bytes& dejavu() { return font_file(testing::kDejaVuSans); }
const Bytes& inter() { return font_file(testing::kInter); }

// DejaVu Sans with a new name table.
Bytes with_names(const std::vector<NameRecord>& names) {
    // The whole table is replaced, so names that are not listed are missing from the font. A case
    // without ID 1 therefore has no family name.
    return SfntEditor(dejavu()).set("name", testing::name_table(names)).build();
}

// Covers both kinds of outlines: the Inter file reaches the FreeType branch of the outline check,
// the others the glyf branch.
TEST(FontAssetTest, InstalledOpenFontsAreAdmittedWithTheirNames) {
    const struct {
        const char* path;
        FontNames names;
    } cases[] = {
        {testing::kDejaVuSans, {"DejaVu Sans", "DejaVuSans"}},
        {testing::kNotoSans, {"Noto Sans", "NotoSans-Regular"}},
        {testing::kNotoSansArabic, {"Noto Sans Arabic", "NotoSansArabic-Regular"}},
        {testing::kInter, {"Inter", "Inter-Regular"}},  // CFF outlines
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Bytes& font = font_file(c.path);
        EXPECT_EQ(refusal(load_font_file(font)), "accepted");
        const auto names = read_font_family_name(font);
        ASSERT_TRUE(names) << names.error();
        EXPECT_EQ(*names, c.names);
    }
}

// The font is a function, so each program is built when its row runs and released before the next;
// two of them are about 16 MiB large.
struct ValidationCase {
    const char* name;
    std::function<Bytes()> font;
    const char* expected;
};

Bytes padded_to(std::size_t size) {
    Bytes font = dejavu();
    // Zero bytes after the last table leave the existing tables where they are, so the size is the
    // only thing that changes. `size` must not be below the font's own length, or the font would
    // be cut.
    font.resize(size, 0);
    return font;
}

Bytes collection_header() {
    Bytes font;
    testing::put_tag(font, "ttcf");
    testing::put_u32(font, 0x00010000);
    testing::put_u32(font, 1);
    // Four fields of four bytes make a header of 16 bytes, so the member font appended below
    // starts at exactly this offset.
    testing::put_u32(font, 16);
    const Bytes& member = dejavu();
    font.insert(font.end(), member.begin(), member.end());
    return font;
}

Bytes truncated_table(const Bytes& font, std::string_view tag, std::size_t length) {
    SfntEditor editor(font);
    // Cuts the table to its first `length` bytes. The cases use one byte less than the minimum:
    // 53, 35 and 77.
    editor.table(tag).resize(length);
    return editor.build();
}

Bytes with_units_per_em(std::uint16_t units) {
    SfntEditor editor(dejavu());
    // unitsPerEm is the 16-bit field at offset 18 of head.
    testing::set_u16(editor.table("head"), 18, units);
    return editor.build();
}

Bytes with_glyph_count(std::uint16_t count) {
    SfntEditor editor(dejavu());
    // numGlyphs is the 16-bit field at offset 4 of maxp.
    testing::set_u16(editor.table("maxp"), 4, count);
    return editor.build();
}

// DejaVu with `count` characters from U+10000 mapped to glyphs 1, 2, ...
// (most of them past the font's glyph count).
Bytes with_mapping_count(std::uint32_t count) {
    // One group of first character, character count and first glyph. With a count of 65,534 it
    // runs from U+10000 to U+1FFFD and up to glyph 65,534.
    return SfntEditor(dejavu()).set("cmap", testing::cmap_table({{0x10000, count, 1}})).build();
}

Bytes with_fs_type(std::uint16_t fs_type) {
    return SfntEditor(dejavu()).set_fs_type(fs_type).build();
}

// Rows with two faults pin the order of the checks: a variable font without outlines is reported
// as variable, and a restricted font without a cmap as restricted. The rows of 16 MiB, 15 and 77
// bytes sit at the limits. For fsType, 0x0104 & 0x0206 leaves 0x0004 and is refused, while 0x0008
// and 0x0100 leave 0. 65,534 mappings pass the count limit and fail on the glyph range; one more
// fails on the count, although its glyphs are out of range as well.
TEST(FontAssetTest, ValidationRefusesEachFaultWithItsMessageInOrder) {
    const ValidationCase cases[] = {
        {"exactly 16 MiB", [] { return padded_to(kMaxFontProgramSize); }, "accepted"},
        {"one byte over 16 MiB", [] { return padded_to(kMaxFontProgramSize + 1); }, kTooLarge},
        {"11 bytes", [] { return Bytes(dejavu().begin(), dejavu().begin() + 11); }, kNotStandalone},
        {"collection", collection_header, kNotStandalone},
        {"other sfnt version", [] { return SfntEditor(dejavu()).set_version(0x00020000).build(); },
         kNotStandalone},
        {"variable with glyf", [] { return SfntEditor(dejavu()).set("fvar", Bytes(16)).build(); },
         kVariable},
        {"fvar of 15 bytes", [] { return SfntEditor(dejavu()).set("fvar", Bytes(15)).build(); },
         "accepted"},
        {"variable without outlines",
         [] { return SfntEditor(dejavu()).set("fvar", Bytes(16)).remove("glyf").build(); },
         kVariable},
        {"no glyf", [] { return SfntEditor(dejavu()).remove("glyf").build(); }, kNoOutlines},
        {"CFF2 only", [] { return SfntEditor(inter()).rename("CFF ", "CFF2").build(); },
         kNoOutlines},
        {"unreadable CFF", [] { return SfntEditor(inter()).set("CFF ", Bytes(64, 7)).build(); },
         kNoOutlines},
        {"head of 53 bytes", [] { return truncated_table(dejavu(), "head", 53); }, kNoOutlines},
        {"hhea of 35 bytes", [] { return truncated_table(dejavu(), "hhea", 35); }, kNoOutlines},
        {"no hmtx", [] { return SfntEditor(dejavu()).remove("hmtx").build(); }, kNoOutlines},
        {"fsType 0x0002", [] { return with_fs_type(0x0002); }, kNoEmbedding},
        {"fsType 0x0004", [] { return with_fs_type(0x0004); }, kNoEmbedding},
        {"fsType 0x0104", [] { return with_fs_type(0x0104); }, kNoEmbedding},
        {"fsType 0x0200", [] { return with_fs_type(0x0200); }, kNoEmbedding},
        {"fsType 0x0008", [] { return with_fs_type(0x0008); }, "accepted"},
        {"fsType 0x0100", [] { return with_fs_type(0x0100); }, "accepted"},
        {"fsType 0x0002 in an OS/2 of 77 bytes",
         [] { return truncated_table(with_fs_type(0x0002), "OS/2", 77); }, "accepted"},
        {"no OS/2", [] { return SfntEditor(dejavu()).remove("OS/2").build(); }, "accepted"},
        {"restricted and unmapped",
         [] { return SfntEditor(with_fs_type(2)).remove("cmap").build(); }, kNoEmbedding},
        {"units per em 0", [] { return with_units_per_em(0); }, kNoMapping},
        {"no cmap", [] { return SfntEditor(dejavu()).remove("cmap").build(); }, kNoMapping},
        {"empty cmap subtable",
         [] { return SfntEditor(dejavu()).set("cmap", testing::cmap_table({})).build(); },
         kNoMapping},
        {"65,534 mappings", [] { return with_mapping_count(65534); }, kGlyphOutside},
        {"65,535 mappings", [] { return with_mapping_count(65535); }, kTooManyMappings},
        {"glyph count below the mapped glyphs", [] { return with_glyph_count(100); },
         kGlyphOutside},
    };
    for (const ValidationCase& c : cases) {
        // Names the row in a failure message, since the comparison alone shows just the two texts.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(validate_font_program(c.font())), c.expected);
    }
}

TEST(FontAssetTest, MappingsToGlyphZeroAreIgnored) {
    // 'A' to glyph 0 and 'B' to the last glyph.
    const std::uint16_t count = read_u16(SfntEditor(dejavu()).table("maxp"), 4);
    // `count - 1u` is the largest glyph number that passes the test against the glyph count, so
    // this also checks that bound from the accepted side.
    const Bytes font = SfntEditor(dejavu())
                           .set("cmap", testing::cmap_table({{'A', 1, 0}, {'B', 1, count - 1u}}))
                           .build();
    EXPECT_EQ(refusal(validate_font_program(font)), "accepted");
}

// The same restricted font goes through both outer layers, which must hand on the validation
// message and not one of their own.
TEST(FontAssetTest, RefusalsOfValidationPassThroughNamesAndPolicy) {
    const Bytes font = with_fs_type(0x0004);
    EXPECT_EQ(read_font_family_name(font).error(), kNoEmbedding);
    EXPECT_EQ(refusal(load_font_file(font)), kNoEmbedding);
}

TEST(FontAssetTest, FamilyNameMustHaveOneTo128Bytes) {
    const std::string longest(128, 'F');
    // 128 bytes are the longest name that is taken; the next line adds one byte and the name
    // counts as missing.
    EXPECT_EQ(read_font_family_name(with_names({{1, longest}}))->family, longest);
    EXPECT_EQ(read_font_family_name(with_names({{1, longest + "F"}})).error(), kNoFamily);
    EXPECT_EQ(read_font_family_name(with_names({{1, ""}})).error(), kNoFamily);
    // A PostScript name does not stand in for the family, although the reverse fallback exists.
    EXPECT_EQ(read_font_family_name(with_names({{6, "Only-PostScript"}})).error(), kNoFamily);
}

TEST(FontAssetTest, PostScriptNameFallsBackToFamilyWithoutSpaces) {
    EXPECT_EQ(*read_font_family_name(with_names({{1, "Noto Sans"}})),
              (FontNames{"Noto Sans", "NotoSans"}));
    // A PostScript name of 129 bytes counts as missing, so the fallback from the family applies
    // here too.
    EXPECT_EQ(*read_font_family_name(with_names({{1, "Noto Sans"}, {6, std::string(129, 'P')}})),
              (FontNames{"Noto Sans", "NotoSans"}));
}

TEST(FontAssetTest, NamesPreferEnglishEntriesAndDecodeMacRoman) {
    // French first, then US English, then UK English.
    EXPECT_EQ(read_font_family_name(with_names({{1, "Famille", 3, 1, 0x040C},
                                                {1, "Family", 3, 1, 0x0409},
                                                {1, "Other", 3, 1, 0x0809}}))
                  ->family,
              "Family");
    // Without an English entry the first one counts.
    EXPECT_EQ(read_font_family_name(
                  with_names({{1, "Famille", 3, 1, 0x040C}, {1, "Familie", 3, 1, 0x0407}}))
                  ->family,
              "Famille");
    // Mac Roman: 0x8E is e acute, 0xDB the euro sign.
    EXPECT_EQ(read_font_family_name(with_names({{1, "Caf\x8E \xDB", 1, 0, 0}}))->family,
              "Caf\u00e9 \u20ac");
    // Non-BMP text in UTF-16 (a surrogate pair).
    Bytes name = testing::name_table({{1, "ab"}});
    // 0xD83D and 0xDE00 combine to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    std::vector<std::uint8_t> pair = {0xD8, 0x3D, 0xDE, 0x00};
    // Appending works because the text of the one record lies at the end of the table.
    name.insert(name.end(), pair.begin(), pair.end());
    // The table header takes 6 bytes and the length field lies at offset 8 of the record. "ab" is
    // 4 bytes in UTF-16 and the pair adds 4, so the length becomes 8.
    testing::set_u16(name, 6 + 8, 8);
    EXPECT_EQ(read_font_family_name(SfntEditor(dejavu()).set("name", name).build())->family,
              "ab\U0001F600");
}

// The choice of entry comes before decoding: a readable French entry is not used once the English
// one has been chosen.
TEST(FontAssetTest, AnUndecodableChosenEntryCountsAsMissing) {
    // The English entry is in Shift-JIS (Windows encoding 2), which is not decoded.
    EXPECT_EQ(read_font_family_name(
                  with_names({{1, "Famille", 3, 1, 0x040C}, {1, "Family", 3, 2, 0x0409}}))
                  .error(),
              kNoFamily);
    // An unpaired surrogate.
    Bytes name = testing::name_table({{1, "ab"}});
    // The second byte from the end is the high byte of "b". 0x0062 becomes 0xD862, a high
    // surrogate with nothing after it.
    name[name.size() - 2] = 0xD8;
    EXPECT_EQ(read_font_family_name(SfntEditor(dejavu()).set("name", name).build()).error(),
              kNoFamily);
}

// "ABCDEF+Source-Han-Sans" has the key "sourcehansans" and matches the prefix "sourcehan". "Source
// Code Pro" gives "sourcecodepro", which matches none, and "source" is shorter than each prefix
// and so cannot start with one.
TEST(FontAssetTest, AssetPolicyExcludesFamilies) {
    const struct {
        const char* family;
        const char* expected;
    } cases[] = {
        {"Source Han Serif SC", kExcludedFamily},
        {"Source Sans 3", kExcludedFamily},
        {"Source Serif 4", kExcludedFamily},
        {"Noto Sans CJK JP", kExcludedFamily},
        {"Noto Serif CJK JP", kExcludedFamily},
        {"ABCDEF+Source-Han-Sans", kExcludedFamily},
        {"Source Code Pro", "accepted"},
        {"Noto Sans", "accepted"},
        {"Source", "accepted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        // The open licence is present in each row, so the family name alone decides the result.
        EXPECT_EQ(refusal(load_font_file(with_names({{1, c.family}, {13, kOfl}}))), c.expected);
    }
}

// Two rows pin the order of the policy: a missing licence with the vendor name is reported as the
// vendor, and an excluded family with the vendor name as the family. A space inside the word, as
// in "Ad obe", prevents the match.
TEST(FontAssetTest, AssetPolicyExcludesAdobeInNoticeOrManufacturer) {
    const struct {
        std::vector<NameRecord> names;
        const char* expected;
    } cases[] = {
        {{{1, "Sans"}, {0, "Copyright ADOBE Systems"}, {13, kOfl}}, kAdobe},
        {{{1, "Sans"}, {8, "adobe"}, {13, kOfl}}, kAdobe},
        // The notice and manufacturer texts are joined without separator.
        {{{1, "Sans"}, {0, "by Ado"}, {8, "be"}, {13, kOfl}}, kAdobe},
        // Joining of an ID stops at an entry that cannot be decoded.
        {{{1, "Sans"}, {0, "x", 3, 2}, {0, "Adobe"}, {13, kOfl}}, "accepted"},
        {{{1, "Sans"}, {0, "Adobe"}}, kAdobe},
        {{{1, "Source Han Sans"}, {0, "Adobe"}}, kExcludedFamily},
        {{{1, "Sans"}, {0, "Ad obe"}, {13, kOfl}}, "accepted"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(load_font_file(with_names(c.names))), c.expected);
    }
}

// Matching keeps case, so "Apache license" and the lower-case SIL text are refused. Several
// records of ID 13 are joined before the search: "SIL Open" and " Font License" form the keyword
// together. A keyword in ID 14 does not count, and an undecodable first record hides the readable
// one after it.
TEST(FontAssetTest, AssetPolicyNeedsAnOpenLicenceKeywordInTheDescription) {
    const struct {
        std::vector<NameRecord> licence;
        const char* expected;
    } cases[] = {
        {{{13, "Licensed under the SIL Open Font License"}}, "accepted"},
        {{{13, "SIL OPEN FONT LICENSE"}}, "accepted"},
        {{{13, "Apache License, Version 2.0"}}, "accepted"},
        {{{13, "Ubuntu Font Licence 1.0"}}, "accepted"},
        {{{13, "Bitstream Vera Fonts Copyright"}}, "accepted"},
        {{{13, "MIT License"}}, "accepted"},
        {{{13, "SIL Open"}, {13, " Font License"}}, "accepted"},
        {{{13, "licensed under the sil open font license"}}, kNoLicence},
        {{{13, "OFL"}}, kNoLicence},
        {{{13, "Apache license"}}, kNoLicence},
        {{{14, "https://openfontlicense.org SIL Open Font License"}}, kNoLicence},
        {{}, kNoLicence},
        {{{13, "x", 3, 2}, {13, "SIL Open Font License"}}, kNoLicence},
    };
    for (const auto& c : cases) {
        // The family record is needed in each row; without it the font would be refused for its
        // name before the licence is looked at.
        std::vector<NameRecord> names{{1, "Sans"}};
        names.insert(names.end(), c.licence.begin(), c.licence.end());
        EXPECT_EQ(refusal(load_font_file(with_names(names))), c.expected);
    }
}

TEST(FontAssetTest, NormalizeFontNameMakesFamilyKeys) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"ABCDEF+Open Sans-Bold", "opensansbold"},
        {"Noto Sans CJK JP", "notosanscjkjp"},
        {"A+B+C", "c"},
        {"", ""},
        {"+", ""},
        {"---", ""},
        {"Caf\u00e9 2", "caf2"},
        {"Trailing+", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_font_name(c.name), c.key) << c.name;
}

// The empty name has an empty key; with no assets in the list there is nothing for it to match.
TEST(FontAssetTest, BundledFontsAreEmptyInThisBuild) {
    EXPECT_TRUE(builtin_font_assets().empty());
    EXPECT_TRUE(bundled_fonts_named("Noto Sans JP Regular").empty());
    EXPECT_TRUE(bundled_fonts_named("").empty());
}

TEST(FontAssetTest, CoverageOfText) {
    const Bytes& font = dejavu();
    EXPECT_TRUE(font_covers_text(font, "Hello, w\u00f6rld \u05e9\u05dc\u05d5\u05dd"));
    EXPECT_TRUE(font_covers_text(font, "\r\n"));
    EXPECT_TRUE(font_covers_text(font, ""));
    EXPECT_FALSE(font_covers_text(font, "A\u4e00"));
    EXPECT_FALSE(font_covers_text(Bytes(font.begin(), font.begin() + 11), ""));
    EXPECT_FALSE(font_covers_text(SfntEditor(font).remove("cmap").build(), "A"));
    EXPECT_TRUE(font_covers_text(SfntEditor(font).remove("cmap").build(), "\n"));
    // Three bytes are too few for a cmap header, so no map can be opened.
    EXPECT_FALSE(font_covers_text(SfntEditor(font).set("cmap", Bytes(3)).build(), "A"));
}

TEST(FontAssetTest, CoverageThroughASymbolSubtableAndOfGlyphZero) {
    testing::TestFont spec;
    spec.glyphs.push_back({{testing::polygon(4)}});
    spec.cmap = {{0xF041, 1, 1}};  // U+F041 only
    spec.cmap_encoding = 0;        // Windows symbol
    const Bytes symbol = testing::build_font(spec);
    // "A" is 0x41 and has no entry of its own; it is found at 0xF000 + 0x41 = 0xF041. "B" would
    // need 0xF042, which the font lacks.
    EXPECT_TRUE(font_covers_text(symbol, "A"));
    EXPECT_FALSE(font_covers_text(symbol, "B"));

    // "Z" is listed in the cmap but points to glyph 0, which coverage treats the same as having no
    // entry.
    spec.cmap = {{'A', 1, 1}, {'Z', 1, 0}};
    spec.cmap_encoding = 10;
    const Bytes unicode = testing::build_font(spec);
    EXPECT_TRUE(font_covers_text(unicode, "A"));
    EXPECT_FALSE(font_covers_text(unicode, "Z"));
    // The mapping of "Z" to glyph 0 does not stop the font from being admitted, although it leaves
    // that character uncovered.
    EXPECT_EQ(refusal(load_font_file(unicode)), "accepted");
}

}  // namespace
}  // namespace ts::fonts
