// System fallback fonts on the installed Debian fonts, and on collections
// and damaged files the tests build from them.
#include "ui/system_fonts/system_fonts.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "fonts/builtin_fonts.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// A single-face font with a glyph for U+0915; the tests on limits, damage and collections build
// their files from its bytes.
const fs::path kDevanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";

// A file that cannot be opened gives an empty vector, not an error, so a caller that cuts the
// bytes has to check for emptiness first.
std::vector<std::uint8_t> read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller reads it back.
void write_all(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
// Font files store numbers with the high byte first: the bytes 00 01 00 00 read as 65536. Four
// bytes must exist from `at` on.
std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (24 - 8 * i));
}

// A collection of single-face fonts: each copied whole, its table offsets
// moved by where it starts.
std::vector<std::uint8_t> collection(const std::vector<std::vector<std::uint8_t>>& faces) {
    // The header is 12 bytes (tag, version, face count) followed by one 4-byte offset per face, so
    // two faces need 20 bytes before the first font.
    std::vector<std::uint8_t> out(12 + 4 * faces.size());
    put32(out, 0, 0x74746366);
    put32(out, 4, 0x00010000);
    put32(out, 8, std::uint32_t(faces.size()));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        while (out.size() % 4) out.push_back(0);
        // Taken after the padding, so each face starts at a multiple of four.
        const std::uint32_t base = std::uint32_t(out.size());
        put32(out, 12 + 4 * i, base);
        std::vector<std::uint8_t> face = faces[i];
        // The table count is a 16-bit number at bytes 4 and 5 of the face.
        const std::size_t tables = (face[4] << 8) | face[5];
        // Table records are 16 bytes each, from byte 12, with the table's offset 8 bytes into the
        // record. In a collection these offsets count from the start of the whole file: in a face
        // placed at 20, a table at 300 must be recorded at 320.
        for (std::size_t t = 0; t < tables; ++t)
            put32(face, 12 + 16 * t + 8, get32(face, 12 + 16 * t + 8) + base);
        out.insert(out.end(), face.begin(), face.end());
    }
    return out;
}

std::vector<std::uint8_t> inter_bytes() {
    const fonts::FontProgram inter = fonts::fallback_font_program();
    return {inter.data(), inter.data() + inter.size()};
}

// The table directory entry's tag renamed, so the face has no such table.
std::vector<std::uint8_t> without_table(std::vector<std::uint8_t> face, std::string_view tag) {
    // Only the tag's last letter changes ("head" becomes "heaX"), so the table count, the offsets
    // and the file's length stay as they were.
    const std::size_t tables = (face[4] << 8) | face[5];
    for (std::size_t t = 0; t < tables; ++t)
        if (std::string_view(reinterpret_cast<const char*>(&face[12 + 16 * t]), 4) == tag)
            face[12 + 16 * t + 3] = 'X';
    return face;
}

TEST(SystemFonts, EveryScriptRowFindsItsInstalledNotoFace) {
    const FontFileIndex files = index_font_files(engine::font_folders());
    struct Row {
        std::size_t row;
        const char* file;
    };
    for (const Row& r :
         {Row{0, "NotoSansDevanagari-Regular.ttf"}, Row{1, "NotoSansTamil-Regular.ttf"},
          Row{2, "NotoSansTelugu-Regular.ttf"}, Row{3, "NotoSansSinhala-Regular.ttf"},
          Row{4, "NotoSansArabic-Regular.ttf"}, Row{7, "DejaVuSans.ttf"}}) {
        SCOPED_TRACE(r.file);
        ASSERT_TRUE(files.contains(r.file)) << "installed by scripts/setup";
        const auto font = find_fallback_font(files, fallback_row(r.row));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->face_index, 0);
        EXPECT_EQ(font->size, fs::file_size(files.at(r.file)));
        EXPECT_TRUE(std::isfinite(font->offset_factor));
        // The shift may go either way, so its size is what is bounded.
        EXPECT_LT(std::abs(font->offset_factor), 0.5f);
    }
    // The addresses are compared: both calls must return the same stored object, not two equal
    // ones.
    EXPECT_EQ(&devanagari_fallback_font(), &devanagari_fallback_font()) << "one per process";
}

