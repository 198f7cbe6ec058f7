// Actions, the calculation order and document scripts written on a small
// form and saved: qpdf accepts the file, MuPDF reads the same texts from the
// widgets' /A and /AA and from the JavaScript name tree, and our readers
// read back what was written.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <map>
#include <string>
#include <vector>

#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/testing/save_oracle.hpp"
#include "forms/document_javascripts.hpp"
#include "forms/field_actions.hpp"
#include "forms/testing/form_pdf.hpp"
#include "forms/widget_actions.hpp"

namespace ts::forms {
namespace {

using A = FieldAction;
using T = WidgetTrigger;

// What MuPDF read, copied into standard containers so that it outlives the MuPDF context.
struct MupdfReading {
    // "A", "AA/D", ... of the first widget: "{S}: {JS or URI text}".
    std::map<std::string, std::string> actions;
    // A vector of pairs, so that the comparison covers the order of the scripts as well as their
    // texts.
    std::vector<std::pair<std::string, std::string>> scripts;  // name tree
    std::vector<int> calculation_order;                        // object numbers
};

// Gives one comparable line for an action. /JS is converted to UTF-8 as a PDF text string, while
// /URI is taken as raw bytes. An action with neither key ends after the colon.
std::string mupdf_action(fz_context* ctx, pdf_obj* action) {
    std::string text = pdf_to_name(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)));
    text += ": ";
    if (pdf_obj* js = pdf_dict_get(ctx, action, PDF_NAME(JS))) text += pdf_to_text_string(ctx, js);
    if (pdf_obj* uri = pdf_dict_get(ctx, action, PDF_NAME(URI))) text += pdf_to_str_buf(ctx, uri);
    return text;
}

// Opens the saved bytes with MuPDF and collects the first widget's actions, the JavaScript name
// tree and the calculation order. The stream reads straight from the caller's buffer, so file must
// stay alive until the stream is dropped.
MupdfReading mupdf_reading(const cos::Bytes& file) {
    MupdfReading reading;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    pdf_page* page = pdf_load_page(ctx, doc, 0);
    // Object 10 comes first in the page's /Annots, so this is the widget of the field "total".
    pdf_obj* widget = pdf_annot_obj(ctx, pdf_first_widget(ctx, page));
    if (pdf_obj* a = pdf_dict_get(ctx, widget, PDF_NAME(A)))
        reading.actions["A"] = mupdf_action(ctx, a);
    pdf_obj* aa = pdf_dict_get(ctx, widget, PDF_NAME(AA));
    // A widget without /AA is fine: MuPDF reports length 0 for a null object and the loop doesn't
    // run.
    for (int i = 0; i < pdf_dict_len(ctx, aa); ++i) {
        reading.actions[fmt::format("AA/{}", pdf_to_name(ctx, pdf_dict_get_key(ctx, aa, i)))] =
            mupdf_action(ctx, pdf_dict_get_val(ctx, aa, i));
    }
    // Flattens the name tree into a new dictionary that the caller owns, hence the drop after the
    // loop. The objects fetched with the dictionary getters are borrowed and must not be dropped.
    pdf_obj* tree = pdf_load_name_tree(ctx, doc, PDF_NAME(JavaScript));
    for (int i = 0; i < pdf_dict_len(ctx, tree); ++i) {
        pdf_obj* js = pdf_dict_get(ctx, pdf_dict_get_val(ctx, tree, i), PDF_NAME(JS));
        reading.scripts.emplace_back(pdf_to_name(ctx, pdf_dict_get_key(ctx, tree, i)),
                                     pdf_to_text_string(ctx, js));
    }
    pdf_drop_obj(ctx, tree);
    pdf_obj* co = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/CO");
    for (int i = 0; i < pdf_array_len(ctx, co); ++i) {
        // The array element is still an indirect reference here, so its object number can be read
        // without loading the field.
        reading.calculation_order.push_back(pdf_to_num(ctx, pdf_array_get(ctx, co, i)));
    }
    // Released in reverse order of creation; the context goes last because the other drops need
    // it.
    fz_drop_page(ctx, &page->super);
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
    return reading;
}

