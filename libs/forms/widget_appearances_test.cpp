/*
 * Checks how button widgets get their appearances: which streams are kept, what /V, /AS and /AP
 * hold after an update, how an old /AP merges with a new one, when /NeedAppearances is written and
 * what a push button's backdrop draws. Each test builds a small PDF with FormPdf, opens it as a
 * cos::Document, calls the function and checks its result or the stored objects. The update tests
 * fill a FormField by hand, so its object numbers have to match those in the PDF text.
 */
#include "forms/widget_appearances.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "forms/button_backdrop.hpp"
#include "forms/need_appearances.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;

// Returns a copy of the dictionary as it stands at the call, so a test has to fetch it again after
// an update. value() throws when the object is no dictionary.
cos::Dictionary dict_of(const cos::Document& document, std::uint32_t number) {
    return cos::resolve_dict(document, *cos::get_object(document, number)).value();
}

FieldWidget appearance_widget(std::uint32_t number,
                              std::optional<std::string> on_state = std::nullopt) {
    FieldWidget w;
    w.object = {number, 0};
    w.rect = {0, 0, 10, 10};
    w.on_state = std::move(on_state);
    return w;
}

TEST(HasUsableAppearance, JudgesTheOnStateStream) {
    struct Case {
        std::string name;
        std::string bbox;
        std::string data;
        bool usable;
    };
    // A usable box has four finite numbers and a width above zero; 1e999 is beyond the range of a
    // double. The data must hold more than blanks, and a NUL byte counts as more. That case needs
    // std::string(1, '\0') because the plain literal would convert to an empty string.
    const Case cases[] = {
        {"drawn", "[0 0 10 10]", "0 g 0 0 5 5 re f", true},
        {"spaces and line ends", "[0 0 10 10]", " \r\n\t\f ", false},
        {"flat box", "[0 0 0 10]", "0 g 0 0 5 5 re f", false},
        {"three numbers", "[0 0 10]", "0 g", false},
        {"non-finite box", "[0 0 1e999 10]", "0 g", false},
        {"empty data", "[0 0 10 10]", "", false},
        {"one NUL byte", "[0 0 10 10]", std::string(1, '\0'), true},
    };
    for (const Case& c : cases) {
        FormPdf pdf;
        pdf.object(1, "<< /Type /Catalog >>");
        pdf.object(2, "<< /AP << /N << /On 3 0 R >> >> >>");
        pdf.stream(3, "/BBox " + c.bbox, c.data);
        const cos::Document document = pdf.open();
        EXPECT_EQ(has_usable_appearance(document, {2, 0}, "On"), c.usable) << c.name;
        EXPECT_FALSE(has_usable_appearance(document, {2, 0}, "Yes")) << c.name;
    }
    // Data past the test's limit cannot be judged and is kept.
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(2, "<< /AP << /N << /On 3 0 R >> >> >>");
    // Spaces alone are judged blank, as in the second case, so a true result here shows that the
    // limit decided.
    pdf.flate_stream(3, "/BBox [0 0 10 10]", std::string(70000, ' '));
    EXPECT_TRUE(has_usable_appearance(pdf.open(), {2, 0}, "On"));
}

