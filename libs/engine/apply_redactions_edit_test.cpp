// Apply redactions as the engine runs it: on a working copy that replaces
// the session's document, saved whole even when an update is asked for, and
// undone like any other edit.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "base/log.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "redact/redaction_marks.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

// One page with a secret word under a mark and a public word beside it.
std::vector<std::uint8_t> marked_pdf() {
    render::fixtures::PdfBuilder pdf;
    // Catalog and page tree get their numbers first and their content last, because the page must
    // name its parent before the tree can name the page.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    // "Secret" starts at (20, 40) and ends well before x = 100, so it lies inside the mark's box
    // of 10 to 100 by 30 to 70. "Public" starts at x = 150, clear of it.
    const int content = pdf.add_stream(
        "", "BT /F1 20 Tf 20 40 Td (Secret) Tj ET BT /F1 20 Tf 150 40 Td (Public) Tj ET");
    const int mark =
        pdf.add("<< /Type /Annot /Subtype /Redact /Rect [10 30 100 70] /IC [0 0 0] >>");
    const int page = pdf.add(
        "<< /Type /Page /Parent " + std::to_string(tree) +
        " 0 R /MediaBox [0 0 256 128] /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
        "/BaseFont /Helvetica >> >> >> /Contents " +
        std::to_string(content) + " 0 R /Annots [" + std::to_string(mark) + " 0 R] >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    return pdf.finish(catalog);
}

// Finds only text stored as plain bytes, so compressed streams must be inflated before the search.
bool contains(const cos::Bytes& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Applies the mark, checks the saved bytes for the removed word, then undoes the edit.
TEST(ApplyRedactionsEdit, RedactsSavesWholeAndUndoes) {
    const std::vector<std::uint8_t> original = marked_pdf();
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(original));
    const auto applied = apply_to_document(engine, id, edits::ApplyRedactions{});
    ASSERT_TRUE(applied.has_value()) << applied.error().message();
    Session& session = *find_session(engine, id);
    EXPECT_TRUE(redact::read_redaction_marks(*session.document).empty());

    // An update would leave the secret in the original bytes it appends to.
    const auto saved = save_incremental(engine, id);
    ASSERT_TRUE(saved.has_value()) << saved.error().message();
    const cos::Bytes& bytes = **saved;
    // An incremental update would begin with the original file byte for byte, so a differing start
    // proves a full rewrite. The min keeps the range inside a shorter saved file; the two lengths
    // then differ and the ranges compare as unequal.
    EXPECT_FALSE(std::equal(original.begin(), original.end(), bytes.begin(),
                            bytes.begin() + std::min(original.size(), bytes.size())));
    // Rewrites the file with its streams uncompressed and no object streams; otherwise a "Secret"
    // left in compressed data would go unnoticed.
    const cos::Bytes inflated =
        cos::testing::qpdf_transform(bytes, "--qdf --object-streams=disable");
    // With empty output, the check that "Secret" is gone would pass without proving anything.
    ASSERT_FALSE(inflated.empty());
    EXPECT_FALSE(contains(inflated, "Secret"));
    // Shows that page text can be found in this form at all, which gives weight to the missing
    // "Secret", and that the word outside the mark survived.
    EXPECT_TRUE(contains(inflated, "Public"));

    ASSERT_TRUE(undo_edit(engine, id).has_value());
    // The session is looked up again after the undo, and the mark is back in its document.
    EXPECT_EQ(redact::read_redaction_marks(*find_session(engine, id)->document).size(), 1u);
}

// The selection leaves out the file's only page, so there is no mark to apply; the one on that
// page must still be there afterwards.
TEST(ApplyRedactionsEdit, RefusalNamesTheRedactionErrorAndKeepsTheMarks) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(marked_pdf()));
    const auto refused = apply_to_document(engine, id, edits::ApplyRedactions{Pages{3}});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), "there are no redaction marks to apply");
    EXPECT_EQ(redact::read_redaction_marks(*find_session(engine, id)->document).size(), 1u);
}

