/*
 * Checks what the session queries answer, on three sorts of session: small PDF files built in
 * memory and opened, encrypted copies that qpdf makes of them, and bare Session values whose
 * summary is filled by hand. Several tests then write straight into the open document (its
 * security, its trailer, one object) and ask again, so the queries have to read the session's
 * present state and not what was true on opening. Refusals are compared by their exact text, so a
 * reworded message fails here.
 */
#include "engine/session_queries.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cos/snapshot.hpp"
#include "engine/testing/session_files.hpp"

namespace ts::engine {
namespace {

using testing::open_test_session;
using testing::qpdf_copy;
using testing::two_page_file;

// Each encrypted file is opened twice, with the owner and with the user password: the label must
// be the same both times and only the access flags may differ.
TEST(EncryptionInfo, LabelsOfQpdfFiles) {
    struct Case {
        const char* options;
        const char* label;
    };
    const Case cases[] = {
        {"--allow-weak-crypto --encrypt user owner 40 --", "RC4, 40-bit"},
        {"--allow-weak-crypto --encrypt user owner 128 --use-aes=n --", "RC4, 128-bit"},
        {"--encrypt user owner 128 --use-aes=y --", "AES, 128-bit"},
        {"--encrypt user owner 256 --", "AES, 256-bit"},
    };
    const std::string plain = two_page_file();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string file = qpdf_copy(plain, c.options);
        const Session owner = open_test_session(file, "owner");
        const std::optional<EncryptionInfo> as_owner = encryption_info(owner);
        ASSERT_TRUE(as_owner.has_value());
        EXPECT_EQ(as_owner->label, c.label);
        EXPECT_TRUE(as_owner->full_access);
        EXPECT_TRUE(as_owner->owner_access);
        EXPECT_FALSE(as_owner->security_changed);
        // Only the bits under the mask are compared, bits 3 to 6 and 9 to 12 counted from 1; the
        // other bits of the word may hold anything.
        EXPECT_EQ(as_owner->permissions & 0xF3Cu, 0xF3Cu);

        // The session is a temporary that is gone after this statement. The answer can still be
        // used because EncryptionInfo holds its own string and plain values.
        const std::optional<EncryptionInfo> as_user =
            encryption_info(open_test_session(file, "user"));
        ASSERT_TRUE(as_user.has_value());
        EXPECT_EQ(as_user->label, c.label);
        EXPECT_FALSE(as_user->full_access);
        EXPECT_FALSE(as_user->owner_access);
    }
    // Two different reasons for no answer: the first file has no protection, the second session
    // has no editable document.
    EXPECT_FALSE(encryption_info(open_test_session(plain, std::nullopt)).has_value());
    EXPECT_FALSE(encryption_info(open_test_session(testing::view_only_file(), std::nullopt)));
}

// The session's own file is unprotected, so the AES label can only come from new_security, which
// is borrowed from a second file's handler.
TEST(EncryptionInfo, ChangedSecurityIsTheNewOne) {
    const std::string plain = two_page_file();
    const Session aes = open_test_session(qpdf_copy(plain, "--encrypt user owner 256 --"), "owner");
    Session session = open_test_session(plain, std::nullopt);
    ASSERT_TRUE(session.document && aes.document);
    session.document->security_changed = true;
    session.document->new_security = aes.document->security;
    const std::optional<EncryptionInfo> info = encryption_info(session);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->label, "AES, 256-bit");
    EXPECT_TRUE(info->security_changed);
    // Both access flags are expected to be false although the borrowed handler comes from a file
    // opened with the owner password.
    EXPECT_FALSE(info->full_access);
    EXPECT_FALSE(info->owner_access);

    // Protection removed in this session: none, although the file had one.
    Session removed = open_test_session(qpdf_copy(plain, "--encrypt user owner 256 --"), "owner");
    // The flag is what gives the null its meaning. Without it the file's own handler, still in
    // place here, would count as the protection.
    removed.document->security_changed = true;
    removed.document->new_security = nullptr;
    EXPECT_FALSE(encryption_info(removed).has_value());
}

