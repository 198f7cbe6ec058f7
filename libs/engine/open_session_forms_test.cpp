/*
 * Opens small hand-written form files and checks the fields, warnings and button action the
 * session ends up with, and which form commands it enables. One builder writes the files, and its
 * flag decides whether the page also lists object 12. The sessions are opened without an engine,
 * so the command test numbers them itself before asking about each by id.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/command_availability.hpp"
#include "engine/open_session.hpp"
#include "engine/testing/session_files.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::engine {
namespace {

// A text field listed in /Fields, a push button that only its page lists and
// that carries TSXfaClick, and a second unlisted field.
std::string session_form_file(bool second_unlisted) {
    forms::testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R "
                           "11 0 R {}] >>",
                           second_unlisted ? "12 0 R" : ""));
    pdf.object(
        10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Ann) /Rect [10 10 90 30] >>");
    // 65536 sets bit 17 of /Ff, the push-button flag; without it a /Btn field is a check box.
    pdf.object(11,
               "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (go) /TSXfaClick true "
               "/Rect [10 40 90 60] >>");
    // Written for both variants. When /Annots leaves it out nothing refers to it, so it is not
    // counted as a field.
    pdf.object(12, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (more) /Rect [10 70 90 90] >>");
    return pdf.finish();
}

bool has_warning(const Session& session, const std::string& text) {
    // Needs a session that has a document; the text must match a whole warning.
    const auto& warnings = *session.document->warnings;
    return std::find(warnings.begin(), warnings.end(), text) != warnings.end();
}

TEST(OpenSessionForms, ReadsTheFieldsAndWarnsAboutUnlistedOnes) {
    const Session one = testing::open_test_session(session_form_file(false), std::nullopt);
    ASSERT_TRUE(one.document);
    // The field from /Fields comes first and the one found through the page after it, which the
    // indexes below rely on.
    ASSERT_EQ(one.form_fields->size(), 2u);
    EXPECT_EQ((*one.form_fields)[0].name, "name");
    EXPECT_EQ((*one.form_fields)[0].value, std::vector<std::string>{"Ann"});
    EXPECT_EQ((*one.form_fields)[1].name, "go");
    EXPECT_TRUE(has_warning(
        one, "the form's /Fields list omits 1 field; it was read from the page annotations"));
    // The XFA click button got an empty script action, in the document and the model.
    EXPECT_EQ((*one.form_fields)[1].button_action,
              (forms::ButtonAction{forms::ButtonAction::JavaScript{}}));
    // Read back from object 11 itself, because the model and the document are changed separately
    // and could disagree.
    const auto button = cos::resolve_dict(*one.document, cos::Object(cos::Reference{11, 0}));
    ASSERT_TRUE(button);
    EXPECT_TRUE(cos::dict_contains(*button, "A"));

    // Fields 11 and 12 are both unlisted now, which also brings out the plural wording.
    const Session two = testing::open_test_session(session_form_file(true), std::nullopt);
    EXPECT_EQ(two.form_fields->size(), 3u);
    EXPECT_TRUE(has_warning(
        two, "the form's /Fields list omits 2 fields; they were read from the page annotations"));
}

TEST(OpenSessionForms, FormCommandsNeedFields) {
    std::vector<Session> sessions;
    sessions.push_back(testing::open_test_session(session_form_file(false), std::nullopt));
    sessions.back().id = 1;
    sessions.push_back(testing::open_test_session(testing::two_page_file(), std::nullopt));
    sessions.back().id = 2;
    for (const CommandRow& row :
         {CommandRow{"form.clear", "Clear form", {}, CommandRequirement::FillForms},
          CommandRow{
              "form.tab_order.row", "Tab order by rows", {}, CommandRequirement::ModifyForms}}) {
        // Both rows need form fields, so the same command must flip with the session id alone.
        EXPECT_TRUE(command_enabled(row, sessions, 1)) << row.id;
        EXPECT_FALSE(command_enabled(row, sessions, 2)) << row.id;
    }
}

}  // namespace
}  // namespace ts::engine
