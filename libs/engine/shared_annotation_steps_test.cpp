// Pages that list the same annotation objects: every whole-document step
// (open, reload, rotate, undo, going back to the saved version) still shows
// each annotation under every page that lists it, reads the shared widget's
// field once, and writes pages that qpdf reads back with the same listings.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/revert.hpp"
#include "engine/save_session.hpp"
#include "inspect/testing/crafted_files.hpp"
#include "inspect/testing/qpdf_output.hpp"

namespace ts::engine {
namespace {

namespace crafted = inspect::testing::crafted;
using inspect::testing::qpdf_output;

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

std::string text_of(const cos::SharedBytes& bytes) {
    return std::string(bytes->begin(), bytes->end());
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
    refresh_structure_summary(engine, *id);
    expect_listings(engine.sessions.front(), 90, "rotate");
    expect_bytes(engine.sessions.front(), 90, "rotate");

    ASSERT_TRUE(undo_edit(engine, *id));
    refresh_structure_summary(engine, *id);
    expect_listings(engine.sessions.front(), 0, "undo");
    expect_bytes(engine.sessions.front(), 0, "undo");

    ASSERT_TRUE(apply_to_document(engine, *id, edits::RotatePages{{0}, 90}));
    const auto reverted = reload_saved_version(engine, *id);
    ASSERT_TRUE(reverted) << reverted.error().message();
    EXPECT_FALSE(engine.sessions.front().dirty);
    expect_listings(engine.sessions.front(), 0, "revert");
    expect_bytes(engine.sessions.front(), 0, "revert");
}

}  // namespace
}  // namespace ts::engine
