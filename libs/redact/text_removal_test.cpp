// Glyph placement and the TJ rebuild of the redaction interpreter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::run_interpreter;
using testing::RunOptions;

// One glyph "A" whose advance is the given width in thousandths.
std::string one_width_font(int width) {
    // Code 65 is "A". The cases select this font as /W.
    return "<< /Font << /W << /Type /Font /Subtype /Type1 /BaseFont /Custom /FirstChar 65 "
           "/LastChar 65 /Widths [" +
           std::to_string(width) + "] >> >> >>";
}

// The cases are filled in by position, so new members belong at the end or every case must change.
struct TextCase {
    const char* name;
    std::string content;
    std::vector<cos::Rect> marks;
    std::string resources = "<< >>";
    std::string expected;  // the new stream, or "unchanged"
    std::uint64_t removed = 0;
};

// Helvetica widths: H 722, e 556, l 222, o 556, A 667, B 667, space 278.
TEST(TextRemoval, CutsGlyphsAndKeepsTheRestInPlace) {
    // In the first case H and e end at 112.78, so the two l span 112.78 to 117.22 and the mark
    // stays clear of e and o; two advances of 222 give -444. Horizontal scaling 50 puts B at
    // 103.335 to 106.67, yet the number stays the unscaled -667. Under the rotation A covers y 100
    // to 106.67, so a mark up to 106 does not reach B. Spacing 200 at size 0 puts the three
    // origins at 250, 450 and 650, so only the first is marked.
    const std::vector<TextCase> cases = {
        {"both l of Hello",
         "BT /F1 10 Tf 100 100 Td (Hello) Tj ET",
         {{112.9, 95, 117.1, 110}},
         "<< >>",
         "BT\n/F1 10 Tf\n100 100 Td\n[(He) -444 (o)] TJ\nET\n",
         2},
        {"character spacing joins the number",
         "BT /F1 10 Tf 1 Tc 100 100 Td (Hello) Tj ET",
         {{113.9, 95, 119.1, 110}},
         "<< >>",
         "BT\n/F1 10 Tf\n1 Tc\n100 100 Td\n[(He) -644 (o)] TJ\nET\n",
         2},
        {"A -250 B all removed",
         "BT /F1 10 Tf 100 100 Td [(A) -250 (B)] TJ ET",
         {{90, 90, 200, 120}},
         "<< >>",
         "BT\n/F1 10 Tf\n100 100 Td\n[-1584] TJ\nET\n",
         2},
        {"removed space carries its word spacing",
         "BT /F1 10 Tf 5 Tw 100 100 Td (A B) Tj ET",
         {{107, 95, 109.2, 110}},
         "<< >>",
         "BT\n/F1 10 Tf\n5 Tw\n100 100 Td\n[(A) -778 (B)] TJ\nET\n",
         1},
        {"double quote writes its spacing first",
         "BT /F1 10 Tf 100 100 Td 2 1 (AB) \" ET",
         {{90, 95, 107, 110}},
         "<< >>",
         "BT\n/F1 10 Tf\n100 100 Td\n2 Tw\n1 Tc\nT*\n[-767 (B)] TJ\nET\n",
         1},
        {"single quote moves first",
         "BT /F1 10 Tf 12 TL 100 100 Td (AB) ' ET",
         {{107, 80, 120, 95}},
         "<< >>",
         "BT\n/F1 10 Tf\n12 TL\n100 100 Td\nT*\n[(A) -667] TJ\nET\n",
         1},
        {"font size 0 by origin",
         "BT /F1 0 Tf 100 100 Td (AB) Tj ET",
         {{99, 99, 100, 100}},
         "<< >>",
         "BT\n/F1 0 Tf\n100 100 Td\n[] TJ\nET\n",
         2},
        {"font size 0 keeps spacing advances",
         "BT /F1 0 Tf 200 Tc 250 150 Td (ABA) Tj ET",
         {{249, 149, 251, 151}},
         "<< >>",
         "BT\n/F1 0 Tf\n200 Tc\n250 150 Td\n/F1 1 Tf\n[-200000] TJ\n/F1 0 Tf\n[(BA)] TJ\nET\n",
         1},
        {"font size 0 origin outside",
         "BT /F1 0 Tf 100 100 Td (AB) Tj ET",
         {{100.5, 90, 120, 120}},
         "<< >>",
         "unchanged",
         0},
        {"4-unit glyph covered 15 %",
         "BT /W 10 Tf 100 100 Td (A) Tj ET",
         {{103.4, -1000, 200, 1000}},
         one_width_font(400),
         "unchanged",
         0},
        {"4-unit glyph covered 25 %",
         "BT /W 10 Tf 100 100 Td (A) Tj ET",
         {{103, -1000, 200, 1000}},
         one_width_font(400),
         "BT\n/W 10 Tf\n100 100 Td\n[-400] TJ\nET\n",
         1},
        {"10-unit glyph covered 1.1",
         "BT /W 10 Tf 100 100 Td (A) Tj ET",
         {{108.9, -1000, 200, 1000}},
         one_width_font(1000),
         "BT\n/W 10 Tf\n100 100 Td\n[-1000] TJ\nET\n",
         1},
        {"10-unit glyph covered 0.9",
         "BT /W 10 Tf 100 100 Td (A) Tj ET",
         {{109.1, -1000, 200, 1000}},
         one_width_font(1000),
         "unchanged",
         0},
        {"40-unit-tall glyph, lower 2 units",
         "BT /F1 40 Tf 100 100 Td (A) Tj ET",
         {{0, 0, 500, 92}},
         "<< >>",
         "BT\n/F1 40 Tf\n100 100 Td\n[-667] TJ\nET\n",
         1},
        {"40-unit-tall glyph, lower 0.9 units",
         "BT /F1 40 Tf 100 100 Td (A) Tj ET",
         {{0, 0, 500, 90.9}},
         "<< >>",
         "unchanged",
         0},
        {"scaled and rotated by cm",
         "0 1 -1 0 300 100 cm BT /F1 10 Tf (AB) Tj ET",
         {{290, 100, 310, 106}},
         "<< >>",
         "0 1 -1 0 300 100 cm\nBT\n/F1 10 Tf\n[-667 (B)] TJ\nET\n",
         1},
        {"horizontal scaling and rise",
         "BT /F1 10 Tf 50 Tz 20 Ts 100 100 Td (AB) Tj ET",
         {{103.5, 120, 106, 125}},
         "<< >>",
         "BT\n/F1 10 Tf\n50 Tz\n20 Ts\n100 100 Td\n[(A) -667] TJ\nET\n",
         1},
        {"TJ that is not an array",
         "BT /F1 10 Tf (A) TJ ET",
         {{-10, -10, 50, 50}},
         "<< >>",
         "unchanged",
         0},
    };
    for (const TextCase& c : cases) {
        // Each case gets a fresh document and report, so the counts do not add up across cases.
        const auto run = run_interpreter({c.content}, {.marks = c.marks, .resources = c.resources});
        // Comparing the whole stream also checks the operators around the text: they must survive
        // in order, one to a line.
        EXPECT_EQ(run.stream(0), c.expected) << c.name;
        EXPECT_EQ(run.report.glyphs_removed, c.removed) << c.name;
        // An interpreter error could leave a stream "unchanged" as well, so it is ruled out
        // separately.
        EXPECT_FALSE(run.content.error.has_value()) << c.name;
    }
}