// Noto Sans CJK holds one face per language; each CJK row takes its own, so
// a Japanese interface never draws Chinese glyph forms or the reverse.
TEST(SystemFonts, EachCjkRowTakesItsLanguagesFaceOfTheCollection) {
    const FontFileIndex files = index_font_files(engine::font_folders());
    ASSERT_TRUE(files.contains("NotoSansCJK-Regular.ttc")) << "installed by scripts/setup";
    struct Row {
        std::size_t row;
        int face;  // JP 0, KR 1, SC 2, TC 3, HK 4 in the collection
    };
    for (const Row& r : {Row{5, 2}, Row{6, 3}, Row{8, 0}}) {
        const auto font = find_fallback_font(files, fallback_row(r.row));
        ASSERT_TRUE(font) << r.row;
        EXPECT_EQ(font->face_index, r.face) << r.row;
    }
    // Selector 3 is served by row 8. Adding 4, which is right for selectors 0 to 2, would give row
    // 7, the symbols.
    EXPECT_EQ(general_fallback_font(3)->face_index, 0);
}

TEST(SystemFonts, OnlyZeroSwitchesThemOff) {
    // The index is written by hand, so the variable alone decides each result. It changes three
    // times within one process, so the lookup has to read it at each call.
    const FontFileIndex files = {{"NotoSansDevanagari-Regular.ttf", kDevanagari}};
    for (const auto& [value, on] : {std::pair{"0", false}, {"00", true}, {"false", true}}) {
        ::setenv("TESSOLAN_SYSTEM_FONTS", value, 1);
        EXPECT_EQ(find_fallback_font(files, fallback_row(0)).has_value(), on) << value;
    }
    ::unsetenv("TESSOLAN_SYSTEM_FONTS");
}

TEST(SystemFonts, AFileOverItsLimitOrDamagedFailsAloneAndTheNextIsTried) {
    TestFolder folder;
    std::vector<std::uint8_t> font = read_all(kDevanagari);
    // Without this check a missing font would make the cut at 300 bytes below run past the end of
    // an empty vector.
    ASSERT_FALSE(font.empty());
    std::vector<std::uint8_t> longer = font;
    // One byte over the limit used below; the font inside is otherwise whole, so size alone can
    // refuse it.
    longer.push_back(0);
    write_all(folder.path() / "over.ttf", longer);
    write_all(folder.path() / "exact.ttf", font);
    write_all(folder.path() / "broken.ttf", {font.begin(), font.begin() + 300});
    const FontFileIndex files = index_font_files({folder.path()});
    // The link is made only after this index, so three files are expected here.
    ASSERT_EQ(files.size(), 3u);

    // The limit is the font's exact size: over.ttf is one byte too long and is passed over,
    // exact.ttf just fits.
    const FallbackRow over{U'\u0915', font.size(), {"over.ttf", "exact.ttf"}};
    const auto found = find_fallback_font(files, over);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size, font.size()) << "a file of exactly the limit is taken";
    // broken.ttf is within the limit but cannot be used, and missing.ttf is not in the index;
    // neither may end the search before exact.ttf.
    const FallbackRow damaged{U'\u0915', font.size(), {"broken.ttf", "missing.ttf", "exact.ttf"}};
    EXPECT_TRUE(find_fallback_font(files, damaged));
    const FallbackRow none{U'\u0915', font.size(), {"broken.ttf", "over.ttf"}};
    EXPECT_FALSE(find_fallback_font(files, none));
    // The link leads to a file that loads under its own name, so being a link is the only reason
    // left to refuse it.
    fs::create_symlink(folder.path() / "exact.ttf", folder.path() / "link.ttf");
    EXPECT_FALSE(load_system_fallback_font(folder.path() / "link.ttf", U'\u0915', font.size()));
}

TEST(SystemFonts, ACollectionGivesTheFirstFaceWithTheSample) {
    TestFolder folder;
    // Inter comes first and is expected to lack U+0915, so a search for that letter must go on to
    // face 1, while 'A' is met at once in face 0.
    const std::vector<std::uint8_t> pair = collection({inter_bytes(), read_all(kDevanagari)});
    write_all(folder.path() / "pair.ttc", pair);
    const auto font = load_system_fallback_font(folder.path() / "pair.ttc", U'\u0915', 1u << 25);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face_index, 1);
    const auto latin = load_system_fallback_font(folder.path() / "pair.ttc", U'A', 1u << 25);
    ASSERT_TRUE(latin);
    EXPECT_EQ(latin->face_index, 0);
    // The two agree only if the table offsets were moved by the face's start and are read from the
    // start of the file.
    EXPECT_EQ(read_font_metrics({pair.data(), pair.size()}, 1),
              read_font_metrics(read_all(kDevanagari), 0));
    EXPECT_FALSE(read_font_metrics({pair.data(), pair.size()}, 2));
}

