/*
 * Builds small PDFs in memory, opens them in an Engine and checks what a comparison makes of them:
 * word changes, the report, the comments added to the new document, and the boxes where pictures
 * differ. Most tests go from page text to bytes, to an open session, to a CompareSource, and then
 * into diff_documents or compare_documents; the changes of a diff feed the report and the marks.
 * Sources hold the words once read, so tests on stopping and rereading keep the same source, while
 * the short helpers take new ones for each call. Command-line PDF and image tools read the results
 * back, so that the engine's own reader does not vouch for its writer. The last tests work on
 * hand-made words and text runs, with no PDF at all.
 */
#include "engine/compare_documents.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "cos/testing/save_oracle.hpp"
#include "engine/page_words.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"

namespace ts::engine {
namespace {

using testing::open_in;
using testing::shared;

// Eight words each, made to differ in one change of each kind: beta becomes BETA, delta is gone,
// and NEW comes in before theta. One word lost and one gained keep both counts at 8. The words
// between the changes are equal, which keeps the three changes apart; tests below count on exactly
// 3.
constexpr const char* kOldWords = "alpha beta gamma delta epsilon zeta eta theta";
constexpr const char* kNewWords = "alpha BETA gamma epsilon zeta eta NEW theta";

// One page of words on one line and a blue figure at `figure_x`.
std::vector<std::uint8_t> version(const std::string& words, int figure_x,
                                  std::string entries = "/MediaBox [0 0 400 200]") {
    // The page's entries can be replaced as a whole, so a caller that adds /Rotate must give the
    // /MediaBox again.
    render::fixtures::TestPage page;
    page.entries = std::move(entries);
    page.resources = testing::kHelvetica;
    // The figure is 40 by 30 points with its lower edge at y 20, and the text's baseline is at y
    // 150, so moving the figure leaves the words untouched. "0 g" sets the fill back to black
    // before the text. The words go into the PDF string unescaped: a backslash or an unpaired
    // parenthesis in them would change the content stream.
    page.content = "0 0 1 rg " + std::to_string(figure_x) +
                   " 20 40 30 re f 0 g BT /F1 12 Tf 20 150 Td (" + words + ") Tj ET";
    return render::fixtures::make_pdf({page});
}

// An id that isn't open makes value() throw, which fails the test. The source comes with an empty
// word store of its own, so whatever is run on it reads the pages itself.
CompareSource source_of(Engine& engine, DocumentId id) {
    return compare_source(engine, id).value();
}

// Both sources are new and die with the call, so no words carry over from one diff to the next.
std::expected<compare::TextDiff, EngineError> diff_of(Engine& engine, DocumentId old_id,
                                                      DocumentId new_id) {
    return diff_documents(source_of(engine, old_id), source_of(engine, new_id));
}

// No text diff has to come first: the sources hold no words yet, and the comparison reads them
// itself to pair the pages.
std::expected<std::vector<DifferenceBox>, EngineError> boxes_of(Engine& engine, DocumentId old_id,
                                                                DocumentId new_id, float dpi) {
    return compare_documents(source_of(engine, old_id), source_of(engine, new_id), dpi);
}

// Marks the differences found between the two as the Compare tab does.
std::expected<std::uint64_t, EngineError> mark_found(Engine& engine, DocumentId old_id,
                                                     DocumentId new_id) {
    // The diff is a temporary that lives until the end of this whole expression, so the span made
    // from its changes stays valid during the call. Its success isn't tested here; callers use
    // documents that can be compared.
    return mark_differences(engine, new_id, diff_of(engine, old_id, new_id)->changes);
}

// Passes the engine's clock hook on, and gives fixed file names whatever the documents were opened
// as.
std::expected<cos::SharedBytes, EngineError> report_of(Engine& engine, DocumentId old_id,
                                                       DocumentId new_id) {
    return compare_report_document(engine.now_hook, diff_of(engine, old_id, new_id)->changes,
                                   "old.pdf", "new.pdf");
}

// The two ids are set by opening files in `engine`, and members are initialized in the order they
// are declared, so `engine` has to stay first. The versions differ in words and also in the
// figure, which stands at 250 in the old one and at 150 in the new one.
struct TwoVersions {
    Engine engine;
    DocumentId old_id = open_in(engine, shared(version(kOldWords, 250)), "old.pdf");
    DocumentId new_id = open_in(engine, shared(version(kNewWords, 150)), "new.pdf");
};

// Hands back the output without the exit code, so a command that fails shows up only when the
// caller's search of the text comes up empty.
std::string run_output(const std::string& command) {
    return cos::testing::run_command(command).output;
}

TEST(CompareDocuments, TextChangesOfTwoVersions) {
    TwoVersions f;
    const auto diff = diff_of(f.engine, f.old_id, f.new_id);
    ASSERT_TRUE(diff) << diff.error().text();
    // Both counts cover the whole document, changed words included.
    EXPECT_EQ(diff->old_tokens, 8u);
    EXPECT_EQ(diff->new_tokens, 8u);
    ASSERT_EQ(diff->changes.size(), 3u);
    const auto& changes = diff->changes;
    EXPECT_EQ(changes[0].kind, compare::ChangeKind::Replaced);
    EXPECT_EQ(changes[0].old_side.text, "beta");
    EXPECT_EQ(changes[0].new_side.text, "BETA");
    EXPECT_EQ(changes[1].kind, compare::ChangeKind::Deleted);
    EXPECT_EQ(changes[1].old_side.text, "delta");
    EXPECT_EQ(changes[2].kind, compare::ChangeKind::Inserted);
    EXPECT_EQ(changes[2].new_side.text, "NEW");
    // The new word's box lies on the text line, in user space.
    ASSERT_EQ(changes[2].new_side.boxes.size(), 1u);
    // The box is x0, y0, x1, y1. NEW follows seven other words on a line that starts at x 20, so
    // its left edge lies beyond 20. Vertically it has to span at least 151 to 155, just above the
    // baseline at 150; a box measured from the top of the 200-point page would lie near 50 and
    // fail.
    const compare::Box& box = changes[2].new_side.boxes[0];
    EXPECT_GT(box[0], 20);
    EXPECT_LT(box[2], 400);
    EXPECT_LE(box[1], 151);
    EXPECT_GE(box[3], 155);
}

TEST(CompareDocuments, UnknownDocumentsAreRefused) {
    TwoVersions f;
    // Only two documents are open, so 999 names neither of them.
    EXPECT_EQ(compare_source(f.engine, DocumentId{999}).error().kind(),
              EngineError::Kind::NoSuchDocument);
    // Copies the changes out of the temporary diff; a reference to them would dangle after this
    // line. They are real changes, so the refusal below comes from the id and not from having
    // nothing to mark.
    const auto changes = diff_of(f.engine, f.old_id, f.new_id)->changes;
    EXPECT_EQ(mark_differences(f.engine, DocumentId{999}, changes).error().kind(),
              EngineError::Kind::NoSuchDocument);
}

TEST(CompareDocuments, AStoppedProgressStopsEachPass) {
    TwoVersions f;
    const CompareSource old_source = source_of(f.engine, f.old_id);
    const CompareSource new_source = source_of(f.engine, f.new_id);
    // Stopping after the old document's page stops before the new one is read.
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    // Records the report before stopping, so the list shows how far the pass got.
    const auto stop_at_once = [&](std::size_t done, std::size_t total) {
        reports.emplace_back(done, total);
        return false;
    };
    const auto diff = diff_documents(old_source, new_source, stop_at_once);
    ASSERT_FALSE(diff);
    EXPECT_EQ(diff.error().message(), "The comparison was stopped");
    // A single report, page 1 of 1 of the old document; a second pair would mean the new document
    // had been read as well.
    EXPECT_EQ(reports, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}}));
    // The stopped diff left no words in the sources, so this comparison starts by reading text
    // again and is stopped at its first report.
    const auto boxes = compare_documents(old_source, new_source, 72, stop_at_once);
    ASSERT_FALSE(boxes);
    EXPECT_EQ(boxes.error().message(), "The comparison was stopped");
    // Each pass counts its own pages when nothing stops it.
    reports.clear();
    const auto count_only = [&](std::size_t done, std::size_t total) {
        reports.emplace_back(done, total);
        return true;
    };
    ASSERT_TRUE(diff_documents(old_source, new_source, count_only));
    // Two passes of one page each give 1 of 1 twice. A count running over both documents would
    // give 1 of 2 and then 2 of 2.
    EXPECT_EQ(reports, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {1, 1}}));
}

