// Pages that list the same annotation objects: every whole-document step
// (open, reload, rotate, undo, going back to the saved version) still shows
// each annotation under every page that lists it, reads the shared widget's
// field once, and writes pages that qpdf reads back with the same listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/document_fonts.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/revert.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "inspect/testing/crafted_files.hpp"
#include "inspect/testing/qpdf_output.hpp"

namespace ts::engine {
namespace {

namespace crafted = inspect::testing::crafted;
using inspect::testing::qpdf_output;
using testing::text_of;

constexpr std::size_t kPages = 3;
constexpr std::string_view kListing = "/Annots [ 100 0 R 101 0 R 102 0 R 103 0 R ]";

// Three pages (objects 10 to 12), each with its own /Annots array naming a
// square without appearance, a link, a note and the widget of a text field
// that the form's /Fields list omits.
std::string shared_listing_file() {
    std::map<std::uint32_t, std::string> objects;
    objects[100] = "<< /Type /Annot /Subtype /Square /Rect [10 700 60 750] >>";
    objects[101] =
        "<< /Type /Annot /Subtype /Link /Rect [10 600 60 650] "
        "/A << /S /URI /URI (https://example.com/a) >> >>";
    objects[102] =
        "<< /Type /Annot /Subtype /Text /Rect [10 500 30 520] /Contents (Shared note) >>";
    objects[103] =
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (shared) /V (value) "
        "/Rect [10 400 110 420] >>";
    objects[4] = "[]";
    crafted::add_pages(objects, kPages, "/Annots [100 0 R 101 0 R 102 0 R 103 0 R]");
    return crafted::with_catalog(std::move(objects), "/AcroForm << /Fields 4 0 R >>");
}

// What our session shows after a step, with page 0 turned by `rotation`.
void expect_listings(const Session& session, std::uint16_t rotation, std::string_view step) {
    SCOPED_TRACE(step);
    const inspect::StructureSummary& summary = session.structure.inspected;
    ASSERT_EQ(summary.pages.size(), kPages);
    EXPECT_EQ(summary.pages[0].rotation, rotation);
    for (std::size_t page = 1; page < kPages; ++page) EXPECT_EQ(summary.pages[page].rotation, 0);

    // Square and note under every page, at their places in its listing.
    std::vector<std::tuple<std::size_t, std::string, std::size_t>> comments;
    for (const inspect::InspectComment& comment : summary.comments)
        comments.emplace_back(comment.page_index, comment.subtype, comment.annotation_index);
    std::vector<std::tuple<std::size_t, std::string, std::size_t>> expected_comments;
    for (std::size_t page = 0; page < kPages; ++page) {
        expected_comments.emplace_back(page, "Square", 0);
        expected_comments.emplace_back(page, "Text", 2);
    }
    EXPECT_EQ(comments, expected_comments);

    ASSERT_EQ(summary.links.size(), kPages);
    for (std::size_t page = 0; page < kPages; ++page) {
        EXPECT_EQ(summary.links[page].page_index, page);
        EXPECT_EQ(summary.links[page].annotation_index, 1u);
        const auto* uri = std::get_if<inspect::LinkTarget::Uri>(&summary.links[page].target.value);
        ASSERT_NE(uri, nullptr);
        EXPECT_EQ(uri->uri, "https://example.com/a");
    }

    // The widget is one field however many pages list it.
    ASSERT_EQ(summary.form_fields.size(), 1u);
    EXPECT_EQ(summary.form_fields[0].full_name, "shared");
    ASSERT_NE(session.form_fields, nullptr);
    ASSERT_EQ(session.form_fields->size(), 1u);
    EXPECT_EQ((*session.form_fields)[0].name, "shared");
    EXPECT_EQ((*session.form_fields)[0].widgets.size(), 1u);
    EXPECT_EQ((*session.form_fields)[0].value, std::vector<std::string>{"value"});
}

// What qpdf reads in the session's bytes: every page keeps the listing,
// page 0 carries the rotation; in the bytes drawn from, the square and the
// note got one appearance each, referenced from the shared objects.
void expect_bytes(const Session& session, std::uint16_t rotation, std::string_view step) {
    SCOPED_TRACE(step);
    const std::string file = text_of(session.file_bytes);
    for (std::size_t page = 0; page < kPages; ++page) {
        const std::optional<std::string> shown =
            qpdf_output(file, "--show-object=" + std::to_string(10 + page));
        ASSERT_TRUE(shown) << "qpdf could not read page " << page;
        EXPECT_NE(shown->find(kListing), std::string::npos) << *shown;
        const bool turned = shown->find("/Rotate 90") != std::string::npos;
        EXPECT_EQ(turned, page == 0 && rotation == 90) << *shown;
    }
    const std::string drawn = text_of(session.render_source);
    for (const int annotation : {100, 102}) {
        const std::optional<std::string> shown =
            qpdf_output(drawn, "--show-object=" + std::to_string(annotation));
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->find("/AP << /N "), std::string::npos) << *shown;
    }
    const std::optional<std::string> link = qpdf_output(drawn, "--show-object=101");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->find("/AP"), std::string::npos) << *link;
    for (std::size_t page = 0; page < kPages; ++page) {
        const std::optional<std::string> shown =
            qpdf_output(drawn, "--show-object=" + std::to_string(10 + page));
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->find(kListing), std::string::npos) << *shown;
    }
}