// Writes through the forms functions, saves, and then compares the same expected values with two
// independent readings of the saved bytes. Fields 10 and 11 are merged with their widgets, so
// field and widget actions land in the same object.
TEST(ActionInterop, WrittenActionsAndScriptsReadAlikeInQpdfMupdfAndOurReaders) {
    testing::FormPdf pdf;
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R] /CO [10 0 R 11 "
               "0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 11 0 R] >>");
    pdf.object(10, "<< /FT /Tx /T (total) /Subtype /Widget /Rect [10 10 90 30] /P 3 0 R >>");
    pdf.object(11, "<< /FT /Tx /T (price) /Subtype /Widget /Rect [10 50 90 70] /P 3 0 R >>");
    cos::Document document = pdf.open();

    // The three triggers cover both places an action can go: mouse-up is expected in /A,
    // mouse-enter and blur in /AA. The accented letter checks that script text survives the change
    // of encoding.
    const std::vector<TriggeredAction> actions{
        {T::MouseUp, A{A::JavaScript{"app.alert(\"caf\xC3\xA9\");"}}},
        {T::MouseEnter, A{A::Uri{"https://example.com/a?b=c"}}},
        {T::Blur, A{A::JavaScript{"this.calculateNow();"}}},
    };
    ASSERT_TRUE(write_widget_actions(document, "total", actions));
    const std::string calculation = "AFSimple_Calculate(\"SUM\", new Array (\"price\"));";
    // The calculation joins the /AA entries written just before and must not displace them; the
    // expected map below holds all four actions.
    ASSERT_TRUE(set_field_actions(document, "total", "calculate", calculation));
    // Added in reverse alphabetical order on purpose for the check below, which expects "alpha"
    // first. The euro sign in the other script lies outside Latin-1.
    ASSERT_TRUE(set_document_javascript(document, "zeta", "var z = 1;"));
    ASSERT_TRUE(
        set_document_javascript(document, "alpha", "function f() { return \"\xE2\x82\xAC\"; }"));

    const auto saved = cos::save_update(document, {});
    ASSERT_TRUE(saved);
    EXPECT_QPDF_ACCEPTS(*saved);

    const MupdfReading theirs = mupdf_reading(*saved);
    const std::map<std::string, std::string> expected_actions{
        {"A", "JavaScript: app.alert(\"caf\xC3\xA9\");"},
        {"AA/E", "URI: https://example.com/a?b=c"},
        {"AA/Bl", "JavaScript: this.calculateNow();"},
        {"AA/C", "JavaScript: " + calculation},
    };
    EXPECT_EQ(theirs.actions, expected_actions);
    const std::vector<std::pair<std::string, std::string>> expected_scripts{
        {"alpha", "function f() { return \"\xE2\x82\xAC\"; }"}, {"zeta", "var z = 1;"}};
    EXPECT_EQ(theirs.scripts, expected_scripts);
    // /CO started as 10, 11. Now "total" (10) comes after "price" (11), the field it sums, so it
    // is calculated from an up-to-date value.
    EXPECT_EQ(theirs.calculation_order, (std::vector<int>{11, 10}));

    // Reads from the saved bytes and not from the document in memory, so that values lost on
    // saving would show.
    const cos::Document reopened =
        cos::load_document(cos::share_bytes(cos::Bytes(*saved)), cos::OpenCredentials::password(),
                           cos::kFullDecodeLimit)
            .value();
    // Equality with the original list also shows that the calculation script is not returned among
    // the triggered actions.
    EXPECT_EQ(read_field_actions(reopened, "total").value(), actions);
    std::vector<std::pair<std::string, std::string>> ours;
    for (const DocumentScript& s : document_javascripts(reopened))
        ours.emplace_back(s.name, s.script);
    EXPECT_EQ(ours, expected_scripts);
}

}  // namespace
}  // namespace ts::forms
