/*
 * Regenerates field appearances on small PDFs built in memory and checks the result at three
 * levels: the objects left in the document, the saved file, and the pixels of the rendered page. A
 * test builds a FormPdf, opens it as a cos::Document, calls the regeneration and then looks
 * objects up again by number, because the call changes the document. The page with every kind of
 * widget comes from one table, which supplies both the PDF text and the rectangles the checks use.
 * Exact content streams are compared where position and font size matter.
 */
#include "forms/field_regeneration.hpp"

#include <gtest/gtest.h>

#include "cos/incremental_save.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "fonts/undrawn_marker.hpp"
#include "forms/field_tree.hpp"
#include "forms/need_appearances.hpp"
#include "forms/testing/form_pdf.hpp"
#include "forms/testing/render_form.hpp"
#include "render/page_renderer.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;

// One merged field and widget: `number` is its object number, `rect` its /Rect in page units, and
// `entries` raw PDF text pasted into the dictionary after the common keys.
struct WidgetSpec {
    std::uint32_t number;
    std::string name;
    std::array<double, 4> rect;
    std::string entries;
};

// One page of 200 by 200 with a widget of every kind, none with /AP.
const std::vector<WidgetSpec>& every_kind() {
    // The rectangles must not overlap, since the ink test adds up the dark pixels of each one. /Ff
    // 49152 is 32768 + 16384, a radio button that can't be toggled off; 131072 makes a choice
    // field a combo box and 65536 makes a button a push button.
    static const std::vector<WidgetSpec> widgets = {
        {10, "T", {10, 150, 110, 170}, "/FT /Tx /V (Hello) /MK << /BC [0] >>"},
        {11, "C", {10, 120, 30, 140}, "/FT /Btn /V /Yes /AS /Yes"},
        {12, "R", {40, 120, 60, 140}, "/FT /Btn /Ff 49152 /V /Yes /AS /Yes"},
        {13, "Co", {10, 90, 110, 110}, "/FT /Ch /Ff 131072 /Opt [[(a) (Apple)]] /V (a)"},
        {14, "L", {10, 30, 110, 80}, "/FT /Ch /Opt [(x) (y)] /V (y)"},
        {15, "P", {120, 150, 190, 170}, "/FT /Btn /Ff 65536 /MK << /CA (Go) >>"},
        {16, "S", {120, 90, 190, 110}, "/FT /Sig /MK << /BC [0 0 0] >>"},
    };
    return widgets;
}

// Returns the builder instead of an opened document, so that a test can redefine an object, such
// as 15 with another caption, before it calls open(). `acroform_extra` is raw text added inside
// the /AcroForm dictionary.
FormPdf every_kind_pdf(std::string_view acroform_extra = "") {
    FormPdf pdf;
    std::string fields;
    std::string annots;
    for (const WidgetSpec& w : every_kind()) {
        fields += fmt::format("{} 0 R ", w.number);
        pdf.object(w.number,
                   fmt::format("<< /Type /Annot /Subtype /Widget /T ({}) /P 3 0 R /Rect [{} {} {} "
                               "{}] /F 4 {} >>",
                               w.name, w.rect[0], w.rect[1], w.rect[2], w.rect[3], w.entries));
    }
    // Field and widget share one dictionary here, so /Fields and /Annots list the same references.
    annots = fields;
    pdf.object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] /DA "
                              "(/Helv 0 Tf 0 g) {} >> >>",
                              fields, acroform_extra));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [{}] >>",
                           annots));
    return pdf;
}