// The picture pass pairs pages by the words the text pass read: a source
// keeps them once read in full, and its copies read them from there, each
// page still reported; a pass that was stopped keeps nothing.
TEST(CompareDocuments, WordsReadInFullServeTheLaterPasses) {
    TwoVersions f;
    const CompareSource old_source = source_of(f.engine, f.old_id);
    const CompareSource new_source = source_of(f.engine, f.new_id);
    // The callback refuses after the document's only page. Even though no page was left to read,
    // the pass counts as stopped and its words are not kept.
    ASSERT_FALSE(document_text_lines(old_source, [](std::size_t, std::size_t) { return false; }));
    EXPECT_FALSE(old_source.words->tokens);
    // The first pass to run to its end, which fills the word stores of both sources.
    ASSERT_TRUE(diff_documents(old_source, new_source));
    ASSERT_TRUE(old_source.words->tokens);
    EXPECT_EQ(old_source.words->tokens->size(), 8u);

    // A copy over bytes that hold no page any more still has the words.
    CompareSource copy = old_source;
    // Copying the source copied the pointer to its words, so both share one store, while the bytes
    // are replaced in the copy alone. With no bytes to read, the eight words below can come only
    // from that store.
    copy.file_bytes = shared(std::vector<std::uint8_t>{});
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    const auto words = document_text_lines(copy, [&](std::size_t done, std::size_t total) {
        reports.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(words);
    ASSERT_EQ(words->size(), 8u);
    EXPECT_EQ((*words)[1].text, "beta");
    EXPECT_EQ(reports, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}}));
    // A source taken anew reads its words again.
    EXPECT_FALSE(source_of(f.engine, f.old_id).words->tokens);
}

