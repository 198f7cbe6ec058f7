/*
 * Builds small PDFs from object bodies written by hand, reads them through read_form_fields and
 * compares the resulting fields, widgets and tab numbers with expected values. Form supplies the
 * catalog, page tree and pages; a test adds its field and widget objects by number and then reads
 * the finished document. Most tests are tables of cases, where a new Form for each case lets the
 * same object numbers be used again. The last tests put a larger form beside MuPDF's reading of
 * the same bytes and check that shared or highly compressed objects cannot make the work grow
 * without limit.
 */
#include "forms/field_tree.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "forms/testing/form_pdf.hpp"
#include "forms/testing/mupdf_widgets.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;

// A catalog (1) whose AcroForm lists `fields`, a page tree (2) and pages
// 3, 4, ... each listing its annotations; the objects from 10 up are added by
// the caller.
struct Form {
    // Tests also use this directly, for the streams that obj() does not write and to open the
    // document on their own.
    FormPdf pdf;
    // The default is one page without extra entries. Page i becomes object 3 + i, so three entries
    // take objects 3, 4 and 5, and a form of up to seven pages stays clear of the callers' numbers
    // from 10 up.
    explicit Form(std::string_view fields, std::vector<std::string> page_entries = {""},
                  std::string_view acroform_extra = "") {
        // /AcroForm is left out just when both strings are empty. With acroform_extra alone the
        // catalog still gets an /AcroForm, whose /Fields is an empty array.
        pdf.object(1,
                   fields.empty() && acroform_extra.empty()
                       ? "<< /Type /Catalog /Pages 2 0 R >>"
                       : fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] {} "
                                     ">> >>",
                                     fields, acroform_extra));
        std::string kids;
        for (std::size_t i = 0; i < page_entries.size(); ++i) {
            kids += fmt::format("{} 0 R ", 3 + i);
            pdf.object(static_cast<std::uint32_t>(3 + i),
                       fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] {} >>",
                                   page_entries[i]));
        }
        // Written after the loop because /Kids needs the references collected there. The page tree
        // is flat, so /Count is simply the number of entries.
        pdf.object(
            2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, page_entries.size()));
    }
    Form& obj(std::uint32_t number, std::string_view body) {
        pdf.object(number, body);
        return *this;
    }
    // The opened document is a temporary that is gone when this returns, so what a test inspects
    // afterwards must not depend on it still being alive.
    FormFields read() { return read_form_fields(pdf.open()); }
};

// Keeps the order and any repeated names, so comparing the result with a list checks order, number
// and spelling of the fields at once.
std::vector<std::string> tree_names(const FormFields& read) {
    std::vector<std::string> out;
    for (const FormField& f : read.fields) out.push_back(f.name);
    return out;
}

