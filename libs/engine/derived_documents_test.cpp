/*
 * Runs the engine's splitting, extracting, combining, converting and summarising on small files
 * and reads the results back. Output goes through reopened(), and page_numbers() turns a document
 * into the list of "Page N" numbers its pages show, so a lost, repeated or misplaced page appears
 * as a difference between two number lists. The ThirtyPages fixture gives the split and extract
 * tests a fresh engine with a fixed clock and one open 30-page file, while the other tests build
 * their own engine and inputs. Many refusals are compared by their exact message, so rewording an
 * engine error means changing the expectation here too.
 */
#include "engine/derived_documents.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/save_oracle.hpp"
#include "create/image_export.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_files.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "organize/outline_entries.hpp"
#include "organize/page_content.hpp"
#include "organize/page_refs.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::engine {
namespace {

using testing::open_in;
using testing::shared;

constexpr std::int64_t kMarch5At1507 = 1772723220;  // 2026-03-05 15:07:00 UTC

// Uses EXPECT rather than ASSERT because ASSERT returns without a value and so cannot stand in a
// function that returns one. Bytes that fail to load are recorded as a failure and give an empty
// document, so the caller carries on to its own checks.
cos::Document reopened(const cos::SharedBytes& bytes) {
    auto document =
        cos::load_document(bytes, cos::OpenCredentials::password(std::nullopt), 1 << 30);
    EXPECT_TRUE(document.has_value());
    return document ? std::move(*document) : cos::Document{};
}

// The "Page N" number each page of the bytes shows; qpdf must find the file
// sound.
std::vector<int> page_numbers(const cos::SharedBytes& bytes) {
    EXPECT_EQ(cos::testing::qpdf_check(*bytes).exit_code, 0);
    const cos::Document document = reopened(bytes);
    std::vector<int> numbers;
    auto pages = organize::collect_page_refs(document);
    // An empty list differs from every non-empty expectation, so a page tree that can't be read
    // still fails the caller's comparison.
    if (!pages) return numbers;
    for (std::size_t i = 0; i < pages->size(); ++i) {
        const cos::SharedObject page = cos::get_object(document, (*pages)[i].reference.number);
        auto content = organize::joined_page_content(document, page->as_dict(), i, 1 << 20);
        const std::string text = content ? std::string(content->begin(), content->end()) : "";
        // The marker is the start of a PDF literal string and is 6 characters long, so at + 6 is
        // the first digit. std::stoi stops at the first character that is no digit: "(Page 12)"
        // gives 12. A page without the marker, or whose content can't be read, counts as 0, which
        // is not a number the tests expect.
        const std::size_t at = text.find("(Page ");
        numbers.push_back(at == std::string::npos ? 0 : std::stoi(text.substr(at + 6)));
    }
    return numbers;
}

// Both ends are included: run(8, 14) makes 14 - 8 + 1 = 7 numbers, 8 to 14.
std::vector<int> run(int first, int last) {
    std::vector<int> numbers(last - first + 1);
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

// googletest builds a new fixture object for each test, so edits, ids and hooks never carry over
// from one test to the next.
struct ThirtyPages : ::testing::Test {
    Engine engine;
    DocumentId id = 0;
    void SetUp() override {
        // The clock is set before the file is opened, so whatever asks the engine for the time, in
        // opening or in writing, gets the same answer.
        engine.now_hook = [] { return kMarch5At1507; };
        id = open_in(engine, shared(testing::text_pages(30)), "thirty.pdf");
    }
};

// The parts must cover every page once, in order, each reopening.
void expect_cover(const std::vector<SplitPart>& parts, std::uint64_t pages) {
    // The 1-based page the coming part has to start with. After a part 1-7 it is 8, so a gap or an
    // overlap fails at the next part.
    std::uint64_t next = 1;
    for (const SplitPart& part : parts) {
        EXPECT_EQ(part.first_page, next);
        EXPECT_EQ(page_numbers(part.bytes), run(part.first_page, part.last_page));
        next = part.last_page + 1;
    }
    // Catches pages missing at the end, which the loop can't see; an empty list of parts fails
    // here too, as next is still 1.
    EXPECT_EQ(next, pages + 1);
}

// Once expect_cover has shown that the parts join up from page 1, their last pages describe the
// whole split.
std::vector<std::uint64_t> last_pages(const std::vector<SplitPart>& parts) {
    std::vector<std::uint64_t> out;
    for (const SplitPart& part : parts) out.push_back(part.last_page);
    return out;
}

// Each case is checked twice: by where its parts end, and by reopening the parts to see that they
// hold the right pages.
TEST_F(ThirtyPages, SplitByRule) {
    std::vector<std::uint64_t> every_page(30);
    std::iota(every_page.begin(), every_page.end(), 1);
    struct Case {
        SplitSpec spec;
        std::vector<std::uint64_t> last_pages;
    };
    // Every{7} leaves a short last part, 29-30, and Every{0} acts as one page per part. Starts are
    // 0-based indices of pages that begin a part, so 5 ends the part before it at page 5. In the
    // third case the starts are unsorted, 5 counts once, 0 adds no cut because a part begins there
    // anyway, and 40 lies beyond the file. In the last case 30 is one past the last index, so the
    // file stays whole.
    const std::vector<Case> cases = {
        {{SplitSpec::Every{7}}, {7, 14, 21, 28, 30}},
        {{SplitSpec::Every{0}}, every_page},
        {{SplitSpec::Starts{{20, 0, 5, 5, 40}}}, {5, 20, 30}},
        {{SplitSpec::Starts{{0, 30}}}, {30}},
    };
    for (const Case& c : cases) {
        auto parts = split_by_rule(split_source(engine, id).value(), c.spec);
        // The streamed message is evaluated only when the assertion fails, so error() is not
        // called on a result that holds a value. ASSERT also leaves the test before *parts is
        // read.
        ASSERT_TRUE(parts) << parts.error().message();
        EXPECT_EQ(last_pages(*parts), c.last_pages);
        expect_cover(*parts, 30);
    }
}

TEST_F(ThirtyPages, SplitBySizeKeepsEachPartWithinTheLimit) {
    // The size of each page written alone.
    std::vector<std::uint64_t> sizes;
    for (std::uint64_t page = 0; page < 30; ++page) {
        // Page indices are 0-based here, so sizes[0] belongs to page 1.
        const std::array<std::uint64_t, 1> one{page};
        auto built = organize::build_document_from_pages(*find_session(engine, id)->document, one);
        ASSERT_TRUE(built);
        sizes.push_back(rewrite_to_bytes(engine.now_hook, *built).value()->size());
    }
    // Four and a half times the first page. If each page took 1000 bytes, the limit would be 4500:
    // four pages make 4000 and fit, a fifth would make 5000.
    const std::uint64_t limit = sizes[0] * 4 + sizes[0] / 2;
    auto parts = split_by_size(split_source(engine, id).value(), limit);
    ASSERT_TRUE(parts) << parts.error().message();
    expect_cover(*parts, 30);
    // Four pages to a part would give 8 parts. The bound is looser because pages differ a little
    // in size.
    EXPECT_GT(parts->size(), 5u);
    for (const SplitPart& part : *parts) {
        std::uint64_t total = 0;
        for (std::uint64_t page = part.first_page; page <= part.last_page; ++page) {
            // Parts count pages from 1 and sizes from 0, hence the - 1. The total is the sum of
            // the pages written alone, not the length of the part's own bytes.
            total += sizes[page - 1];
        }
        EXPECT_LE(total, limit) << part.first_page << "-" << part.last_page;
        // The next page would not have fitted.
        if (part.last_page < 30) {
            // last_page is 1-based, so as an index it already names the page after the part. The
            // last part is left out because sizes[30] would be past the end. Together with the
            // check above, this pins down a split that fills each part as far as it goes.
            EXPECT_GT(total + sizes[part.last_page], limit);
        }
    }
    // Limits smaller than a page still give one page per part, not an error or an empty part.
    for (const std::uint64_t tiny : {std::uint64_t{0}, std::uint64_t{1}}) {
        auto single = split_by_size(split_source(engine, id).value(), tiny);
        ASSERT_TRUE(single);
        EXPECT_EQ(single->size(), 30u);
    }
}

// The callback gets the steps done and the total, and its return value decides: true goes on,
// false cancels the split.
TEST_F(ThirtyPages, SplitsTellTheirStepsAndStopWhenToldTo) {
    const SplitSource source = split_source(engine, id).value();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    const SplitProgress note = [&](std::uint64_t done, std::uint64_t total) {
        told.emplace_back(done, total);
        return true;
    };
    // One report comes before any work and one after each part, counted in pages: 0, 10, 20, 30.
    ASSERT_TRUE(split_by_rule(source, {SplitSpec::Every{10}}, note));
    EXPECT_EQ(told, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                        {0, 30}, {10, 30}, {20, 30}, {30, 30}}));
    // note keeps appending to the same vector, so it is emptied before the next split is counted.
    told.clear();
    ASSERT_TRUE(split_by_size(source, 0, note));
    // The total is 30 measured pages plus 30 cut ones, 60 steps, and the report before the first
    // step makes 61. Entry 30 is therefore the end of measuring.
    ASSERT_EQ(told.size(), 61u) << "each page measured, then each one-page part cut";
    EXPECT_EQ(told[30], (std::pair<std::uint64_t, std::uint64_t>{30, 60}));
    EXPECT_EQ(told.back(), (std::pair<std::uint64_t, std::uint64_t>{60, 60}));

