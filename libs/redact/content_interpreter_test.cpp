// The interpreter's state across streams, its operator table, the hidden
// optional-content pass and the writing of changed streams.
#include "redact/content_interpreter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_parser.hpp"
#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::run_interpreter;

// With the identity matrix this spans x 40 to 60 and y 0 to 20, so the shapes below that begin at
// x 40 or 45 are hit, while those ending at x 10 or starting at 100 and beyond stay clear.
const cos::Rect kMarkRect{40, 0, 60, 20};

// The first rectangle lands at x 200 under the doubled matrix and misses. The Q in the second
// stream must pop the state saved in the first: then the second rectangle covers 40 to 50 and is
// hit, whereas a matrix still doubled would put it at 80 to 100.
TEST(ContentInterpreter, StateFlowsAcrossStreamsAndOnlyChangedOnesAreWritten) {
    const auto run = run_interpreter({"q 2 0 0 2 0 0 cm 100 0 10 10 re f", "Q 40 0 10 10 re f"},
                                     {.marks = {kMarkRect}});
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.stream(1), "Q\n");
    EXPECT_EQ(run.report.paths_removed, 1u);
}

// The matrix maps the unit square to 0 to 100 on both axes, right across the mark, yet both Do
// operators stay and no counter moves.
TEST(ContentInterpreter, XObjectsAreDrawnAsTheyWere) {
    const auto run =
        run_interpreter({"q 100 0 0 100 0 0 cm /Im0 Do Q /Fm0 Do"}, {.marks = {kMarkRect}});
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.report, RedactionReport{});
}

// With nothing saved, Q leaves the doubled matrix in force, so x 20 becomes 40 and the rectangle
// is removed. Had Q gone back to the identity, it would lie at 20 to 30 and stay. The Q itself is
// still written.
TEST(ContentInterpreter, UnmatchedRestoreChangesNothing) {
    const auto run = run_interpreter({"2 0 0 2 0 0 cm Q 20 0 10 10 re f"}, {.marks = {kMarkRect}});
    EXPECT_EQ(run.stream(0), "2 0 0 2 0 0 cm\nQ\n");
}

// The operands of "m" end the first stream and its operator opens the second. Nothing is under the
// mark, but moving the whole operation into the second stream forces both to be written anew.
TEST(ContentInterpreter, OperationCrossingStreamsIsWrittenIntoTheLast) {
    const auto run = run_interpreter({"BT ET 10 20", "m 30 40 l S"}, {.marks = {kMarkRect}});
    EXPECT_EQ(run.stream(0), "BT\nET\n");
    EXPECT_EQ(run.stream(1), "10 20 m\n30 40 l\nS\n");
}

TEST(ContentInterpreter, CommentsRunningAcrossStreamsStayComments) {
    const auto second = run_interpreter({"45 5 m % open", "still comment\n50 5 l 50 10 l f"},
                                        {.marks = {kMarkRect}});
    // The path begun in the first stream goes with its painting.
    EXPECT_EQ(second.stream(0), "%");
    // The first stream still ends in an open comment, so this one has to start with a line break;
    // otherwise whatever followed would be swallowed by that comment.
    EXPECT_EQ(second.stream(1), "\n");
    const auto first =
        run_interpreter({"45 5 5 5 re f % open", "comment\n1 0 0 RG"}, {.marks = {kMarkRect}});
    // The second stream is kept byte for byte and begins with the word "comment". The lone percent
    // sign keeps that word inside a comment instead of letting it be read as an operator.
    EXPECT_EQ(first.stream(0), "%");
    EXPECT_EQ(first.stream(1), "unchanged");
}

TEST(ContentInterpreter, PathPaintedInALaterStreamIsMeasuredWhole) {
    const auto inside = run_interpreter({"40 0 m 60 0 l 60 20 l", "h f"}, {.marks = {kMarkRect}});
    EXPECT_EQ(inside.stream(0), "");
    EXPECT_EQ(inside.stream(1), "");
    EXPECT_EQ(inside.report.paths_removed, 1u);
    // BT ends a path that was never painted. It is held back until then and so comes out in the
    // second stream, which marks both streams as changed.
    const auto open = run_interpreter({"0 0 m 10 0 l", "BT ET"}, {.marks = {kMarkRect}});
    EXPECT_EQ(open.stream(0), "");
    EXPECT_EQ(open.stream(1), "0 0 m\n10 0 l\nBT\nET\n");
    // Here no operator follows the path, so the flush after the last operation puts it back where
    // it came from and the stream counts as unchanged.
    const auto last = run_interpreter({"BT ET", "0 0 m 10 0 l"}, {.marks = {kMarkRect}});
    EXPECT_EQ(last.stream(1), "unchanged");
}