TEST(CompareDocuments, ASourceKeepsReadingTheBytesItWasTakenFrom) {
    TwoVersions f;
    // Taken before the session closes, since afterwards the id would no longer give a source. The
    // source shares ownership of the file's bytes, which keeps them alive once the session is
    // gone. The old document has to stay open, as its source is taken after the closing.
    const CompareSource before = source_of(f.engine, f.new_id);
    close_session(f.engine, f.new_id);
    const auto diff = diff_documents(source_of(f.engine, f.old_id), before);
    ASSERT_TRUE(diff) << diff.error().text();
    EXPECT_EQ(diff->changes.size(), 3u) << "a document closed meanwhile is still compared";
}

TEST(CompareDocuments, TheReportListsTheCountsAsPdftotextReadsThem) {
    TwoVersions f;
    const auto report = report_of(f.engine, f.old_id, f.new_id);
    ASSERT_TRUE(report) << report.error().text();
    // The first star opens the expected value and the second the shared bytes it holds.
    EXPECT_EQ(cos::testing::qpdf_check(**report).exit_code, 0);
    // The file has to outlive the command that reads it, so it is a named object and not a
    // temporary.
    const cos::testing::TempFile file(**report);
    const std::string text = run_output("pdftotext -layout '" + file.path().string() + "' -");
    EXPECT_NE(text.find("Compare Report"), std::string::npos) << text;
    // The summary counts by kind: beta to BETA is the one replaced, NEW the one inserted, delta
    // the one deleted.
    EXPECT_NE(text.find("3 changes: 1 replaced, 1 inserted, 1 deleted."), std::string::npos)
        << text;
    EXPECT_NE(text.find("Old: delta"), std::string::npos) << text;
}

