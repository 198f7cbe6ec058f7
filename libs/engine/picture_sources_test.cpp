/*
 * Checks PDF detection and placing, the mapping of typed lines to option values, and the XFA
 * update of a session. The PDFs are built in memory, with junk put in front or encryption added by
 * qpdf where a case needs it. Error kinds and full messages are compared, so changed wording
 * breaks these tests.
 */
#include "engine/picture_sources.hpp"

#include <gtest/gtest.h>

#include "cos/open.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

// Returned as a string so that the tests can put junk bytes in front of it.
std::string one_picture_page() {
    auto bytes = render::fixtures::make_pdf(std::vector<render::fixtures::TestPage>(1));
    return {bytes.begin(), bytes.end()};
}

using testing::shared;

TEST(PictureSources, PdfHeaderWithinTheFirst1024Bytes) {
    const std::string pdf = one_picture_page();
    // The boundary pair is 1019 and 1020: 1019 + 5 = 1024 just fits the window, while one byte
    // more leaves "%PDF" without its dash inside. The bare "%PDF" at the end is one byte too
    // short.
    EXPECT_TRUE(looks_like_pdf_file(*shared(std::string(200, 'j') + pdf)));
    EXPECT_TRUE(looks_like_pdf_file(*shared(std::string(1019, 'j') + "%PDF-")));
    EXPECT_FALSE(looks_like_pdf_file(*shared(std::string(1020, 'j') + "%PDF-")));
    EXPECT_FALSE(looks_like_pdf_file(*shared(std::string(1100, 'j') + pdf)));
    EXPECT_FALSE(looks_like_pdf_file(*shared("%PDF")));

    cos::Document document = cos::new_document();
    // Not recognised as a PDF, so it takes the image route, and the message comes from there
    // although the file does contain a PDF.
    auto junk_first =
        picture_file_as_xobject(document, {"late.pdf", shared(std::string(1100, 'j') + pdf), 0});
    ASSERT_FALSE(junk_first);
    EXPECT_EQ(junk_first.error().message(),
              "late.pdf: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");
    auto early =
        picture_file_as_xobject(document, {"early.pdf", shared(std::string(200, 'j') + pdf), 0});
    ASSERT_TRUE(early) << early.error().message();
    EXPECT_TRUE(early->from_pdf);
    EXPECT_EQ(early->width, 200);
    EXPECT_EQ(early->height, 100);
    const cos::SharedObject form = cos::get_object(document, early->number);
    // A null pointer must stop the test, since the next line dereferences it.
    ASSERT_NE(form->as_stream(), nullptr);
    EXPECT_TRUE(cos::dict_get(form->as_stream()->dict, "Subtype")->is_name("Form"));
    // The PDF has one page, number 0, so page 1 is already past the end.
    auto past_end =
        picture_file_as_xobject(document, {"early.pdf", shared(std::string(200, 'j') + pdf), 1});
    ASSERT_FALSE(past_end);
    EXPECT_EQ(past_end.error().kind(), EngineError::Kind::Organize);
}

TEST(PictureSources, ProtectedPdfCannotBeUsed) {
    cos::testing::QpdfTool qpdf;
    // The user password makes the file unreadable without it, and picture_file_as_xobject supplies
    // none.
    auto locked = qpdf.transform(one_picture_page(), "--encrypt user owner 256 --");
    ASSERT_TRUE(locked);
    cos::Document document = cos::new_document();
    auto placed = picture_file_as_xobject(document, {"stamp.pdf", shared(*locked), 0});
    ASSERT_FALSE(placed);
    EXPECT_EQ(placed.error().kind(), EngineError::Kind::CouldNotUse);
    // The function passes on the name and the PDF error; the words "couldn't use" are put in front
    // by the CouldNotUse kind.
    EXPECT_EQ(placed.error().message(),
              "couldn't use stamp.pdf: " + cos::PdfError::password_required().message());
}

TEST(PictureSources, OptionLines) {
    const std::vector<forms::FieldOption> options = {{"r", "Red"}, {"g", "Green"}};
    struct Case {
        std::string text;
        std::vector<std::string> values;
    };
    // "Red" matches a label and gives its value "r", with the blank line after it skipped. "Blue"
    // matches nothing and is returned as typed. So is "green", because the comparison respects
    // case. Text with nothing but white space yields no values at all.
    const std::vector<Case> cases = {
        {"Red\n\n  g  \n", {"r", "g"}}, {"Red\r\nBlue", {"r", "Blue"}}, {" \n\t\n", {}}, {"", {}},
        {"green", {"green"}},
    };
    for (const Case& c : cases) {
        // A view into c.text that each call moves forward; the text must stay alive until the loop
        // ends.
        std::string_view rest = c.text;
        std::vector<std::string> values;
        while (auto value = next_option_line(rest, options)) values.push_back(*value);
        EXPECT_EQ(values, c.values) << c.text;
    }
}

TEST(PictureSources, XfaStateFollowsTheDocument) {
    Session session;
    session.document = cos::new_document();
    // Sets up a session whose form was laid out earlier, while the new document has no layout.
    // Layout and scripts must go, and of the two notes just the one with the removal prefix may
    // stay.
    session.xfa_layout = XfaLayout{};
    session.script_session = std::make_shared<const XfaTemplate>();
    session.xfa_notes = {"XFA removed: form1", "the form was laid out"};
    update_xfa_state(session);
    EXPECT_FALSE(session.xfa_layout);
    EXPECT_FALSE(session.script_session);
    EXPECT_EQ(session.xfa_notes, std::vector<std::string>{"XFA removed: form1"});

    // An undo that brings the form back drops the removal notes again.
    auto with_layout =
        render::fixtures::make_pdf(std::vector<render::fixtures::TestPage>(1),
                                   "/AcroForm << /TSXfaLayout << /Warnings [(w)] >> >>");
    auto reloaded = cos::load_document(cos::share_bytes(std::move(with_layout)),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    ASSERT_TRUE(reloaded);
    session.document = std::move(*reloaded);
    // With scripts off, the returning layout must not bring a script session with it, which the
    // last check of this part confirms.
    session.scripts_off = true;
    update_xfa_state(session);
    ASSERT_TRUE(session.xfa_layout);
    EXPECT_EQ(session.xfa_layout->warnings, std::vector<std::string>{"w"});
    // The removal note left over from the first part is gone, because the session had no layout
    // before this update.
    EXPECT_TRUE(session.xfa_notes.empty());
    EXPECT_FALSE(session.script_session);

    // A session without a document: the update returns at once and the layout set by hand
    // survives.
    Session view_only;
    view_only.xfa_notes = {"kept"};
    view_only.xfa_layout = XfaLayout{};
    update_xfa_state(view_only);
    EXPECT_TRUE(view_only.xfa_layout);
}

}  // namespace
}  // namespace ts::engine