TEST(SharedAnnotationSteps, EveryStepKeepsEachPagesListing) {
    const std::string file = shared_listing_file();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    Engine engine;
    const auto id = open_session_guarded(engine, "shared.pdf", std::nullopt, bytes, std::nullopt);
    ASSERT_TRUE(id) << id.error().message();
    const Session& session = engine.sessions.front();
    expect_listings(session, 0, "open");
    expect_bytes(session, 0, "open");

    const auto reloaded = reload_changed_file(engine, *id, bytes);
    ASSERT_TRUE(reloaded) << reloaded.error().message();
    expect_listings(engine.sessions.front(), 0, "reload");

    const auto rotated = apply_to_document(engine, *id, edits::RotatePages{{0}, 90});
    ASSERT_TRUE(rotated) << rotated.error().message();
    EXPECT_TRUE(document_fonts(engine.sessions.front()).empty()) << "the pages use no fonts";
    expect_listings(engine.sessions.front(), 90, "rotate");
    expect_bytes(engine.sessions.front(), 90, "rotate");

    ASSERT_TRUE(undo_edit(engine, *id));
    EXPECT_TRUE(document_fonts(engine.sessions.front()).empty()) << "the pages use no fonts";
    expect_listings(engine.sessions.front(), 0, "undo");
    expect_bytes(engine.sessions.front(), 0, "undo");

    ASSERT_TRUE(apply_to_document(engine, *id, edits::RotatePages{{0}, 90}));
    const auto reverted = reload_saved_version(engine, *id);
    ASSERT_TRUE(reverted) << reverted.error().message();
    EXPECT_FALSE(engine.sessions.front().dirty);
    expect_listings(engine.sessions.front(), 0, "revert");
    expect_bytes(engine.sessions.front(), 0, "revert");
}

// The objects of the shared listing as qpdf reads them in `file`, whatever
// updates it is made of.
std::string listed_objects(const std::string& file) {
    std::string shown;
    for (const int number : {10, 11, 12, 100, 101, 102, 103}) {
        const std::optional<std::string> object =
            qpdf_output(file, "--show-object=" + std::to_string(number));
        shown += object ? *object : "unreadable";
        shown += '\n';
    }
    return shown;
}

std::vector<std::tuple<std::size_t, std::string, std::size_t, std::optional<std::string>>>
comment_rows(const Session& session) {
    std::vector<std::tuple<std::size_t, std::string, std::size_t, std::optional<std::string>>> rows;
    for (const inspect::InspectComment& comment : session.structure.inspected.comments)
        rows.emplace_back(comment.page_index, comment.subtype, comment.annotation_index,
                          comment.contents);
    return rows;
}

// A reload of bytes that read as those the comments were drawn from takes
// that drawing instead of drawing again; whatever it takes, the session it
// gives reads and renders as a fresh open of the same bytes.
TEST(SharedAnnotationSteps, ReloadShowsWhatAFreshOpenOfTheSameBytesShows) {
    const std::string file = shared_listing_file();
    std::string other = file;
    const std::size_t note = other.find("(Shared note)");
    ASSERT_NE(note, std::string::npos);
    other.replace(note, 13, "(Shared memo)");
    const struct {
        const char* name;
        bool rotate_first;  // page 0 is turned before the reload
        std::string reloaded;
        bool drawing_taken;
        bool render_source_kept;  // the very bytes the pool drew before
    } cases[] = {
        {"the same bytes", false, file, true, true},
        {"the same bytes after a turned page", true, file, true, false},
        {"changed bytes", false, other, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        const auto id = open_session_guarded(engine, "shared.pdf", std::nullopt,
                                             cos::share_bytes(cos::Bytes(file.begin(), file.end())),
                                             std::nullopt);
        ASSERT_TRUE(id) << id.error().message();
        if (c.rotate_first) {
            ASSERT_TRUE(apply_to_document(engine, *id, edits::RotatePages{{0}, 90}));
        }
        const cos::SharedBytes drawn_before = engine.sessions.front().render_source;

        // A buffer of its own, as reading the file again gives.
        const cos::SharedBytes reloaded =
            cos::share_bytes(cos::Bytes(c.reloaded.begin(), c.reloaded.end()));
        ASSERT_TRUE(reload_changed_file(engine, *id, reloaded));
        const Session& session = engine.sessions.front();

        Engine fresh_engine;
        ASSERT_TRUE(
            open_session_guarded(fresh_engine, "shared.pdf", std::nullopt, reloaded, std::nullopt));
        const Session& fresh = fresh_engine.sessions.front();

        EXPECT_EQ(*session.file_bytes, *fresh.file_bytes);
        EXPECT_EQ(comment_rows(session), comment_rows(fresh));
        ASSERT_EQ(session.structure.inspected.pages.size(), kPages);
        for (std::size_t page = 0; page < kPages; ++page)
            EXPECT_EQ(session.structure.inspected.pages[page].rotation, 0u);
        EXPECT_EQ(session.structure.inspected.links.size(), fresh.structure.inspected.links.size());
        ASSERT_NE(session.form_fields, nullptr);
        ASSERT_EQ(session.form_fields->size(), 1u);
        EXPECT_EQ((*session.form_fields)[0].name, (*fresh.form_fields)[0].name);
        EXPECT_EQ(listed_objects(text_of(session.render_source)),
                  listed_objects(text_of(fresh.render_source)));
        EXPECT_EQ(listed_objects(text_of(session.render_source)).find("/Rotate"),
                  std::string::npos);
        // Taken, the drawing's bytes are where the new render source starts.
        const cos::Bytes& before = *drawn_before;
        const cos::Bytes& now = *session.render_source;
        const bool starts_with_drawing =
            now.size() >= before.size() && std::equal(before.begin(), before.end(), now.begin());
        EXPECT_EQ(starts_with_drawing, c.drawing_taken);
        EXPECT_EQ(session.render_source == drawn_before, c.render_source_kept);
        if (!c.drawing_taken) {
            EXPECT_EQ(now, *fresh.render_source);
        }
    }
}

}  // namespace
}  // namespace ts::engine