TEST(RegenerateFieldAppearance, EveryKindDrawsInsideItsRect) {
    cos::Document document = every_kind_pdf().open();
    for (const WidgetSpec& w : every_kind()) {
        ASSERT_TRUE(regenerate_field_appearance(document, w.name)) << w.name;
        // Looked up afresh after the regeneration, so that the dictionary checked is the one the
        // document now holds.
        const auto dict = cos::resolve_dict(document, *cos::get_object(document, w.number));
        ASSERT_TRUE(dict) << w.name;
        const cos::Object* ap = cos::dict_get(*dict, "AP");
        ASSERT_NE(ap, nullptr) << w.name;
        EXPECT_NE(cos::dict_get(*ap->as_dict(), "N"), nullptr) << w.name;
        EXPECT_EQ(fonts::read_undrawn_marker(*dict), std::nullopt) << w.name;
    }
    EXPECT_FALSE(need_appearances(document));
    const auto saved = cos::save_update(document, {});
    ASSERT_TRUE(saved);
    EXPECT_QPDF_ACCEPTS(*saved);

    constexpr double kScale = 2;
    const testing::Rendered page =
        testing::render_pdf_page(std::string(saved->begin(), saved->end()), kScale);
    int inside = 0;
    for (const WidgetSpec& w : every_kind()) {
        const int dark = page.dark_in(w.rect[0], w.rect[1], w.rect[2], w.rect[3], kScale);
        EXPECT_GT(dark, 0) << w.name;
        inside += dark;
    }
    // As the rectangles are disjoint, their dark pixels sum to the page's total exactly when
    // nothing was drawn outside them; one stray pixel makes the total larger.
    EXPECT_EQ(page.dark_in(0, 0, 200, 200, kScale), inside) << "ink outside the widgets";

    // Our renderer draws the regenerated widgets as MuPDF does.
    const std::vector<std::uint8_t> file(saved->begin(), saved->end());
    render::fixtures::MupdfReference reference(file);
    render::PageRenderer renderer =
        render::new_page_renderer(std::make_shared<const std::vector<std::uint8_t>>(file), {});
    for (float scale : {1.0f, 2.0f}) {
        const render::RenderResult ours =
            render::run_render_request(renderer, {0, 0, render::WholePage{}, scale, false, false});
        ASSERT_FALSE(ours.error) << *ours.error;
        const render::fixtures::ReferenceRaster theirs = reference.render(0, scale);
        ASSERT_EQ(ours.width, static_cast<std::uint32_t>(theirs.width));
        ASSERT_EQ(ours.height, static_cast<std::uint32_t>(theirs.height));
        int max_difference = 0;
        for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
            // MuPDF draws unsigned signature fields its own way, not from /AP.
            const double x = (static_cast<double>(i % ours.width) + 0.5) / scale;
            // Pixel rows run down from the top while page units run up, hence 200 minus the row.
            // At scale 2 the raster is 400 wide, so pixel 24240 is column 240 of row 60 and its
            // centre lies at x 120.25, y 169.75.
            const double y = 200 - (static_cast<double>(i / ours.width) + 0.5) / scale;
            // Leaves out the signature widget's rectangle, [120 90 190 110], with one unit more on
            // each side so that blended edge pixels are left out too.
            if (x >= 119 && x <= 191 && y >= 89 && y <= 111) continue;
            const render::Rgba p = ours.pixels[i];
            const std::uint8_t* q = theirs.rgb.data() + i * 3;
            max_difference = std::max(
                {max_difference, std::abs(p.r - q[0]), std::abs(p.g - q[1]), std::abs(p.b - q[2])});
        }
        EXPECT_LE(max_difference, 2) << "scale " << scale;
    }
}

// A tall widget whose existing appearance is turned (or mirrored across the
// diagonal) by its /Matrix and
// which has no /MK /R: the filled value keeps that turn, so the whole word
// shows along the widget's length (not one letter of it across its width).
TEST(RegenerateFieldAppearance, KeepsTheTurnOfTheExistingAppearance) {
    struct Case {
        const char* matrix;
        const char* mk;
        bool along_length;
    };
    // A quarter turn counts in either direction, scaled by 2 or mirrored. An explicit /MK /R 0
    // wins over the matrix, so the same matrix then gives upright text, as the identity matrix
    // does.
    const Case cases[] = {
        {"[0 1 -1 0 0 0]", "", true},
        {"[0 -1 1 0 0 0]", "", true},
        {"[0 2 -2 0 0 0]", "", true},
        {"[0 1 -1 0 0 0]", "/MK << /R 0 >>", false},
        {"[1 0 0 1 0 0]", "", false},
        {"[0 1 1 0 0 0]", "", true},
        {"[0 1 1 0 0 0]", "/MK << /R 0 >>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matrix);
        FormPdf pdf;
        pdf.object(1,
                   "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] /DA (/Helv 0 "
                   "Tf 0 g) >> >>");
        pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R] >>");
        pdf.object(10, fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T (T) /P 3 0 R /Rect "
                                   "[80 20 100 180] /F 4 /V (HELLO) {} /AP << /N 11 0 R >> >>",
                                   c.mk));
        // The old appearance has an empty content stream, so ink found later can only come from
        // the regenerated one. Its /BBox is 160 by 20, the widget's 20 by 160 with the sides
        // exchanged.
        pdf.stream(
            11,
            fmt::format("/Type /XObject /Subtype /Form /BBox [0 0 160 20] /Matrix {}", c.matrix),
            "");
        cos::Document document = pdf.open();
        ASSERT_TRUE(regenerate_field_appearance(document, "T"));
        const auto saved = cos::save_update(document, {});
        ASSERT_TRUE(saved);
        EXPECT_QPDF_ACCEPTS(*saved);
        const std::string text = render::fixtures::mupdf_page_text(*saved, 0, true);
        std::string letters;
        for (char ch : text) {
            // Text extraction may break the word into lines when it runs up the page, so only the
            // order of the letters is compared.
            if (ch != '\n') letters += ch;
        }
        constexpr double kScale = 2;
        const testing::Rendered page =
            testing::render_pdf_page(std::string(saved->begin(), saved->end()), kScale);
        EXPECT_EQ(letters, "HELLO");
        // Along the widget the word inks more than 30 of its length; across
        // it, at most the widget's width of 20.
        int rows = 0;
        // Counts the one-unit bands of the widget that hold at least one dark pixel, which
        // measures how far the word reaches vertically whatever its letter shapes.
        for (int y = 20; y < 180; ++y) rows += page.dark_in(80, y, 100, y + 1, kScale) > 0;
        if (c.along_length) {
            EXPECT_GT(rows, 30);
        } else {
            EXPECT_LE(rows, 20);
        }
        EXPECT_EQ(page.dark_in(0, 0, 200, 200, kScale), page.dark_in(80, 20, 100, 180, kScale));
    }
}

