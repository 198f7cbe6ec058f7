/*
 * Checks action reading, name building and check styles against small PDFs assembled in memory.
 * The action cases go through read_form_fields, so they cover the route from the file to the
 * field's button_action and not just one function. The button helper writes a fixed set of objects
 * into which a case inserts its own entries; the name and style tests build their own documents.
 */
#include "forms/button_action.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "forms/field_tree.hpp"
#include "forms/read_helpers.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;
using B = ButtonAction;

// A push button (10) on page 3 of a three-page document (pages 3, 4, 5); its
// own entries, and two widgets (11, 12) with theirs.
std::optional<ButtonAction> button(std::string_view field, std::string_view widget1 = "",
                                   std::string_view widget2 = "") {
    // Object numbers are shared with the case table below, so renumbering here changes what
    // references such as 21 0 R mean there.
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    // Page 5 is third in /Kids, so a jump to 5 0 R expects index 2.
    for (std::uint32_t p : {3u, 4u, 5u}) pdf.object(p, "<< /Type /Page /Parent 2 0 R >>");
    // /Ff 65536 is 1 << 16, the push button flag; without it /Btn would be read as a check box.
    pdf.object(10, fmt::format("<< /FT /Btn /Ff 65536 /T (b) /Kids [11 0 R 12 0 R] {} >>", field));
    pdf.object(11,
               fmt::format("<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 1 1] {} >>", widget1));
    pdf.object(12,
               fmt::format("<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 1 1] {} >>", widget2));
    // 20 and 21 are a parent and child outside /Fields, reached just through actions; their names
    // join to p.c.
    pdf.object(20, "<< /T (p) /Kids [21 0 R] >>");
    pdf.object(21, "<< /T (c) /Parent 20 0 R >>");
    // 22 and 23 name one another as parent, to show that the name walk ends.
    pdf.object(22, "<< /T (loop) /Parent 23 0 R >>");
    pdf.object(23, "<< /T (back) /Parent 22 0 R >>");
    // Not a dictionary: a hide target takes its text, a reset skips it, and as /A it gives no
    // action.
    pdf.object(24, "(plain)");
    const FormFields read = read_form_fields(pdf.open());
    // An EXPECT, because ASSERT would return without a value from a function that has one; at(0)
    // then throws if the list is empty.
    EXPECT_EQ(read.fields.size(), 1u);
    return read.fields.at(0).button_action;
}