TEST(EncryptionInfo, CryptFilterDecidesFromVersionFour) {
    Session session = open_test_session(
        qpdf_copy(two_page_file(), "--encrypt user owner 128 --use-aes=y --"), "owner");
    ASSERT_TRUE(session.document && session.document->security);
    // The session gets a copy of its handler, and the test keeps a pointer to that copy. Later
    // writes to handler->params therefore show in the next encryption_info call without opening
    // the file again.
    auto handler = std::make_shared<crypt::SecurityHandler>(*session.document->security);
    session.document->security = handler;
    const std::pair<std::string, const char*> cases[] = {
        {"Identity", "Attachments only"},
        {"Missing", "Attachments only"},
        {"StdCF", "AES, 128-bit"},
    };
    // The stream filter's name decides: "Identity" and "Missing" lead to no cipher for the
    // streams, while "StdCF" leads to the AES filter that the file defines.
    for (const auto& [filter, label] : cases) {
        handler->params.stream_filter = filter;
        EXPECT_EQ(encryption_info(session)->label, label) << filter;
    }
    // Now the name is found, but its method is None, which must give the same label as a filter
    // that is not there.
    handler->params.crypt_filters = {{"StdCF", crypt::CryptMethod::None}};
    handler->params.stream_filter = "StdCF";
    EXPECT_EQ(encryption_info(session)->label, "Attachments only");
}

// A session whose document carries `title` in a direct Info dictionary.
Session titled(const std::string& catalog_entries, const std::optional<std::string>& title,
               const std::string& name = "report.pdf") {
    Session session = open_test_session(two_page_file(catalog_entries), std::nullopt, name);
    // Without a title the trailer is left as the file has it, which gives the case of a document
    // with no title to show.
    if (title && session.document) {
        cos::Dictionary info;
        cos::dict_set(info, "Title", cos::Object(cos::text_string_object(*title)));
        // The trailer takes the dictionary itself and not a reference to it, so the helper needs
        // no new object number.
        cos::dict_set(session.document->trailer, "Info", cos::Object(std::move(info)));
    }
    return session;
}

