// Secrets that Apply Redactions and Sanitize must not leave in the saved
// file, whichever way the file stores them: each shape is written here,
// the tool applied, the result saved in full and decoded by qpdf, and the
// secret looked for in every object and stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/testing/save_oracle.hpp"
#include "redact/apply_redactions.hpp"
#include "redact/hidden_inventory.hpp"
#include "redact/sanitize.hpp"
#include "redact/testing/mark_files.hpp"
#include "redact/testing/xfa_removal.hpp"

namespace ts::redact {
namespace {

using testing::ExtraObject;

// The saved bytes with every stream decoded and no object streams, so that
// a secret anywhere in the file shows as plain text.
std::string decoded_save(const cos::Document& document) {
    // EXPECT is used because an ASSERT macro cannot leave a function that returns a value. A
    // failed save is recorded and then gives an empty string. An empty string would satisfy every
    // "secret is gone" check, so the recorded failure is what turns the test red.
    auto saved = cos::save_document(document, {});
    EXPECT_TRUE(saved.has_value());
    if (!saved) return {};
    EXPECT_QPDF_ACCEPTS(*saved);
    return cos::testing::text_of(
        cos::testing::qpdf_transform(*saved, "--qdf --object-streams=disable"));
}

// One file and what must vanish from it. Each entry of `secrets` has to be found in the file
// before the tool runs and be absent afterwards.
struct LeakCase {
    std::string name;
    std::vector<ExtraObject> objects;
    std::vector<std::string> secrets;
};

// The three notes are dictionaries written straight into /Annots, so they have no object number of
// their own. The mark covers 100 to 200 on both axes: the note at 120 to 130 lies inside it and
// the one at 300 to 310 outside. The reply has no /Rect at all and is tied to the mark only by its
// /IRT.
TEST(SecretLeaks, ApplyRedactionsTakesACommentWrittenInPlaceUnderTheMark) {
    cos::Document document = testing::open_objects(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
         {3,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [20 0 R "
          "<< /Subtype /Text /Rect [120 120 130 130] /Contents (SECRET-NOTE) >> "
          "<< /Subtype /Text /IRT 20 0 R /Contents (SECRET-REPLY) >> "
          "<< /Subtype /Text /Rect [300 300 310 310] /Contents (KEPT-NOTE) >>] >>"},
         {20, "<< /Subtype /Redact /Rect [100 100 200 200] >>"}});
    const std::string before = decoded_save(document);
    // Shows that the search can see the secret in the unredacted file; without this, a secret the
    // decoder never prints would pass as removed.
    ASSERT_NE(before.find("SECRET-NOTE"), std::string::npos);
    auto report = apply_redactions(document, std::nullopt, testing::xfa_removal());
    ASSERT_TRUE(report.has_value()) << redaction_error_text(report.error());
    EXPECT_EQ(report->annotations_removed, 2u);  // the note and the reply to the mark
    const std::string after = decoded_save(document);
    EXPECT_EQ(after.find("SECRET-NOTE"), std::string::npos) << after;
    EXPECT_EQ(after.find("SECRET-REPLY"), std::string::npos) << after;
    // Guards against the opposite error, a tool that empties the whole /Annots array.
    EXPECT_NE(after.find("KEPT-NOTE"), std::string::npos);
}

// The widget has /F 2, the hidden flag, and stores its text twice, in /V and in the appearance
// stream, so both places are searched. The last field has no /FT, /T or widget and is reachable
// only through /AcroForm /Fields.
TEST(SecretLeaks, SanitizeLeavesNoLinkFieldValueOrAppearance) {
    const std::vector<LeakCase> cases = {
        {"a link written in place",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [<< /Subtype /Link "
           "/Rect [0 0 10 10] /A << /S /URI /URI (http://SECRET-URI) >> >>] >>"}},
         {"SECRET-URI"}},
        {"a hidden widget with a value and an appearance",
         {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [20 0 R] >> >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [20 0 R] >>"},
          {20,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /F 2 /Rect [10 10 200 40] "
           "/V (SECRET-VALUE) /AP << /N 21 0 R >> >>"},
          {21,
           "<< /Type /XObject /Subtype /Form /BBox [0 0 190 30] /Length 48 >>\nstream\n"
           "BT /Helv 12 Tf 2 10 Td (SECRET-APPEARANCE) Tj ET\nendstream"}},
         {"SECRET-VALUE", "SECRET-APPEARANCE"}},
        {"an unnamed field without a type or widget",
         {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [20 0 R] >> >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
          {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"},
          {20, "<< /V (SECRET-UNNAMED) >>"}},
         {"SECRET-UNNAMED"}},
    };
    for (const LeakCase& c : cases) {
        // Names the case in every failure message below, since all cases share the same lines.
        SCOPED_TRACE(c.name);
        cos::Document document = testing::open_objects(c.objects);
        const std::string before = decoded_save(document);
        for (const std::string& secret : c.secrets) {
            // A failed ASSERT ends the whole test, so the cases after this one do not run.
            ASSERT_NE(before.find(secret), std::string::npos) << secret;
        }
        auto sanitized = sanitize_all_kinds(document);
        ASSERT_TRUE(sanitized.has_value()) << redaction_error_text(sanitized.error());
        // The result must also report something, not just leave a file without the secret.
        EXPECT_FALSE(sanitized->empty());
        const std::string after = decoded_save(document);
        for (const std::string& secret : c.secrets) {
            EXPECT_EQ(after.find(secret), std::string::npos) << secret << "\n" << after;
        }
    }
}

// /Fields holds three items: a reference to object 20, a dictionary written in place and a string.
// The two dictionaries count although neither has an /FT, and the string does not, which gives 2.
TEST(SecretLeaks, TheInventoryCountsAFieldTheFormReaderCannotType) {
    cos::Document document =
        testing::open_objects({{1,
                                "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [20 0 R "
                                "<< /V (direct) >> (not a field)] >> >>"},
                               {2, "<< /Type /Pages /Kids [] /Count 0 >>"},
                               {20, "<< /V (secret) >>"}});
    const std::vector<HiddenInfoCount> inventory = find_hidden_information(document);
    // The position is part of the check: form fields are expected as the fourth entry, and `at`
    // throws if the list is shorter.
    EXPECT_EQ(inventory.at(3), (HiddenInfoCount{HiddenInfoKind::FormFields, 2}));
}

}  // namespace
}  // namespace ts::redact
