/*
 * Runs conversion and flattening through the edit executor on a one-page form whose AcroForm
 * entries, catalog and XFA packet vary by case. Each test checks both sides of an edit: what
 * became of the XFA and the page's annotations, and which lines reached the edit context. Refused
 * edits must leave the document unchanged.
 */
#include "engine/xfa_edits.hpp"

#include <gtest/gtest.h>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/testing/flatten_files.hpp"
#include "engine/edit_executor.hpp"

namespace ts::engine {
namespace {

constexpr const char* kKept =
    "The XFA was kept: this dynamic form was not laid out, so its fields were not baked in";
// The last line repeats the warning stored in the laid-out form's /Warnings, so the tests drop it
// for a form without that entry.
const std::vector<std::string> kRemovedLines = {
    "The XFA was taken out of the form: its template, datasets packet(s) are gone from the saved "
    "file",
    "The template could not be read, so data the fields didn't show may be gone with the XFA",
    "Kept as laid out: Overflow"};

// One page (3) with a text widget 5 and its appearance 6; the XFA stream 7.
// `form` and `catalog` add entries to the AcroForm and the catalog.
constexpr const char* kUnreadableXdp =
    "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template/><datasets/></xdp:xdp>";

// The widget is object 5, named w with the value x. The `fields` argument can leave it out of the
// AcroForm while it stays on the page.
cos::Document xfa_form(std::string_view form, std::string_view catalog = "",
                       std::string_view fields = "[5 0 R]", std::string_view xdp = kUnreadableXdp) {
    const std::string file = edit::testing::flatten_file(
        {"/Annots [5 0 R]"},
        {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (w) /V (x) /TSSom (form.w) /Rect [0 0 10 "
         "10] /AP << /N 6 0 R >> >>",
         edit::testing::appearance("0 0 10 10"), edit::testing::stream_body("", xdp)},
        fmt::format("/AcroForm << /Fields {} {} >> {}", fields, form, catalog));
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(file.begin(), file.end())),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    EXPECT_TRUE(document) << (document ? "" : document.error().message());
    // A file that does not load has already failed the test; the new document only gives the
    // caller something to go on with.
    return document ? std::move(*document) : cos::new_document();
}

// Asks for rendering and also carries a layout, so it shows that the layout wins over the request.
constexpr const char* kLaidOut =
    "/XFA 7 0 R /NeedsRendering true /TSXfaLayout << /Warnings [(Overflow)] >>";
constexpr const char* kDynamic = "/XFA 7 0 R /NeedsRendering true";
constexpr const char* kStatic = "/XFA 7 0 R";

TEST(ConvertToStaticForm, RefusesFormsWithoutAStaticForm) {
    struct Case {
        cos::Document document;
        const char* message;
    };
    // One case for each way to have no static form: no XFA at all, a rendering request in the
    // AcroForm, an empty field list, and the same request in the catalog instead.
    Case cases[] = {
        {xfa_form(""), "this document is not an XFA form"},
        {xfa_form(kDynamic),
         "this dynamic XFA form was not laid out, so there is no static form to "
         "keep"},
        {xfa_form("/XFA 7 0 R", "", "[]"),
         "this dynamic XFA form was not laid out, so there is no static form to keep"},
        {xfa_form("/XFA 7 0 R", "/NeedsRendering true"),
         "this dynamic XFA form was not laid out, so there is no static form to keep"},
    };
    for (Case& c : cases) {
        EditContext context;
        const auto converted = execute_edit(c.document, edits::ConvertToStaticForm{}, context);
        ASSERT_FALSE(converted);
        EXPECT_EQ(converted.error().kind(), EngineError::Kind::Message);
        EXPECT_EQ(converted.error().message(), c.message);
        // The refusal comes before anything is written, so no object may be marked as changed.
        EXPECT_TRUE(c.document.changed_objects.empty());
        EXPECT_TRUE(context.xfa_removed.empty());
    }
}

TEST(ConvertToStaticForm, TakesTheXfaOutAndKeepsTheFields) {
    // Covers both ways to qualify: a form laid out here, and one that has fields and asks for no
    // rendering.
    for (const char* form : {kLaidOut, kStatic}) {
        cos::Document document = xfa_form(form);
        EditContext context;
        ASSERT_TRUE(execute_edit(document, edits::ConvertToStaticForm{}, context)) << form;
        EXPECT_FALSE(xfa::xfa_form_flags(document)) << form;
        std::vector<std::string> lines = kRemovedLines;
        // Wrapping one side in a string_view makes this compare the text and not the pointers.
        if (std::string_view(form) != kLaidOut) lines.pop_back();
        EXPECT_EQ(context.xfa_removed, lines) << form;
        // Object 7 is the XFA stream. It must be gone itself, not merely unlinked from the
        // AcroForm.
        EXPECT_TRUE(cos::get_object(document, 7)->is_null()) << form;
        const cos::PageEntry page = cos::collect_pages(document).at(0);
        EXPECT_TRUE(cos::dict_contains(page.dict, "Annots")) << "the widget stays";
        const auto saved = cos::save_document(document, cos::SaveOptions{});
        ASSERT_TRUE(saved);
        EXPECT_QPDF_ACCEPTS(*saved);
    }
}

TEST(FlattenXfa, FlatteningFieldsTakesTheXfaOutOrKeepsItWithANotice) {
    struct Case {
        const char* form;
        edits::Flatten edit;
        bool removed;
        std::vector<std::string> notices;
    };
    // The first flag of the edit flattens comments, the second form fields. Only the third case
    // leaves a notice: its XFA stays because the form was never laid out.
    const Case cases[] = {
        {kLaidOut, {false, true}, true, {}},
        // Flags read before the fields go: this form held fields then.
        {kStatic, {true, true}, true, {}},
        {kDynamic, {false, true}, false, {kKept}},
        // Only comments flattened: the form and its XFA stay as they were.
        {kLaidOut, {true, false}, false, {}},
    };
    for (const Case& c : cases) {
        cos::Document document = xfa_form(c.form);
        EditContext context;
        ASSERT_TRUE(execute_edit(document, c.edit, context)) << c.form;
        EXPECT_EQ(!xfa::xfa_form_flags(document).has_value(), c.removed) << c.form;
        // The removal lines and the removal go together: where the XFA stays, nothing may be
        // reported as taken out.
        EXPECT_EQ(context.xfa_removed.empty(), !c.removed) << c.form;
        if (c.removed) {
            std::vector<std::string> lines = kRemovedLines;
            if (std::string_view(c.form) != kLaidOut) lines.pop_back();
            EXPECT_EQ(context.xfa_removed, lines) << c.form;
        }
        EXPECT_EQ(context.script_requests.errors, c.notices) << c.form;
        const cos::PageEntry page = cos::collect_pages(document).at(0);
        // The page's only annotation is the form widget, so /Annots disappears exactly when form
        // fields are flattened, even in the case that keeps the XFA.
        EXPECT_EQ(cos::dict_contains(page.dict, "Annots"), !c.edit.form_fields) << c.form;
    }
    // No XFA: nothing to say about it.
    cos::Document plain = xfa_form("");
    // Both kinds are flattened here, yet a form without XFA must leave neither a removal line nor
    // a notice.
    EditContext context;
    ASSERT_TRUE(execute_edit(plain, edits::Flatten{true, true}, context));
    EXPECT_TRUE(context.xfa_removed.empty());
    EXPECT_TRUE(context.script_requests.errors.empty());
}

TEST(FlattenXfa, CountsTheDataNoFieldShowed) {
    // The widget shows form.w; the value of form.extra goes with the XFA.
    cos::Document document =
        xfa_form(kLaidOut, "", "[5 0 R]",
                 "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form\">"
                 "<field name=\"w\"/></subform></template><xfa:datasets "
                 "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form><w>x</w>"
                 "<extra>kept</extra></form></xfa:data></xfa:datasets></xdp:xdp>");
    // The template can be read this time, so the report gives a count in place of the general
    // warning. Only `extra` counts: the data for `w` is x, which the widget shows.
    EditContext context;
    ASSERT_TRUE(execute_edit(document, edits::Flatten{false, true}, context));
    // Stops the test before the two indexed reads below if fewer lines were reported.
    ASSERT_GE(context.xfa_removed.size(), 2u);
    EXPECT_EQ(context.xfa_removed[0],
              "The XFA was taken out of the form: its template, datasets packet(s) are gone from "
              "the saved file");
    EXPECT_EQ(context.xfa_removed[1],
              "1 value(s) the form's XFA data held that no field showed are gone with it");
}

}  // namespace
}  // namespace ts::engine
