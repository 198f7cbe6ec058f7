#include "text/page_assembly.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "text/glyph_groups.hpp"
#include "text/testing/glyph_fixtures.hpp"
#include "text/text_extract.hpp"
#include "text/text_queries.hpp"

namespace ts::text {
namespace {

using fixtures::placed_glyph;

constexpr PageSize kPage{400, 400};
const Vec2 kRight{1, 0};

void add_word(std::vector<TextGlyph>& glyphs, const std::string& word, Vec2 origin,
              Vec2 d = kRight) {
    for (char c : word) {
        glyphs.push_back(placed_glyph(std::string(1, c), origin, d));
        origin = {origin.x + 6 * d.x, origin.y + 6 * d.y};
    }
}

std::string read_assembled(const std::vector<TextGlyph>& glyphs) {
    auto text = assemble_page_text(glyphs, kPage);
    EXPECT_TRUE(text.has_value()) << text.error();
    return text ? join_text_runs(*text, 0, text->size()) : "";
}

// Glyphs along the top of a circle, each turned a little further.
std::vector<TextGlyph> arc(const std::string& word, Vec2 centre, double radius,
                           double from_degrees) {
    std::vector<TextGlyph> glyphs;
    double phi = from_degrees * std::numbers::pi / 180;
    for (char c : word) {
        const Vec2 at{centre.x + radius * std::cos(phi), centre.y - radius * std::sin(phi)};
        glyphs.push_back(placed_glyph(std::string(1, c), at, {std::sin(phi), std::cos(phi)}));
        phi -= 6.5 / radius;
    }
    return glyphs;
}

TEST(PageAssembly, TextOnACircleIsOneCurvedRun) {
    const auto glyphs = arc("circular", {200, 200}, 50, 125);
    const GlyphGroups groups = split_glyph_groups(glyphs);
    ASSERT_EQ(groups.curved_runs.size(), 1u);
    EXPECT_EQ(groups.curved_runs[0].size(), glyphs.size());
    EXPECT_EQ(read_assembled(glyphs), "circular");
}

TEST(PageAssembly, TextTurnedAsAWholeIsOneDirectionGroup) {
    std::vector<TextGlyph> glyphs;
    const double a = 30 * std::numbers::pi / 180;
    add_word(glyphs, "turned", {100, 200}, {std::cos(a), -std::sin(a)});
    const GlyphGroups groups = split_glyph_groups(glyphs);
    EXPECT_TRUE(groups.curved_runs.empty());
    ASSERT_EQ(groups.direction_groups.size(), 1u);
    EXPECT_EQ(read_assembled(glyphs), "turned");
}

// Tilted lines change direction from one line to the next: a later line of
// the first direction joins the first group, and a glyph whose direction is
// undefined turns against itself, a curved run of its own.
TEST(PageAssembly, TiltedLinesJoinTheGroupOfTheirDirection) {
    std::vector<TextGlyph> glyphs;
    const double a = 30 * std::numbers::pi / 180;
    const Vec2 up{std::cos(a), -std::sin(a)}, down{-std::cos(a), std::sin(a)};
    add_word(glyphs, "one", {100, 200}, up);
    add_word(glyphs, "two", {300, 100}, down);
    add_word(glyphs, "six", {100, 300}, up);
    glyphs.push_back(placed_glyph("x", {50, 50}, {std::nan(""), 0.5}));
    add_word(glyphs, "ten", {100, 350}, up);
    const GlyphGroups groups = split_glyph_groups(glyphs);
    ASSERT_EQ(groups.curved_runs.size(), 1u);
    EXPECT_EQ(groups.curved_runs[0], std::vector<std::size_t>{9});
    ASSERT_EQ(groups.direction_groups.size(), 2u);
    EXPECT_EQ(groups.direction_groups[0], (std::vector<std::size_t>{0, 1, 2, 6, 7, 8, 10, 11, 12}));
    EXPECT_EQ(groups.direction_groups[1], (std::vector<std::size_t>{3, 4, 5}));
}

TEST(PageAssembly, TiltedStampStandsWhereItLiesAmongTheLines) {
    std::vector<TextGlyph> glyphs;
    add_word(glyphs, "first", {20, 100});
    add_word(glyphs, "last", {20, 300});
    const double a = 30 * std::numbers::pi / 180;
    add_word(glyphs, "stamp", {20, 200}, {std::cos(a), -std::sin(a)});
    EXPECT_EQ(read_assembled(glyphs), "first\nstamp\nlast");
}

// The stamp's place is found among the lines of its own orientation while
// a margin note of another orientation keeps its own place by its top.
TEST(PageAssembly, TiltedStampAndMarginNoteEachFindTheirPlace) {
    for (double note_bottom : {90.0, 390.0}) {
        std::vector<TextGlyph> glyphs;
        add_word(glyphs, "first", {100, 100});
        add_word(glyphs, "last", {100, 300});
        const double a = 30 * std::numbers::pi / 180;
        add_word(glyphs, "stamp", {100, 200}, {std::cos(a), -std::sin(a)});
        add_word(glyphs, "note", {30, note_bottom}, {0, -1});  // reading upward
        EXPECT_EQ(read_assembled(glyphs),
                  note_bottom < 200 ? "note\nfirst\nstamp\nlast" : "first\nstamp\nlast\nnote");
    }
}

TEST(PageAssembly, MarginNoteComesBeforeOrAfterTheBodyByItsTop) {
    for (double note_bottom : {110.0, 390.0}) {
        std::vector<TextGlyph> glyphs;
        add_word(glyphs, "body", {100, 120});
        add_word(glyphs, "text", {100, 134});
        add_word(glyphs, "note", {30, note_bottom}, {0, -1});  // reading upward
        EXPECT_EQ(read_assembled(glyphs),
                  note_bottom < 200 ? "note\nbody\ntext" : "body\ntext\nnote");
    }
}

TEST(PageAssembly, LinesGetIncreasingIdsAndNoSpaceAtTheirStart) {
    std::vector<TextGlyph> glyphs;
    add_word(glyphs, "one", {20, 100});
    add_word(glyphs, "two", {60, 100});
    add_word(glyphs, "three", {20, 114});
    auto text = assemble_page_text(glyphs, kPage);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(join_text_runs(*text, 0, text->size()), "one two\nthree");
    EXPECT_EQ(text->line_ids().front(), 0u);
    EXPECT_EQ(text->line_ids().back(), 1u);
    // The page comes with the text search reads.
    EXPECT_EQ(text->search_text().folded, U"one two three");
    EXPECT_EQ(text->search_text().run_starts.size(), text->size());
}

// The search text built with the runs is the one built from the finished
// page afterwards: blanks collapse, letters fold and runs part alike, for
// ASCII letters and blanks, right-to-left letters, other blanks, ligatures
// and lone glyphs.
TEST(PageAssembly, SearchTextIsTheOneBuiltFromThePage) {
    std::vector<TextGlyph> glyphs;
    add_word(glyphs, "Ab", {20, 100});
    const std::pair<const char*, Vec2> lone_runs[] = {
        {" ", {32, 100}},
        {"\t", {38, 100}},
        {"\xD8\xA8", {70, 100}},      // Arabic beh
        {"\xC2\xA0", {76, 100}},      // a no-break space
        {"\xEF\xAC\x81", {82, 100}},  // the ligature fi
        {"x", {300, 20}},
        {" ", {200, 300}},
        {"Y", {100, 380}},
    };
    for (const auto& [run, at] : lone_runs) glyphs.push_back(placed_glyph(run, at, kRight));
    add_word(glyphs, "CD", {44, 100});
    auto text = assemble_page_text(glyphs, kPage);
    ASSERT_TRUE(text.has_value()) << text.error();
    ASSERT_EQ(text->size(), glyphs.size());
    const SearchText rebuilt = build_search_text(*text, false);
    EXPECT_EQ(text->search_text().folded, rebuilt.folded);
    EXPECT_EQ(text->search_text().run_starts, rebuilt.run_starts);
}

// A line drawn a second time among glyphs standing alone is read once, and
// the glyphs after the copy keep their places in the reading order.
TEST(PageAssembly, LineDrawnAgainAmongLoneGlyphsIsReadOnce) {
    std::vector<TextGlyph> glyphs;
    glyphs.push_back(placed_glyph("p", {300, 40}, kRight));
    add_word(glyphs, "Title", {20, 100});
    glyphs.push_back(placed_glyph("q", {200, 300}, kRight));
    glyphs.push_back(placed_glyph("r", {340, 200}, kRight));
    add_word(glyphs, "Body", {20, 160});
    const std::vector<TextGlyph> once = glyphs;
    std::vector<TextGlyph> twice;
    for (std::size_t g = 0; g < once.size(); ++g) {
        twice.push_back(once[g]);
        if (g == 5) add_word(twice, "Title", {20.5, 100.5});  // again, after its last glyph
    }
    glyphs.push_back(placed_glyph("s", {100, 360}, kRight));
    twice.push_back(glyphs.back());
    EXPECT_EQ(read_assembled(twice), read_assembled(glyphs));
    EXPECT_EQ(read_assembled(glyphs), "p\nTitle\nBody\nr\nq\ns");
}

TEST(PageAssembly, UpsideDownAndSidewaysPagesReadInTheirOwnFrame) {
    std::vector<TextGlyph> glyphs;
    add_word(glyphs, "down", {300, 300}, {-1, 0});   // upside down, starting at the right
    add_word(glyphs, "under", {300, 314}, {-1, 0});  // the next line lies higher up
    EXPECT_EQ(read_assembled(glyphs), "under\ndown");
}

TEST(PageAssembly, EmptyPageGivesEmptyText) {
    auto text = assemble_page_text({}, kPage);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->empty());
}

// A span "ab" under the replacement text, then the same glyphs again outside
// the span, then "c".
CapturedText drawn_twice(const std::string& replacement) {
    TextDevice device({});
    const Matrix page{1, 0, 0, -1, 0, 400};
    const auto show = [&](const char* text, double x) {
        fixtures::FakeGlyph g;
        g.text = text;
        device.capture_glyph(g, page, {0.01, 0, 0, 0.01, x, 200}, DrawMode::Fill);
    };
    device.begin_marked_content("Span", std::nullopt);
    device.begin_replacement_text(replacement);
    show("a", 10);
    show("b", 15);
    device.end_marked_content();
    show("a", 10);
    show("b", 15);
    show("c", 20);
    return device.finish();
}

TEST(PageAssembly, CopyOfAReplacementSourceStandsForTheReplacementToo) {
    auto text = page_text_from_capture(drawn_twice("X"), kPage);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(join_text_runs(*text, 0, text->size()), "Xc");
    auto blank = page_text_from_capture(drawn_twice(""), kPage);
    ASSERT_TRUE(blank.has_value());
    EXPECT_EQ(join_text_runs(*blank, 0, blank->size()), "c");
}

TEST(PageAssembly, MixedSpanFailsTheExtraction) {
    CapturedText captured;
    captured.mixed_span = true;
    auto text = page_text_from_capture(std::move(captured), kPage);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error(),
              "a replacement text span mixes included and excluded content; disable the "
              "exclusions to count this page");
}

}  // namespace
}  // namespace ts::text
