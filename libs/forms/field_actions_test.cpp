/*
 * Builds small PDF documents in memory, runs the action functions on them and compares the results
 * with parsed values or with the stored object text. Most of the tests start from form_pdf, whose
 * parameters splice extra entries into the field, its first widget or the AcroForm. The read tests
 * go through tables of such entries, while the write tests change one document several times, so
 * there each step relies on the ones before it.
 */
#include "forms/field_actions.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "forms/testing/form_pdf.hpp"
#include "forms/testing/stored_text.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;
using testing::stored_text;
using A = FieldAction;
using T = WidgetTrigger;

// A text field (10, "t") with widgets 11 and 12 on pages 3, 4 and 5 of a
// three-page document; `field` and `widget` add entries.
FormPdf form_pdf(std::string_view field = "", std::string_view widget = "",
                 std::string_view acroform = "") {
    // The object numbers matter to the tests: 1 is the catalog, 10 the field, 11 the widget that
    // receives the `widget` entries. Objects 20 and 21 are not used unless an added entry refers
    // to them.
    FormPdf pdf;
    pdf.object(1,
               fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] {} >> >>",
                           acroform));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /Annots [11 0 R 12 0 R] >>");
    for (std::uint32_t p : {4u, 5u}) pdf.object(p, "<< /Type /Page /Parent 2 0 R >>");
    pdf.object(10, fmt::format("<< /FT /Tx /T (t) /Kids [11 0 R 12 0 R] {} >>", field));
    pdf.object(11, fmt::format("<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 9 9] {} >>", widget));
    pdf.object(12, "<< /Subtype /Widget /Parent 10 0 R /Rect [0 9 9 18] >>");
    // The two bytes 0xFF and 0xFE can never occur in valid UTF-8. A script read from this stream
    // is therefore expected to show two replacement characters, written as EF BF BD in the table
    // below.
    pdf.flate_stream(20, "", "app.alert(\xff\xfe);");
    // An action stored as an object of its own, to read a trigger through a reference (/U 21 0 R).
    pdf.object(21, "<< /S /Named /N /Print >>");
    return pdf;
}

// Covers two kinds of damage: an action that is left out because its type or page cannot be
// determined, and one that stays with an empty or default payload.
TEST(ReadFieldActions, ReadsEachTriggerAndSkipsDamagedActions) {
    struct Case {
        std::string widget;
        std::vector<TriggeredAction> expected;
    };
    // A few cases turn on small differences. /S (JavaScript) is a string, not a name, so that
    // trigger is dropped. 5 0 R is the third page, hence index 2, while 99 0 R is no page. In
    // /Fields the reference 10 0 R leads to a dictionary, not a string, so only "x" remains.
    const Case cases[] = {
        {"", {}},
        {"/A << /S /URI /URI (https://a.example) >> /AA << /U << /S /Named /N /Print >> >>",
         {{T::MouseUp, A{A::Uri{"https://a.example"}}}}},
        {"/AA << /U 21 0 R /D << /S /JavaScript /JS (x) >> /Bl << /S /Hide >> >>",
         {{T::MouseUp, A{A::Named{"Print"}}},
          {T::MouseDown, A{A::JavaScript{"x"}}},
          {T::Blur, A{A::Hide{{}, true}}}}},
        {"/AA << /E << /JS (no type) >> /X << /S (JavaScript) /JS (x) >> /Fo << /S /Launch >> >>",
         {{T::Focus, A{A::Other{"Launch"}}}}},
        {"/A << /S /GoTo /D [5 0 R /XYZ 0 792 0] >>", {{T::MouseUp, A{A::GoTo{2}}}}},
        {"/A << /S /GoTo /D (chapter1) >> /AA << /D << /S /GoTo /D [99 0 R] >> >>", {}},
        {"/A << /S /Hide /T [(a) 7 (b)] /H false >>",
         {{T::MouseUp, A{A::Hide{{"a", "b"}, false}}}}},
        {"/A << /S /Hide /T (a) /H 0 >>", {{T::MouseUp, A{A::Hide{{"a"}, true}}}}},
        {"/A << /S /ResetForm >>", {{T::MouseUp, A{A::ResetForm{}}}}},
        {"/A << /S /ResetForm /Fields [(x) 10 0 R] >>", {{T::MouseUp, A{A::ResetForm{{"x"}}}}}},
        {"/A << /S /SubmitForm /F << /FS /URL /F (https://s.example) >> >>",
         {{T::MouseUp, A{A::Submit{"https://s.example"}}}}},
        {"/A << /S /SubmitForm /F (plain) >>", {{T::MouseUp, A{A::Submit{"plain"}}}}},
        {"/A << /S /SubmitForm /F 5 >>", {{T::MouseUp, A{A::Submit{""}}}}},
        {"/A << /S /URI /URI 5 >>", {{T::MouseUp, A{A::Uri{""}}}}},
        {"/A << /S /Named /N (Print) >>", {{T::MouseUp, A{A::Named{""}}}}},
        {"/A << /S /JavaScript /JS 20 0 R >>",
         {{T::MouseUp, A{A::JavaScript{"app.alert(\xEF\xBF\xBD\xEF\xBF\xBD);"}}}}},
        {"/A << /S /JavaScript >>", {{T::MouseUp, A{A::JavaScript{""}}}}},
        {"/A 5 /AA 7", {}},
    };
    for (const Case& c : cases) {
        // The opened document is a temporary that ends with this statement, so the actions read
        // must hold their own texts.
        const auto read = read_field_actions(form_pdf("", c.widget).open(), "t");
        // Has to be an ASSERT, since the next line dereferences the result. The widget entries are
        // printed to identify the failing case.
        ASSERT_TRUE(read) << c.widget;
        EXPECT_EQ(*read, c.expected) << c.widget;
    }
    EXPECT_EQ(read_field_actions(form_pdf().open(), "x").error(), FormError::no_such_field("x"));
}