// One log record kept as owned strings, so it can be read after the logging call has returned.
struct LoggedLine {
    base::LogLevel level;
    std::string target;
    std::string message;
};

// The sink is a plain function that receives only the record, so the lines it collects need a
// place outside any object. RecordedLog clears and reads this same list.
std::vector<LoggedLine>& logged_lines() {
    static std::vector<LoggedLine> lines;
    return lines;
}

void record_log(const base::LogRecord& record) {
    logged_lines().push_back(
        {record.level, std::string(record.target), std::string(record.message)});
}

// Records the log for as long as it lives. Only one should exist at a time, because the list and
// the sink are shared by the whole process.
struct RecordedLog {
    RecordedLog() {
        logged_lines().clear();
        // Info level is needed because the lines about removals are logged at that level.
        base::set_log_sink(record_log, base::LogLevel::info);
    }
    // Takes the sink away and sets the level to warn, so later tests don't add to the list; it
    // doesn't bring back a sink that was set earlier.
    ~RecordedLog() { base::set_log_sink(nullptr, base::LogLevel::warn); }
    // True only for an info line of the removals target whose whole message is equal; part of a
    // message does not match.
    bool has(std::string_view message) const {
        return std::ranges::any_of(logged_lines(), [&](const LoggedLine& line) {
            return line.level == base::LogLevel::info &&
                   line.target == "tessolan_engine::removals" && line.message == message;
        });
    }
    // All recorded messages whatever their level or target, printed when an expectation fails.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const LoggedLine& line : logged_lines()) out.push_back(line.message);
        return out;
    }
};

// The marked page of marked_pdf() with a scan under a corner of its mark
// whose JPEG data are damaged.
std::vector<std::uint8_t> marked_scan_pdf() {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    // The picture covers x 50 to 150 and y 50 to 100, while the mark covers 10 to 100 by 30 to 70.
    // They share only 50 to 100 by 50 to 70, so the picture can't simply be treated as lying under
    // the mark.
    const int content = pdf.add_stream("", "q 100 0 0 50 50 50 cm /Scan Do Q");
    // The two bytes "xx" are not JPEG data, so the pixels can't be decoded.
    const int scan = pdf.add_stream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Filter /DCTDecode",
        "xx");
    const int mark = pdf.add("<< /Type /Annot /Subtype /Redact /Rect [10 30 100 70] >>");
    const int page =
        pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                " 0 R /MediaBox [0 0 256 128] /Resources << /XObject << /Scan " +
                std::to_string(scan) + " 0 R >> >> /Contents " + std::to_string(content) +
                " 0 R /Annots [" + std::to_string(mark) + " 0 R] >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    return pdf.finish(catalog);
}

// Checks the log line of a successful redaction and of a refused one, each starting with the name
// its file was opened under.
TEST(ApplyRedactionsEdit, WhatItRemovesOrRefusesIsLoggedWithTheFileName) {
    // Declared before the engine so that the sink is in place for everything the engine logs.
    const RecordedLog log;
    Engine engine;
    const DocumentId marked = testing::open_in(engine, testing::shared(marked_pdf()), "memo.pdf");
    ASSERT_TRUE(apply_to_document(engine, marked, edits::ApplyRedactions{}).has_value());
    // The six glyphs are the letters of "Secret"; "Public" lies outside the mark and isn't
    // counted.
    EXPECT_TRUE(
        log.has("memo.pdf: applied 1 redaction mark(s) on 1 page(s): removed 6 glyph(s), "
                "0 path(s), 0 image(s) whole, 0 form(s), 0 annotation(s) and 0 form "
                "field(s); blanked 0 image(s) under the marks; clipped 0 path(s)"))
        << ::testing::PrintToString(log.messages());

    const DocumentId scan =
        testing::open_in(engine, testing::shared(marked_scan_pdf()), "scan.pdf");
    const auto refused = apply_to_document(engine, scan, edits::ApplyRedactions{});
    ASSERT_FALSE(refused.has_value());
    // Only the telling part of the message is fixed here; the log check below then requires the
    // user's full message after the file name.
    EXPECT_NE(refused.error().message().find("can't be edited"), std::string::npos);
    EXPECT_TRUE(log.has("scan.pdf: Apply redactions refused: " + refused.error().message()))
        << ::testing::PrintToString(log.messages());
    // The refusal leaves the mark in the document.
    EXPECT_EQ(redact::read_redaction_marks(*find_session(engine, scan)->document).size(), 1u);
}

