/*
 * Builds small PDF documents from object texts, applies their redaction marks and checks the error
 * or the report together with the objects left in memory. Object numbers are fixed by position,
 * which lets a test name a page, its content or an extra object directly: the first page is object
 * 3 and its content object 10. Many tests share one word and one mark that covers it, and vary
 * only what surrounds them. Refusals are compared as whole errors or messages, since those tell
 * the user which page or object to mend.
 */
#include "redact/apply_redactions.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "redact/page_contents.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/testing/interpreter_run.hpp"
#include "redact/testing/mark_files.hpp"
#include "redact/testing/xfa_removal.hpp"

namespace ts::redact {
namespace {

using testing::ExtraObject;
using testing::stream_body;

// The font is written straight into the resources, so no object number is spent on it.
constexpr const char* kResources =
    "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

struct PageFixture {
    std::string content;           // empty: the page has no /Contents
    std::string annots;            // the /Annots value, or empty
    std::string stream_entries{};  // extra entries of the content stream
    // Holds the whole entry with its key, and is pasted into the page dictionary as it stands, so
    // a test can append further page entries such as /Thumb to it.
    std::string resources = kResources;
};

// Catalog 1 (with `catalog_extra`), page tree 2, pages from 3, content
// streams from 10, and `extra` objects from 20 on.
cos::Document pages_document(const std::vector<PageFixture>& pages,
                             const std::vector<ExtraObject>& extra,
                             std::string catalog_extra = "") {
    std::vector<ExtraObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>"}};
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The numbers follow from the position: page index 3 is object 6 with content 13. Beyond
        // seven pages the page numbers would run into the content numbers from 10 on.
        const auto page = static_cast<std::uint32_t>(3 + i);
        const auto content = static_cast<std::uint32_t>(10 + i);
        kids += fmt::format("{} 0 R ", page);
        std::string body =
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + pages[i].resources;
        // A page with empty content gets neither a /Contents entry nor a stream object.
        if (!pages[i].content.empty()) {
            body += fmt::format(" /Contents {} 0 R", content);
            objects.push_back({content, stream_body(pages[i].stream_entries, pages[i].content)});
        }
        if (!pages[i].annots.empty()) body += " /Annots " + pages[i].annots;
        objects.push_back({page, body + " >>"});
    }
    objects.push_back(
        {2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages.size())});
    objects.insert(objects.end(), extra.begin(), extra.end());
    return testing::open_objects(objects);
}

// `rect` is written with its brackets, and `more` adds entries such as /OverlayText or /IC after
// it.
std::string redact_mark(std::string_view rect, std::string_view more = "") {
    return fmt::format("<< /Type /Annot /Subtype /Redact /Rect {} {} >>", rect, more);
}

// At 20 points the word runs from x = 100 to about 158 on a baseline at y = 100, so the mark [90
// 90 200 130] covers all six glyphs with room to spare.
const std::string kWord = "BT /F1 20 Tf 100 100 Td (Secret) Tj ET";
const std::string kOverWord = "[90 90 200 130]";

// Gives one entry for each mark still pending, so a page with two marks appears twice and an empty
// result means none are left.
std::vector<std::uint64_t> mark_pages(const cos::Document& document) {
    std::vector<std::uint64_t> pages;
    for (const RedactionMark& mark : read_redaction_marks(document)) pages.push_back(mark.page);
    return pages;
}

// Returns the dictionary of the page's first content stream, and its reference when asked for.
// /Contents may be one reference or an array of them, and an apply may turn the first into the
// second, so both are handled.
cos::Dictionary first_content_dict(const cos::Document& document, std::size_t page,
                                   cos::Reference* reference = nullptr) {
    const cos::PageEntry entry = cos::collect_pages(document).at(page);
    const cos::SharedObject contents =
        cos::resolve_object(document, *cos::dict_get(entry.dict, "Contents"));
    const cos::Object first = contents->as_array() ? contents->as_array()->front()
                                                   : *cos::dict_get(entry.dict, "Contents");
    // Left as the caller set it when the first entry isn't a reference.
    if (reference != nullptr && first.as_ref()) *reference = *first.as_ref();
    return cos::resolve_dict(document, first).value_or(cos::Dictionary{});
}