TEST(DescribeFieldAction, Labels) {
    // The labels that depend on the payload appear in both forms: a reset with and without names,
    // and a hide action with its flag true and false.
    const std::pair<FieldAction, std::string> cases[] = {
        {A{A::JavaScript{"x"}}, "Run a JavaScript"},
        {A{A::Uri{"https://a"}}, "Open a web link: https://a"},
        {A{A::ResetForm{}}, "Reset a form"},
        {A{A::ResetForm{{"a", "b"}}}, "Reset a form: a, b"},
        {A{A::Named{"Print"}}, "Execute a menu item: Print"},
        {A{A::GoTo{2}}, "Go to a page view: page 3"},
        {A{A::Hide{{"a", "b"}, true}}, "Hide a field: a, b"},
        {A{A::Hide{{"a"}, false}}, "Show a field: a"},
        {A{A::Submit{"https://s"}}, "Submit a form: https://s"},
        {A{A::Other{"Launch"}}, "Launch"},
    };
    for (const auto& [action, label] : cases) EXPECT_EQ(describe_field_action(action), label);
}

TEST(ObjectTexts, ListsAndSubmitTargets) {
    FormPdf pdf = form_pdf();
    const char* objects[] = {"(r)", "<< /F 30 0 R >>", "(a)", "[(a) /b 30 0 R 4]", "/a",
                             "(t)", "<< /F /x >>"};
    // The objects are numbered from 30 in list order, so "(r)" is 30, the array is 33 and "<< /F
    // /x >>" is 36. The entries that refer to 30 0 R rely on this.
    for (std::uint32_t i = 0; i < std::size(objects); ++i) pdf.object(30 + i, objects[i]);
    const cos::Document document = pdf.open();
    // Returns a copy of the object, so the value outlives the handle from get_object.
    auto at = [&](std::uint32_t number) { return *cos::get_object(document, number); };
    EXPECT_EQ(object_text_list(document, at(32)), std::vector<std::string>{"a"});
    // Passes a reference instead of the object to cover resolving at the top level. In the array,
    // 30 0 R is followed to "r", while the name /b and the number 4 are skipped.
    EXPECT_EQ(object_text_list(document, cos::Object(cos::Reference{33, 0})),
              (std::vector<std::string>{"a", "r"}));
    EXPECT_EQ(object_text_list(document, at(34)), std::vector<std::string>{});
    EXPECT_EQ(submit_target_text(document, at(35)), "t");
    EXPECT_EQ(submit_target_text(document, at(31)), "r");
    // A /F that is a name gives nothing, not an empty string.
    EXPECT_EQ(submit_target_text(document, at(36)), std::nullopt);
}

TEST(NewJavascriptAction, TypeFirstScriptAsTextString) {
    cos::Document document = form_pdf().open();
    // The script is U+00E9 in UTF-8. It is expected in the file as UTF-16BE behind the byte order
    // mark FEFF, hence <FEFF00E9>.
    const cos::Reference made = new_javascript_action(document, "\xC3\xA9");
    EXPECT_EQ(made.generation, 0);
    EXPECT_EQ(stored_text(document, made.number), "<</S /JavaScript/JS <FEFF00E9>>>");
}

