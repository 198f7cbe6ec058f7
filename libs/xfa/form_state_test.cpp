/*
 * Checks the form flags, the stored layout record and the error texts against small documents
 * written as PDF source. Table rows supply fragments for the catalog or the AcroForm, the helpers
 * turn them into an open document, and the results are compared with the expected values. Small
 * numbered objects are added so that the same value can be tried both directly and through a
 * reference.
 */
#include "xfa/form_state.hpp"

#include <gtest/gtest.h>

#include "xfa/testing/xfa_documents.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {
namespace {

using testing::form_document;
using testing::open_objects;

// An expected value of nullopt means there is no XFA form at all, which differs from
// XfaFormFlags{}, a form with every flag false.
struct FlagsCase {
    const char* name;
    const char* catalog;
    const char* form;
    std::optional<XfaFormFlags> expected;
};

TEST(XfaFormFlags, ReadsTheStateOfTheForm) {
    // The three flags in an expected value are needs_rendering, has_fields and laid_out, in that
    // order. The rows refer to the objects added in the loop: 5 is a field dictionary, 6 the XFA
    // array, 7 the boolean true and 8 an array holding one field.
    const FlagsCase cases[] = {
        {"no XFA entry", "", "/Fields [5 0 R]", std::nullopt},
        {"XFA, nothing else", "", "/XFA 6 0 R", XfaFormFlags{}},
        {"AcroForm false", "", "/XFA 6 0 R /NeedsRendering false", XfaFormFlags{}},
        {"name true is not a boolean", "/NeedsRendering /true", "/XFA 6 0 R", XfaFormFlags{}},
        {"catalog false loses to AcroForm true", "/NeedsRendering false",
         "/XFA 6 0 R /NeedsRendering true", XfaFormFlags{true, false, false}},
        {"catalog true", "/NeedsRendering true", "/XFA 6 0 R", XfaFormFlags{true, false, false}},
        {"catalog true by reference", "/NeedsRendering 7 0 R", "/XFA 6 0 R",
         XfaFormFlags{true, false, false}},
        {"fields", "", "/XFA 6 0 R /Fields [5 0 R]", XfaFormFlags{false, true, false}},
        {"empty fields", "", "/XFA 6 0 R /Fields []", XfaFormFlags{}},
        {"fields by reference", "", "/XFA 6 0 R /Fields 8 0 R", XfaFormFlags{false, true, false}},
        {"fields not an array", "", "/XFA 6 0 R /Fields 5 0 R", XfaFormFlags{}},
        {"laid out, any value", "", "/XFA 6 0 R /TSXfaLayout 3", XfaFormFlags{false, false, true}},
    };
    for (const FlagsCase& c : cases) {
        const cos::Document document = form_document(
            c.catalog, c.form, {{5, "<< /T (a) >>"}, {6, "[]"}, {7, "true"}, {8, "[5 0 R]"}});
        EXPECT_EQ(xfa_form_flags(document), c.expected) << c.name;
    }
}

TEST(XfaFormFlags, DirectAcroFormAndBrokenCatalogs) {
    // The AcroForm sits directly in the catalog here instead of behind a reference. Its /XFA is an
    // empty array, which still makes the document an XFA form.
    const cos::Document direct = open_objects(
        {{1, "<< /Type /Catalog /AcroForm << /XFA [] /Fields [2 0 R] /TSXfaLayout << >> >> >>"},
         {2, "<< /T (a) >>"}});
    EXPECT_EQ(xfa_form_flags(direct), (XfaFormFlags{false, true, true}));
    cos::Document not_a_dictionary = open_objects({{1, "<< /Type /Catalog >>"}});
    // Object 1 is the catalog; it is replaced after opening, so the root reference now leads to an
    // array. That the array contains the name XFA must not matter.
    cos::set_object(not_a_dictionary, 1, 0, cos::Object(cos::Array{cos::Object::name("XFA")}));
    EXPECT_EQ(xfa_form_flags(not_a_dictionary), std::nullopt);
    const cos::Document form_not_a_dictionary =
        open_objects({{1, "<< /Type /Catalog /AcroForm [/XFA] >>"}});
    EXPECT_EQ(xfa_form_flags(form_not_a_dictionary), std::nullopt);
}

TEST(ReadXfaLayoutWarnings, ReadsTheStoredLayoutRecord) {
    // Builds 150 strings, (w0) to (w149), to go past the cap of 100 warnings.
    std::string many;
    for (int i = 0; i < 150; ++i) many += fmt::format("(w{}) ", i);
    struct Case {
        const char* name;
        std::string layout;
        std::optional<std::vector<std::string>> warnings;
        std::uint64_t pages = 0;
        std::uint64_t fields = 0;
    };
    // In the mixed row the number and the name are dropped, and <FEFF0416> is UTF-16 with a byte
    // order mark whose one character comes back as the UTF-8 bytes D0 96. References are followed
    // for the record and for its warnings but not for the counts: /Fields 8 0 R leads to 5 and
    // still reads as 0.
    const Case cases[] = {
        {"none stored", "", std::nullopt},
        {"a number", "/TSXfaLayout 3", std::nullopt},
        {"empty record", "/TSXfaLayout << >>", std::vector<std::string>{}},
        {"mixed warnings", "/TSXfaLayout << /Warnings [1 (a) /b (c) <FEFF0416>] >>",
         std::vector<std::string>{"a", "c", "\xD0\x96"}},
        {"warnings by reference", "/TSXfaLayout << /Warnings 6 0 R >>",
         std::vector<std::string>{"x"}},
        {"record by reference", "/TSXfaLayout 7 0 R", std::vector<std::string>{}, 4, 9},
        {"clamped", "/TSXfaLayout << /Pages 250000 /Fields 2000000 >>", std::vector<std::string>{},
         100'000, 1'000'000},
        {"negative, reference", "/TSXfaLayout << /Pages -3 /Fields 8 0 R >>",
         std::vector<std::string>{}, 0, 0},
        {"whole real", "/TSXfaLayout << /Pages 12.0 /Fields 12.5 >>", std::vector<std::string>{},
         12, 0},
        {"huge real", "/TSXfaLayout << /Pages 1e300 /Fields -1e300 >>", std::vector<std::string>{},
         100'000, 0},
    };
    for (const Case& c : cases) {
        const cos::Document document = form_document(
            "", "/XFA [] " + c.layout, {{6, "[(x)]"}, {7, "<< /Pages 4 /Fields 9 >>"}, {8, "5"}});
        const std::optional<XfaLayoutInfo> info = read_xfa_layout_warnings(document);
        // Must stop the test on a mismatch, since the code below dereferences both optionals; rows
        // that expect no record then have nothing more to compare.
        ASSERT_EQ(info.has_value(), c.warnings.has_value()) << c.name;
        if (!info) continue;
        EXPECT_EQ(info->warnings, *c.warnings) << c.name;
        EXPECT_EQ(info->pages, c.pages) << c.name;
        EXPECT_EQ(info->fields, c.fields) << c.name;
        EXPECT_EQ(info->xdp_bytes, 0u) << c.name;
    }
    // This form has no /XFA entry, which shows that the record is read without one.
    const cos::Document hundred_and_fifty =
        form_document("", "/TSXfaLayout << /Warnings [" + many + "] >>");
    const std::optional<XfaLayoutInfo> info = read_xfa_layout_warnings(hundred_and_fifty);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->warnings.size(), 100u);
    // Proves that the first hundred warnings are kept, in order, and not the last hundred.
    EXPECT_EQ(info->warnings.back(), "w99");
}

TEST(XfaError, ShowsItsTexts) {
    // A template error puts a fixed opening before its reason, while a Message is shown exactly as
    // given.
    EXPECT_EQ(XfaError(XfaError::NotXfa{}).message(), "the document is not an XFA form");
    EXPECT_EQ(XfaError(XfaError::TemplateUnreadable{"the template laid out to no pages"}).message(),
              "the XFA template could not be read: the template laid out to no pages");
    EXPECT_EQ(XfaError(XfaError::Message{"the XFA packets are larger than 64 MB"}).message(),
              "the XFA packets are larger than 64 MB");
    // The expected text is taken from the PDF error itself, so its wording can change without
    // breaking this test.
    EXPECT_EQ(XfaError(XfaError::Pdf{cos::PdfError::not_dictionary({12, 0})}).message(),
              cos::PdfError::not_dictionary({12, 0}).message());
}

}  // namespace
}  // namespace ts::xfa