// What the rewrite leaves must not be found under a mark by a second pass
// over the written streams. At font size 0 with no font named, a removed
// glyph's advance cannot be written back, so the rest of its line goes too;
// bytes the parser skipped must not come alive in a stream kept as it was.
TEST(TextRemoval, NothingLeftToFindAgainOverTheWrittenStreams) {
    // The streams of one case are read as one continuous content, so a string opened in the first
    // can swallow the second.
    struct RecountCase {
        const char* name;
        std::vector<std::string> streams;
        std::string expected;  // the last stream as written
        std::uint64_t removed;
    };
    // At size 0 the first mark catches an origin at (250, 150). The second is a strip across the
    // full page width.
    const std::vector<cos::Rect> marks{{100, 100, 300, 300}, {0, 700, 612, 720}};
    // In the second case A goes at size 0 before any font is named, so B goes too, although its
    // origin at x 450 is outside both marks. By then size 10 applies, so its advance of 6.67 + 200
    // is written as -20667. The following Td sets the position anew and C is kept. In the third
    // case the second stream lies wholly inside the open string and must be written empty, or its
    // text would be read as real operators next time.
    const std::vector<RecountCase> cases = {
        {"unknown operator, unusable Tf",
         {"                         . V            ", "BTF0 1 / Tf 200 Tc 250 150 Td (AB) Tj ET"},
         "BTF0\n1 / Tf\n200 Tc\n250 150 Td\n[] TJ\nET\n",
         2},
        {"a font named later on the same line, the next line kept",
         {"BT 200 Tc 250 150 Td (A) Tj /F1 10 Tf (B) Tj 0 -100 Td (C) Tj ET"},
         "BT\n200 Tc\n250 150 Td\n[] TJ\n/F1 10 Tf\n[-20667] TJ\n0 -100 Td\n(C) Tj\nET\n",
         2},
        {"a string left open runs on into a stream kept as it was",
         {"BT /F1 10 Tf 150 150 Td (A) Tj (", "150 150 Td (B) Tj ET"},
         "",
         1},
    };
    for (const RecountCase& c : cases) {
        const auto run = run_interpreter(c.streams, {.marks = marks});
        EXPECT_EQ(run.stream(c.streams.size() - 1), c.expected) << c.name;
        EXPECT_EQ(run.report.glyphs_removed, c.removed) << c.name;
        std::vector<std::string> written;
        for (std::size_t i = 0; i < c.streams.size(); ++i) {
            // stream() answers "unchanged" for a stream that was not rewritten, so the original
            // text is put in to rebuild what a file would hold.
            written.push_back(run.content.new_streams[i] ? run.stream(i) : c.streams[i]);
        }
        // The second pass uses the same marks and only counts, so any glyph it finds is one the
        // first pass left under a mark.
        const auto recount = run_interpreter(written, {.marks = marks, .count_only = true});
        EXPECT_EQ(recount.content.found_count, 0u) << c.name;
    }
}