// Covers the refusals that come before the first change: no marks at all, none on the listed
// pages, and overlay text that the standard fonts can't draw.
TEST(ApplyRedactions, RefusesBeforeChangingAnything) {
    struct Case {
        std::string name;
        std::vector<PageFixture> pages;
        std::vector<ExtraObject> extra;
        std::optional<std::vector<std::uint64_t>> list;
        RedactError error;
    };
    // UTF-16 text with its byte order mark; the single character is the U+4E2D named in the
    // expected message.
    const std::string chinese = "/OverlayText <FEFF00414E2D>";
    // In the second case the list names page index 1 twice while the mark is on index 0, so
    // nothing is selected. In the third, the tab and line break of mark 20 pass and mark 21 is the
    // one refused; its page index 1 is reported as page 2.
    const std::vector<Case> cases = {
        {"no marks", {{kWord, ""}}, {}, std::nullopt, RedactError::NoMarks{}},
        {"listed page without marks",
         {{kWord, "[20 0 R]"}, {kWord, ""}},
         {{20, redact_mark(kOverWord)}},
         std::vector<std::uint64_t>{1, 1},
         RedactError::NoMarks{}},
        {"overlay text outside WinAnsi",
         {{kWord, ""}, {kWord, "[20 0 R 21 0 R]"}},
         {{20, redact_mark(kOverWord, "/OverlayText (tab\tand\nbreaks)")},
          {21, redact_mark(kOverWord, chinese)}},
         std::nullopt,
         RedactError::Message{
             "the standard fonts can't draw \"\u4E2D\" (U+4E2D) in the overlay text of a "
             "redaction mark on page 2; only Western European characters can be written there "
             "for now; change or clear that mark's overlay text, then apply again (nothing was "
             "redacted)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = pages_document(c.pages, c.extra);
        const auto applied =
            c.list ? apply_redactions(document, std::span<const std::uint64_t>(*c.list),
                                      testing::xfa_removal())
                   : apply_redactions(document, std::nullopt, testing::xfa_removal());
        ASSERT_FALSE(applied.has_value());
        EXPECT_EQ(applied.error(), c.error) << redaction_error_text(applied.error());
        // No stored object and no set flag together show that the run stopped before its first
        // changing step.
        EXPECT_TRUE(document.changed_objects.empty());
        EXPECT_FALSE(document.rewrite_required);
    }
}

// Applies first a part and then all of the same marks: one each on page indexes 1 and 3, two on
// index 4.
TEST(ApplyRedactions, GroupsMarksByPageAndLeavesUnlistedPagesPending) {
    std::vector<PageFixture> pages(5, PageFixture{kWord, ""});
    pages[1].annots = "[20 0 R]";
    pages[3].annots = "[23 0 R]";
    pages[4].annots = "[21 0 R 22 0 R]";
    const std::vector<ExtraObject> marks = {{20, redact_mark(kOverWord)},
                                            {21, redact_mark(kOverWord)},
                                            {22, redact_mark("[0 0 10 10]")},
                                            {23, redact_mark(kOverWord)}};
    {
        cos::Document document = pages_document(pages, marks);
        // Deliberately not in page order: the list chooses pages and has no say in the order of
        // the work.
        const std::vector<std::uint64_t> listed{4, 1};
        const auto applied = apply_redactions(document, listed, testing::xfa_removal());
        ASSERT_TRUE(applied.has_value()) << redaction_error_text(applied.error());
        EXPECT_EQ(applied->marks_applied, 3u);
        EXPECT_EQ(applied->pages_with_marks, 2u);
        // Six glyphs of Secret on each of the two listed pages. The second mark on index 4, [0 0
        // 10 10], has no text under it and adds none, though it counts as applied.
        EXPECT_EQ(applied->glyphs_removed, 12u);
        EXPECT_EQ(mark_pages(document), std::vector<std::uint64_t>{3});
        EXPECT_TRUE(document.rewrite_required);
        // The pending page is not touched at all.
        EXPECT_FALSE(document.changed_objects.contains(6));
    }
    // Starts from a fresh document, since the first run has already used up three of the marks.
    cos::Document document = pages_document(pages, marks);
    const auto applied = apply_redactions(document, std::nullopt, testing::xfa_removal());
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(applied->marks_applied, 4u);
    EXPECT_EQ(applied->pages_with_marks, 3u);
    EXPECT_TRUE(mark_pages(document).empty());
}

// The rewritten content goes into a new object that takes over unknown entries such as /Custom,
// but not /TSAdded. The text outside the mark gives the new stream something to hold.
TEST(ApplyRedactions, RewrittenStreamIsNewCompressedAndWithoutTheAddedMark) {
    cos::Document document = pages_document(
        {{kWord + " BT /F1 20 Tf 300 300 Td (Kept) Tj ET", "[20 0 R]", "/TSAdded true /Custom 7"}},
        {{20, redact_mark(kOverWord)}});
    ASSERT_TRUE(apply_redactions(document, std::nullopt, testing::xfa_removal()).has_value());
    cos::Reference reference;
    const cos::Dictionary dict = first_content_dict(document, 0, &reference);
    // Object 10 is the number pages_document gave the original stream.
    EXPECT_NE(reference.number, 10u);
    EXPECT_EQ(reference.generation, 0);
    EXPECT_FALSE(cos::dict_contains(dict, "TSAdded"));
    EXPECT_EQ(cos::dict_get_int(dict, "Custom"), 7);
    EXPECT_EQ(cos::dict_get_name(dict, "Filter"), std::optional<std::string_view>("FlateDecode"));
    // The old stream object is left as it was.
    EXPECT_TRUE(cos::dict_contains(*dictionary_of(*cos::get_object(document, 10)), "TSAdded"));
}

// Follows the rule that a stamped overlay lies under the mark without failing the final check: the
// apply has to succeed even though the word Withheld is drawn there.
TEST(ApplyRedactions, OverlaysAreStampedUnderTheMarkAndNotCountedAgainstIt) {
    struct Case {
        std::string name;
        std::string more;
        bool overlay;
    };
    const std::vector<Case> cases = {
        {"filled with text", "/IC [0 0 0] /OverlayText (Withheld)", true},
        {"neither fill nor text", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document =
            pages_document({{kWord, "[20 0 R]"}}, {{20, redact_mark(kOverWord, c.more)}});
        ASSERT_TRUE(apply_redactions(document, std::nullopt, testing::xfa_removal()).has_value());
        const cos::PageEntry page = cos::collect_pages(document).at(0);
        auto contents = read_page_contents(document, page.dict, 0);
        ASSERT_TRUE(contents.has_value());
        // With fill or text exactly one stream carries the overlay's tag and is left out. Without
        // either no stream is stamped, so both counts agree.
        EXPECT_EQ(contents_without_overlays(document, *contents).size(),
                  contents->bytes.size() - (c.overlay ? 1 : 0));
    }
}

// The first page has no /Contents and a link inside the mark; the second has text, but at (400,
// 400), far from the mark. Both marks must be used up all the same.
TEST(ApplyRedactions, PagesWithoutContentOrOnlyAnnotationsStillLoseTheirMarks) {
    cos::Document document = pages_document(
        {{"", "[20 0 R 21 0 R]"}, {"BT /F1 20 Tf 400 400 Td (Far) Tj ET", "[22 0 R]"}},
        {{20, redact_mark(kOverWord)},
         {21, "<< /Subtype /Link /Rect [95 95 105 105] >>"},
         {22, redact_mark(kOverWord)}});
    const auto applied = apply_redactions(document, std::nullopt, testing::xfa_removal());
    ASSERT_TRUE(applied.has_value()) << redaction_error_text(applied.error());
    // Counts the link alone. The Redact annotations also leave their pages, but are not part of
    // this figure.
    EXPECT_EQ(applied->annotations_removed, 1u);
    EXPECT_TRUE(mark_pages(document).empty());
    // Nothing lay under the second page's mark: its content is as it was.
    cos::Reference reference;
    first_content_dict(document, 1, &reference);
    // Still the number of the original stream, so a page with nothing under its mark doesn't get a
    // new content object.
    EXPECT_EQ(reference.number, 11u);
}

// The Identity-V encoding sets text downwards, which is refused instead of being measured as
// horizontal. The marked page has index 1, and the error gives it as page 2.
TEST(ApplyRedactions, RefusesVerticalWriting) {
    const std::string vertical_font =
        "/Resources << /Font << /V << /Subtype /Type0 /Encoding /Identity-V >> >> >>";
    cos::Document document = pages_document(
        {{kWord, ""}, {"BT /V 10 Tf 100 100 Td <0001> Tj ET", "[20 0 R]", "", vertical_font}},
        {{20, redact_mark(kOverWord)}});
    const auto applied = apply_redactions(document, std::nullopt, testing::xfa_removal());
    ASSERT_FALSE(applied.has_value());
    EXPECT_EQ(applied.error(), RedactError(RedactError::VerticalWriting{2}));
}

// An image that can't be decoded can't be blanked in part, and removing it whole would take more
// than was marked, so the run is refused.
TEST(ApplyRedactions, RefusesToRemoveAnImageItCannotEditNamingIt) {
    // A 2 × 1 image whose JPEG data are damaged, drawn 200 × 100 at (100, 100);
    // the mark covers a corner of it.
    const std::string resources = "/Resources << /XObject << /Scan 21 0 R >> >>";
    // The drawn image spans x from 100 to 300 and y from 100 to 200, so the mark reaches 50 points
    // into it each way and leaves most of it uncovered.
    cos::Document document = pages_document(
        {{"q 200 0 0 100 100 100 cm /Scan Do Q", "[20 0 R]", "", resources}},
        {{20, redact_mark("[90 90 150 150]")},
         {21, stream_body("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace "
                          "/DeviceGray /BitsPerComponent 8 /Filter [/FlateDecode /DCTDecode]",
                          "xx")}});
    const auto applied = apply_redactions(document, std::nullopt, testing::xfa_removal());
    ASSERT_FALSE(applied.has_value());
    // The whole sentence is compared, because it has to name the resource, the object and the page
    // for the user to find the image.
    EXPECT_EQ(redaction_error_text(applied.error()),
              "the image Scan (object 21 0) on page 1 lies partly under a redaction mark, but its "
              "data can't be edited, and applying would remove the whole image; cover the whole "
              "image with the mark to remove it, or move the mark off it (nothing was redacted)");
}

// Two gray samples of one byte each are drawn 100 points wide, so the mark up to x = 150 touches
// only the left one.
TEST(ApplyRedactions, AnInlineImageUnderPartOfAMarkIsBlankedAndPassesTheCheck) {
    cos::Document document = pages_document(
        {{"q 200 0 0 100 100 100 cm BI /W 2 /H 1 /BPC 8 /CS /G ID \x7f\x7f EI Q", "[20 0 R]"}},
        {{20, redact_mark("[90 90 150 250]")}});
    const auto applied = apply_redactions(document, std::nullopt, testing::xfa_removal());
    // The image is still drawn under the mark afterwards. Success here shows that the final check
    // doesn't count blanked samples as content left behind.
    ASSERT_TRUE(applied.has_value()) << redaction_error_text(applied.error());
    // Counted as edited and not as removed, since the sample outside the mark stays.
    EXPECT_EQ(applied->images_redacted, 1u);
    EXPECT_EQ(applied->images_removed, 0u);
}

// Content that can't be parsed to its end might hide something under the mark, so the page is
// refused instead of being redacted as far as it was understood.
TEST(ApplyRedactions, RefusesMarkedPagesWhoseContentCannotBeReadWhole) {
    const std::string form_resources =
        "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
        "/XObject << /Fm 21 0 R >> >>";
    struct Case {
        std::string name;
        PageFixture page;
    };
    // The damage follows the marked word in each case, so finding and removing that word isn't
    // enough to pass. In the third case the page itself reads well and the damage sits in the form
    // it draws.
    const std::vector<Case> cases = {
        {"a stray delimiter beside the word", {kWord + " ] (Secret) Tj", "[20 0 R]"}},
        {"an operand a viewer reads that this parser cannot", {kWord + " 1e5x Tw", "[20 0 R]"}},
        {"a form under the mark with a stray delimiter",
         {"/Fm Do", "[20 0 R]", "", form_resources}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damaged page comes second, after a sound one without marks, so the expected page
        // number is 2. Object 21 is in every document, but only the third case draws it.
        cos::Document document = pages_document(
            {{"BT /F1 20 Tf 300 300 Td (Other) Tj ET", ""}, c.page},
            {{20, redact_mark(kOverWord)},
             {21, stream_body("/Type /XObject /Subtype /Form /BBox [0 0 612 792]", kWord + " >")}});
        const auto applied = apply_redactions(document, std::nullopt, testing::xfa_removal());
        ASSERT_FALSE(applied.has_value());
        EXPECT_EQ(applied.error(), RedactError(RedactError::UnreadablePage{2}));
    }
    // Damage on a page without marks is not looked at.
    cos::Document document =
        pages_document({{kWord + " ] ", ""}, {kWord, "[20 0 R]"}}, {{20, redact_mark(kOverWord)}});
    EXPECT_TRUE(apply_redactions(document, std::nullopt, testing::xfa_removal()).has_value());
}

// A null entry in /Contents may be written out or come from a reference to an object that doesn't
// exist. Neither may remain in the page after the apply.
TEST(ApplyRedactions, NullsLeaveTheContentsOfARedactedPage) {
    // No object 30 is defined, so its reference resolves to null: the first list holds two nulls
    // and the second holds one.
    for (const std::string listed : {"[null 10 0 R 30 0 R]", "[10 0 R null]"}) {
        SCOPED_TRACE(listed);
        cos::Document document =
            pages_document({{kWord, "[20 0 R]"}}, {{20, redact_mark(kOverWord)}});
        // Edits a clone and stores it, so that the page's /Contents is the list under test and no
        // longer the single reference pages_document wrote.
        cos::Object page = cos::clone_object(*cos::get_object(document, 3));
        cos::dict_set(*page.as_dict(), "Contents", testing::parse_text_object(listed));
        cos::set_object(document, 3, 0, std::move(page));
        // Collects the pages on each call, since the apply stores a new page dictionary. Each
        // entry is resolved before it is counted, so that references to nothing are counted too.
        const auto nulls = [&] {
            const cos::PageEntry entry = cos::collect_pages(document).at(0);
            const cos::SharedObject contents =
                cos::resolve_object(document, *cos::dict_get(entry.dict, "Contents"));
            const cos::Array* items = contents->as_array();
            EXPECT_NE(items, nullptr);
            return items ? std::ranges::count_if(
                               *items,
                               [&](const cos::Object& item) {
                                   return cos::resolve_object(document, item)->is_null();
                               })
                         : 0;
        };
        // Makes sure there is something to remove; otherwise a count of zero afterwards would mean
        // nothing.
        ASSERT_GT(nulls(), 0);
        ASSERT_TRUE(apply_redactions(document, std::nullopt, testing::xfa_removal()).has_value());
        EXPECT_EQ(nulls(), 0);
    }
}

// Removing the XFA has to clear the form's entries, delete the packet streams and strip /TSSom
// from the field, while the field itself stays.
TEST(ApplyRedactions, TakesTheXfaOutOfAnXfaForm) {
    struct Case {
        const char* xfa;
        bool reported;
    };
    // Both arrays list the same two streams. The first names its packets and the removal is
    // reported; the second has no names, so the report stays false although the XFA is taken out
    // just the same.
    for (const Case& c :
         {Case{"[(template) 22 0 R (datasets) 24 0 R]", true}, Case{"[22 0 R 24 0 R]", false}}) {
        cos::Document document = pages_document(
            {{kWord, "[20 0 R]"}},
            {{20, redact_mark(kOverWord)},
             {21, fmt::format("<< /Fields [23 0 R] /XFA {} /TSXfaLayout << >> >>", c.xfa)},
             {22, stream_body("", "<template/>")},
             {23, "<< /FT /Tx /T (name) /V (Secret) /TSSom (form.name) >>"},
             {24, stream_body("", "<xfa:datasets>Secret</xfa:datasets>")}},
            "/AcroForm 21 0 R /NeedsRendering true");
        const auto applied = apply_redactions(document, std::nullopt, testing::xfa_removal());
        ASSERT_TRUE(applied.has_value()) << redaction_error_text(applied.error());
        EXPECT_EQ(applied->xfa_removed, c.reported) << c.xfa;
        const std::optional<cos::Dictionary> form =
            cos::resolve_dict(document, cos::Object(cos::Reference{21, 0}));
        ASSERT_TRUE(form);
        EXPECT_FALSE(cos::dict_contains(*form, "XFA"));
        EXPECT_FALSE(cos::dict_contains(*form, "TSXfaLayout"));
        // Unlinking the packets isn't enough: the data packet repeats the word Secret, so the
        // objects themselves have to be gone.
        EXPECT_TRUE(cos::get_object(document, 22)->is_null()) << "the template packet is deleted";
        EXPECT_TRUE(cos::get_object(document, 24)->is_null()) << "the data packet is deleted";
        const std::optional<cos::Dictionary> field =
            cos::resolve_dict(document, cos::Object(cos::Reference{23, 0}));
        ASSERT_TRUE(field);
        EXPECT_FALSE(cos::dict_contains(*field, "TSSom"));
    }
}

// Recognises XFA forms as the real removal does, but always fails to remove them, which shows both
// that the error is passed on and when the removal is called.
TEST(ApplyRedactions, XfaRemovalFailureStopsTheApply) {
    const XfaRemoval failing{
        [](const cos::Document& document) { return testing::xfa_removal().is_xfa_form(document); },
        [](cos::Document&) -> std::expected<std::vector<std::string>, std::string> {
            return std::unexpected("object 23 0 R is not a dictionary");
        }};
    // An empty /XFA array is enough for the form to count as an XFA form.
    cos::Document xfa_form = pages_document({{kWord, "[20 0 R]"}}, {{20, redact_mark(kOverWord)}},
                                            "/AcroForm << /Fields [] /XFA [] >>");
    const auto applied = apply_redactions(xfa_form, std::nullopt, failing);
    ASSERT_FALSE(applied.has_value());
    EXPECT_EQ(redaction_error_text(applied.error()), "object 23 0 R is not a dictionary");
    // The position of the Edit alternative, in which remove_xfa_form wraps the remover's text. It
    // changes if alternatives are added or moved before it.
    EXPECT_EQ(applied.error().index(), 7u);
    // Without XFA the removal is not asked for.
    cos::Document plain = pages_document({{kWord, "[20 0 R]"}}, {{20, redact_mark(kOverWord)}},
                                         "/AcroForm << /Fields [] >>");
    // The removal would fail if it were called, so success shows that a form without XFA never
    // reaches it.
    const auto done = apply_redactions(plain, std::nullopt, failing);
    ASSERT_TRUE(done.has_value());
    EXPECT_FALSE(done->xfa_removed);
}

// Both pages refer to the same thumbnail, object 21. Only the marked page may lose its entry; the
// unmarked one still looks as its thumbnail shows it.
TEST(ApplyRedactions, ThumbnailAndPrivateDataLeaveTheRewrittenPage) {
    cos::Document document = pages_document(
        {{kWord, "[20 0 R]", "", std::string(kResources) + " /Thumb 21 0 R /PieceInfo << >>"},
         {kWord, "", "", std::string(kResources) + " /Thumb 21 0 R"}},
        {{20, redact_mark(kOverWord)}, {21, stream_body("/Width 1 /Height 1", "abc")}});
    ASSERT_TRUE(apply_redactions(document, std::nullopt, testing::xfa_removal()).has_value());
    // Collected after the apply, so these are the stored page dictionaries and not the ones parsed
    // at the start.
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    EXPECT_FALSE(cos::dict_contains(pages[0].dict, "Thumb"));
    EXPECT_FALSE(cos::dict_contains(pages[0].dict, "PieceInfo"));
    EXPECT_TRUE(cos::dict_contains(pages[1].dict, "Thumb"));
}

TEST(ApplyRedactions, RefusesMarkedContentTooLargeToCompare) {
    // Every operation counts once for each sequence open around it: 2,048
    // nested sequences around 10,000 operations exceed what one comparison
    // may keep, so the tags could not be matched to the new content.
    std::string content;
    // Each sequence has its own MCID and stays open, so everything that follows lies inside all
    // 2,048 of them.
    for (int mcid = 0; mcid < 2048; ++mcid) content += fmt::format("/P << /MCID {} >> BDC\n", mcid);
    content += kWord + "\n";
    // An identity matrix changes nothing on the page, yet each one is an operation to compare:
    // 10,000 of them inside 2,048 sequences count 20,480,000 times.
    for (int i = 0; i < 10'000; ++i) content += "1 0 0 1 0 0 cm\n";
    for (int mcid = 0; mcid < 2048; ++mcid) content += "EMC\n";
    cos::Document document =
        pages_document({{content, "[20 0 R]"}}, {{20, redact_mark(kOverWord)}});
    const auto applied = apply_redactions(document, std::nullopt, testing::xfa_removal());
    ASSERT_FALSE(applied.has_value());
    // The refusal is expected even though the word itself could be removed, because tags that
    // can't be matched might go on describing it.
    EXPECT_EQ(applied.error(), RedactError(RedactError::TagsNotCleanable{}));
}

}  // namespace
}  // namespace ts::redact