    // 0 refuses the very first report, as 0 < 0 is false. 40 lets the 30 measuring steps pass and
    // stops during the cutting, so both phases have to heed the callback.
    for (const std::uint64_t stop_at : {std::uint64_t{0}, std::uint64_t{40}}) {
        const SplitProgress stop = [&](std::uint64_t done, std::uint64_t) {
            return done < stop_at;
        };
        auto stopped = split_by_size(source, 0, stop);
        ASSERT_FALSE(stopped);
        EXPECT_EQ(stopped.error().kind(), EngineError::Kind::Cancelled);
    }
}

// Indices are 0-based and the list is taken literally: {2, 0, 2} gives pages 3, 1 and 3 again.
// Messages count from 1, so index 30 is reported as page 31.
TEST_F(ThirtyPages, ExtractKeepsTheOrderGiven) {
    auto bytes = extract_pages_as_document(engine, id, {2, 0, 2});
    ASSERT_TRUE(bytes) << bytes.error().message();
    EXPECT_EQ(page_numbers(*bytes), (std::vector<int>{3, 1, 3}));
    auto missing = extract_pages_as_document(engine, id, {30});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "page 31 does not exist");
    EXPECT_EQ(extract_pages_as_document(engine, 99, {0}).error().message(), "no such document");
}