TEST(ReadButtonAction, ReadsEachActionKind) {
    struct Case {
        std::string field;
        std::optional<ButtonAction> action;
    };
    // Several rows show where similar input parts ways: /N as a name against a string, /TSXfaImage
    // true against 1, and a missing /F, which still gives a submit, against a missing /URI, which
    // gives nothing. The layer references 30 to 33 have no objects, as they are kept without being
    // looked up.
    const Case cases[] = {
        {"/A << /S /URI /URI (https://a.example) >>", B{B::Uri{"https://a.example"}}},
        {"/A << /S /URI >>", std::nullopt},
        {"/A << /S /URI /URI (x) >> /AA << /U << /S /Named /N /Print >> >>", B{B::Uri{"x"}}},
        {"/AA << /U << /S /Named /N /NextPage >> >>", B{B::Named{"NextPage"}}},
        {"/A << /S /Named /N (Print) >>", std::nullopt},
        {"/TSXfaImage true /A << /S /URI /URI (x) >>", B{B::ImportImage{}}},
        {"/TSXfaImage 1 /A << /S /URI /URI (x) >>", B{B::Uri{"x"}}},
        {"/A << /S /Hide >>", B{B::ShowHide{{}, true}}},
        {"/A << /S /Hide /T [21 0 R (x) /y 5 24 0 R] /H false >>",
         B{B::ShowHide{{"p.c", "x", "y", "plain"}, false}}},
        {"/A << /S /Hide /T 22 0 R >>", B{B::ShowHide{{"back.loop"}, true}}},
        {"/A << /S /ResetForm /Fields [21 0 R (x) 24 0 R] /Flags 3 >>",
         B{B::ResetForm{{"c", "x"}, true}}},
        {"/A << /S /ResetForm /Flags 2 >>", B{B::ResetForm{{}, false}}},
        {"/A << /S /GoTo /D [5 0 R /XYZ 0 792 0] >>", B{B::GoToPage{2}}},
        {"/A << /S /GoTo /D (chapter1) >>", std::nullopt},
        {"/A << /S /GoTo /D [] >>", std::nullopt},
        {"/A << /S /GoTo /D [10 0 R /Fit] >>", std::nullopt},
        {"/A << /S /SubmitForm >>", B{B::SubmitForm{""}}},
        {"/A << /S /SubmitForm /F << /FS /URL /F (https://s.example) >> >>",
         B{B::SubmitForm{"https://s.example"}}},
        {"/A << /S /SubmitForm /F (local.fdf) >>", B{B::SubmitForm{"local.fdf"}}},
        {"/A << /S /SetOCGState /State [30 0 R /ON 31 0 R /Foo 32 0 R /Toggle 33 0 R] >>",
         B{B::SetLayerState{{{LayerStateMode::On, {31, 0}}, {LayerStateMode::Toggle, {33, 0}}},
                            true}}},
        {"/A << /S /SetOCGState /PreserveRB false >>", B{B::SetLayerState{{}, false}}},
        {"/A << /S /JavaScript /JS (this.print\\(\\);) >>", B{B::Named{"Print"}}},
        {"/A << /S /JavaScript /JS (  doSomething\\(\\);  ) >>",
         B{B::JavaScript{"doSomething();"}}},
        {"/A << /S /JavaScript >>", std::nullopt},
        {"/A << /S /Launch /F (x) >>", std::nullopt},
        {"/A << /S /ImportData /F (x) >>", std::nullopt},
        {"/A << /S (URI) /URI (x) >>", std::nullopt},
        {"/A << /S /Go >>", std::nullopt},
        {"/A 24 0 R", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(button(c.field), c.action) << c.field;
}

TEST(ReadButtonAction, FirstWidgetWithAnActionWins) {
    // The first widget has no action at all, so the search goes on to the second.
    EXPECT_EQ(button("", "", "/A << /S /URI /URI (second) >>"), (B{B::Uri{"second"}}));
    EXPECT_EQ(button("", "/A << /S /URI /URI (first) >>", "/A << /S /URI /URI (second) >>"),
              (B{B::Uri{"first"}}));
    EXPECT_EQ(button(""), std::nullopt);
}

TEST(FieldFullName, WalksParentsOnce) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(20, "<< /T (p) >>");
    pdf.object(21, "<< /T (c) /Parent 20 0 R >>");
    pdf.object(22, "<< /T (loop) /Parent 23 0 R >>");
    pdf.object(23, "<< /T (back) /Parent 22 0 R >>");
    // No /T of its own, so the name is the parent's alone.
    pdf.object(24, "<< /Parent 20 0 R >>");
    pdf.object(25, "<< /Parent 26 0 R >>");
    // The parent of 25 is a number, and 25 has no /T of its own, so no name comes out.
    pdf.object(26, "5");
    const cos::Document document = pdf.open();
    EXPECT_EQ(field_full_name(document, {21, 0}), "p.c");
    EXPECT_EQ(field_full_name(document, {22, 0}), "back.loop");
    EXPECT_EQ(field_full_name(document, {24, 0}), "p");
    EXPECT_EQ(field_full_name(document, {25, 0}), std::nullopt);
    // Object 99 is not defined in this document.
    EXPECT_EQ(field_full_name(document, {99, 0}), std::nullopt);
}

TEST(CheckStyle, ReadsMkCaWithKindDefaults) {
    struct Case {
        std::string entries;
        FieldKind kind;
        CheckStyle style;
    };
    // A name in /CA is ignored: /l on a check box gives the default Check, while the string (l)
    // gives Circle. The unknown letter x also falls back to the default.
    const Case cases[] = {
        {"/MK << /CA (l) >>", FieldKind::CheckBox, CheckStyle::Circle},
        {"", FieldKind::CheckBox, CheckStyle::Check},
        {"", FieldKind::Radio, CheckStyle::Circle},
        {"/MK << /CA /l >>", FieldKind::CheckBox, CheckStyle::Check},
        {"/MK << /CA (4l) >>", FieldKind::Radio, CheckStyle::Circle},
        {"/MK << /CA (8) >>", FieldKind::Radio, CheckStyle::Cross},
        {"/MK << /CA (u) >>", FieldKind::CheckBox, CheckStyle::Diamond},
        {"/MK << /CA (n) >>", FieldKind::CheckBox, CheckStyle::Square},
        {"/MK 5 0 R", FieldKind::CheckBox, CheckStyle::Star},
        {"/MK << /CA (x) >>", FieldKind::CheckBox, CheckStyle::Check},
    };
    for (const Case& c : cases) {
        FormPdf pdf;
        pdf.object(1, "<< /Type /Catalog /AcroForm << /Fields [10 0 R] >> >>");
        // Reached through /MK 5 0 R, to show that /MK may be a reference; the letter H gives Star.
        pdf.object(5, "<< /CA (H) >>");
        // 32768 is 1 << 15, the radio flag; with 0 the same /Btn reads as a check box.
        pdf.object(10, fmt::format("<< /FT /Btn /Ff {} /T (b) /Rect [0 0 1 1] {} >>",
                                   c.kind == FieldKind::Radio ? 32768 : 0, c.entries));
        const cos::Document document = pdf.open();
        const FormFields read = read_form_fields(document);
        // ASSERT stops before fields[0] is read from an empty list.
        ASSERT_EQ(read.fields.size(), 1u);
        EXPECT_EQ(field_check_style(document, read.fields[0]), c.style) << c.entries;
    }
    // Without a widget there is no /MK to read, so the kind's default applies, even on an empty
    // document.
    FormField no_widgets;
    no_widgets.kind = FieldKind::Radio;
    EXPECT_EQ(field_check_style(cos::Document{}, no_widgets), CheckStyle::Circle);
}

}  // namespace
}  // namespace ts::forms