TEST(SetFieldActions, EventsWriteTheirKeysAndRemoveEmptyAa) {
    cos::Document document = form_pdf("/AA << /K << /S /JavaScript /JS (k) >> >>").open();
    ASSERT_TRUE(set_field_actions(document, "t", "format", "f();"));
    ASSERT_TRUE(set_field_actions(document, "t", "keystroke", "k2();"));
    ASSERT_TRUE(set_field_actions(document, "t", "validate", "v();"));
    // Relies on /AA being the last entry of the field, which holds because form_pdf puts the added
    // entries at the end. The dictionary is copied, so it stays valid after the handle is gone.
    const cos::Dictionary aa =
        *cos::get_object(document, 10)->as_dict()->entries.back().value.as_dict();
    ASSERT_EQ(aa.size(), 3u);
    // The keystroke script replaces the existing /K in its place, so K stays first although
    // "format" was written before it; F and V follow in the order of writing.
    EXPECT_EQ(aa.entries[0].key, "K");
    EXPECT_EQ(aa.entries[1].key, "F");
    EXPECT_EQ(aa.entries[2].key, "V");
    // The action that stood directly in /AA is now a reference to a new object.
    const cos::Reference k = *aa.entries[0].value.as_ref();
    EXPECT_EQ(stored_text(document, k.number), "<</S /JavaScript/JS (k2\\(\\);)>>");

    // Taking out the last event must also drop /AA itself, so the field ends up with just its
    // basic entries.
    for (const char* event : {"format", "keystroke", "validate"}) {
        ASSERT_TRUE(set_field_actions(document, "t", event, std::nullopt));
    }
    EXPECT_EQ(stored_text(document, 10), "<</FT /Tx/T (t)/Kids [11 0 R 12 0 R]>>");

    // Event names are matched exactly, so a capital letter is enough to be refused.
    const auto refused = set_field_actions(document, "t", "Format", "x");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "unknown field event Format (keystroke, format, validate, calculate, mouse_up)");
    EXPECT_EQ(set_field_actions(document, "nope", "format", "x").error(),
              FormError::no_such_field("nope"));
}

TEST(SetFieldActions, CalculateKeepsTheFieldOnceAtTheEndOfTheOrder) {
    // The field appears twice in the order, around widget 11, to show that both entries go and a
    // single one is added at the end.
    cos::Document document = form_pdf("", "", "/CO [10 0 R 11 0 R 10 0 R]").open();
    ASSERT_TRUE(
        set_field_actions(document, "t", "calculate", "AFSimple_Calculate(\"SUM\", [\"a\"]);"));
    // form_pdf writes the AcroForm directly into the catalog. After the change it is read through
    // a reference, so it has become an object of its own.
    const cos::Reference form =
        *cos::dict_get_ref(*cos::get_object(document, 1)->as_dict(), "AcroForm");
    EXPECT_NE(stored_text(document, form.number).find("/CO [11 0 R 10 0 R]"), std::string::npos)
        << stored_text(document, form.number);

    ASSERT_TRUE(set_field_actions(document, "t", "calculate", std::nullopt));
    EXPECT_NE(stored_text(document, form.number).find("/CO [11 0 R]"), std::string::npos);
    // The calculate script was the only event, so /AA disappears with it.
    EXPECT_EQ(cos::dict_get(*cos::get_object(document, 10)->as_dict(), "AA"), nullptr);

    // With the field as the sole entry, removal must delete /CO rather than leave an empty array.
    cos::Document alone = form_pdf("", "", "/CO [10 0 R]").open();
    ASSERT_TRUE(set_field_actions(alone, "t", "calculate", std::nullopt));
    const cos::Reference alone_form =
        *cos::dict_get_ref(*cos::get_object(alone, 1)->as_dict(), "AcroForm");
    EXPECT_EQ(stored_text(alone, alone_form.number).find("/CO"), std::string::npos);
}

TEST(SetFieldActions, MouseUpGivesEveryWidgetItsOwnAction) {
    cos::Document document = form_pdf("", "/AA << /U << /S /Named /N /Print >> >>").open();
    ASSERT_TRUE(set_field_actions(document, "t", "mouse_up", "go();"));
    const auto first = cos::dict_get_ref(*cos::get_object(document, 11)->as_dict(), "A");
    const auto second = cos::dict_get_ref(*cos::get_object(document, 12)->as_dict(), "A");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->number, second->number);
    const auto read = read_field_actions(document, "t");
    ASSERT_TRUE(read);
    // The widget still has its /AA /U with a menu item, checked below, but /A takes precedence
    // when reading.
    EXPECT_EQ(*read, (std::vector<TriggeredAction>{{T::MouseUp, A{A::JavaScript{"go();"}}}}));
    EXPECT_NE(stored_text(document, 11).find("/AA <</U"), std::string::npos);

    ASSERT_TRUE(set_field_actions(document, "t", "mouse_up", std::nullopt));
    // Looks at the second widget, to show that removal reaches further than the first.
    EXPECT_EQ(cos::dict_get(*cos::get_object(document, 12)->as_dict(), "A"), nullptr);
}

}  // namespace
}  // namespace ts::forms