// The same two-page file is encrypted with user password "u" and owner password "o". Rights depend
// on both the file's settings and the password it was opened with.
TEST(CuttingPages, NeedsAnEditableDocumentAndPermission) {
    Engine engine;
    const std::string file = testing::two_page_file();
    const DocumentId locked = open_in(
        engine, shared(testing::qpdf_copy(file, "--encrypt u o 256 --modify=none --assemble=n --")),
        "locked.pdf", "u");
    // The shared sentence, with {} for the action refused. It is not a compile-time constant, so
    // fmt needs fmt::runtime to accept it as a format string.
    const std::string refused =
        "the document's security settings don't allow {}; open it with the owner password to "
        "make this change";
    EXPECT_EQ(extract_pages_as_document(engine, locked, {0}).error().message(),
              fmt::format(fmt::runtime(refused), "extracting pages"));
    EXPECT_EQ(split_source(engine, locked).error().message(),
              fmt::format(fmt::runtime(refused), "splitting the document"));

    // Permission to assemble is enough to extract pages, even for someone who opened the file with
    // the user password.
    const DocumentId assemble =
        open_in(engine, shared(testing::qpdf_copy(file, "--encrypt u o 256 --modify=assembly --")),
                "assemble.pdf", "u");
    EXPECT_TRUE(extract_pages_as_document(engine, assemble, {1}));
    // Encrypted exactly like the locked file; opening it with the owner password is what lifts the
    // restriction.
    const DocumentId owner = open_in(
        engine, shared(testing::qpdf_copy(file, "--encrypt u o 256 --modify=none --assemble=n --")),
        "owner.pdf", "o");
    EXPECT_TRUE(extract_pages_as_document(engine, owner, {1}));

    // A document that can't be edited at all is told apart by error kind from one whose
    // permissions refuse the step.
    const DocumentId view_only = open_in(engine, shared(testing::view_only_file()), "v.pdf");
    auto not_editable = extract_pages_as_document(engine, view_only, {0});
    ASSERT_FALSE(not_editable);
    EXPECT_EQ(not_editable.error().kind(), EngineError::Kind::NotEditable);
}