TEST(CompareDocuments, TheReportDrawsOtherScriptsInAnEmbeddedFace) {
    // Words of changes as the text layer hands them over: Greek, Cyrillic,
    // Arabic, and a snowman no built-in face has. pdftotext wraps the Arabic
    // in embedding marks of its own.
    compare::TextChange change;
    // This change is made by hand, without boxes or positions: the report needs just the kind and
    // the texts of the two sides.
    change.kind = compare::ChangeKind::Replaced;
    change.old_side.text = "\u03bb\u03cc\u03b3\u03bf\u03c2 \u0441\u043b\u043e\u0432\u043e \u2603";
    change.new_side.text = "\u0643\u0644\u0645\u0629";
    // The temporary Engine lasts until the call returns, and the span covers the single change
    // without copying it.
    const auto report =
        compare_report_document(Engine{}.now_hook, std::span(&change, 1), "old.pdf", "new.pdf");
    ASSERT_TRUE(report) << report.error().text();
    EXPECT_EQ(cos::testing::qpdf_check(**report).exit_code, 0);
    const cos::testing::TempFile file(**report);
    const std::string text = run_output("pdftotext -enc UTF-8 '" + file.path().string() + "' -");
    // The Greek and Cyrillic are looked for together with their "Old: " label and the snowman's
    // replacement, U+2603 written out as [U+2603]. The Arabic word is looked for without a label,
    // because of the marks pdftotext puts around it. The last string is the report's own note
    // explaining such replacements.
    for (const std::string_view words :
         {"Old: \u03bb\u03cc\u03b3\u03bf\u03c2 \u0441\u043b\u043e\u0432\u043e [U+2603]",
          "\u0643\u0644\u0645\u0629",
          "Characters none of the built-in fonts can draw are written as [U+XXXX]"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in " << text;
    // The extracted text doesn't tell which face draws it, so the font list is read too. The names
    // are searched for within the output, which leaves room for a subset prefix before them.
    const std::string fonts = run_output("pdffonts '" + file.path().string() + "'");
    EXPECT_NE(fonts.find("Inter-Regular"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("NotoSansArabic-Regular"), std::string::npos) << fonts;
}

TEST(CompareDocuments, MarkingAddsOneStepOfCommentsAnIndependentReaderFinds) {
    TwoVersions f;
    const auto added = mark_found(f.engine, f.old_id, f.new_id);
    ASSERT_TRUE(added) << added.error().text();
    // One comment per change: highlights on BETA and NEW, which have words in the new document,
    // and a note for delta, which has none there.
    EXPECT_EQ(*added, 3u);
    Session& session = *find_session(f.engine, f.new_id);
    // A single undo has to take back all three comments together.
    ASSERT_EQ(session.undo.size(), 1u) << "one step for all marks";
    const auto saved = save_rewritten(f.engine, f.new_id);
    ASSERT_TRUE(saved) << saved.error().text();
    const cos::testing::TempFile file(**saved);
    const std::string json = run_output("qpdf --json '" + file.path().string() + "'");
    // Whitespace in qpdf's JSON is not fixed: match loosely.
    const auto has = [&](const std::string& pattern) {
        // Searches anywhere in the JSON, so a match shows that some object has the entry, not
        // which one.
        return std::regex_search(json, std::regex(pattern));
    };
    EXPECT_TRUE(has(R"("/Subtype":\s*"/Highlight")")) << json;
    EXPECT_TRUE(has(R"("/Subtype":\s*"/Text")")) << json;
    // In the JSON a quote within a string is written as a backslash and a quote. The pattern's
    // doubled backslash matches that one backslash, so the comment's text reads Replaced: "beta"
    // with "BETA".
    EXPECT_TRUE(has(R"(Replaced: \\"beta\\" with \\"BETA\\")")) << json;
    EXPECT_TRUE(has(R"(Inserted: \\"NEW\\")")) << json;
    EXPECT_TRUE(has(R"(Deleted: \\"delta\\")")) << json;
    // Three different colours have to appear, one pattern for each. The optional 0 accepts a
    // number written as 0.2 or as .2.
    EXPECT_TRUE(has(R"("/C":\s*\[\s*0?\.2,\s*0?\.45,\s*0?\.95\s*\])")) << json;
    EXPECT_TRUE(has(R"("/C":\s*\[\s*0?\.2,\s*0?\.75,\s*0?\.3\s*\])")) << json;
    EXPECT_TRUE(has(R"("/C":\s*\[\s*0?\.9,\s*0?\.25,\s*0?\.25\s*\])")) << json;
    EXPECT_TRUE(has(R"("/Name":\s*"/Note")")) << json;
    // The "u:" is how qpdf's JSON marks a text string, so the comment's author is plain "Compare".
    EXPECT_TRUE(has(R"("/T":\s*"u:Compare")")) << json;
}

TEST(CompareDocuments, ADocumentComparedWithItselfHasNoDifferences) {
    TwoVersions f;
    // The same id is given twice, but as two separate sources, so both sides are read and aligned
    // in the ordinary way.
    const auto diff = diff_of(f.engine, f.new_id, f.new_id);
    ASSERT_TRUE(diff);
    EXPECT_TRUE(diff->changes.empty());
    // The fallback of 99 keeps an error from passing as "no marks": the call has to succeed and
    // return 0.
    EXPECT_EQ(mark_found(f.engine, f.new_id, f.new_id).value_or(99), 0u);
    EXPECT_TRUE(find_session(f.engine, f.new_id)->undo.empty()) << "no step for no marks";
    const auto boxes = boxes_of(f.engine, f.new_id, f.new_id, 72);
    ASSERT_TRUE(boxes);
    EXPECT_TRUE(boxes->empty());
    const auto report = report_of(f.engine, f.new_id, f.new_id);
    ASSERT_TRUE(report);
    const cos::testing::TempFile file(**report);
    // With no changes the report says so in a sentence of its own.
    EXPECT_NE(run_output("pdftotext '" + file.path().string() + "' -")
                  .find("The documents' text is identical."),
              std::string::npos);
}

TEST(CompareDocuments, DeletionsAtTheEndOrWithNoWordsLeft) {
    Engine engine;
    const DocumentId full = open_in(engine, shared(version("one two three", 250)), "a.pdf");
    const DocumentId cut = open_in(engine, shared(version("one two", 250)), "b.pdf");
    // An empty text string: the page and its figure are there, but it holds no words.
    const DocumentId empty = open_in(engine, shared(version("", 250)), "c.pdf");
    const auto diff = diff_of(engine, full, cut);
    ASSERT_TRUE(diff);
    ASSERT_EQ(diff->changes.size(), 1u);
    // The note stands at the new document's last word.
    const auto words = diff_of(engine, cut, cut)->new_tokens;
    EXPECT_EQ(words, 2u);
    // The deleted word leaves nothing on the new side to highlight, yet that side still carries a
    // position, which tells the marking where to put its note.
    ASSERT_TRUE(diff->changes[0].new_side.position);
    EXPECT_EQ(mark_found(engine, full, cut).value_or(0), 1u);
    // All three words are deleted here, and the new document has no word whose place the note
    // could take. The change is then left unmarked without an error. The fallbacks, 0 above and 99
    // here, differ from the expected counts so that a failure can't look like success.
    EXPECT_EQ(mark_found(engine, full, empty).value_or(99), 0u) << "nowhere to put the note";
}

// The bounding box "WxH+X+Y" of the pixels ImageMagick finds different
// between the two renders, in pixels from the top-left.
std::array<int, 4> imagemagick_difference_box(const cos::Bytes& a, const cos::Bytes& b) {
    const cos::testing::TempFile first(a);
    const cos::testing::TempFile second(b);
    const std::string base = first.path().string();
    // At 72 dpi one pixel is one point, so the result can be set beside page coordinates without
    // scaling. The closing 1 draws the first page only.
    run_output("mutool draw -r 72 -o '" + base + ".a.png' '" + first.path().string() + "' 1");
    run_output("mutool draw -r 72 -o '" + base + ".b.png' '" + second.path().string() + "' 1");
    // Subtracts one picture from the other, turns the result gray and drops what differs by less
    // than a tenth of full brightness; %@ then prints the bounds of what remains.
    const std::string geometry = run_output("convert '" + base + ".a.png' '" + base +
                                            ".b.png' -compose difference -composite " +
                                            "-colorspace gray -threshold 10% -format %@ info:");
    std::filesystem::remove(base + ".a.png");
    std::filesystem::remove(base + ".b.png");
    std::smatch m;
    // Output without a geometry gives four zeros, an empty box that the caller has to rule out.
    // The match points into `geometry`, which is why that string is kept in a variable.
    if (!std::regex_search(geometry, m, std::regex(R"((\d+)x(\d+)\+(\d+)\+(\d+))"))) return {};
    const int w = std::stoi(m[1]), h = std::stoi(m[2]), x = std::stoi(m[3]), y = std::stoi(m[4]);
    // From size and offset to corners: 140x30+150+150 becomes {150, 150, 290, 180}.
    return {x, y, x + w, y + h};
}

TEST(CompareDocuments, PictureBoxesCoverWhatImageMagickFinds) {
    // Same words, the figure moved: only pictures differ.
    Engine engine;
    const auto old_bytes = version(kOldWords, 250);
    const auto new_bytes = version(kOldWords, 150);
    const DocumentId old_id = open_in(engine, shared(old_bytes), "old.pdf");
    const DocumentId new_id = open_in(engine, shared(new_bytes), "new.pdf");
    // Equal words first, so that the boxes below can't be put down to a text change.
    EXPECT_TRUE(diff_of(engine, old_id, new_id)->changes.empty());
    const auto boxes = boxes_of(engine, old_id, new_id, 72);
    ASSERT_TRUE(boxes) << boxes.error().text();
    ASSERT_FALSE(boxes->empty());
    // Our boxes in pixels at 72 dpi from the top of the 200-point page.
    std::array<double, 4> ours{1e9, 1e9, -1e9, -1e9};
    // Grows one box around them all; the starting values are inside out, so the first box replaces
    // them. User space counts y upwards and pixels count it downwards, so the edges swap: a figure
    // from y 20 to 50 on the 200-point page lies between 150 and 180 from the top.
    for (const DifferenceBox& box : *boxes) {
        EXPECT_EQ(box.page, 0u);
        ours = {std::min(ours[0], box.rect[0]), std::min(ours[1], 200 - box.rect[3]),
                std::max(ours[2], box.rect[2]), std::max(ours[3], 200 - box.rect[1])};
    }
    const std::array<int, 4> theirs =
        imagemagick_difference_box(cos::Bytes(old_bytes.begin(), old_bytes.end()),
                                   cos::Bytes(new_bytes.begin(), new_bytes.end()));
    // Stops on the empty box of a failed run, against which the comparisons below would mean
    // nothing.
    ASSERT_LT(theirs[0], theirs[2]) << "ImageMagick found the moved figure";
    EXPECT_LE(ours[0], theirs[0]);
    EXPECT_LE(ours[1], theirs[1]);
    EXPECT_GE(ours[2], theirs[2]);
    EXPECT_GE(ours[3], theirs[3]);
    // Whole cells of 8 pixels, no more.
    EXPECT_GT(ours[0], theirs[0] - 8);
    // The figure moved from 250 to 150 and is 40 wide, so the pixels differ from 150 to 290. Cells
    // of 8 counted from the left edge cover 144 to 296, which is 6 too many on either side and
    // within the 8 allowed.
    EXPECT_LT(ours[2], theirs[2] + 8);
}

TEST(CompareDocuments, ResolutionIsHeldAndExtraPagesAndRotationsAreHandled) {
    Engine engine;
    const DocumentId old_id = open_in(engine, shared(version(kOldWords, 250)), "old.pdf");
    const DocumentId new_id = open_in(engine, shared(version(kOldWords, 150)), "new.pdf");
    const auto boxes_at = [&](float dpi) { return boxes_of(engine, old_id, new_id, dpi).value(); };
    // Values outside 18 to 150 give the same boxes as the nearer limit. The inequality after them
    // shows that the resolution does matter between the limits; without it, a comparison that
    // ignored `dpi` would pass.
    EXPECT_EQ(boxes_at(300), boxes_at(150));
    EXPECT_EQ(boxes_at(10), boxes_at(18));
    EXPECT_NE(boxes_at(18), boxes_at(150)) << "cells of a different size";

    // Rotated new page: boxes still inside its page box.
    const DocumentId turned = open_in(
        engine, shared(version(kOldWords, 150, "/MediaBox [0 0 400 200] /Rotate 90")), "t.pdf");
    // Turned by 90 degrees the page shows as 200 wide and 400 high, while its user space stays 400
    // by 200. Boxes left in shown coordinates could reach a y of 400 and break the last bound
    // below.
    const auto rotated = boxes_of(engine, old_id, turned, 72);
    ASSERT_TRUE(rotated);
    ASSERT_FALSE(rotated->empty());
    for (const DifferenceBox& box : *rotated) {
        EXPECT_GE(box.rect[0], 0);
        EXPECT_GE(box.rect[1], 0);
        EXPECT_LE(box.rect[2], 400);
        EXPECT_LE(box.rect[3], 200);
    }
    // A second page only the new document has yields nothing.
    render::fixtures::TestPage page;
    page.entries = "/MediaBox [0 0 400 200]";
    page.content = "0 0 1 rg 10 10 100 100 re f";
    // The copies are made while `page` still has its figure. Its content is emptied later, after
    // the one-page file is built, so 2.pdf gets a first page equal to 1.pdf's and a blank second
    // one.
    std::vector<render::fixtures::TestPage> pages(2, page);
    const DocumentId one = open_in(engine, shared(render::fixtures::make_pdf({page})), "1.pdf");
    page.content = "";
    const DocumentId two =
        open_in(engine, shared(render::fixtures::make_pdf({pages[0], page})), "2.pdf");
    EXPECT_TRUE(boxes_of(engine, one, two, 72)->empty());
}

// Pages of words on one line each and a blue figure at each page's x.
std::vector<std::uint8_t> pages_of(const std::vector<std::pair<std::string, int>>& pages) {
    // The pages come out in the order of the list, each drawn as version() draws its single page.
    std::vector<render::fixtures::TestPage> out;
    for (const auto& [words, figure_x] : pages) {
        render::fixtures::TestPage page;
        page.entries = "/MediaBox [0 0 400 200]";
        page.resources = testing::kHelvetica;
        page.content = "0 0 1 rg " + std::to_string(figure_x) +
                       " 20 40 30 re f 0 g BT /F1 12 Tf 20 150 Td (" + words + ") Tj ET";
        out.push_back(std::move(page));
    }
    return render::fixtures::make_pdf(out);
}

std::vector<compare::DiffToken> words_on_pages(const std::vector<std::string>& pages) {
    // The words are single letters with one space between them, so they start at every second
    // character: "a b" gives "a" at 0 and "b" at 2. Pages count from 0. The boxes stay empty,
    // since these cases turn on the words and their pages.
    std::vector<compare::DiffToken> words;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (std::size_t start = 0; start < pages[p].size(); start += 2)
            words.push_back({pages[p].substr(start, 1), p, {}});
    return words;
}

TEST(PairedPages, TheWordAlignmentPairsThePages) {
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        std::vector<std::string> old_pages, new_pages;
        Pairs pairs;
    };
    // In turn: a page put in, so the later pages shift by one; a page taken out; a page with one
    // of its two words changed, still paired through "c"; and a page rewritten in place. In that
    // fourth case "b" ties old page 1 to new page 2, and of the new pages before it the first is
    // paired with old page 0 while the second has no partner. Last, an old document without pages
    // pairs nothing.
    const Case cases[] = {
        {{"a b", "c d", "e f"}, {"a b", "x y", "c d", "e f"}, {{0, 0}, {1, 2}, {2, 3}}},
        {{"a b", "x y", "c d"}, {"a b", "c d"}, {{0, 0}, {2, 1}}},
        {{"a b", "c d"}, {"a b", "c e"}, {{0, 0}, {1, 1}}},
        {{"a", "b"}, {"z", "y", "b"}, {{0, 0}, {1, 2}}},
        {{}, {"a"}, {}},
    };
    for (const Case& c : cases) {
        // The page counts go in separately because a page without words leaves no trace in the
        // list of words.
        EXPECT_EQ(paired_pages(words_on_pages(c.old_pages), c.old_pages.size(),
                               words_on_pages(c.new_pages), c.new_pages.size()),
                  c.pairs)
            << c.new_pages.size();
    }
}

// One page put in before the second: the pages after it are compared with
// the pages they were, so only the page whose figure moved differs.
TEST(CompareDocuments, AnInsertedPageLeavesTheFollowingPagesPaired) {
    Engine engine;
    const DocumentId old_id = open_in(
        engine, shared(pages_of({{"first page", 50}, {"second page", 50}, {"third page", 50}})),
        "old.pdf");
    // The pairs by words are 0 to 0, 1 to 2 and 2 to 3, and only the last has its figure moved,
    // from 50 to 200. Pairing by number would set the old second page against the inserted one, 50
    // against 300, and report page 1. Box pages are numbered in the new document.
    const DocumentId new_id = open_in(engine,
                                      shared(pages_of({{"first page", 50},
                                                       {"an inserted page", 300},
                                                       {"second page", 50},
                                                       {"third page", 200}})),
                                      "new.pdf");
    const auto boxes = boxes_of(engine, old_id, new_id, 72);
    ASSERT_TRUE(boxes);
    ASSERT_FALSE(boxes->empty());
    for (const DifferenceBox& box : *boxes) EXPECT_EQ(box.page, 3u);
}

// The old version's page, with a red note without an appearance of its own
// at 330, 100.
std::vector<std::uint8_t> version_with_a_note() {
    render::fixtures::PdfBuilder pdf;
    // The page names the tree as its parent and the tree names the page as its kid, so neither can
    // be written first with the other's number known. Reserving the numbers here and filling the
    // objects in at the end breaks the circle.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int note = pdf.add(
        "<< /Type /Annot /Subtype /Text /Rect [330 100 350 120] /C [1 0 0] /Contents (moved) >>");
    // The same drawing as version(kOldWords, 250), so the note is the one thing that sets this
    // page apart from the old one.
    const int content = pdf.add_stream(
        "", std::string("0 0 1 rg 250 20 40 30 re f 0 g BT /F1 12 Tf 20 150 Td (") + kOldWords +
                ") Tj ET");
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 400 200] /Resources " + testing::kHelvetica +
                             " /Contents " + std::to_string(content) + " 0 R /Annots [" +
                             std::to_string(note) + " 0 R] >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    return pdf.finish(catalog);
}