// The title is trimmed before it is judged, wide and no-break spaces included, so "  Untitled  "
// falls back to the file name. "Untitled" counts in any letter case but only as the whole title:
// "untitled draft" stays. Titles that look like data:, about: or blob: addresses are refused,
// while "data: sheet 1" is kept. Without DisplayDocTitle true even a good title gives way to the
// file name.
TEST(DocumentTitle, TitleOrFileName) {
    const std::string shown = "/ViewerPreferences << /DisplayDocTitle true >>";
    struct Case {
        std::string catalog;
        std::optional<std::string> title;
        std::string expected;
    };
    const Case cases[] = {
        {shown, "Quarterly report", "Quarterly report"},
        {shown, "\u3000 Quarterly\u00A0", "Quarterly"},
        {shown, "  Untitled  ", "report.pdf"},
        {shown, "uNTITLED", "report.pdf"},
        {shown, "untitled draft", "untitled draft"},
        {shown, "data:text/plain,hello", "report.pdf"},
        {shown, "DATA:x", "report.pdf"},
        {shown, "data: sheet 1", "data: sheet 1"},
        {shown, "about:blank", "report.pdf"},
        {shown, "blob:https://x", "report.pdf"},
        {shown, "Über", "Über"},
        {shown, "   ", "report.pdf"},
        {shown, std::nullopt, "report.pdf"},
        {"", "Quarterly report", "report.pdf"},
        {"/ViewerPreferences << /DisplayDocTitle false >>", "Quarterly report", "report.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(document_title(titled(c.catalog, c.title)), c.expected)
            << c.catalog << " / " << c.title.value_or("(none)");
    }
    Session view_only = open_test_session(testing::view_only_file(), std::nullopt, "v.pdf");
    EXPECT_EQ(document_title(view_only), "v.pdf");
}

TEST(AccessibilityFix, TitleLanguageAndTabOrder) {
    // Checks the shape of the fix while fetching the title: a batch with the Info entry first and
    // the view setting second. A wrong shape returns a marker text, because the ASSERT macros
    // can't be used in a function that returns a value.
    const auto title_of = [](const DocumentEdit& edit) {
        const auto* batch = edit.as<edits::Batch>();
        EXPECT_NE(batch, nullptr);
        if (!batch || batch->edits.size() != 2) return std::string("(not a batch of two)");
        EXPECT_EQ(batch->label, "Set document title");
        const auto* view = batch->edits[1].as<edits::SetInitialView>();
        EXPECT_TRUE(view && view->view.display_doc_title);
        const auto* info = batch->edits[0].as<edits::SetInfo>();
        EXPECT_TRUE(info && info->key == "Title");
        return info ? info->value : std::string();
    };
    // With neither a user's text nor a title in the document, the file name is used. Its ending is
    // cut repeatedly and in any letter case: "report.PDF.pdf" becomes "report".
    EXPECT_EQ(title_of(*accessibility_fix_edit(titled("", std::nullopt, "report.PDF.pdf"), 5,
                                               std::nullopt)),
              "report");
    // A text of blanks counts as no text, so the file name is used here too.
    EXPECT_EQ(title_of(*accessibility_fix_edit(titled("", std::nullopt, "scan.PDF"), 5, "  ")),
              "scan");
    // The document's own title comes before the file name, and the user's text in the next check
    // comes before both; each is trimmed.
    EXPECT_EQ(title_of(*accessibility_fix_edit(titled("", " Budget "), 5, std::nullopt)), "Budget");
    EXPECT_EQ(title_of(*accessibility_fix_edit(titled("", "Budget"), 5, " Plan 2027 ")),
              "Plan 2027");

    // The document starts with a page layout and another language, to show that the language fix
    // changes one and carries the other over.
    const Session session = titled("/PageLayout /TwoColumnLeft /Lang (fr)", std::nullopt);
    const auto language = accessibility_fix_edit(session, 4, " de-DE ");
    ASSERT_TRUE(language.has_value());
    const auto* view = language->as<edits::SetInitialView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->view.lang, "de-DE");
    // SetInitialView holds a whole view and not just the changed entry, so the layout has to be
    // read from the document into the edit.
    EXPECT_EQ(view->view.page_layout, organize::PageLayout::TwoColumnLeft);
    EXPECT_FALSE(view->view.display_doc_title);
    // A blank language is refused even though the document already has one; unlike the title,
    // there is nothing to fall back on.
    EXPECT_EQ(accessibility_fix_edit(session, 4, " ").error(),
              "give the document language (for example en-US)");

    const auto tab_order = accessibility_fix_edit(session, 10, std::nullopt);
    ASSERT_TRUE(tab_order.has_value());
    const auto* order = tab_order->as<edits::SetPagesTabOrder>();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->pages, (Pages{0, 1}));
    EXPECT_EQ(order->order, 2);

    // A rule without a fix gives an error that quotes the rule's name.
    EXPECT_EQ(accessibility_fix_edit(session, 19, std::nullopt).error(),
              "\"Figures require alternate text\" has no automatic fix");
}

// Builds a session with a summary page and no document, which is all page_move_delta needs. The
// box stays 200 by 100 whatever is passed. Width and height are those of the unturned page, and a
// quarter turn swaps them: (200, 100, 90) gives a shown size of 100 by 200.
Session with_page(float width, float height, std::uint16_t rotation) {
    Session session;
    inspect::SummaryPage page;
    page.box = {0, 0, 200, 100};
    const bool turned = rotation == 90 || rotation == 270;
    page.size = {turned ? height : width, turned ? width : height};
    page.rotation = rotation;
    session.structure.inspected.pages.push_back(page);
    return session;
}

// Traced for rotation 90 and a drag of (10, 0): the shown page is 100 wide, so the drag is a share
// of 0.1. Turned back it points up the page, and 0.1 of the box height 100 gives {0, 10}.
// Unrotated, a drag down by 10 gives -10 because y grows upward. A rotation of 45 is treated as
// none.
TEST(PageMoveDelta, TurnsBackByTheRotation) {
    struct Case {
        std::uint16_t rotation;
        double dx, dy;
        PageMove move;
    };
    // A clockwise quarter turn shows the page's +y to the right.
    const Case cases[] = {
        {0, 10, 0, {10, 0}},    {0, 0, 10, {0, -10}},   {90, 10, 0, {0, 10}}, {90, 0, 10, {10, 0}},
        {180, 10, 0, {-10, 0}}, {270, 10, 0, {0, -10}}, {45, 10, 0, {10, 0}},
    };
    for (const Case& c : cases) {
        const auto move = page_move_delta(with_page(200, 100, c.rotation), 0, c.dx, c.dy);
        ASSERT_TRUE(move.has_value()) << c.rotation;
        EXPECT_NEAR(move->dx, c.move.dx, 1e-9) << c.rotation << " " << c.dx << "," << c.dy;
        EXPECT_NEAR(move->dy, c.move.dy, 1e-9) << c.rotation << " " << c.dx << "," << c.dy;
    }
    // The shown size scales the move: a page shown at twice its size.
    const auto doubled = page_move_delta(with_page(400, 200, 0), 0, 20, 0);
    // 20 of 400 shown points is a share of 0.05, and 0.05 of the box width 200 is 10.
    EXPECT_NEAR(doubled->dx, 10, 1e-9);
}