CombineInput input(std::string name, int pages, std::optional<std::string> range = {}) {
    return {std::move(name), shared(testing::text_pages(pages)), std::move(range)};
}

// Three inputs come from two files: inputs 0 and 2 both have number 0 in the third argument. The
// pages follow the input order, 1-2 of x, the whole of y for its blank range, then 5 of x. The
// outline has one entry per file, at its first page, so the second piece of x adds none.
TEST(CombineDocuments, PagesOfOneFileAroundAnother) {
    Engine engine;
    const CombineInput x = input("x.pdf", 5, "1-2");
    CombineInput x_again = x;
    x_again.pages = "5";
    auto bytes = combine_documents(engine, {x, input("y.pdf", 3, " "), x_again}, {0, 1, 0}, {});
    ASSERT_TRUE(bytes) << bytes.error().message();
    EXPECT_EQ(page_numbers(*bytes), (std::vector<int>{1, 2, 1, 2, 3, 5}));
    const organize::OutlineListing outline = organize::read_outline_entries(reopened(*bytes), 3);
    ASSERT_EQ(outline.entries.size(), 2u);
    EXPECT_EQ(outline.entries[0].title, "x.pdf");
    EXPECT_EQ(outline.entries[0].page, 0u);
    EXPECT_EQ(outline.entries[1].title, "y.pdf");
    EXPECT_EQ(outline.entries[1].page, 2u);

    // Opened into a session, the bookmark list reads the combined file.
    const DocumentId id = open_in(engine, *bytes, "combined.pdf");
    EXPECT_EQ(outline_entries(engine, id),
              (std::vector<std::pair<std::uint64_t, std::string>>{{0, "x.pdf"}, {2, "y.pdf"}}));
    EXPECT_TRUE(outline_entries(engine, 99).empty());
}

// One input that can't be used fails the whole combination, and the message names that input.
TEST(CombineDocuments, RefusesInputsItCannotUse) {
    Engine engine;
    auto range = combine_documents(engine, {input("x.pdf", 5, "9")}, {}, {});
    ASSERT_FALSE(range);
    EXPECT_EQ(range.error().message(), "x.pdf: page 9 is out of range (1\u20135)");
    auto broken = combine_documents(
        engine,
        {input("x.pdf", 1), CombineInput{"bad.pdf", shared(std::string("%PDF-1.7 junk")), {}}}, {},
        {});
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().kind(), EngineError::Kind::CouldNotUse);
    EXPECT_TRUE(broken.error().message().starts_with("couldn't use bad.pdf: "))
        << broken.error().message();
}