// <FEFF03B1> is UTF-16 for the Greek letter alpha. The call still succeeds: a question mark is
// drawn in its place, the widget is marked with the character that was lost, and NeedAppearances
// is set.
TEST(RegenerateFieldAppearance, UndrawableCaptionAsksForAppearancesOnce) {
    FormPdf pdf = every_kind_pdf();
    pdf.object(15,
               "<< /Type /Annot /Subtype /Widget /T (P) /P 3 0 R /Rect [120 150 190 170] /FT /Btn "
               "/Ff 65536 /MK << /CA <FEFF03B1> >> >>");
    cos::Document document = pdf.open();
    ASSERT_TRUE(regenerate_field_appearance(document, "P"));
    const auto dict = cos::resolve_dict(document, *cos::get_object(document, 15));
    EXPECT_EQ(fonts::read_undrawn_marker(*dict), U'\u03B1');
    EXPECT_TRUE(need_appearances(document));
    const cos::Object* normal = cos::dict_get(*cos::dict_get(*dict, "AP")->as_dict(), "N");
    const auto stream = cos::resolve_object(document, *normal);
    const auto data = cos::decode_stream(*stream->as_stream(), 1 << 20);
    const std::string content(data->begin(), data->end());
    // The x position centres the glyph: a question mark is 0.556 em wide in Helvetica, so (70 -
    // 0.556 * 9.60) / 2 gives 32.331 in the 70 unit wide button.
    EXPECT_EQ(content, "BT /Helv 9.60 Tf 0 g 1 0 0 1 32.331 6.640 Tm (?) Tj ET\n");
}

TEST(RegenerateFieldAppearance, PushButtonIconAndCaption) {
    struct Case {
        std::string name;
        std::string mk;
        std::string content;
    };
    // The 52 by 27 button leaves 50 by 25 inside a margin of 1, so the 100 by 50 icon is scaled by
    // 0.5 and moved by 1. "Go" is 1.334 em wide, and (52 - 1.334 * 13.80) / 2 gives 16.795. /TP 1
    // drops the caption. An icon box that overflows to infinity, or an icon that is no reference,
    // draws nothing, yet an empty appearance is still written.
    const Case cases[] = {
        {"icon and caption", "/I 20 0 R /CA (Go)",
         "q 0.500000 0 0 0.500000 1.000 1.000 cm /Icon Do Q\n"
         "BT /Helv 13.80 Tf 0 g 1 0 0 1 16.795 8.670 Tm (Go) Tj ET\n"},
        {"icon only", "/I 20 0 R /CA (Go) /TP 1",
         "q 0.500000 0 0 0.500000 1.000 1.000 cm /Icon Do Q\n"},
        {"infinite icon box", "/I 21 0 R /TP 1", ""},
        {"direct icon", "/I << >> /TP 1", ""},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        FormPdf pdf;
        // Without a /DA in the form or the field, the reader falls back to "/Helv 0 Tf 0 g", which
        // is where the /Helv in the expected content comes from.
        pdf.object(1, "<< /Type /Catalog /AcroForm << /Fields [10 0 R] >> >>");
        pdf.object(10, "<< /FT /Btn /Ff 65536 /T (P) /Rect [0 0 52 27] /MK << " + c.mk + " >> >>");
        pdf.stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 100 50]", "0 g 0 0 100 50 re f");
        pdf.stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 1e999 50]", "0 g");
        cos::Document document = pdf.open();
        ASSERT_TRUE(regenerate_field_appearance(document, "P")) << c.name;
        const auto dict = cos::resolve_dict(document, *cos::get_object(document, 10));
        const cos::Object* normal = cos::dict_get(*cos::dict_get(*dict, "AP")->as_dict(), "N");
        const auto stream = cos::resolve_object(document, *normal);
        const auto data = cos::decode_stream(*stream->as_stream(), 1 << 20);
        EXPECT_EQ(std::string(data->begin(), data->end()), c.content) << c.name;
        const cos::Dictionary* resources =
            cos::dict_get(stream->as_stream()->dict, "Resources")->as_dict();
        // The resource entry and its use must appear together, so that a button without an icon
        // does not list one.
        EXPECT_EQ(cos::dict_get(*resources, "XObject") != nullptr,
                  c.content.find("/Icon") != std::string::npos)
            << c.name;
    }
}