// A form whose content stream cannot be decoded (damaged Flate data would be
// read as far as it goes, as viewers draw it), drawn over `placed` near the
// mark of marked_pdf().
std::vector<std::uint8_t> marked_damaged_form_pdf(std::string_view placed) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    // The form's box is the unit square, so `placed` alone sets where it lands: the first and
    // fourth numbers are its width and height, the last two its lower left corner.
    const int content = pdf.add_stream("", fmt::format("q {} cm /Fm1 Do Q", placed));
    // The bytes are not JPEG data, so the filter fails. They also serve as a marker that the test
    // can search for in the saved file.
    const int form = pdf.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Filter /DCTDecode", "damaged");
    const int mark = pdf.add("<< /Type /Annot /Subtype /Redact /Rect [10 30 100 70] >>");
    const int page =
        pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                " 0 R /MediaBox [0 0 256 128] /Resources << /XObject << /Fm1 " +
                std::to_string(form) + " 0 R >> >> /Contents " + std::to_string(content) +
                " 0 R /Annots [" + std::to_string(mark) + " 0 R] >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    return pdf.finish(catalog);
}

// A form that can't be read is removed whole wherever it touches the mark. The removal is named to
// the user only when the form reached outside the mark, since more was then lost than was asked
// for.
TEST(ApplyRedactionsEdit, AFormRemovedWholeBeyondTheMarkIsNamed) {
    // The first form covers 50 to 150 by 50 to 100 and sticks out of the mark at 10 to 100 by 30
    // to 70. The second covers 20 to 40 by 40 to 60 and lies wholly inside. The form is object 4
    // because it is the fourth object the builder makes, after catalog, tree and content.
    const struct {
        const char* placed;
        std::vector<std::string> named;
    } cases[] = {
        {"100 0 0 50 50 50",
         {"form Fm1 (object 4 0) on page 1, removed whole: its content could not be read"}},
        {"20 0 0 20 20 40", {}},  // inside the mark: removed as asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placed);
        // Created anew for each case, so lines from the first can't satisfy a check in the second.
        const RecordedLog log;
        Engine engine;
        const DocumentId id =
            testing::open_in(engine, testing::shared(marked_damaged_form_pdf(c.placed)), "f.pdf");
        const auto applied = apply_to_document(engine, id, edits::ApplyRedactions{});
        ASSERT_TRUE(applied.has_value()) << applied.error().message();
        // Compares the full list, so the second case also proves that nothing is named for a form
        // inside the mark.
        EXPECT_EQ(find_session(engine, id)->removed_whole, c.named);
        for (const std::string& line : c.named)
            EXPECT_TRUE(log.has("f.pdf: redaction took more than marked: " + line))
                << ::testing::PrintToString(log.messages());

        const auto saved = save_incremental(engine, id);
        ASSERT_TRUE(saved.has_value()) << saved.error().message();
        const cos::Bytes inflated =
            cos::testing::qpdf_transform(**saved, "--qdf --object-streams=disable");
        ASSERT_FALSE(inflated.empty());
        // The form must be gone from the saved file in both cases, not just from the page's
        // content. Its raw bytes are searched for as well, in case the stream stayed behind
        // without its dictionary entry.
        EXPECT_FALSE(contains(inflated, "/Subtype /Form"));
        EXPECT_FALSE(contains(inflated, "damaged"));
    }
}

}  // namespace
}  // namespace ts::engine