TEST(TextRemoval, CompositeFontsAreCutAtCodeBoundaries) {
    // Two-byte codes of 1000 units each: the second code goes whole.
    const std::string resources =
        "<< /Font << /C << /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H "
        "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /DW 1000 >>] >> "
        ">> >>";
    // At size 10 the codes span x 100 to 110, 110 to 120 and 120 to 130, and the mark lies within
    // the second.
    const auto run = run_interpreter({"BT /C 10 Tf 100 100 Td <000100020003> Tj ET"},
                                     {.marks = {{111, 95, 119, 110}}, .resources = resources});
    // The removed advance of 10 units is -1000 at size 10; the codes on both sides keep their two
    // bytes each.
    EXPECT_EQ(run.stream(0), "BT\n/C 10 Tf\n100 100 Td\n[<0001> -1000 <0003>] TJ\nET\n");
    EXPECT_EQ(run.report.glyphs_removed, 1u);
}

TEST(TextRemoval, CountOnlyCountsAndKeeps) {
    const auto run = run_interpreter({"BT /F1 10 Tf 100 100 Td (ABC) Tj ET"},
                                     {.marks = {{90, 90, 200, 120}}, .count_only = true});
    // Found glyphs are counted in the content result, while the report of removals stays equal to
    // a fresh one.
    EXPECT_EQ(run.content.found_count, 3u);
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.report, RedactionReport{});
}

// No marks are given here: setting the region alone switches the test from marks to visibility.
TEST(TextRemoval, HiddenTextWhenSanitizing) {
    const cos::Rect page{0, 0, 200, 200};
    const auto sanitize = [&](const std::string& content) {
        // The hook captures the page box by reference, which holds because it runs before
        // run_interpreter returns.
        return run_interpreter({content}, {.setup = [&](RedactionContext& context) {
                                   context.hidden_text_region = page;
                               }});
    };
    EXPECT_EQ(sanitize("BT /F1 10 Tf 3 Tr 50 50 Td (A) Tj ET").report.glyphs_removed, 1u);
    EXPECT_EQ(sanitize("BT /F1 10 Tf 7 Tr 50 50 Td (A) Tj ET").report.glyphs_removed, 1u);
    // The whole glyph lies to the right of the region, which ends at x 200.
    EXPECT_EQ(sanitize("BT /F1 10 Tf 300 50 Td (A) Tj ET").report.glyphs_removed, 1u);
    // The glyph spans 195 to 201.67, so part of it is still visible and it stays.
    EXPECT_EQ(sanitize("BT /F1 10 Tf 195 50 Td (A) Tj ET").report.glyphs_removed, 0u);
    // The rendering mode is not rounded: 2.9 does not count as the invisible mode 3.
    EXPECT_EQ(sanitize("BT /F1 10 Tf 2.9 Tr 50 50 Td (A) Tj ET").report.glyphs_removed, 0u);
}

TEST(TextRemoval, VerticalFontsAreReported) {
    // The character map has to be an object of the document, because the font refers to it as 20 0
    // R. Its /WMode is written as the real number 1.0, which must count as vertical just like an
    // integer 1.
    cos::Document document = testing::open_annotated(
        {""}, {{20, "<< /Type /CMap /WMode 1.0 /Length 0 >>\nstream\n\nendstream"}});
    const std::string identity_v =
        "<< /Font << /V << /Subtype /Type0 /Encoding /Identity-V >> >> >>";
    const std::string cmap_stream = "<< /Font << /V << /Subtype /Type0 /Encoding 20 0 R >> >> >>";
    const std::string horizontal =
        "<< /Font << /V << /Subtype /Type0 /Encoding /Identity-H >> >> >>";
    const std::string content = "BT /V 10 Tf 100 100 Td <0001> Tj ET";
    // The mark is nowhere near the text, so the flag cannot come from a glyph being hit.
    const cos::Rect far_away{500, 500, 510, 510};
    EXPECT_TRUE(run_interpreter(document, {content}, {.marks = {far_away}, .resources = identity_v})
                    .content.vertical_text);
    EXPECT_TRUE(
        run_interpreter(document, {content}, {.marks = {far_away}, .resources = cmap_stream})
            .content.vertical_text);
    // The same content and mark with a horizontal encoding show that the writing direction alone
    // sets the flag.
    EXPECT_FALSE(
        run_interpreter(document, {content}, {.marks = {far_away}, .resources = horizontal})
            .content.vertical_text);
    // Without marks no glyph would be cut, so there is nothing to report.
    EXPECT_FALSE(
        run_interpreter(document, {content}, {.resources = identity_v}).content.vertical_text);
    // A counting pass rewrites nothing, so it leaves the flag unset even with a mark and a
    // vertical font.
    EXPECT_FALSE(run_interpreter(document, {content},
                                 {.marks = {far_away}, .count_only = true, .resources = identity_v})
                     .content.vertical_text);
}

}  // namespace
}  // namespace ts::redact