// The pictures are compared as the pages show: a note without an appearance
// of its own is drawn by the one the open builds for it, as in the view.
TEST(CompareDocuments, PicturesShowNotesWithoutAppearancesAsTheViewDoes) {
    Engine engine;
    const DocumentId old_id = open_in(engine, shared(version(kOldWords, 250)), "old.pdf");
    const DocumentId new_id = open_in(engine, shared(version_with_a_note()), "new.pdf");
    const auto boxes = boxes_of(engine, old_id, new_id, 72);
    ASSERT_TRUE(boxes) << boxes.error().text();
    // One box only: the words and figure are the same, so the note alone may differ. The bounds
    // below ask that the box overlap the note's rectangle, which runs from x 330 to 350.
    ASSERT_EQ(boxes->size(), 1u);
    const DifferenceBox& box = boxes->front();
    EXPECT_EQ(box.page, 0u);
    EXPECT_GE(box.rect[2], 330.0) << "the box reaches the note";
    EXPECT_LE(box.rect[0], 350.0);
}

// A line in Helvetica whose code 174 is the fi ligature, U+FB01 by the
// font's ToUnicode.
std::vector<std::uint8_t> ligature_version(const std::string& text) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    // Codes 20 to 7E hex map to the same characters, and AE hex, which is 174, maps to U+FB01. The
    // text read from the page then holds the ligature as a single character.
    const int to_unicode = pdf.add_stream(
        "",
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange "
        "<00> <FF> endcodespacerange 1 beginbfrange <20> <7E> <0020> endbfrange 1 beginbfchar "
        "<AE> <FB01> endbfchar endcmap CMapName currentdict /CMap defineresource pop end end");
    const int content = pdf.add_stream("", "BT /F1 12 Tf 20 150 Td (" + text + ") Tj ET");
    // /Differences chooses the glyph drawn for code 174, while /ToUnicode says what it reads as;
    // the words come from the latter.
    const int page = pdf.add(
        "<< /Type /Page /Parent " + std::to_string(tree) +
        " 0 R /MediaBox [0 0 400 200] /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
        "/BaseFont /Helvetica /Encoding << /Differences [174 /fi] >> /ToUnicode " +
        std::to_string(to_unicode) + " 0 R >> >> >> /Contents " + std::to_string(content) +
        " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    return pdf.finish(catalog);
}