TEST(PageMoveDelta, Refusals) {
    const Session session = with_page(200, 100, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero is refused only when both parts are zero, as drags along one axis pass above. One part
    // that is not finite is enough to refuse the move.
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {nan, 1.0}, {1.0, inf}, {-inf, 0.0}}) {
        EXPECT_EQ(page_move_delta(session, 0, dx, dy).error(),
                  "the move must be finite and non-zero")
            << dx << "," << dy;
    }
    // Pages count from 0 and the session has one, so index 1 is the first one past the end.
    EXPECT_EQ(page_move_delta(session, 1, 10, 0).error(), "the page no longer exists");
    // A zero size counts as 0.001 points: large, but finite.
    const auto tiny = page_move_delta(with_page(0, 0, 0), 0, 1, 0);
    ASSERT_TRUE(tiny.has_value());
    // 1 / 0.001 is 1000 times the shown width, and times the box width 200 that makes 200000. The
    // tolerance is wider to suit the larger number.
    EXPECT_NEAR(tiny->dx, 200000, 1e-3);
}

TEST(TextRegions, ReadOncePerPageUntilTheDocumentChanges) {
    Session session = open_test_session(two_page_file(), std::nullopt);
    ASSERT_TRUE(session.document.has_value());
    // The counter covers the whole process, other tests included, so only the difference from this
    // start value means anything.
    const std::uint64_t start = text_region_reads();
    const auto first = cached_text_regions(session, 0);
    ASSERT_TRUE(first.has_value());
    const auto again = cached_text_regions(session, 0);
    ASSERT_TRUE(again.has_value());
    // These are shared pointers, so the comparison is of identity: a second list with equal
    // contents would fail.
    EXPECT_EQ(*first, *again) << "the same shared list";
    EXPECT_TRUE(page_text_regions(session, 0).empty());
    // Three questions, one read: page_text_regions has to go through the same slot as
    // cached_text_regions.
    EXPECT_EQ(text_region_reads() - start, 1u);

    ASSERT_TRUE(cached_text_regions(session, 1).has_value());
    ASSERT_TRUE(cached_text_regions(session, 0).has_value());
    // Page 1 pushes page 0 out of the slot, so going back to page 0 reads it again: 1 + 2 = 3.
    EXPECT_EQ(text_region_reads() - start, 3u) << "the slot holds one page";

    // Storing even an equal object is a change.
    const std::uint32_t catalog = cos::trailer_root_ref(session.document->trailer)->number;
    // The catalog is stored again as an equal copy and no page is touched. The held list must
    // still count as out of date, so the first call below reads the page and the second finds it
    // held.
    cos::set_object(*session.document, catalog, 0,
                    cos::clone_object(*cos::get_object(*session.document, catalog)));
    ASSERT_TRUE(cached_text_regions(session, 0).has_value());
    ASSERT_TRUE(cached_text_regions(session, 0).has_value());
    EXPECT_EQ(text_region_reads() - start, 4u);

    const Session view_only = open_test_session(testing::view_only_file(), std::nullopt);
    EXPECT_EQ(cached_text_regions(view_only, 0).error().message(), "the document can't be read");
    EXPECT_TRUE(page_text_regions(view_only, 0).empty());
}