// Covers each kind load_file_as_pdf accepts and how it refuses the rest, then its relatives
// load_combine_input and create_source_document.
TEST(LoadFileAsPdf, KindsOfInput) {
    Engine engine;
    const cos::SharedBytes pdf = shared(testing::text_pages(1));
    auto loaded = load_file_as_pdf(engine, "a.pdf", pdf);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->first, create::InputKind::Pdf);
    EXPECT_EQ(loaded->second, pdf);  // the same bytes, not rewritten

    // Four bytes, RGBA, for each of 30 x 20 pixels make 2400 bytes. Each is 200, alpha included,
    // so the picture is partly transparent.
    const cos::Bytes pixels(4 * 30 * 20, 200);
    const cos::SharedBytes png = cos::share_bytes(create::write_rgba_png(30, 20, pixels).value());
    auto picture = load_file_as_pdf(engine, "photo.png", png);
    ASSERT_TRUE(picture) << picture.error().message();
    EXPECT_EQ(picture->first, create::InputKind::Image);
    EXPECT_EQ(organize::count_pages(reopened(picture->second)).value(), 1u);
    auto text = load_file_as_pdf(engine, "notes.txt", shared(std::string("hello")));
    ASSERT_TRUE(text) << text.error().message();
    EXPECT_EQ(text->first, create::InputKind::Text);
    EXPECT_EQ(organize::count_pages(reopened(text->second)).value(), 1u);

    struct Case {
        std::string name;
        std::string bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"notes.xyz", "hello",
         "couldn't use notes.xyz: this file type can't be converted; use a PDF, an image or a "
         ".txt file"},
        {"notes.txt", "line 1\nline 2 \xCE\xA9",
         "the standard fonts can't draw \"\u03A9\" (U+03A9) in the text (line 2); only Western "
         "European characters can be written there for now"},
    };
    for (const Case& c : cases) {
        auto refused = load_file_as_pdf(engine, c.name, shared(c.bytes));
        ASSERT_FALSE(refused) << c.name;
        EXPECT_EQ(refused.error().message(), c.message);
    }
    // A correct PNG signature followed by no valid chunk: the file passes for a picture and then
    // fails to decode.
    auto damaged =
        load_file_as_pdf(engine, "photo.png", shared(std::string("\x89PNG\r\n\x1a\n....")));
    ASSERT_FALSE(damaged);
    EXPECT_TRUE(damaged.error().message().starts_with("photo.png: ")) << damaged.error().message();
    const cos::SharedBytes unknown = shared(std::string("not a pdf at all"));
    // A name ending in .pdf, in either case, is enough for the bytes to be handed back as they
    // are, even when they are no PDF. The same bytes named scan.doc are refused.
    EXPECT_EQ(load_combine_input(engine, "SCAN.PDF", unknown).value(), unknown);
    EXPECT_EQ(load_combine_input(engine, "a.pdf", pdf).value(), pdf);
    EXPECT_FALSE(load_combine_input(engine, "scan.doc", unknown));
    const create::ImageInput empty{"a.png", {}};
    EXPECT_EQ(create_source_document(engine, std::span(&empty, 1), false, 72).error().message(),
              "a.png: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");
    const create::ImageInput scan{"scan.png", *png};
    auto made = create_source_document(engine, std::span(&scan, 1), true, 36);
    ASSERT_TRUE(made) << made.error().message();
    const cos::Document made_document = reopened(*made);
    const std::vector<cos::PageEntry> pages = cos::collect_pages(made_document);
    ASSERT_EQ(pages.size(), 1u);
    // At 36 pixels per inch and 72 points per inch, 30 pixels become 30 / 36 * 72 = 60 points and
    // 20 pixels become 40.
    EXPECT_EQ(cos::page_display_size(pages[0].dict, made_document), std::pair(60.0, 40.0));
}