// Gives the first match, or null when there is none. The pointer leads into `read` and is valid
// only while that object lives. Callers dereference it at once, so use it for names the form is
// known to yield.
const FormField* field_named(const FormFields& read, std::string_view name) {
    for (const FormField& f : read.fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// The widget carries its own /FT and /T and is reached through the page's /Annots alone, which is
// why it counts as unlisted. The expected page is the zero-based index 0, not the object number 3.
TEST(ReadFormFields, NoAcroFormStillFindsPageWidgets) {
    Form form("", {"/Annots [10 0 R]"});
    form.obj(10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (a) /Rect [0 0 10 10] /P 3 0 R >>");
    const FormFields read = form.read();
    EXPECT_EQ(tree_names(read), std::vector<std::string>{"a"});
    EXPECT_EQ(read.unlisted_count, 1u);
    EXPECT_EQ(read.fields[0].widgets.size(), 1u);
    EXPECT_EQ(read.fields[0].widgets[0].page, 0u);
}

// The page of these forms lists no annotations, so whatever is found must come from /Fields.
// `names` and `widget_counts` run in parallel, in the order the fields are read.
TEST(ReadFormFields, TreeShapes) {
    struct Case {
        const char* what;
        std::string fields;
        std::vector<std::pair<std::uint32_t, std::string>> objects;
        std::vector<std::string> names;
        std::vector<std::size_t> widget_counts;
    };
    // Unnamed widgets beside a named kid are normally dropped: p.c is read and p itself gives no
    // field. A radio group differs: 49152 contains the 32768 bit that marks radio buttons, so g
    // keeps widgets 11 and 13 and follows g.c. In the cycle, 11 leads back to 10, which adds
    // nothing the second time, and 12 still gives p.c.d. An empty /T still adds its dot (p.),
    // while a /T that is a number counts as no name, so that kid is a widget of its parent.
    const Case cases[] = {
        {"listed twice",
         "10 0 R 10 0 R",
         {{10, "<< /FT /Tx /T (a) /Rect [0 0 1 1] >>"}},
         {"a"},
         {1}},
        {"kids without /T are widgets",
         "10 0 R",
         {{10, "<< /FT /Tx /T (p) /Kids [11 0 R 12 0 R] >>"},
          {11, "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 1 1] >>"},
          {12, "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 1 1] >>"}},
         {"p"},
         {2}},
        {"a named kid makes an inner node",
         "10 0 R",
         {{10, "<< /FT /Tx /T (p) /Kids [11 0 R 12 0 R] >>"},
          {11, "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 1 1] >>"},
          {12, "<< /T (c) /Parent 10 0 R /Rect [0 0 1 1] >>"}},
         {"p.c"},
         {1}},
        {"unnamed buttons beside named kids stay in their radio group",
         "10 0 R",
         {{10, "<< /FT /Btn /Ff 49152 /T (g) /Kids [11 0 R 12 0 R 13 0 R] >>"},
          {11, "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 1 1] >>"},
          {12, "<< /T (c) /Parent 10 0 R /Rect [0 0 1 1] >>"},
          {13, "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 1 1] >>"}},
         {"g.c", "g"},
         {1, 2}},
        {"a /Rect makes the field its own widget",
         "10 0 R",
         {{10, "<< /FT /Tx /T (p) /Rect [0 0 1 1] /Kids [11 0 R] >>"},
          {11, "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 1 1] >>"}},
         {"p"},
         {1}},
        {"unknown and missing /FT",
         "10 0 R 11 0 R",
         {{10, "<< /FT /Foo /T (a) /Rect [0 0 1 1] >>"}, {11, "<< /T (b) /Rect [0 0 1 1] >>"}},
         {},
         {}},
        {"empty /T under a named parent",
         "10 0 R",
         {{10, "<< /FT /Tx /T (p) /Kids [11 0 R] >>"}, {11, "<< /T () /Rect [0 0 1 1] >>"}},
         {"p."},
         {1}},
        {"a name /T and a number /T",
         "10 0 R",
         {{10, "<< /FT /Tx /T /N#23 /Kids [11 0 R] >>"}, {11, "<< /T 5 /Rect [0 0 1 1] >>"}},
         {"N#23"},
         {1}},
        {"a /Kids cycle",
         "10 0 R",
         {{10, "<< /FT /Tx /T (p) /Kids [11 0 R] >>"},
          {11, "<< /T (c) /Kids [10 0 R 12 0 R] >>"},
          {12, "<< /T (d) /Rect [0 0 1 1] >>"}},
         {"p.c.d"},
         {1}},
        {"a missing widget object",
         "10 0 R",
         {{10, "<< /FT /Tx /T (p) /Kids [11 0 R 99 0 R] >>"}, {11, "<< /Rect [0 0 1 1] >>"}},
         {"p"},
         {1}},
        {"/Fields items that are not references",
         "(x) 10 0 R",
         {{10, "<< /FT /Sig /T (s) /Rect [0 0 1 1] >>"}},
         {"s"},
         {1}},
    };
    for (const Case& c : cases) {
        // A new document for each case, since nearly all of them define object 10 again.
        Form form(c.fields);
        for (const auto& [n, body] : c.objects) form.obj(n, body);
        const FormFields read = form.read();
        EXPECT_EQ(tree_names(read), c.names) << c.what;
        std::vector<std::size_t> counts;
        for (const FormField& f : read.fields) counts.push_back(f.widgets.size());
        EXPECT_EQ(counts, c.widget_counts) << c.what;
        EXPECT_EQ(read.unlisted_count, 0u) << c.what;
    }
}

// The group's /Kids names 11 alone; 12 points to it through /Parent and is found on the page. It
// becomes the group's second widget and gets tab number 1 from its place in /Annots. Joining a
// listed field does not count as unlisted, so the count of 1 is for t.
TEST(ReadFormFields, RadioButtonsMissingFromKidsJoinTheirGroup) {
    Form form("10 0 R", {"/Annots [11 0 R 12 0 R 13 0 R]"});
    form.obj(10, "<< /FT /Btn /Ff 49152 /T (g) /Kids [11 0 R] >>");
    form.obj(11, "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 9 9] /P 3 0 R >>");
    form.obj(12, "<< /Subtype /Widget /Parent 10 0 R /Rect [20 0 29 9] /P 3 0 R >>");
    // A named widget under the group is a field of its own, read as before.
    form.obj(13, "<< /Subtype /Widget /FT /Tx /T (t) /Rect [40 0 49 9] /P 3 0 R >>");
    const FormFields read = form.read();
    ASSERT_EQ(tree_names(read), (std::vector<std::string>{"g", "t"}));
    ASSERT_EQ(read.fields[0].widgets.size(), 2u);
    EXPECT_EQ(read.fields[0].widgets[1].object, (cos::Reference{12, 0}));
    EXPECT_EQ(read.fields[0].widgets[1].tab_index, 1u);
    EXPECT_EQ(read.unlisted_count, 1u);
}

// Values come down from two levels: /DA and /Q from /AcroForm, and /FT, /V, /MaxLen and /Ff from
// field 10. Kid a sets none of these and shows plain inheritance; the others each replace some of
// them.
TEST(ReadFormFields, InheritsEntries) {
    Form form("10 0 R", {""}, "/DA (/Cour 9 Tf 0 g) /Q 1");
    form.obj(10,
             "<< /FT /Tx /T (p) /V (x) /MaxLen 10 /Ff 4096 /Kids [11 0 R 12 0 R 13 0 R 14 0 R 15 "
             "0 R 16 0 R] >>");
    form.obj(11, "<< /T (a) /Rect [0 0 1 1] >>");
    // A negative whole /MaxLen is not skipped: it hides the inherited 10 and leaves the field
    // without a limit.
    form.obj(12, "<< /T (b) /V (own) /MaxLen -1 /Rect [0 0 1 1] /DA (/Helv 5 Tf 0 g) /Q 2 >>");
    // Neither number is usable here, so the inherited ones stay: 5.5 is not whole, and 4294967296
    // is 2^32, one more than 32-bit flags can hold. The result is 10 and 4096.
    form.obj(13, "<< /T (c) /MaxLen 5.5 /Ff 4294967296 /Rect [0 0 1 1] >>");
    // Reals with a whole value do count as integers, so 7.0 and 3.0 replace the inherited entries.
    form.obj(14, "<< /T (d) /MaxLen 7.0 /Ff 3.0 /Rect [0 0 1 1] /TU (tip) /Opt [(o)] >>");
    // The field's own /V /Off reads as an empty value and still blocks the inherited (x); falling
    // back to the parent would show the button with a value.
    form.obj(15, "<< /T (e) /FT /Btn /Ff 32768 /V /Off /Rect [0 0 1 1] >>");
    // An array gives one value per item, whether name or string. Field f has no /V of its own, so
    // it still gets x from p although its /FT differs from the parent's.
    form.obj(16, "<< /T (f) /FT /Ch /Ff 131072 /DV [/Off (z)] /Rect [0 0 1 1] >>");
    const FormFields read = form.read();
    ASSERT_EQ(tree_names(read),
              (std::vector<std::string>{"p.a", "p.b", "p.c", "p.d", "p.e", "p.f"}));
    const FormField& a = read.fields[0];
    EXPECT_EQ(a.value, std::vector<std::string>{"x"});
    EXPECT_EQ(a.max_len, 10u);
    EXPECT_EQ(a.flags, 4096u);
    EXPECT_EQ(a.default_appearance, "/Cour 9 Tf 0 g");
    EXPECT_EQ(a.quadding, 1);
    EXPECT_FALSE(a.tooltip);
    const FormField& b = read.fields[1];
    EXPECT_EQ(b.value, std::vector<std::string>{"own"});
    EXPECT_FALSE(b.max_len);
    EXPECT_EQ(b.default_appearance, "/Helv 5 Tf 0 g");
    EXPECT_EQ(b.quadding, 2);
    const FormField& c = read.fields[2];
    EXPECT_EQ(c.max_len, 10u);
    EXPECT_EQ(c.flags, 4096u);
    const FormField& d = read.fields[3];
    EXPECT_EQ(d.max_len, 7u);
    EXPECT_EQ(d.flags, 3u);
    EXPECT_EQ(d.tooltip, "tip");
    EXPECT_EQ(d.options, (std::vector<FieldOption>{{"o", "o"}}));
    EXPECT_EQ(read.fields[4].kind, FieldKind::Radio);
    EXPECT_TRUE(read.fields[4].value.empty());
    EXPECT_EQ(read.fields[5].kind, FieldKind::Combo);
    EXPECT_EQ(read.fields[5].default_value, (std::vector<std::string>{"Off", "z"}));
    EXPECT_EQ(read.fields[5].value, (std::vector<std::string>{"x"}));
}

// With no /DA on the field or on /AcroForm, the reader supplies an appearance string itself, so
// default_appearance is filled in even here.
TEST(ReadFormFields, DefaultsWithoutInheritedEntries) {
    Form form("10 0 R");
    form.obj(10, "<< /FT /Tx /T (a) /Rect [0 0 1 1] >>");
    const FormFields read = form.read();
    const FormField& f = read.fields.at(0);
    EXPECT_EQ(f.default_appearance, "/Helv 0 Tf 0 g");
    EXPECT_EQ(f.quadding, 0);
    EXPECT_EQ(f.flags, 0u);
    EXPECT_FALSE(f.max_len);
}

TEST(ReadFormFields, KindsFromTypeAndFlags) {
    struct Case {
        std::string entries;
        FieldKind kind;
    };
    // The same flag bit means different things by type: 65536 leaves a /Tx field as text but makes
    // a /Btn a push button. 98304 is 65536 + 32768, and with both bits set the push button wins
    // over the radio button.
    const Case cases[] = {
        {"/FT /Tx /Ff 65536", FieldKind::Text},
        {"/FT /Btn", FieldKind::CheckBox},
        {"/FT /Btn /Ff 32768", FieldKind::Radio},
        {"/FT /Btn /Ff 98304", FieldKind::PushButton},
        {"/FT /Ch", FieldKind::List},
        {"/FT /Ch /Ff 131072", FieldKind::Combo},
        {"/FT /Sig", FieldKind::Signature},
    };
    for (const Case& c : cases) {
        Form form("10 0 R");
        form.obj(10, "<< /T (a) /Rect [0 0 1 1] " + c.entries + " >>");
        EXPECT_EQ(form.read().fields.at(0).kind, c.kind) << c.entries;
    }
}

// Each case puts its entries on a field that is its own widget and compares the widget's members
// one by one, so a failure names both the member and the entries.
TEST(ReadFormFields, WidgetEntries) {
    struct Case {
        std::string entries;
        std::string field_type;
        FieldWidget expected;
    };
    // Sets the rectangle alone. The other members keep FieldWidget's defaults, so a case also
    // checks that its entries leave them untouched.
    auto w = [](std::array<double, 4> rect) {
        FieldWidget widget;
        widget.rect = rect;
        return widget;
    };
    // Takes the widget by value and returns the changed copy, which lets a table row state its
    // expected result in one expression.
    auto with = [](FieldWidget widget, auto change) {
        change(widget);
        return widget;
    };
    // Rectangles are put in order, [100 200 50 20] becoming 50 20 100 200, and an array of the
    // wrong length or with a non-number gives four zeros rather than a partial result. /F 34 is 32
    // + 2 and hides the widget, as 32.0 does; 2.5 is not whole and sets nothing. A rotation of -90
    // becomes 270 and 90.4 becomes 90, while 45 is not a quarter turn and is ignored. A /CA on a
    // text field gives no caption.
    const Case cases[] = {
        {"/Rect [100 200 50 20]", "/FT /Tx", w({50, 20, 100, 200})},
        {"/Rect [1 2 3]", "/FT /Tx", w({0, 0, 0, 0})},
        {"/Rect [1 2 3 (4)]", "/FT /Tx", w({0, 0, 0, 0})},
        {"/Rect [1 2 3 4 5]", "/FT /Tx", w({0, 0, 0, 0})},
        {"/Rect [1 2 3 4] /F 34", "/FT /Tx",
         with(w({1, 2, 3, 4}), [](FieldWidget& x) { x.hidden = true; })},
        {"/Rect [1 2 3 4] /F 128", "/FT /Tx",
         with(w({1, 2, 3, 4}), [](FieldWidget& x) { x.locked = true; })},
        {"/Rect [1 2 3 4] /F 2.5", "/FT /Tx", w({1, 2, 3, 4})},
        {"/Rect [1 2 3 4] /F 32.0", "/FT /Tx",
         with(w({1, 2, 3, 4}), [](FieldWidget& x) { x.hidden = true; })},
        {"/Rect [0 0 1 1] /MK << /R -90 >>", "/FT /Tx",
         with(w({0, 0, 1, 1}), [](FieldWidget& x) { x.rotation = 270; })},
        {"/Rect [0 0 1 1] /MK << /R 45 >>", "/FT /Tx", w({0, 0, 1, 1})},
        {"/Rect [0 0 1 1] /MK << /R 90.4 >>", "/FT /Tx",
         with(w({0, 0, 1, 1}), [](FieldWidget& x) { x.rotation = 90; })},
        {"/Rect [0 0 1 1] /AS /Yes /AP << /N << /Off 20 0 R /Yes 20 0 R >> >>", "/FT /Btn",
         with(w({0, 0, 1, 1}),
              [](FieldWidget& x) {
                  // Two sources that happen to agree here: /AS gives the current state, while the
                  // on state is the key of /AP /N that is not /Off.
                  x.appearance_state = "Yes";
                  x.on_state = "Yes";
              })},
        {"/Rect [0 0 1 1] /AP << /N 21 0 R >> /MK << /CA (Go) >>", "/FT /Btn /Ff 65536",
         with(w({0, 0, 1, 1}), [](FieldWidget& x) { x.caption = "Go"; })},
        {"/Rect [0 0 1 1] /AP << /N 21 0 R >>", "/FT /Btn /Ff 32768",
         with(w({0, 0, 1, 1}), [](FieldWidget& x) { x.on_state = "On#E9"; })},
        {"/Rect [0 0 1 1] /MK << /CA (Go) >> /AS 20 0 R", "/FT /Tx", w({0, 0, 1, 1})},
    };
    for (const Case& c : cases) {
        Form form("10 0 R");
        form.obj(10, fmt::format("<< /T (a) {} {} >>", c.field_type, c.entries));
        form.obj(20, "<< >>");
        // Serves the cases where /N is a stream instead of a dictionary of states. The radio case
        // takes its on state from the stream's own keys, and the name keeps its written form On#E9
        // instead of the decoded byte. The push button with the same stream gets no on state.
        form.pdf.stream(21, "/Off 1 /On#E9 2 /Type /XObject", "");
        const FormFields read = form.read();
        ASSERT_EQ(read.fields.size(), 1u) << c.entries;
        ASSERT_EQ(read.fields[0].widgets.size(), 1u) << c.entries;
        FieldWidget widget = read.fields[0].widgets[0];
        EXPECT_EQ(widget.object, (cos::Reference{10, 0}));
        EXPECT_EQ(widget.rect, c.expected.rect) << c.entries;
        EXPECT_EQ(widget.hidden, c.expected.hidden) << c.entries;
        EXPECT_EQ(widget.locked, c.expected.locked) << c.entries;
        EXPECT_EQ(widget.rotation, c.expected.rotation) << c.entries;
        EXPECT_EQ(widget.on_state, c.expected.on_state) << c.entries;
        EXPECT_EQ(widget.caption, c.expected.caption) << c.entries;
        EXPECT_EQ(widget.appearance_state, c.expected.appearance_state) << c.entries;
        // No page lists object 10, so the widget has neither a page nor a place in the tab order.
        EXPECT_FALSE(widget.page) << c.entries;
        EXPECT_FALSE(widget.tab_index) << c.entries;
    }
}

// Of the seven /Opt items four survive. A single string, name or reference to a string fills both
// halves, so /c gives c and c. An array needs two texts: [(a)] and [(d) 5] are dropped, and the
// third item of [/e (E) (x)] is ignored. The bare 7 is dropped as well.
TEST(ReadFormFields, OptionsAndNaNRectangles) {
    Form form("10 0 R");
    form.obj(10,
             "<< /FT /Ch /T (a) /Rect [0 0 1 1] /Opt [[(a)] [(a) (b)] /c [(d) 5] [/e (E) (x)] 7 "
             "11 0 R] >>");
    form.obj(11, "(ref)");
    EXPECT_EQ(form.read().fields.at(0).options,
              (std::vector<FieldOption>{{"a", "b"}, {"c", "c"}, {"e", "E"}, {"ref", "ref"}}));
}

TEST(ReadFormFields, ActionsAndScripts) {
    struct Case {
        std::string aa;
        FieldFormat format;
        std::vector<std::string> events;
    };
    // The doubled backslashes leave \( and \) in the file, which a PDF string reads as plain
    // parentheses. script_events names the events whose script was not turned into a known form:
    // myFormat() leaves "format", although the keystroke script beside it still gives the mask.
    // AFNumber_Keystroke with no matching format script is reported as a keystroke script. Blank
    // scripts, a missing /JS and a /JS that is a number leave nothing.
    const Case cases[] = {
        {"/K << /JS (AFNumber_Keystroke\\(2\\)) >> /F << /JS (AFNumber_Format\\(2\\)) >>",
         FieldFormat{FieldFormat::Number{2, 0, 0, "", true}},
         {}},
        {"/K << /JS (AFSpecial_KeystrokeEx\\('99'\\)) >>",
         FieldFormat{FieldFormat::Mask{"99"}},
         {}},
        {"/F << /JS (myFormat\\(\\)) >> /K << /JS (AFSpecial_KeystrokeEx\\('OOO-99'\\)) >>",
         FieldFormat{FieldFormat::Mask{"OOO-99"}},
         {"format"}},
        {"/K << /JS (AFNumber_Keystroke\\(2\\)) >>", FieldFormat{}, {"keystroke"}},
        {"/K << /JS (check\\(\\)) >> /V << /JS ( \\n\\t ) >>", FieldFormat{}, {"keystroke"}},
        {"/V << /JS (AFRange_Validate\\(true, 1, false, 0\\)) >> /C << /JS (go\\(\\)) >>",
         FieldFormat{},
         {"calculate"}},
        {"/F << /S /JavaScript >> /C << /JS 5 >>", FieldFormat{}, {}},
    };
    for (const Case& c : cases) {
        Form form("10 0 R");
        form.obj(10, fmt::format("<< /FT /Tx /T (a) /Rect [0 0 1 1] /AA << {} >> >>", c.aa));
        const FormFields read = form.read();
        const FormField& f = read.fields.at(0);
        EXPECT_EQ(f.actions.format, c.format) << c.aa;
        EXPECT_EQ(f.actions.script_events, c.events) << c.aa;
    }
    // Both the field and its one widget have an /AA. They are not merged event by event: field 10
    // has no /F, yet the widget's percent format is still not taken.
    Form form("10 0 R");
    form.obj(10,
             "<< /FT /Tx /T (a) /Kids [11 0 R] /AA << /V << /JS (AFRange_Validate\\(true, 1, "
             "false, 0\\)) >> /C << /JS (custom\\(\\)) >> >> >>");
    form.obj(11, "<< /Rect [0 0 1 1] /AA << /F << /JS (AFPercent_Format\\(1, 0\\)) >> >> >>");
    const FormFields read = form.read();
    const FormField& f = read.fields.at(0);
    // The arguments (true, 1, false, 0) switch the lower limit on at 1 and the upper one off, so
    // the final 0 must not be read as a bound.
    EXPECT_EQ(f.actions.range, (RangeValidation{1.0, std::nullopt}));
    EXPECT_EQ(f.actions.calculate_script, "custom()");
    // The field's own /AA wins over its one widget's.
    EXPECT_TRUE(f.actions.format.is_none());

    // Without an /AA on the field, the one on its single widget is used.
    Form widget_aa("10 0 R");
    widget_aa.obj(10, "<< /FT /Tx /T (a) /Kids [11 0 R] >>");
    widget_aa.obj(11, "<< /Rect [0 0 1 1] /AA << /F << /JS (AFPercent_Format\\(1, 0\\)) >> >> >>");
    EXPECT_EQ(widget_aa.read().fields.at(0).actions.format,
              (FieldFormat{FieldFormat::Percent{1, 0}}));
}

TEST(ReadFormFields, ScriptStreamsAreRead) {
    Form form("10 0 R");
    form.obj(10, "<< /FT /Tx /T (a) /Rect [0 0 1 1] /AA << /C 11 0 R >> >>");
    form.obj(11, "<< /S /JavaScript /JS 12 0 R >>");
    // The script is reached through two references, /C to 11 and /JS to 12, and is compressed. The
    // stray byte after the call must not keep it from being recognised, and the blank after the
    // comma is not part of the name y.
    form.pdf.flate_stream(12, "", "AFSimple_Calculate('SUM', 'x, y') \xFF");
    EXPECT_EQ(form.read().fields.at(0).actions.calculation,
              (FieldCalculation{FieldCalculation::Simple{CalcOp::Sum, {"x", "y"}}}));
}

// Rows of a /Tabs /R page: tops 700 and 699 share a row, 650 starts the next.
TEST(ReadFormFields, TabOrderByRowsColumnsAndAnnotations) {
    const std::string widgets = "/Annots [10 0 R 11 0 R 12 0 R 13 0 R]";
    struct Case {
        std::string tabs;
        std::vector<std::uint64_t> tab_indexes;  // of fields a, b, c, d
    };
    // By rows, c comes before b because it is further left, then d with top 650 and a with top
    // 620, giving a 3, b 1, c 0, d 2. For columns, the left edges 100 and 101 count as one column.
    // /S and a missing /Tabs both follow /Annots.
    const Case cases[] = {
        {"/Tabs /R", {3, 1, 0, 2}},
        {"/Tabs /C", {3, 2, 0, 1}},  // columns: c above d, then b, then a
        {"/Tabs /S", {0, 1, 2, 3}},
        {"", {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // /Fields lists the fields in the reverse of /Annots, so numbers taken from the tree order
        // would come out as 3, 2, 1, 0 and fail.
        Form form("13 0 R 12 0 R 11 0 R 10 0 R", {widgets + " " + c.tabs});
        form.obj(10, "<< /FT /Tx /T (a) /Rect [300 600 320 620] >>");  // lower row
        form.obj(11, "<< /FT /Tx /T (b) /Rect [200 680 260 700] >>");  // top row, right
        form.obj(12, "<< /FT /Tx /T (c) /Rect [100 679 160 699] >>");  // top row, left
        form.obj(13, "<< /FT /Tx /T (d) /Rect [101 630 140 650] >>");
        const FormFields read = form.read();
        std::vector<std::uint64_t> indexes;
        for (const char* name : {"a", "b", "c", "d"}) {
            indexes.push_back(field_named(read, name)->widgets.at(0).tab_index.value());
        }
        EXPECT_EQ(indexes, c.tab_indexes) << c.tabs;
    }
}

// Numbering goes page by page: 11 gets 0, then 10 gets 1 on the second page. Object 13 is listed
// there too, but its widget is the kid 14, so it uses up no number. The third page gives 12 the
// number 2; 10 is listed there again but keeps its first page and number.
TEST(ReadFormFields, TabNumbersRunAcrossPagesAndFirstListingWins) {
    Form form("10 0 R 11 0 R 12 0 R",
              {"/Annots [11 0 R]", "/Annots [10 0 R 13 0 R]", "/Annots [12 0 R 10 0 R]"});
    form.obj(10, "<< /FT /Tx /T (twice) /Rect [0 0 1 1] >>");
    form.obj(11, "<< /FT /Tx /T (first) /Rect [0 0 1 1] >>");
    form.obj(12, "<< /FT /Tx /T (third) /Rect [0 0 1 1] >>");
    form.obj(13, "<< /FT /Tx /T (off) /Kids [14 0 R] >>");
    form.obj(14, "<< /Rect [0 0 1 1] >>");
    const FormFields read = form.read();
    EXPECT_EQ(field_named(read, "twice")->widgets[0].page, 1u);
    EXPECT_EQ(field_named(read, "twice")->widgets[0].tab_index, 1u);
    EXPECT_EQ(field_named(read, "first")->widgets[0].tab_index, 0u);
    EXPECT_EQ(field_named(read, "third")->widgets[0].tab_index, 2u);
    EXPECT_EQ(field_named(read, "third")->widgets[0].page, 2u);
}

TEST(ReadFormFields, NestingBelowSixtyFourIsCutOff) {
    // Dictionaries at depths 0..66, each naming the next as its kid.
    Form form("100 0 R");
    // Only the last dictionary, at depth 66, could be a terminal field, and it lies past the
    // limit. The dictionary where reading stops must not turn into a field instead, so the list is
    // empty.
    for (int depth = 0; depth <= 66; ++depth) {
        const int n = 100 + depth;
        const std::string kids =
            depth < 66 ? fmt::format("/Kids [{} 0 R]", n + 1) : "/Rect [0 0 1 1]";
        form.obj(static_cast<std::uint32_t>(n),
                 fmt::format("<< /T (d{}) {} {} >>", depth, depth == 0 ? "/FT /Tx" : "", kids));
    }
    EXPECT_TRUE(form.read().fields.empty());

    // The last dictionary is now at depth 64, the deepest one still read. Its name joins 65 parts,
    // from depths 0 to 64, and so has 64 dots.
    Form shallow("100 0 R");
    for (int depth = 0; depth <= 64; ++depth) {
        const int n = 100 + depth;
        const std::string kids =
            depth < 64 ? fmt::format("/Kids [{} 0 R]", n + 1) : "/Rect [0 0 1 1]";
        shallow.obj(static_cast<std::uint32_t>(n),
                    fmt::format("<< /T (d) {} {} >>", depth == 0 ? "/FT /Tx" : "", kids));
    }
    const FormFields read = shallow.read();
    ASSERT_EQ(read.fields.size(), 1u);
    EXPECT_EQ(std::count(read.fields[0].name.begin(), read.fields[0].name.end(), '.'), 64);
}

// Widget 11 is reached from both /Fields and the page but gives one field. Widgets 21 and 22 lead
// through /Parent to 20, which is read once with both of them, so unlisted_count is 1: it counts
// fields, not widgets. 23 has no type to inherit and gives nothing.
TEST(ReadFormFields, OrphanWidgetsJoinThroughTheirRoot) {
    Form form("10 0 R", {"/Annots [11 0 R 21 0 R 22 0 R 23 0 R 24 0 R]"});
    form.obj(10, "<< /FT /Tx /T (listed) /Kids [11 0 R] >>");
    form.obj(11, "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 1 1] >>");
    form.obj(20, "<< /FT /Btn /T (group) /Kids [21 0 R 22 0 R] >>");
    form.obj(21, "<< /Subtype /Widget /Parent 20 0 R /Rect [0 0 1 1] >>");
    form.obj(22, "<< /Subtype /Widget /Parent 20 0 R /Rect [0 0 1 1] >>");
    form.obj(23, "<< /Subtype /Widget /Rect [0 0 1 1] >>");  // no /FT, /T or /Parent
    form.obj(24, "<< /Subtype /Link /FT /Tx /T (link) /Rect [0 0 1 1] >>");  // not a widget
    const FormFields read = form.read();
    EXPECT_EQ(tree_names(read), (std::vector<std::string>{"listed", "group"}));
    EXPECT_EQ(read.unlisted_count, 1u);
    EXPECT_EQ(read.fields[1].widgets.size(), 2u);
}

TEST(ReadFormFields, FieldsSharingOneKidsArrayStayBounded) {
    // 400 fields share one /Kids array of 3,000 widgets: 1.2 million widget
    // records if each field read them all.
    std::string fields;
    for (int i = 0; i < 400; ++i) fields += fmt::format("{} 0 R ", 10'000 + i);
    Form form(fields);
    std::string kids;
    for (int i = 0; i < 3000; ++i) kids += fmt::format("{} 0 R ", 20'000 + i);
    // The shared array is an object of its own, so each field's /Kids is a mere reference and the
    // file stays small while the possible result is 400 times 3,000 records.
    form.obj(9, "[" + kids + "]");
    for (int i = 0; i < 400; ++i) {
        form.obj(static_cast<std::uint32_t>(10'000 + i),
                 fmt::format("<< /FT /Tx /T (f{}) /Kids 9 0 R >>", i));
    }
    for (int i = 0; i < 3000; ++i) {
        form.obj(static_cast<std::uint32_t>(20'000 + i), "<< /Subtype /Widget /Rect [0 0 1 1] >>");
    }
    const FormFields read = form.read();
    EXPECT_EQ(read.fields.size(), 400u);
    std::size_t widgets = 0;
    for (const FormField& f : read.fields) widgets += f.widgets.size();
    EXPECT_LE(widgets, 1'000'000u);
    // The limit holds for the reading as a whole, not per field: the first field gets its full
    // 3,000 widgets and the last gets none. Fields past the limit are still kept, so their number
    // remains 400.
    EXPECT_EQ(read.fields.front().widgets.size(), 3000u);
    EXPECT_TRUE(read.fields.back().widgets.empty());
}

// The files below build one form that exercises each way a field is stored,
// and check our reading against MuPDF's.
std::string sample_form() {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 5 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Tabs /R /Annots [21 0 R 22 0 "
               "R 31 0 R 32 0 R 40 0 R] >>");
    pdf.object(4,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [50 0 R 60 0 R] >>");
    // Object 60 is left out of /Fields although page 4 lists it, which makes it the one unlisted
    // field.
    pdf.object(5, "<< /Fields [20 0 R 30 0 R 40 0 R 50 0 R] /DA (/Helv 0 Tf 0 g) >>");
    pdf.object(20, "<< /FT /Tx /T (name) /V (Ann) /DA (/Helv 10 Tf 0 g) /Kids [21 0 R 22 0 R] >>");
    pdf.object(
        21, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [300 700 400 720] /P 3 0 R >>");
    pdf.object(
        22, "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [100 701 200 721] /P 3 0 R >>");
    // The two buttons have different on states, A and B, and /V names the second, so mixing up the
    // kids would show in the states.
    pdf.object(30, "<< /FT /Btn /Ff 49152 /T (choice) /V /B /Kids [31 0 R 32 0 R] >>");
    pdf.object(
        31,
        "<< /Type /Annot /Subtype /Widget /Parent 30 0 R /Rect [100 600 120 620] /AS /Off /AP "
        "<< /N << /A 70 0 R /Off 70 0 R >> >> /P 3 0 R >>");
    pdf.object(32,
               "<< /Type /Annot /Subtype /Widget /Parent 30 0 R /Rect [150 600 170 620] /AS /B /AP "
               "<< /N << /B 70 0 R /Off 70 0 R >> >> /P 3 0 R >>");
    pdf.object(40,
               "<< /Type /Annot /Subtype /Widget /FT /Ch /T (list) /Opt [(a) (b) [(c) (Cee)]] /V "
               "(b) /TI 1 /Rect [100 400 200 500] /P 3 0 R >>");
    pdf.object(50,
               "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Yes /AS /Yes /Rect [100 "
               "300 120 320] /AP << /N << /Yes 70 0 R /Off 70 0 R >> >> /P 4 0 R >>");
    pdf.object(
        60,
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (orphan) /V (o) /Rect [100 200 200 220] "
        "/P 4 0 R >>");
    // One stream serves as the appearance for all button states, because the test looks at the
    // state names and not at the drawing.
    pdf.stream(70, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 1 rg 0 0 20 20 re f");
    return pdf.finish();
}

// There is no default case, so a compiler can warn when a new FieldKind is not mapped. The -1 at
// the end equals none of MuPDF's types and would make the comparison fail.
int mupdf_type(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            return PDF_WIDGET_TYPE_TEXT;
        case FieldKind::CheckBox:
            return PDF_WIDGET_TYPE_CHECKBOX;
        case FieldKind::Radio:
            return PDF_WIDGET_TYPE_RADIOBUTTON;
        case FieldKind::PushButton:
            return PDF_WIDGET_TYPE_BUTTON;
        case FieldKind::Combo:
            return PDF_WIDGET_TYPE_COMBOBOX;
        case FieldKind::List:
            return PDF_WIDGET_TYPE_LISTBOX;
        case FieldKind::Signature:
            return PDF_WIDGET_TYPE_SIGNATURE;
    }
    return -1;
}

TEST(ReadFormFields, AgreesWithMupdfOnABuiltForm) {
    const std::string file = sample_form();
    const FormFields read = read_form_fields(cos::testing::open_text(file).value());
    EXPECT_EQ(tree_names(read),
              (std::vector<std::string>{"name", "choice", "list", "agree", "orphan"}));
    EXPECT_EQ(read.unlisted_count, 1u);

    std::vector<testing::MupdfWidget> ours;
    for (const FormField& f : read.fields) {
        for (const FieldWidget& w : f.widgets) {
            // The comparison covers widgets on pages, so a widget that no page lists is skipped.
            if (!w.page) continue;
            ours.push_back({f.name, mupdf_type(f.kind), f.value.empty() ? "" : f.value.front()});
        }
    }
    std::vector<testing::MupdfWidget> theirs = testing::mupdf_widgets(file);
    // This reader gives an unselected button an empty value, so where MuPDF reports Off the text
    // is cleared to make the two comparable.
    for (testing::MupdfWidget& w : theirs) {
        if (w.value == "Off") w.value.clear();
    }
    // Sorting removes any difference in the order of the two lists but keeps repeats: "name" has
    // two widgets and must appear twice on both sides.
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(ours, theirs);

    const FormField& name = read.fields[0];
    EXPECT_EQ(name.default_appearance, "/Helv 10 Tf 0 g");
    // /Tabs /R: both widgets of "name" share the top row, the left one first.
    EXPECT_EQ(name.widgets[1].tab_index, 0u);
    // Widgets stay in /Kids order while tab numbers follow position, so 21 at x = 300 is first in
    // the list but second in the tab order.
    EXPECT_EQ(name.widgets[0].tab_index, 1u);
    const FormField& choice = read.fields[1];
    EXPECT_EQ(choice.widgets[0].on_state, "A");
    EXPECT_EQ(choice.widgets[1].on_state, "B");
    EXPECT_EQ(choice.value, std::vector<std::string>{"B"});
    const FormField& list = read.fields[2];
    EXPECT_EQ(list.kind, FieldKind::List);
    EXPECT_EQ(list.widgets[0].object, (cos::Reference{40, 0}));
    ASSERT_TRUE(list.widgets[0].list_layout);
    EXPECT_EQ(list.widgets[0].list_layout->top_index, 1u);
    EXPECT_EQ(list.options.size(), 3u);
    // The first page's five widgets take 0 to 4, so the second page starts at 5. The unlisted
    // field is numbered along with the listed ones.
    EXPECT_EQ(read.fields[3].widgets[0].tab_index, 5u);
    EXPECT_EQ(read.fields[4].widgets[0].tab_index, 6u);
}

TEST(ReadFormFields, OneBombNamedByManyFieldsIsDecodedOnce) {
    // 32 MiB of blanks compress to about 32 KiB; 2,000 fields name it as /V,
    // /DV and as a script, so decoding it per use would inflate 192 GiB.
    const std::size_t fields = 2000;
    // The list of references has to exist before the Form is constructed, so a lambda called on
    // the spot builds it.
    Form form([&] {
        std::string list;
        for (std::size_t i = 0; i < fields; ++i) list += fmt::format("{} 0 R ", 100 + i);
        return list;
    }());
    form.pdf.flate_stream(10, "", std::string(32u << 20, ' '));
    form.obj(11, "<< /S /JavaScript /JS 10 0 R >>");
    for (std::size_t i = 0; i < fields; ++i) {
        form.obj(static_cast<std::uint32_t>(100 + i),
                 fmt::format("<< /FT /Tx /T (f{}) /V 10 0 R /DV 10 0 R /AA << /F 11 0 R >> /Rect "
                             "[0 0 1 1] >>",
                             i));
    }
    // Opened before the clock starts, so the time measured is that of reading the fields alone.
    const cos::Document document = form.pdf.open();
    const auto start = std::chrono::steady_clock::now();
    const FormFields read = read_form_fields(document);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Text over the budget costs a field its value, not its place: all 2,000 fields must still be
    // there.
    ASSERT_EQ(read.fields.size(), fields);
    std::size_t with_text = 0;
    for (const FormField& f : read.fields) with_text += f.value.size() + f.default_value.size();
    // The 256 MiB budget lets a few copies through, then the text is absent.
    EXPECT_GE(with_text, 1u);
    // Each copy is 32 MiB, and 256 / 32 = 8 is the most that fits. A text left out is an empty
    // vector and adds nothing to the sum.
    EXPECT_LE(with_text, 8u);
    EXPECT_LT(seconds, 60.0) << seconds;
}

}  // namespace
}  // namespace ts::forms