TEST(RegenerateFieldAppearances, ManyFieldsAsOneOperation) {
    // The push button's caption cannot be drawn; PDF/A metadata keeps the
    // flag off, other metadata lets it be set.
    for (const bool pdfa : {false, true}) {
        FormPdf pdf = every_kind_pdf();
        pdf.object(15,
                   "<< /Type /Annot /Subtype /Widget /T (P) /P 3 0 R /Rect [120 150 190 170] /FT "
                   "/Btn /Ff 65536 /MK << /CA <FEFF03B1> >> >>");
        pdf.object(1,
                   "<< /Type /Catalog /Pages 2 0 R /Metadata 20 0 R /AcroForm << /Fields [10 0 R "
                   "11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R] >> >>");
        // The metadata is compressed, so the PDF/A marker can be found only by decoding the
        // stream.
        pdf.flate_stream(20, "/Type /Metadata",
                         pdfa ? "<x pdfaid:part='2'/>" : "<x dc:title='form'/>");
        cos::Document document = pdf.open();
        const FormFields form = read_form_fields(document);
        ASSERT_EQ(form.fields.size(), every_kind().size());
        ASSERT_TRUE(regenerate_field_appearances(document, form.fields));
        for (const WidgetSpec& w : every_kind()) {
            const auto dict = cos::resolve_dict(document, *cos::get_object(document, w.number));
            EXPECT_NE(cos::dict_get(*dict, "AP"), nullptr) << w.name;
            EXPECT_EQ(fonts::read_undrawn_marker(*dict).has_value(), w.name == "P") << w.name;
        }
        EXPECT_EQ(need_appearances(document), !pdfa);
    }

    // A widget that is no dictionary ends the operation; the fields before it keep their work.
    cos::Document document = every_kind_pdf().open();
    FormFields form = read_form_fields(document);
    // Points the second field, C, at object 99, which the file does not define. T comes before it
    // and keeps its new /AP; R comes after it and is not reached.
    form.fields[1].widgets[0].object = {99, 0};
    EXPECT_EQ(regenerate_field_appearances(document, form.fields).error(),
              FormError::pdf(cos::PdfError::not_dictionary({99, 0})));
    const auto first = cos::resolve_dict(document, *cos::get_object(document, 10));
    EXPECT_NE(cos::dict_get(*first, "AP"), nullptr);
    const auto later = cos::resolve_dict(document, *cos::get_object(document, 12));
    EXPECT_EQ(cos::dict_get(*later, "AP"), nullptr);
}

TEST(RegenerateFieldAppearance, NamesAndWidgetChoice) {
    cos::Document document = every_kind_pdf().open();
    EXPECT_EQ(regenerate_field_appearance(document, "nope").error(),
              FormError::no_such_field("nope"));
    // T has a single widget, at index 0, so index 1 is past the end: the call succeeds and the
    // document records no changed object.
    ASSERT_TRUE(regenerate_field_appearance(document, "T", 1));
    EXPECT_TRUE(document.changed_objects.empty());
    ASSERT_TRUE(regenerate_field_appearance(document, "C", 0));
    const auto dict = cos::resolve_dict(document, *cos::get_object(document, 11));
    // For a check box, /N is a dictionary of states and not a stream. The on state has to come
    // first, followed by Off.
    const cos::Dictionary* states =
        cos::dict_get(*cos::dict_get(*dict, "AP")->as_dict(), "N")->as_dict();
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->entries[0].key, "Yes");
    EXPECT_EQ(states->entries[1].key, "Off");
}

// 1e999 overflows to infinity when parsed. The call reports success but must leave the document
// untouched, so the existing /AP stays in use.
TEST(RegenerateFieldAppearance, NonFiniteRectKeepsOldAppearance) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /AcroForm << /Fields [10 0 R] >> >>");
    pdf.object(10, "<< /FT /Tx /T (T) /V (x) /Rect [0 0 1e999 20] /AP << /N 11 0 R >> >>");
    pdf.stream(11, "/BBox [0 0 10 10]", "0 g");
    cos::Document document = pdf.open();
    ASSERT_TRUE(regenerate_field_appearance(document, "T"));
    EXPECT_TRUE(document.changed_objects.empty());
}

}  // namespace
}  // namespace ts::forms