TEST(UpdateWidgetAppearances, CheckBoxStates) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(2, "<< /FT /Btn /T (c) /Rect [0 0 10 10] >>");
    cos::Document document = pdf.open();
    FormField field;
    field.kind = FieldKind::CheckBox;
    field.object = {2, 0};
    field.widgets = {appearance_widget(2)};
    // #6E is the PDF name escape for n, so the raw name O#6E has to be stored as the name On. The
    // widget has no /AP yet, so the update must create the On entry too.
    ASSERT_TRUE(update_widget_appearances(document, field, "O#6E"));
    cos::Dictionary dict = dict_of(document, 2);
    EXPECT_TRUE(cos::dict_get(dict, "V")->is_name("On"));
    EXPECT_TRUE(cos::dict_get(dict, "AS")->is_name("On"));
    const cos::Dictionary states =
        *cos::dict_get(*cos::dict_get(dict, "AP")->as_dict(), "N")->as_dict();
    EXPECT_NE(cos::dict_get(states, "On"), nullptr);

    // The field is passed again without being read anew, so its widget still has no on_state.
    // Switching it off must then leave an on state under the name Yes.
    ASSERT_TRUE(update_widget_appearances(document, field, std::nullopt));
    dict = dict_of(document, 2);
    EXPECT_TRUE(cos::dict_get(dict, "V")->is_name("Off"));
    EXPECT_TRUE(cos::dict_get(dict, "AS")->is_name("Off"));
    const cos::Dictionary after =
        *cos::dict_get(*cos::dict_get(dict, "AP")->as_dict(), "N")->as_dict();
    EXPECT_NE(cos::dict_get(after, "Yes"), nullptr);
}

TEST(UpdateWidgetAppearances, RadioGroupKeepsUsableAppearances) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(2, "<< /FT /Btn /Ff 49152 /T (r) /Kids [3 0 R 4 0 R] >>");
    // Kid A has a drawn stream and kid B one of two spaces, so a single update meets both a stream
    // to keep and one to replace.
    pdf.object(3, "<< /Parent 2 0 R /Rect [0 0 10 10] /AP << /N << /A 5 0 R >> >> >>");
    pdf.object(4, "<< /Parent 2 0 R /Rect [20 0 30 10] /AP << /N << /B 6 0 R >> >> >>");
    pdf.stream(5, "/BBox [0 0 10 10]", "0 g 0 0 5 5 re f");
    pdf.stream(6, "/BBox [0 0 10 10]", "  ");
    cos::Document document = pdf.open();
    FormField field;
    field.kind = FieldKind::Radio;
    field.object = {2, 0};
    field.widgets = {appearance_widget(3, "A"), appearance_widget(4, "B")};
    field.widgets[1].rect = {20, 0, 30, 10};
    ASSERT_TRUE(update_widget_appearances(document, field, "B"));
    EXPECT_TRUE(cos::dict_get(dict_of(document, 2), "V")->is_name("B"));
    const cos::Dictionary first = dict_of(document, 3);
    const cos::Dictionary second = dict_of(document, 4);
    EXPECT_TRUE(cos::dict_get(first, "AS")->is_name("Off"));
    EXPECT_TRUE(cos::dict_get(second, "AS")->is_name("B"));
    // The drawn stream stays; the blank one is replaced.
    EXPECT_EQ(
        cos::dict_get(*cos::dict_get(*cos::dict_get(first, "AP")->as_dict(), "N")->as_dict(), "A")
            ->as_ref()
            ->number,
        5u);
    EXPECT_NE(
        cos::dict_get(*cos::dict_get(*cos::dict_get(second, "AP")->as_dict(), "N")->as_dict(), "B")
            ->as_ref()
            ->number,
        6u);
}

TEST(UpdateWidgetAppearances, NonFiniteRectKeepsTheOldAppearance) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(2, "<< /FT /Btn /T (c) /AP << /N << /Yes 3 0 R >> >> >>");
    pdf.stream(3, "/BBox [0 0 10 10]", " ");
    cos::Document document = pdf.open();
    FormField field;
    field.kind = FieldKind::CheckBox;
    field.object = {2, 0};
    field.widgets = {appearance_widget(2)};
    // An infinite width leaves no box to draw in. The stream is blank and would otherwise be
    // replaced, so finding object 3 still under /Yes shows that drawing was skipped, while /AS is
    // set and the call succeeds.
    field.widgets[0].rect = {0, 0, std::numeric_limits<double>::infinity(), 10};
    ASSERT_TRUE(update_widget_appearances(document, field, "Yes"));
    const cos::Dictionary dict = dict_of(document, 2);
    EXPECT_TRUE(cos::dict_get(dict, "AS")->is_name("Yes"));
    EXPECT_EQ(
        cos::dict_get(*cos::dict_get(*cos::dict_get(dict, "AP")->as_dict(), "N")->as_dict(), "Yes")
            ->as_ref()
            ->number,
        3u);
}