TEST(ContentInterpreter, NothingUnderTheMarksChangesNothing) {
    const auto run = run_interpreter({"BT /F1 10 Tf 300 300 Td (Far) Tj ET", "0 0 10 10 re f"},
                                     {.marks = {kMarkRect}});
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.stream(1), "unchanged");
    EXPECT_EQ(run.report, RedactionReport{});
}

TEST(ContentInterpreter, StateOperandsThatAreNotNumbers) {
    // B sits at 106.67 with 100 % scaling and no character spacing.
    const cos::Rect over_b{108, 95, 112, 110};
    // The second Tz has no operand and goes back to 100 %. Left at 50 %, B would span about 103.3
    // to 106.7 and miss the mark.
    const auto scaled =
        run_interpreter({"BT /F1 10 Tf 50 Tz Tz 100 100 Td (AB) Tj ET"}, {.marks = {over_b}});
    EXPECT_EQ(scaled.report.glyphs_removed, 1u);
    const auto spaced =
        run_interpreter({"BT /F1 10 Tf 5 Tc /X Tc 100 100 Td (AB) Tj ET"}, {.marks = {over_b}});
    EXPECT_EQ(spaced.report.glyphs_removed, 1u);
    // One operand that is no number drops the whole Td, so the 5 is not applied alone and the line
    // stays at 100 100.
    const auto moved =
        run_interpreter({"BT /F1 10 Tf 100 100 Td /X 5 Td (AB) Tj ET"}, {.marks = {over_b}});
    EXPECT_EQ(moved.report.glyphs_removed, 1u);
    // TD moves from y 120 to 100 and sets the leading to 20; T* then goes down to 80, inside the
    // mark's 75 to 90.
    const auto leading = run_interpreter({"BT /F1 10 Tf 100 120 Td 0 -20 TD T* (AB) Tj ET"},
                                         {.marks = {{108, 75, 112, 90}}});
    EXPECT_EQ(leading.report.glyphs_removed, 1u);
}

// Reals are read as the rewrite writes them: one no reader takes (a size
// past every float here) is written as 0, so the glyphs it sets at the
// mark are taken there, and the written content counts clean.
TEST(ContentInterpreter, RealsAreReadAsTheyAreWritten) {
    for (const std::string size : {"1.0e999", "1.0e-999", "9.9e300"}) {
        SCOPED_TRACE(size);
        // The square under the mark makes the stream be written anew.
        const auto run = run_interpreter(
            {"BT /F1 " + size + " Tf 45 5 Td (AB) Tj ET 40 0 10 10 re f"}, {.marks = {kMarkRect}});
        const std::string written = run.stream(0);
        ASSERT_NE(written, "unchanged");
        // A second pass over the output, only counting, would find glyphs that the first pass
        // measured elsewhere and let stay.
        const auto counted = run_interpreter({written}, {.marks = {kMarkRect}, .count_only = true});
        EXPECT_EQ(counted.content.found_count, 0u) << written;
    }
}

// The context is built by hand so that its font cache can be looked at after the call. The empty
// resources hold no /Nope, and the default font is stored under that name.
TEST(ContentInterpreter, UnknownFontUsesTheDefaultAndIsCached) {
    RedactionReport report;
    RedactionContext context = new_redaction_context({}, false, report);
    cos::Document document = testing::open_annotated({""}, {});
    const std::vector<cos::Bytes> streams{testing::bytes_of("BT /Nope 10 Tf (A) Tj ET")};
    const RedactedContent result =
        redact_content_stream(document, context, streams, cos::Dictionary{}, {});
    ASSERT_TRUE(context.font_cache.contains("Nope"));
    EXPECT_EQ(context.font_cache.at("Nope")->base_font, "Helvetica");
    EXPECT_FALSE(result.vertical_text);
}