// One page with a text field named `field`.
CombineInput field_input(std::string name, const std::string& field) {
    // Object 4 is field and widget in one, so it is listed in both /Fields and /Annots. The name
    // goes into a PDF string as it is, so it must not contain a backslash or an unpaired
    // parenthesis.
    const std::string file = organize::testing::build_file(
        {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>"},
         {4, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (" + field +
                 ") /Rect [0 0 10 10] /P 3 0 R >>"}});
    return {std::move(name), shared(file), {}};
}

// The result has one entry per input at the same index, so the input that doesn't open keeps an
// empty place. The first "name" stays as it is and the later one is renamed; the pair holds the
// old name, then the new. The new name itself is left open.
TEST(OpenCombineSources, RenamesPerInputAndNothingForInputsThatDoNotOpen) {
    const std::vector<CombineInput> inputs = {
        field_input("a.pdf", "name"),
        {"bad.pdf", shared(std::string("junk")), {}},
        field_input("b.pdf", "name"),
        field_input("c.pdf", "other"),
    };
    const auto renames = open_combine_sources(inputs, {});
    ASSERT_EQ(renames.size(), 4u);
    EXPECT_TRUE(renames[0].empty());
    EXPECT_TRUE(renames[1].empty());
    ASSERT_EQ(renames[2].size(), 1u);
    EXPECT_EQ(renames[2][0].first, "name");
    EXPECT_NE(renames[2][0].second, "name");
    EXPECT_TRUE(renames[3].empty());
}

TEST(CommentSummaryDocument, TextPagesOrNoDocument) {
    Engine engine;
    const DocumentId id = open_in(engine, shared(testing::text_pages(1)));
    auto summary = comment_summary_document(engine, id, CommentSummaryOrder::Page);
    ASSERT_TRUE(summary) << summary.error().message();
    EXPECT_GE(organize::count_pages(reopened(*summary)).value(), 1u);
    EXPECT_EQ(comment_summary_document(engine, 99, CommentSummaryOrder::Page).error().message(),
              "no such document");
}

// Object 5 has /Kids but no /Type, and the page can be reached only through it. The comment is
// found only if such a node is still walked as part of the page tree.
TEST(CommentSummaryDocument, ListsACommentOnAPageUnderANodeWithoutType) {
    const std::string file = organize::testing::build_file(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [5 0 R] /Count 1 >>"},
         {5, "<< /Kids [3 0 R] /Parent 2 0 R /Count 1 >>"},
         {3, "<< /Type /Page /Parent 5 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>"},
         {4, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /Contents (Noted here) >>"}});
    Engine engine;
    const DocumentId id = open_in(engine, shared(file));
    const auto source = comment_summary_source(engine, id);
    ASSERT_TRUE(source) << source.error().message();
    ASSERT_EQ(source->comments.size(), 1u);
    EXPECT_EQ(source->comments[0].contents, std::optional<std::string>("Noted here"));
}

// The offset is in seconds from UTC. 15:07 less 15 h 2 min is 0:05, written 12:05 am; 15:07 plus 9
// h is 24:07, so the date moves on to Mar 06. Names are trimmed, and a blank one drops the "By"
// part.
TEST(FormatLocalDatetime, StampDateLines) {
    struct Case {
        std::int64_t now;
        std::optional<std::int64_t> offset;
        std::string name;
        std::string line;
    };
    const std::vector<Case> cases = {
        {kMarch5At1507, std::nullopt, "Reviewer", "By Reviewer at 3:07 pm, Mar 05, 2026"},
        {kMarch5At1507, 0, "  Reviewer ", "By Reviewer at 3:07 pm, Mar 05, 2026"},
        {kMarch5At1507, -15 * 3600 - 2 * 60, " ", "at 12:05 am, Mar 05, 2026"},
        {kMarch5At1507, 9 * 3600, "", "at 12:07 am, Mar 06, 2026"},
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.now_hook = [now = c.now] { return now; };
        // Left unset when the case has no offset; such a line is expected in UTC.
        if (c.offset) engine.local_offset_hook = [offset = *c.offset] { return offset; };
        EXPECT_EQ(format_local_datetime(engine, c.name), c.line);
    }
    // Without hooks the system's readings count; with no time every field is 0.
    const SystemClock before_1970{[] { return std::optional<std::int64_t>(); }, [] { return 0; }};
    // Hour 0 prints as 12 am and month 0 as Jan, while day and year show their zeros.
    EXPECT_EQ(format_local_datetime(Engine{}, "A", before_1970), "By A at 12:00 am, Jan 00, 0");
}

}  // namespace
}  // namespace ts::engine