TEST(TextRegions, HoldThePagesText) {
    std::vector<render::fixtures::TestPage> pages(1);
    pages[0].resources =
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
    // The second Td moves 14 units down, one line at this font size, so both strings should end up
    // in one region, joined by a line break.
    pages[0].content = "BT /F1 12 Tf 20 60 Td (Hello there) Tj 0 -14 Td (again) Tj ET";
    const std::vector<std::uint8_t> bytes = render::fixtures::make_pdf(pages);
    const Session session =
        open_test_session(std::string(bytes.begin(), bytes.end()), std::nullopt);
    const std::vector<edit::TextRegion> regions = page_text_regions(session, 0);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].text, "Hello there\nagain");
    EXPECT_EQ(regions[0].base_font, "Helvetica");
    // The argument counts pages from 0 and the message from 1, so index 4 is reported as page 5.
    EXPECT_EQ(cached_text_regions(session, 4).error().message(), "page 5 does not exist");
}

TEST(PageQueries, UnreadableAndRefusedAnswers) {
    const Session plain = open_test_session(two_page_file(), std::nullopt);
    const Session view_only = open_test_session(testing::view_only_file(), std::nullopt);
    // The user password matters here: with the owner password the copying limit would not apply.
    const Session no_copy = open_test_session(
        qpdf_copy(two_page_file(), "--encrypt user owner 256 --extract=n --"), "user");

    EXPECT_EQ(save_image_as(view_only, 0, 0).error(), "the document can't be read");
    EXPECT_EQ(save_image_as(no_copy, 0, 0).error(),
              "the document's security settings don't allow copying text and images; open it "
              "with the owner password to make this change");
    // Both numbers are given from 0 and shown from 1.
    EXPECT_EQ(save_image_as(plain, 1, 2).error(), "page 2 has no image 3");
    EXPECT_EQ(page_objects(view_only, 0).error(), "the document can't be read");
    EXPECT_EQ(measurement_snap_geometry(view_only, 0).error(), "the document can't be read");
    // The points are empty and the scale is a default one, yet the missing document is what gets
    // reported.
    EXPECT_EQ(measure_geometry(view_only, 0, {}, measure::MeasureKind::Area, {}).error(),
              "the document can't be read");
    // These queries return plain lists, so an unreadable document looks the same to the caller as
    // a page with nothing on it.
    EXPECT_TRUE(page_images(view_only, 0).empty());
    EXPECT_TRUE(page_boxes(view_only).empty());
    EXPECT_TRUE(repair_log(view_only).empty());
}

TEST(PageQueries, BoxesAndRepairLog) {
    render::fixtures::TestPage trimmed;
    trimmed.entries = "/MediaBox [0 0 300 200] /CropBox [10 10 290 190] /TrimBox [20 20 280 180]";
    render::fixtures::TestPage plain;
    const std::vector<std::uint8_t> bytes = render::fixtures::make_pdf({trimmed, plain});
    Session session = open_test_session({bytes.begin(), bytes.end()}, std::nullopt);
    ASSERT_TRUE(session.document.has_value());
    const std::vector<organize::PageBoxes> boxes = page_boxes(session);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].media, (cos::Rect{0, 0, 300, 200}));
    EXPECT_EQ(boxes[0].crop, (cos::Rect{10, 10, 290, 190}));
    EXPECT_EQ(boxes[0].trim, (cos::Rect{20, 20, 280, 180}));
    // The first page names neither a BleedBox nor an ArtBox, and both then take the crop box, not
    // the media box.
    EXPECT_EQ(boxes[0].bleed, boxes[0].crop);
    EXPECT_EQ(boxes[0].art, boxes[0].crop);
    EXPECT_EQ(boxes[1].crop, (cos::Rect{0, 0, 200, 100}));

    // A warning added after opening has to appear, and as the last entry, so the log must be read
    // from the live document.
    cos::push_warning(*session.document, "field \"a\" was renamed");
    EXPECT_EQ(repair_log(session).back(), "field \"a\" was renamed");
}

TEST(PageQueries, RedactionMarksCountExactSubtype) {
    // The count needs only the summary, so the session has no document. Of the five comments,
    // "redact" and "RedactX" don't match exactly, which leaves 2.
    Session session;
    for (const char* subtype : {"Redact", "Highlight", "Redact", "redact", "RedactX"}) {
        inspect::InspectComment comment;
        comment.subtype = subtype;
        session.structure.inspected.comments.push_back(comment);
    }
    EXPECT_EQ(count_redaction_marks(session), 2u);
}

}  // namespace
}  // namespace ts::engine
