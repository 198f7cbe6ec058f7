// Paths painted with a tiling pattern whose cell shows text: the cell is
// redacted wherever a painted tile lies under a mark, in both passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/stream.hpp"
#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::run_interpreter;
using testing::RunOptions;

// Object 20: a 100 × 50 cell repeated every 100 × 50 from (0, 0), showing
// "AB" at (10, 20) in the cell.
cos::Document pattern_document() {
    return testing::open_annotated(
        {""}, {{20, testing::stream_body("/Type /Pattern /PatternType 1 /PaintType 1 "
                                         "/TilingType 1 /BBox [0 0 100 50] /XStep 100 /YStep 50 "
                                         "/Resources << /Font << /F1 << /Type /Font /Subtype "
                                         "/Type1 /BaseFont /Helvetica >> >> >>",
                                         "BT /F1 20 Tf 10 20 Td (AB) Tj ET")}});
}

// Maps the name P1 to the pattern, object 20.
const std::string kPatternResources = "<< /Pattern << /P1 20 0 R >> >>";
// The rectangle of 300 × 100 covers three columns and two rows of the cell, six tiles in all.
const std::string kPaint = "/Pattern cs /P1 scn 0 0 300 100 re f";

// The decoded content of the single copy, or a short text saying why there is none. Such a text
// holds no "(B)", so the check for the remaining glyph fails and shows the reason.
std::string cell_content(const cos::Document& document, const RedactedContent& content) {
    if (content.redacted_patterns.size() != 1) return "no copy";
    const cos::SharedObject copy =
        cos::get_object(document, content.redacted_patterns.front().second.number);
    if (copy->as_stream() == nullptr) return "no stream";
    const auto bytes = cos::decode_stream(*copy->as_stream(), cos::kFullDecodeLimit);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "undecodable";
}

TEST(TilingPatternRedaction, TheCellLosesWhatAnyPaintedTileShowsUnderTheMark) {
    // The mark lies over the "A" of the tile at (100, 50), not of the first.
    cos::Document document = pattern_document();
    // Moved back by one step each way this is 8..22 by 18..42 in the cell. At 20 points
    // Helvetica's "A" is about 13.3 wide, so it spans 10 to 23.3 and is hit, while "B" starts
    // beyond the mark.
    const std::vector<cos::Rect> marks{{108, 68, 122, 92}};
    const testing::InterpreterRun run =
        run_interpreter(document, {kPaint}, {.marks = marks, .resources = kPatternResources});
    ASSERT_EQ(run.content.redacted_patterns.size(), 1u);
    const std::string name = run.content.redacted_patterns.front().first;
    EXPECT_EQ(name, "TSRedacted1");
    // The copy is chosen directly before the path, and the Q after it brings the former pattern
    // back for what follows.
    EXPECT_NE(run.stream(0).find("/" + name + " scn\n0 0 300 100 re\nf\nQ"), std::string::npos)
        << run.stream(0);
    const std::string cell = cell_content(document, run.content);
    EXPECT_EQ(cell.find("(AB)"), std::string::npos) << cell;
    EXPECT_NE(cell.find("(B)"), std::string::npos) << cell;
    // Six tiles show the "A", but the cell is rewritten once, so one glyph is counted.
    EXPECT_EQ(run.report.glyphs_removed, 1u);

    // The count over the same content finds the glyph; over the written
    // content, which paints with the copy, nothing.
    cos::Document counted = pattern_document();
    // A fresh document, because the first run has already added its copy to the other one.
    EXPECT_EQ(run_interpreter(counted, {kPaint},
                              {.marks = marks, .count_only = true, .resources = kPatternResources})
                  .content.found_count,
              1u);
    // The written content refers to the copy by its new name, so the resources must map that name
    // to the object the first run added.
    RunOptions again{
        .marks = marks,
        .count_only = true,
        .resources = "<< /Pattern << /P1 20 0 R /" + name + " " +
                     std::to_string(run.content.redacted_patterns.front().second.number) +
                     " 0 R >> >>"};
    EXPECT_EQ(run_interpreter(document, {run.stream(0)}, again).content.found_count, 0u);
}

TEST(TilingPatternRedaction, PatternsAwayFromTheMarksOrWithNothingUnderThemStay) {
    struct Case {
        std::string name;
        std::string content;
        cos::Rect mark;
    };
    // The second mark does lie on the first tile, but below the baseline at 20 and to the right of
    // the text. In the third it lies right over the "A", yet "0 g" has replaced the pattern before
    // the fill, so the cell is not painted.
    const std::vector<Case> cases = {
        {"painted away from the mark", kPaint, {400, 400, 450, 450}},
        {"nothing of the cell under the mark", kPaint, {60, 0, 95, 15}},
        {"a fill colour chosen again", "/Pattern cs /P1 scn 0 g 0 0 300 100 re f", {8, 18, 22, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = pattern_document();
        const testing::InterpreterRun run = run_interpreter(
            document, {c.content}, {.marks = {c.mark}, .resources = kPatternResources});
        EXPECT_TRUE(run.content.redacted_patterns.empty());
        EXPECT_EQ(run.report.glyphs_removed, 0u);
    }
}

}  // namespace
}  // namespace ts::redact