TEST(UpdateWidgetAppearances, FieldThatIsNoDictionaryFails) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(2, "42");
    cos::Document document = pdf.open();
    FormField field;
    field.kind = FieldKind::CheckBox;
    field.object = {2, 0};
    const auto result = update_widget_appearances(document, field, "Yes");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), FormError::pdf(cos::PdfError::not_dictionary({2, 0})));
}

TEST(MergeAppearanceDictionary, KeepsDownStatesOfTheNewNormalStates) {
    struct Case {
        std::string old_ap;
        std::string expected;  // keys of the merged dictionary and of its D
    };
    // Lists the keys in stored order, each followed by a space, so the comparison checks the order
    // as well as the set.
    auto keys = [](const cos::Dictionary& d) {
        std::string out;
        for (const cos::DictEntry& e : d.entries) out += e.key + " ";
        return out;
    };
    // The new /N has the states On and Off. In the first case /D loses Old and keeps the other
    // two; in the second Old is its sole state, so /D goes altogether while /R stays for On; in
    // the third /D is no dictionary and is dropped. /N keeps the old entry's place or, without
    // one, comes last.
    const Case cases[] = {
        {"<< /N 9 0 R /D << /On 9 0 R /Off 9 0 R /Old 9 0 R >> >>", "N D | On Off "},
        {"<< /D << /Old 9 0 R >> /R << /On 9 0 R >> >>", "R N | "},
        {"<< /D 5 >>", "N | "},
    };
    for (const Case& c : cases) {
        FormPdf pdf;
        pdf.object(1, "<< /Type /Catalog >>");
        pdf.object(2, "<< /AP " + c.old_ap + " >>");
        const cos::Document document = pdf.open();
        cos::Dictionary states;
        cos::dict_set(states, "On", cos::Reference{7, 0});
        cos::dict_set(states, "Off", cos::Reference{8, 0});
        cos::Dictionary fresh;
        cos::dict_set(fresh, "N", cos::Object(states));
        const cos::Dictionary merged = merge_appearance_dictionary(document, 2, fresh);
        const cos::Object* d = cos::dict_get(merged, "D");
        EXPECT_EQ(keys(merged) + "| " + (d ? keys(*d->as_dict()) : ""), c.expected) << c.old_ap;
    }
    // A single stream as the new /N removes /D and /R; a new /R takes the old one's place.
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(2, "<< /AP << /R << /On 9 0 R >> /N 9 0 R /D << /On 9 0 R >> >> >>");
    pdf.stream(3, "/BBox [0 0 1 1]", "0 g");
    const cos::Document document = pdf.open();
    cos::Dictionary fresh;
    cos::dict_set(fresh, "N", cos::Reference{3, 0});
    EXPECT_EQ(keys(merge_appearance_dictionary(document, 2, fresh)), "N ");
    cos::dict_set(fresh, "R", cos::Reference{3, 0});
    EXPECT_EQ(keys(merge_appearance_dictionary(document, 2, fresh)), "R N ");
}

