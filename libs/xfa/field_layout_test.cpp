/*
 * Checks field layout from the outside: each LayOutField test writes a small form as XML, lays it
 * out with or without data, and looks at the widgets, texts, pictures and warnings that come out.
 * LaidOutField does the laying out in its constructor and keeps copies of the fields and texts for
 * the checks. Most tests run a table of cases through one loop and name the case in the failure
 * message where that helps. The border test and part of the date test call the conversion
 * functions directly, with no form around them.
 */
#include "xfa/field_layout.hpp"

#include <gtest/gtest.h>

#include "base/base64.hpp"
#include "xfa/testing/layout_forms.hpp"

namespace ts::xfa {
namespace {

using namespace ts::xfa::testing;

// The form is declared first because the constructor body fills the two lists from it.
struct LaidOutField {
    LaidOutForm form;
    std::vector<FieldBox> fields;
    std::vector<std::string> texts;

    explicit LaidOutField(std::string_view field, const XfaDataNode* data = nullptr)
        : form(laid_out(form_of(field), data)) {
        for (const FieldBox* f : fields_of(form)) fields.push_back(*f);
        for (const auto* t : items_of<page_item::Text>(form)) texts.push_back(t->text);
    }
    // Records a failure unless there is exactly one field, and returns an empty field if there is
    // none, so the checks that follow can still run. The reference points into this object or to
    // the static field; on a temporary it may be read just within the same expression.
    const FieldBox& only() const {
        EXPECT_EQ(fields.size(), 1u);
        static const FieldBox none;
        return fields.empty() ? none : fields[0];
    }
};

// The field is always named f, which is why the data in these tests holds an f element. Attributes
// passed in replace the default size, so they have to state w and h again where the size matters.
std::string field_with(std::string_view inner,
                       std::string_view attributes = "w=\"200pt\" h=\"20pt\"") {
    return fmt::format("<field name=\"f\" {}>{}</field>", attributes, inner);
}

TEST(LayOutField, CaptionBoxes) {
    const LaidOutField left(
        field_with("<ui><textEdit/></ui><caption "
                   "reserve=\"30pt\"><value><text>Name</text></value></caption>"));
    const FieldBox& widget = left.only();
    // The form's content starts at 36, 36, so a caption of 30 on the left moves the widget to 66
    // and leaves 170 of its 200.
    EXPECT_NEAR(widget.x, 36 + 30, 1e-9);
    EXPECT_NEAR(widget.w, 170, 1e-9);
    EXPECT_NEAR(widget.h, 20, 1e-9);
    EXPECT_EQ(left.texts, std::vector<std::string>{"Name"});
    const auto caption = items_of<page_item::Text>(left.form).at(0);
    EXPECT_NEAR(caption->x, 36, 1e-9);

    // The invisible and hidden cases differ in room, not in text: neither draws the caption, but
    // the invisible one still takes its 30 while the hidden one leaves the widget the full 200. In
    // the last case the text "Name" measures 26, so the widget starts at 62 and is 174 wide.
    const struct {
        const char* caption;
        double x, y, w, h;
        std::size_t texts;
    } cases[] = {
        {"placement=\"right\" reserve=\"50pt\"", 36, 36, 150, 20, 1},
        {"placement=\"bottom\" reserve=\"5pt\"", 36, 36, 200, 15, 1},
        {"placement=\"top\" reserve=\"5pt\"", 36, 41, 200, 15, 1},
        {"reserve=\"30pt\" presence=\"invisible\"", 66, 36, 170, 20, 0},
        {"reserve=\"30pt\" presence=\"hidden\"", 36, 36, 200, 20, 0},
        // A negative reserve is none: the text width decides.
        {"reserve=\"-5pt\"", 62, 36, 174, 20, 1},
    };
    for (const auto& c : cases) {
        const LaidOutField laid(field_with(fmt::format(
            "<ui><textEdit/></ui><caption {}><value><text>Name</text></value></caption>",
            c.caption)));
        const FieldBox& f = laid.only();
        EXPECT_NEAR(f.x, c.x, 1e-9) << c.caption;
        EXPECT_NEAR(f.y, c.y, 1e-9) << c.caption;
        EXPECT_NEAR(f.w, c.w, 1e-9) << c.caption;
        EXPECT_NEAR(f.h, c.h, 1e-9) << c.caption;
        EXPECT_EQ(laid.texts.size(), c.texts) << c.caption;
    }
    // A top caption taller than the field leaves no room for a widget.
    const LaidOutField oversized(field_with(
        "<ui><textEdit/></ui><caption placement=\"top\" reserve=\"40pt\"><value><text>Name"
        "</text></value></caption>"));
    // The caption's 40 exceed the field's 20, so the height left is held at 0, below the 1 a
    // widget needs. The count shows that the dropped widget was not included.
    EXPECT_TRUE(oversized.fields.empty());
    EXPECT_EQ(oversized.form.field_count, 0u);
}

TEST(LayOutField, CheckButtonSquaresAndStates) {
    // The fields are 40 by 20, so a size of 30 is cut to the height of 20, and without a size the
    // side is 10. A first item of just a space counts as blank and gives the on value "1".
    const struct {
        const char* ui;
        const char* items;
        double side;
        std::vector<std::string> states;
    } cases[] = {
        {"<checkButton/>", "", 10, {"1", ""}},
        {"<checkButton size=\"30pt\"/>", "", 20, {"1", ""}},
        {"<checkButton/>", "<items><text>Yes</text><text>No</text></items>", 10, {"Yes", "No"}},
        {"<checkButton/>", "<items><text> </text></items>", 10, {"1", ""}},
    };
    for (const auto& c : cases) {
        const LaidOutField laid(
            field_with(fmt::format("<ui>{}</ui>{}", c.ui, c.items), "w=\"40pt\" h=\"20pt\""));
        const FieldBox& f = laid.only();
        EXPECT_NEAR(f.w, c.side, 1e-9) << c.ui;
        EXPECT_NEAR(f.h, c.side, 1e-9) << c.ui;
        EXPECT_EQ(f.states, c.states) << c.ui << c.items;
        ASSERT_TRUE(std::holds_alternative<field_kind::CheckBox>(f.kind));
        // The on value in the kind and the first state have to be the same text, or the widget's
        // value would name no state of its own.
        EXPECT_EQ(std::get<field_kind::CheckBox>(f.kind).on_value, c.states[0]);
        // Check buttons without a border get the black frame on white.
        EXPECT_TRUE(f.appearance.has_border);
        EXPECT_EQ(f.appearance.border_width, 0.5);
        EXPECT_EQ(f.appearance.background_colour, (XfaColor{1, 1, 1}));
    }
    const XfaDataNode on = layout_data_of("<form1><f>Yes</f></form1>");
    const XfaDataNode off = layout_data_of("<form1><f>off</f></form1>");
    const std::string yes_no =
        field_with("<ui><checkButton/></ui><items><text>Yes</text><text>No</text></items>");
    EXPECT_EQ(LaidOutField(yes_no, &on).only().value, "Yes");
    // Off is the absence of a value, not the second item "No".
    EXPECT_EQ(LaidOutField(yes_no, &off).only().value, std::nullopt);
}

TEST(LayOutField, DateFormats) {
    // H is not an accepted character, so the time picture falls back to the default as a whole, as
    // do the empty and the missing picture. A pattern without braces is taken as it stands.
    const struct {
        std::optional<std::string> picture;
        const char* format;
    } cases[] = {
        {"date{DD/MM/YYYY}", "dd/mm/yyyy"}, {"date{EEE, D MMM}", "ddd, d mmm"},
        {"date{HH:MM}", "yyyy-mm-dd"},      {"MM.DD.YYYY", "mm.dd.yyyy"},
        {"date{}", "yyyy-mm-dd"},           {std::nullopt, "yyyy-mm-dd"},
    };
    for (const auto& c : cases) EXPECT_EQ(date_format_of_picture(c.picture), c.format);

    const std::string date = field_with(
        "<ui><dateTimeEdit/></ui><format><picture>date{DD/MM/YYYY}</picture></format>"
        "<value><date>2020-01-02</date></value>");
    // Day and month differ, so swapping them would show. The template's own date, checked last,
    // keeps its spelling because just data values go through the format.
    const XfaDataNode data = layout_data_of("<form1><f>2024-03-05</f></form1>");
    const LaidOutField from_data(date, &data);
    EXPECT_EQ(from_data.only().value, "05/03/2024");
    EXPECT_EQ(std::get<field_kind::Date>(from_data.only().kind).date_format, "dd/mm/yyyy");
    EXPECT_EQ(LaidOutField(date).only().value, "2020-01-02");
}

TEST(LayOutField, ButtonActions) {
    // The action numbers are positions in the ButtonAction variant, so reordering its alternatives
    // changes them: 4 is a script and 5 is no action. The case with a doubled semicolon shows that
    // all trailing ones are removed, and the one with an unclosed quote that a launch call without
    // a full address gives no action.
    const struct {
        const char* script;
        std::size_t action;
        std::string text;
    } cases[] = {
        {"xfa.host.resetData();", 0, ""},
        {"xfa.host.print(1, \"0\", \"0\", 0, 1, 0, 0, 0);", 1, ""},
        {"app.execMenuItem(\"SaveAs\");", 2, ""},
        {"app.launchURL(\"https://example.org/form\", true);", 3, "https://example.org/form"},
        {"app.launchURL('x');;", 3, "x"},
        {"app.launchURL(\"open);", 5, ""},
        {"a = 1; b = 2", 4, "a = 1; b = 2"},
        {"xfa.host.messageBox(\"hi\")", 4, "xfa.host.messageBox(\"hi\")"},
        {"   ", 5, ""},
    };
    for (const auto& c : cases) {
        const LaidOutField laid(field_with(
            fmt::format("<ui><button/></ui><caption><value><text>Go</text></value></caption><event "
                        "activity=\"click\"><script>{}</script></event>",
                        c.script)));
        const FieldBox& f = laid.only();
        EXPECT_EQ(f.action.index(), c.action) << c.script;
        if (const auto* url = std::get_if<button_action::OpenUrl>(&f.action)) {
            EXPECT_EQ(url->url, c.text);
        }
        if (const auto* script = std::get_if<button_action::Script>(&f.action)) {
            // The script is compared with the whole source, as it is kept unchanged.
            EXPECT_EQ(script->text, c.text);
        }
        EXPECT_EQ(std::get<field_kind::Button>(f.kind).label, "Go");
        EXPECT_TRUE(laid.texts.empty());  // the caption is the label
    }
    const LaidOutField silent(field_with("<ui><button/></ui>"));
    EXPECT_TRUE(std::holds_alternative<button_action::None>(silent.only().action));
}

TEST(LayOutField, NonInteractiveFieldsShowTheirTemplateValue) {
    // The data holds a different text on purpose: the field has to show "template", which proves
    // that the data is not read on this path.
    const XfaDataNode data = layout_data_of("<form1><f>from data</f></form1>");
    const LaidOutField text(field_with("<ui><textEdit/></ui><value><text>template</text></value>",
                                       "w=\"200pt\" h=\"20pt\" access=\"nonInteractive\""),
                            &data);
    EXPECT_TRUE(text.fields.empty());
    EXPECT_EQ(text.texts, std::vector<std::string>{"template"});
    // Buttons are exempt from the rule and remain widgets.
    const LaidOutField button(
        field_with("<ui><button/></ui>", "w=\"200pt\" h=\"20pt\" access=\"nonInteractive\""));
    EXPECT_EQ(button.fields.size(), 1u);
}

TEST(LayOutField, ValuesNamesAndKinds) {
    // The data value has spaces around it, so the check for "typed" covers the trimming, while the
    // template's value is still reported as the default.
    const XfaDataNode data = layout_data_of("<form1><f> typed </f><c>Second</c></form1>");
    const LaidOutField text(
        field_with("<ui><textEdit multiLine=\"1\"/></ui><value><text>dflt</text>"
                   "</value><assist><toolTip>Help</toolTip></assist>",
                   "w=\"200pt\" h=\"40pt\" access=\"readOnly\""),
        &data);
    const FieldBox& f = text.only();
    EXPECT_EQ(f.name, "f");
    EXPECT_EQ(f.som_path, "form1[0].f[0]");
    EXPECT_EQ(f.value, "typed");
    EXPECT_EQ(f.default_value, "dflt");
    EXPECT_EQ(f.tool_tip, "Help");
    EXPECT_TRUE(f.read_only);
    EXPECT_TRUE(f.multi_line);
    EXPECT_TRUE(std::holds_alternative<field_kind::Text>(f.kind));
    EXPECT_EQ(f.family, StandardFamily::Courier);

    // There are two display items but one save item, so the second option has to save its display
    // text. The data names that option as "Second".
    const LaidOutField choice(
        "<field name=\"c\" w=\"100pt\" h=\"20pt\"><ui><choiceList open=\"multiSelect\"/></ui>"
        "<items><text>First</text><text>Second</text></items><items save=\"1\"><text>1</text>"
        "</items></field>",
        &data);
    const auto& list = std::get<field_kind::Choice>(choice.only().kind);
    EXPECT_EQ(list.options,
              (std::vector<field_kind::ChoiceOption>{{"1", "First"}, {"Second", "Second"}}));
    EXPECT_TRUE(list.list_box);
    EXPECT_TRUE(list.multi_select);

    // Barcodes give no widget, just the text and one warning.
    const LaidOutField barcode(field_with("<ui><barcode/></ui><value><text>123</text></value>"));
    EXPECT_TRUE(barcode.fields.empty());
    EXPECT_EQ(barcode.texts, std::vector<std::string>{"123"});
    EXPECT_EQ(barcode.form.warnings,
              std::vector<std::string>{"barcode fields show their value as text, not as bars"});
}

// Builds just the opening of a PNG file, enough for its type and size to be read; there is no
// image data in it.
std::vector<std::uint8_t> png_of(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                     0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (const std::uint32_t v : {width, height}) {
        // Highest byte first, as PNG stores its numbers: 20 becomes 0, 0, 0, 20. The shift has to
        // be signed, since the loop ends when it drops below 0.
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
    }
    // Sixteen bytes of signature and chunk start plus eight of size make 24, and nine zeros fill
    // the header chunk up to its end at 33.
    out.resize(33, 0);
    return out;
}

TEST(LayOutField, ImageFieldsPreferTheDataPicture) {
    const std::string field =
        field_with("<ui><imageEdit/></ui><value><image contentType=\"image/png\">" +
                       base::base64_encode(png_of(10, 10)) + "</image></value>",
                   "w=\"100pt\" h=\"100pt\"");
    // Returns a copy of the picture, because the pointers lead into a form that is gone when the
    // lambda ends.
    const auto picture_of = [&](const XfaDataNode* data) {
        const LaidOutField laid(field, data);
        EXPECT_TRUE(std::holds_alternative<field_kind::Image>(laid.only().kind));
        EXPECT_FALSE(laid.only().appearance.has_border);
        const auto pictures = items_of<page_item::Picture>(laid.form);
        EXPECT_EQ(pictures.size(), 1u);
        return pictures.empty() ? page_item::Picture{} : *pictures[0];
    };
    // The two pictures differ in shape so that the height shows which one was used. Fitted to a
    // box 100 by 100, the 20 by 10 picture from the data is 50 high and the square one from the
    // template 100. The content type tells them apart too, being empty for data.
    const XfaDataNode good =
        layout_data_of("<form1><f>" + base::base64_encode(png_of(20, 10)) + "</f></form1>");
    const page_item::Picture from_data = picture_of(&good);
    EXPECT_EQ(from_data.content_type, "");
    EXPECT_NEAR(from_data.h, 50, 1e-9);
    const page_item::Picture from_template = picture_of(nullptr);
    EXPECT_EQ(from_template.content_type, "image/png");
    EXPECT_NEAR(from_template.h, 100, 1e-9);

    // The first text fails to decode; the second decodes but starts like none of the accepted
    // formats. Either way there is one warning and the template's picture is used.
    const struct {
        std::string data;
        std::string warning;
    } bad[] = {
        {"not base64!", "f: the data holds no readable picture (not base64) and is left out"},
        {base::base64_encode(std::vector<std::uint8_t>{'B', 'M', 0, 0}),
         "f: the picture in the data is not a JPEG, PNG or GIF and is left out"},
    };
    for (const auto& c : bad) {
        const XfaDataNode data = layout_data_of("<form1><f>" + c.data + "</f></form1>");
        const LaidOutField laid(field, &data);
        EXPECT_EQ(laid.form.warnings, std::vector<std::string>{c.warning});
        EXPECT_EQ(items_of<page_item::Picture>(laid.form).at(0)->content_type, "image/png");
    }
    // 44,739,245 base64 characters, white space not counted, are too many.
    XfaDataNode huge;
    // The tree is built by hand here, with no XML to parse. Without its white space the text is
    // exactly at the limit, so this also shows that the limit itself is refused.
    huge.children.push_back({"form1", "", {{"f", std::string(44'739'245, 'A') + "\n \t", {}}}});
    const LaidOutField laid(field, &huge);
    EXPECT_EQ(laid.form.warnings,
              std::vector<std::string>{
                  "f: the picture in the data is larger than 32 MB and is left out"});
}

TEST(WidgetBorder, EdgesStylesAndFill) {
    // Thicknesses run from 1 to 4 along the edges, so the resulting width tells which edge it was
    // taken from.
    const auto border = [](std::vector<bool> shown, std::optional<XfaColor> fill = std::nullopt) {
        XfaBorder b;
        for (int i = 0; i < 4; ++i) {
            b.edges[i].presence = shown[i] ? XfaPresence::Visible : XfaPresence::Hidden;
            b.edges[i].thickness = 1 + i;
            b.edges[i].color = {0.1 * i, 0, 0};
        }
        b.fill = fill;
        return b;
    };
    // With edges 2 and 3 shown the width is 3, from the first of them, and the style is 1; edge 2
    // alone gives style 2. With none shown the width stays at 0.5 although there is no border.
    const struct {
        std::vector<bool> shown;
        std::uint8_t style;
        bool has_border;
        double width;
    } cases[] = {
        {{false, false, false, false}, 0, false, 0.5}, {{false, false, true, false}, 2, true, 3},
        {{false, false, true, true}, 1, true, 3},      {{false, true, false, false}, 1, true, 2},
        {{true, true, true, true}, 1, true, 1},
    };
    for (const auto& c : cases) {
        const WidgetAppearance a = widget_border(border(c.shown), false);
        EXPECT_EQ(a.border_style, c.style);
        EXPECT_EQ(a.has_border, c.has_border);
        EXPECT_EQ(a.border_width, c.width);
    }
    const WidgetAppearance filled =
        widget_border(border({true, true, true, true}, XfaColor{0, 1, 0}), false);
    EXPECT_TRUE(filled.has_background);
    EXPECT_EQ(filled.background_colour, (XfaColor{0, 1, 0}));
    XfaBorder thick = border({true, false, false, false});
    thick.edges[0].thickness = 30;
    EXPECT_EQ(widget_border(thick, false).border_width, 12);
    // Without a border and without the check button defaults the appearance is left untouched, so
    // the width is 0 and not the lower bound of 0.1.
    const WidgetAppearance plain = widget_border(std::nullopt, false);
    EXPECT_FALSE(plain.has_border);
    EXPECT_EQ(plain.border_width, 0);
}

}  // namespace
}  // namespace ts::xfa