TEST(FontMetrics, TablesAsTheFaceGivesThem) {
    const std::vector<std::uint8_t> inter = inter_bytes();
    const auto metrics = read_font_metrics(inter, 0);
    ASSERT_TRUE(metrics);
    EXPECT_GT(metrics->ascent, 0.7f);
    EXPECT_LT(metrics->ascent, 1.3f);
    EXPECT_LT(metrics->descent, -0.1f);
    EXPECT_GE(metrics->line_gap, 0.0f);
    EXPECT_FALSE(read_font_metrics(inter, 1)) << "one face only";
    EXPECT_FALSE(read_font_metrics(without_table(inter, "head"), 0)) << "no head: no metrics";

    // USE_TYPO_METRICS with zero typographic values: zeros, hhea unread.
    const auto os2 = font_table(inter, 0, "OS/2");
    // The bytes changed below, 63 and 68 to 73, must lie inside the table.
    ASSERT_TRUE(os2 && os2->size() >= 78);
    std::vector<std::uint8_t> typo = inter;
    // The table is a view into the bytes of `inter`, so the distance between the pointers is its
    // offset in the file, and the same offset holds in the copy.
    const std::size_t at = std::size_t(os2->data() - inter.data());
    // The selection flags are a 16-bit number at bytes 62 and 63 of the table; USE_TYPO_METRICS is
    // bit 7, so it sits in the second byte.
    typo[at + 63] |= 0x80;
    // Three 16-bit values in a row: typographic ascender, descender and line gap.
    for (std::size_t i = 68; i < 74; ++i) typo[at + i] = 0;
    EXPECT_EQ(read_font_metrics(typo, 0), (FontMetrics{0, 0, 0}));

    // A table record pointing past the end is refused, not read.
    const auto head = font_table(inter, 0, "head");
    ASSERT_TRUE(head);
    // Twenty bytes of the table stay, but its record still gives the full length, so the range it
    // names ends past the data.
    const std::vector<std::uint8_t> cut(inter.begin(),
                                        inter.begin() + (head->data() - inter.data()) + 20);
    EXPECT_FALSE(font_table(cut, 0, "head"));
    EXPECT_FALSE(read_font_metrics(cut, 0));
    // A collection header that claims 0xFFFFFFFF faces in 12 bytes. Face 5 is within that count,
    // yet its offset would stand at byte 12 + 4 * 5 = 32, so the count alone cannot be relied on.
    const std::uint8_t junk[] = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(read_font_metrics(junk, 5));
}

TEST(FontMetrics, OffsetCentresTheFallbackOnThePrimaryLine) {
    const FontMetrics inter{0.97f, -0.24f, 0.0f};
    EXPECT_FLOAT_EQ(fallback_offset_factor(inter, inter), 0.0f);
    // A face sitting 0.2 em higher is moved down by half of that.
    EXPECT_NEAR(fallback_offset_factor(inter, {1.17f, -0.24f, 0.0f}), -0.1f, 1e-6);
    // A line gap works the other way: half of the extra 0.2 is added to the factor.
    EXPECT_NEAR(fallback_offset_factor(inter, {0.97f, -0.24f, 0.2f}), 0.1f, 1e-6);
}

TEST(DocumentFonts, TheDiscoveryThreadFillsTheSlotOnce) {
    // Shared: the thread outlives the test if it is slow.
    const auto repaints = std::make_shared<std::atomic<int>>(0);
    const auto slot = start_font_discovery([repaints] { ++*repaints; });
    // The second call passes no callback: it must hand back the first slot without starting a
    // thread that would call it.
    EXPECT_EQ(start_font_discovery(nullptr), slot) << "one slot per process";
    // Waits at most 2000 * 10 ms, or 20 seconds. The callback comes after the list is stored, so a
    // count above zero means that the slot is filled.
    for (int i = 0; i < 2000 && *repaints == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(*repaints, 1);
    const std::lock_guard guard(slot->lock);
    ASSERT_TRUE(slot->fonts);
    EXPECT_FALSE(slot->fonts->empty());
}

}  // namespace
}  // namespace ts::ui