TEST(NeedAppearances, FlagAndPdfaDeclaration) {
    struct Case {
        std::string name;
        std::string catalog;
        std::string metadata;
        bool before;
        bool after;
    };
    // The integer 1 is not the boolean true, so it reads as unset and is replaced. Metadata with a
    // pdfaid:part entry keeps the flag off, and a catalog without a form has nowhere to put it;
    // the call still succeeds in both cases.
    const Case cases[] = {
        {"plain form", "/AcroForm << /Fields [] >>", "", false, true},
        {"referenced form", "/AcroForm 3 0 R", "", false, true},
        {"integer flag", "/AcroForm << /NeedAppearances 1 >>", "", false, true},
        {"already set", "/AcroForm << /NeedAppearances true >>", "", true, true},
        {"pdf/a", "/AcroForm << >> /Metadata 4 0 R", "<x pdfaid:part='1'/>", false, false},
        {"other metadata", "/AcroForm << >> /Metadata 4 0 R", "<x/>", false, true},
        {"no form", "", "", false, false},
    };
    for (const Case& c : cases) {
        FormPdf pdf;
        pdf.object(1, "<< /Type /Catalog " + c.catalog + " >>");
        pdf.object(3, "<< /Fields [] >>");
        // The metadata is compressed, so the PDF/A check has to decode the stream to find the
        // marker. Object 4 counts just when the catalog refers to it.
        pdf.flate_stream(4, "/Type /Metadata", c.metadata);
        cos::Document document = pdf.open();
        EXPECT_EQ(need_appearances(document), c.before) << c.name;
        ASSERT_TRUE(set_need_appearances(document)) << c.name;
        EXPECT_EQ(need_appearances(document), c.after) << c.name;
        if (c.before || !c.after) {
            EXPECT_TRUE(document.changed_objects.empty()) << c.name;
        }
    }
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /AcroForm 3 0 R >>");
    pdf.object(3, "[]");
    cos::Document document = pdf.open();
    EXPECT_EQ(set_need_appearances(document).error(),
              FormError::pdf(cos::PdfError::not_dictionary({3, 0})));
}

TEST(PushButtonBackdrop, ColoursAndRotation) {
    struct Case {
        std::string mk;
        std::string content;
    };
    // Three-component colours are drawn; one or four components give no content. The border is 1
    // wide and centred on its path, so the rectangle is inset by 0.5 and measures 100 - 1 = 99 by
    // 20 - 1 = 19 to stay within the box.
    const Case cases[] = {
        {"", ""},
        {"/MK << /BG [0.5] >>", ""},
        {"/MK << /BG [0 0 0 1] >>", ""},
        {"/MK << /BG [1 0 0] >>", "1 0 0 rg 0 0 100.000 20.000 re f\n"},
        {"/MK << /BC [0 0 1] >>", "0 0 1 RG 1 w 0.5 0.5 99.000 19.000 re S\n"},
        {"/MK 5 0 R", "1 0 0 rg 0 0 100.000 20.000 re f\n"},
    };
    for (const Case& c : cases) {
        FormPdf pdf;
        pdf.object(1, "<< /Type /Catalog >>");
        pdf.object(2, "<< " + c.mk + " >>");
        pdf.object(5, "<< /BG [1 0 0] >>");
        const cos::Document document = pdf.open();
        FieldWidget w = appearance_widget(2);
        w.rect = {0, 0, 100, 20};
        EXPECT_EQ(push_button_backdrop(document, w).content, c.content) << c.mk;
    }
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(2, "<< /MK << /R 90 >> >>");
    FieldWidget w = appearance_widget(2);
    w.rect = {0, 0, 100, 20};
    const FormGeometry geometry = push_button_backdrop(pdf.open(), w).geometry;
    EXPECT_EQ(geometry.width, 20);
    EXPECT_EQ(geometry.height, 100);
    // The matrix sends (x, y) to (100 - y, x): the form's corner (0, 0) lands on (100, 0) and (20,
    // 100) on (0, 20), which fills the 100 by 20 rectangle.
    EXPECT_EQ(geometry.matrix, (std::array<double, 6>{0, 1, -1, 0, 100, 0}));
    // The rectangle has width 0. The quarter turn makes that width the form's height, which is
    // raised to 1.
    w.rect = {5, 0, 5, 20};
    EXPECT_EQ(push_button_backdrop(pdf.open(), w).geometry.height, 1);
}

}  // namespace
}  // namespace ts::forms