TEST(ContentInterpreter, HiddenOptionalContentIsRemovedWithItsSection) {
    cos::Document document = testing::open_annotated(
        {""}, {{20, "<< /Type /OCG /Name (L) >>"}, {21, "<< /Type /OCG /Name (M) >>"}});
    const auto hide_20 = [](RedactionContext& context) {
        context.remove_hidden_layers = true;
        context.hidden_groups.insert({20, 0});
    };
    const testing::RunOptions options{.resources = "<< /Properties << /L 20 0 R /M 21 0 R >> >>",
                                      .setup = hide_20};
    const auto run = run_interpreter(
        document,
        {"/OC /L BDC (A) Tj /OC /L BDC (B) Tj EMC EMC /OC /M BDC (C) Tj EMC /OC /Z BDC (D) Tj EMC",
         "EMC (E) Tj"},
        options);
    // The inner /L section goes with the outer one and counts once. /M is a visible group and /Z
    // has no entry in /Properties, so both stay.
    EXPECT_EQ(run.hidden_count, 1u);
    EXPECT_EQ(run.stream(0), "/OC /M BDC\n(C) Tj\nEMC\n/OC /Z BDC\n(D) Tj\nEMC\n");
    // Nothing hidden lies in this stream, but removing a section marks every stream as changed,
    // hence the new line breaks.
    EXPECT_EQ(run.stream(1), "EMC\n(E) Tj\n");
    const auto inline_dict = run_interpreter(
        document, {"/OC << /Type /OCMD /OCGs 20 0 R >> BDC (A) Tj EMC (B) Tj"}, options);
    EXPECT_EQ(inline_dict.stream(0), "(B) Tj\n");
    const auto count_only =
        run_interpreter(document, {"/OC /L BDC (A) Tj EMC"},
                        {.count_only = true, .resources = options.resources, .setup = hide_20});
    // Hidden sections have a counter of their own, filled in count-only mode too, and do not add
    // to `found_count`.
    EXPECT_EQ(count_only.hidden_count, 1u);
    EXPECT_EQ(count_only.content.found_count, 0u);
}

// Listing a group in `hidden_groups` is not enough: without `remove_hidden_layers` the pass over
// hidden sections does not run.
TEST(ContentInterpreter, LayersAreKeptWhenNotRemovingThem) {
    cos::Document document = testing::open_annotated({""}, {{20, "<< /Type /OCG >>"}});
    const auto run = run_interpreter(
        document, {"/OC /L BDC (A) Tj EMC"},
        {.resources = "<< /Properties << /L 20 0 R >> >>", .setup = [](RedactionContext& context) {
             context.hidden_groups.insert({20, 0});
         }});
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.hidden_count, 0u);
}

// Parsing fails before a single operation is interpreted. The stream then comes back unchanged, so
// the error is the one sign that the page was not looked at.
TEST(ContentInterpreter, ContentBeyondTheParseBudgetIsAnErrorNotACleanPage) {
    std::string huge;
    huge.reserve(16'000'000);
    for (int i = 0; i < 8'000'000; ++i) huge += "q ";
    const auto run = run_interpreter({huge}, {.marks = {kMarkRect}});
    ASSERT_TRUE(run.content.error.has_value());
    EXPECT_EQ(run.content.error->kind, cos::PdfError::Kind::Syntax);
    EXPECT_EQ(run.content.error->offset, 0u);
    EXPECT_EQ(run.content.error->detail,
              content::ContentError::too_large(content::kParsedContentBudget).message());
    EXPECT_EQ(run.stream(0), "unchanged");
}

// The parser skips the stray parenthesis. Removing the rectangle rewrites the stream from its
// parsed operations, and the parenthesis is not among them.
TEST(ContentInterpreter, UnparsableBytesAreNotCarriedOver) {
    const auto run = run_interpreter({"45 5 5 5 re f ) 1 0 0 RG"}, {.marks = {kMarkRect}});
    EXPECT_EQ(run.stream(0), "1 0 0 RG\n");
}

}  // namespace
}  // namespace ts::redact