// "difficult" drawn with the fi ligature and with its letters is one word.
TEST(CompareDocuments, ALigatureAndItsLettersAreTheSameWord) {
    Engine engine;
    // Octal 256 is 174, the ligature's code. An octal escape ends after three digits, so the
    // letter behind it stays a letter; a hex escape would have taken the "c" of "cult" as another
    // digit.
    const DocumentId ligature =
        open_in(engine, shared(ligature_version("a dif\256cult \256nd")), "l.pdf");
    const DocumentId letters =
        open_in(engine, shared(ligature_version("a difficult find")), "p.pdf");
    const auto diff = diff_of(engine, ligature, letters);
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->old_tokens, 3u);
    // The message reads the first change, which exists only when the check fails; gtest evaluates
    // it in that case alone.
    EXPECT_TRUE(diff->changes.empty()) << diff->changes[0].old_side.text;
}

TEST(PageTextLines, RunsJoinIntoWordsByLineSpaceAndUnderscores) {
    // Runs in a shown page of 100 x 50 points, unrotated, so user y = 50 - shown y.
    inspect::SummaryPage page;
    page.box = {0, 0, 100, 50};
    page.size = {100, 50};
    // Each run is 5 wide and lies between 10 and 20 from the top, those of the second line too.
    // Only the line numbers given below tell the lines apart.
    const auto run = [](std::string text, float x) {
        render::TextRun r;
        r.text = std::move(text);
        r.bbox = {x, 10, x + 5, 20};
        return r;
    };
    // Twelve runs, then the line each is on, then whether a space comes before it. The flags are
    // set for "x" and "dif" alone; "z" has none, so the blank run before it is what separates it
    // from "y".
    auto text = render::PageText::from_sequences(
        {run("N", 0), run("a", 5), run("m", 10), run("_", 15), run("_", 20), run("x", 30),
         run("y", 0), run(" ", 5), run("z", 40), run("dif", 50), run("\xEF\xAC\x81", 55),
         run("\xEF\xBC\xA1", 60)},
        {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
        {false, false, false, false, false, true, false, false, false, true, false, false});
    ASSERT_TRUE(text) << text.error();
    const std::vector<PageWord> words = page_text_lines(*text, page);
    ASSERT_EQ(words.size(), 6u);
    EXPECT_EQ(words[0].text, "Nam");
    // The union of three runs: x from 0 to 10 + 5, and y from 50 - 20 to 50 - 10.
    EXPECT_EQ(words[0].box, (UserBox{0, 30, 15, 40}));
    EXPECT_EQ(words[1].text, "__") << "a fill-in line stays apart from its label";
    EXPECT_EQ(words[2].text, "x") << "a space before starts a word";
    EXPECT_EQ(words[3].text, "y") << "a new line starts a word";
    EXPECT_EQ(words[4].text, "z") << "a blank run ends a word and is skipped";
    EXPECT_EQ(words[5].text, "diffiA") << "a ligature and a full-width letter in plain letters";
}

}  // namespace
}  // namespace ts::engine
