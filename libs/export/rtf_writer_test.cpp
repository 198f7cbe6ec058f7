/*
 * Compares exported documents with exact strings, so a changed space or order of control words
 * fails here, and feeds rtf_escape raw UTF-8 bytes on its own. The pages pass through the real
 * layout, so a change in paragraph or table detection can fail these tests too.
 */
#include "export/rtf_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "export/testing/export_fixtures.hpp"

namespace ts::export_ {
namespace {

using testing::grid_runs;
using testing::image_at;
using testing::letter_page;
using testing::run_at;

constexpr std::string_view kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\n";

std::string rtf_of(const std::vector<ExportPage>& pages) {
    return testing::text_of(export_rtf(pages));
}

ExportRun coloured(std::string text, double top, RgbColor color) {
    ExportRun run = run_at(std::move(text), 72, top, 100);
    run.color = color;
    return run;
}

TEST(ExportRtf, HeadColoursAndParagraphs) {
    // No pages still give a complete document: the head and its closing brace.
    EXPECT_EQ(rtf_of({}), std::string(kHead) + "}");
    ExportRun bold = run_at("plain", 72, 700, 100, 10.5);
    bold.bold = bold.italic = true;
    // Both sizes end as \fs21: 10.5 doubles to exactly 21, and 10.26 doubles to 20.52, which
    // rounds up.
    EXPECT_EQ(rtf_of({letter_page({bold, run_at("small", 72, 680, 100, 10.26)})}),
              std::string(kHead) + "{\\pard\\fs21\\b\\i plain\\par}\n{\\pard\\fs21 small\\par}\n}");
    // Red, blue, red: two colours, used as 1, 2, 1; black takes none. The
    // four lines make one paragraph, the first piece in its own style.
    const std::string rtf =
        rtf_of({letter_page({coloured("r", 700, {1, 0, 0}), coloured("b", 680, {0, 0, 1}),
                             coloured("r2", 660, {1, 0.001, 0}), coloured("k", 640, {0, 0, 0})})});
    // The blanks after r, b and r2 belong to the piece texts; the writer adds only the one before
    // each text.
    EXPECT_EQ(rtf, std::string(kHead) +
                       "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
                       "{\\pard\\fs22\\cf1 r {\\fs22\\cf2 b }{\\fs22\\cf1 r2 }{\\fs22 k}\\par}\n}");
    // A NaN size has to become 0, as converting NaN straight to an integer is undefined.
    EXPECT_NE(rtf_of({letter_page({run_at("x", 72, 700, 100, NAN)})}).find("\\pard\\fs0 x"),
              std::string::npos);
}

TEST(ExportRtf, TablesPicturesAndPageBreaks) {
    auto runs = grid_runs({{"a", "b", "c"}, {"d", "e", "f"}}, {72, 144, 216}, 700);
    // The detector adds its tolerance of 4 to the rightmost edge, and 288 * 20 is the 5760
    // expected below.
    runs[2].x1 = 284;  // the right edge at 288
    // Reaches from 72 to 200, across the column at 144 but short of 216, so it spans two columns
    // and its row has no \cellx2880. This row is also the third, the fewest that make a table.
    runs.push_back(run_at("two wide", 72, 660, 200));
    runs.push_back(run_at("z", 216, 660, 240));
    const std::vector<ExportPage> pages = {letter_page(runs),
                                           letter_page({}, {image_at(72, 100, 200, 200)})};
    EXPECT_EQ(rtf_of(pages),
              std::string(kHead) +
                  "\\trowd\\trgaph108\\cellx2880\\cellx4320\\cellx5760{\\intbl\\fs22 a}\\cell"
                  "{\\intbl\\fs22 b}\\cell{\\intbl\\fs22 c}\\cell\\row\n"
                  "\\trowd\\trgaph108\\cellx2880\\cellx4320\\cellx5760{\\intbl\\fs22 d}\\cell"
                  "{\\intbl\\fs22 e}\\cell{\\intbl\\fs22 f}\\cell\\row\n"
                  "\\trowd\\trgaph108\\cellx4320\\cellx5760{\\intbl\\fs22 two wide}\\cell"
                  "{\\intbl\\fs22 z}\\cell\\row\n\\page\n}");
}

TEST(RtfEscape, BracesBackslashesAndUnicode) {
    EXPECT_EQ(rtf_escape("{\\}"), "\\{\\\\\\}");
    EXPECT_EQ(rtf_escape("\xE2\x82\xAC"), "\\u8364?");
    // U+FFFD is 65533, and 65533 - 65536 is -3.
    EXPECT_EQ(rtf_escape("\xC3\xA9\xEF\xBF\xBD"), "\\u233?\\u-3?");
    EXPECT_EQ(rtf_escape("\xF0\x9F\x98\x80"), "\\u-10179?\\u-8704?");
    // The explicit length of 9 keeps the final NUL in the input, so that its removal is tested as
    // well.
    EXPECT_EQ(rtf_escape(std::string("a\x01\x7F\tb\n\rc\0", 9)), "a\tb\n\rc");
    EXPECT_EQ(rtf_escape("\xEF\xBF\xBE\xEF\xBF\xBF"), "");
}

}  // namespace
}  // namespace ts::export_
