/*
 * Checks the dictionaries that build_xfa_widgets produces and the strings of two of its helpers.
 * Tests start from widget_box, change the members that matter, run build on a BuiltWidget and
 * compare entries in their written PDF form, where an empty string stands for a missing entry.
 * Tables of cases use a new document for each case, while the radio test builds two buttons on one
 * state to see what they share.
 */
#include "xfa/xfa_widgets.hpp"

#include <gtest/gtest.h>

#include "cos/object_dictionary.hpp"
#include "cos/open.hpp"
#include "cos/testing/save_oracle.hpp"

namespace ts::xfa {
namespace {

// The numbers are chosen so that the results are easy to work out: on a page 792 high, y 36 and
// height 20 give a Rect from 736 to 756.
FieldBox widget_box(FieldKind kind) {
    FieldBox box;
    box.kind = std::move(kind);
    box.x = 36;
    box.y = 36;
    box.w = 100;
    box.h = 20;
    box.name = "Name";
    box.som_path = "form1[0].Name[0]";
    return box;
}

// One document with the state that fills it. The document is declared first because members are
// initialised in that order and the state is tied to it. build must have run before dict or entry,
// since both look up reference.
struct BuiltWidget {
    cos::Document document = cos::new_document();
    XfaWidgetState state{.document = document};
    cos::Reference reference;

    cos::Dictionary dict() const {
        return cos::dictionary_copy(*cos::get_object(document, reference.number)).value();
    }
    // The entry as the writer writes it, "" when missing.
    std::string entry(std::string_view key) const {
        // The named copy has to live until the value is written, as dict_get returns a pointer
        // into it.
        const cos::Dictionary d = dict();
        const cos::Object* value = cos::dict_get(d, key);
        return value != nullptr ? cos::testing::written(*value) : "";
    }
};

// May be called again on the same object: document and state carry on, and reference then names
// the newest widget.
void build(BuiltWidget& built, const FieldBox& box) {
    built.reference = build_xfa_widgets(built.state, box, 792, 7);
}

TEST(BuildXfaWidgets, TextFieldEntriesInOrder) {
    FieldBox box = widget_box(field_kind::Text{});
    box.max_chars = 250'000;
    box.h_align = 2;
    box.value = "Ada";
    box.tool_tip = "Your name";
    box.multi_line = true;
    box.read_only = true;
    box.size = 10;
    BuiltWidget built;
    build(built, box);
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : built.dict().entries) keys.push_back(entry.key);
    // Pins the order of insertion too: first the shared entries up to BS, then those of the text
    // kind from FT to V, last Ff and T, which follow the visitor.
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Subtype", "F", "P", "Rect", "DA", "TU",
                                              "TSSom", "BS", "FT", "MaxLen", "Q", "V", "Ff", "T"}));
    EXPECT_EQ(built.entry("Rect"), "[36 736 136 756]");
    EXPECT_EQ(built.entry("P"), "7 0 R");
    EXPECT_EQ(built.entry("DA"), "(/Helv 10 Tf 0 0 0 rg)");
    EXPECT_EQ(built.entry("MaxLen"), "100000");
    EXPECT_EQ(built.entry("Ff"), "4097");
    EXPECT_EQ(built.state.fields, std::vector<cos::Reference>{built.reference});
    EXPECT_EQ(built.state.field_count, 1u);
}

TEST(BuildXfaWidgets, BorderLookAndFlagsOfEachKind) {
    struct Case {
        const char* name;
        FieldKind kind;
        WidgetAppearance look;
        std::string bs;
        std::string mk;
        std::string ff;
    };
    // The three looks cover the clamps and the off case: width 0.01 rises to 0.1 and colours are
    // cut to 0 to 1; width 30 falls to 12 with an underline; style 0 gives width 0 and no colour,
    // although has_border is set and the width is 3.
    const WidgetAppearance thin{true, {-0.5, 2, 0.25}, false, {}, 0.01, 1};
    const WidgetAppearance thick{true, {0, 0, 0}, true, {1, 1, 1}, 30, 2};
    const WidgetAppearance none{true, {0, 0, 0}, false, {}, 3, 0};
    // MK is missing wherever neither border colour, background nor label applies. The editable
    // drop-down adds up 131072 and 262144.
    const Case cases[] = {
        {"thin solid", field_kind::Text{}, thin, "<</W 0.1/S /S>>", "<</BC [0 1 0.25]>>", ""},
        {"thick underline", field_kind::Password{}, thick, "<</W 12/S /U>>",
         "<</BC [0 0 0]/BG [1 1 1]>>", "8192"},
        {"no border style", field_kind::Image{}, none, "<</W 0/S /S>>", "", "65536"},
        {"drop-down, editable", field_kind::Choice{{}, false, false, true}, none, "<</W 0/S /S>>",
         "", "393216"},
        {"list box, multiple", field_kind::Choice{{}, true, true, false}, none, "<</W 0/S /S>>", "",
         "2097152"},
        {"push button", field_kind::Button{"Go"}, none, "<</W 0/S /S>>", "<</CA (Go)>>", "65536"},
        {"signature", field_kind::Signature{}, none, "<</W 0/S /S>>", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldBox box = widget_box(c.kind);
        box.appearance = c.look;
        BuiltWidget built;
        build(built, box);
        EXPECT_EQ(built.entry("BS"), c.bs);
        EXPECT_EQ(built.entry("MK"), c.mk);
        EXPECT_EQ(built.entry("Ff"), c.ff);
    }
}

TEST(OnStateName, TrimsReplacesAndNeverGivesOff) {
    // Trimming also takes the no-break space, so " Off " and "Off" end alike. A tab inside a value
    // and the control character 0x7F turn into "_", while the letter é is kept.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Yes"},    {" Off ", "Yes"},       {"Off", "Yes"},
        {"on", "on"},   {"a b/c#d", "a_b_c_d"}, {"\u00A0x\ty\u00A0", "x_y"},
        {"(1)", "_1_"}, {"é\x7F", "é_"},
    };
    for (const auto& [value, name] : cases) EXPECT_EQ(on_state_name(value), name) << value;
}

TEST(BuildXfaWidgets, CheckBoxStatesAndItems) {
    struct Case {
        const char* name;
        std::optional<std::string> value;
        std::optional<std::string> default_value;
        std::string v;
        std::string dv;
    };
    // The first case is on although its value "1" is not the on value "on 1": any value checks the
    // box. A default counts in the form of the state name, "on_1", and " on 1 " gives no DV.
    const Case cases[] = {
        {"on", "1", std::nullopt, "/on_1", ""},
        {"off", std::nullopt, " on 1 ", "/Off", ""},
        {"default on", std::nullopt, "on_1", "/Off", "/on_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldBox box = widget_box(field_kind::CheckBox{"on 1"});
        box.value = c.value;
        box.default_value = c.default_value;
        box.states = {"on 1", "0"};
        BuiltWidget built;
        build(built, box);
        EXPECT_EQ(built.entry("V"), c.v);
        EXPECT_EQ(built.entry("AS"), c.v);
        EXPECT_EQ(built.entry("DV"), c.dv);
        EXPECT_EQ(built.entry("TSItems"), "[(on 1) (0)]");
        // Held in a variable because normal points into it.
        const cos::Dictionary dict = built.dict();
        const cos::Dictionary* normal =
            cos::dict_get(*cos::dict_get(dict, "AP")->as_dict(), "N")->as_dict();
        ASSERT_EQ(normal->entries.size(), 2u);
        EXPECT_EQ(normal->entries[0].key, "on_1");
        EXPECT_EQ(normal->entries[1].key, "Off");
        // The on form is made first, then the off form, then the widget.
        EXPECT_EQ(normal->entries[0].value.as_ref()->number + 1,
                  normal->entries[1].value.as_ref()->number);
        // Object numbers rise by one, so this shows that nothing else was added in between.
        EXPECT_EQ(normal->entries[1].value.as_ref()->number + 1, built.reference.number);
        const cos::SharedObject form =
            cos::get_object(built.document, normal->entries[0].value.as_ref()->number);
        EXPECT_EQ(cos::testing::written(*cos::dict_get(form->as_stream()->dict, "BBox")),
                  "[0 0 100 20]");
    }
}

TEST(BuildXfaWidgets, ChoiceValuesAndIndexes) {
    const field_kind::Choice single{{{"a", "a"}, {"b", "Bee"}, {"c", "Sea"}}, false, false, false};
    field_kind::Choice multiple = single;
    multiple.multi_select = true;
    struct Case {
        const char* name;
        field_kind::Choice choice;
        std::string value;
        std::string v;
        std::string i;
    };
    const Case cases[] = {
        {"single, third item", single, "c", "(c)", "[2]"},
        {"single, no match", single, "Sea", "(Sea)", ""},
        {"multiple with CR LF and an empty line", multiple, "a\r\n\r\nb\n", "[(a) (b)]", "[0 1]"},
        {"multiple repeated", multiple, "b\na\nb", "[(b) (a) (b)]", "[0 1]"},
        {"multiple, one line", multiple, "c\n", "(c)", "[2]"},
        {"multiple, empty", multiple, "", "[]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldBox box = widget_box(c.choice);
        box.value = c.value;
        BuiltWidget built;
        build(built, box);
        // The option with equal save value and display text is a single string, the other two are
        // pairs.
        EXPECT_EQ(built.entry("Opt"), "[(a) [(b) (Bee)] [(c) (Sea)]]");
        EXPECT_EQ(built.entry("V"), c.v);
        EXPECT_EQ(built.entry("I"), c.i);
    }
}

TEST(BuildXfaWidgets, RadioButtonsShareOneParentMadeFirst) {
    BuiltWidget built;
    // The two buttons differ in path, size and value so that it shows which of them the parent
    // took its entries from.
    FieldBox first = widget_box(field_kind::Radio{"Size", "small", false});
    first.som_path = "form1[0].Size[0].small[0]";
    first.value = "small";
    first.size = 9;
    FieldBox second = widget_box(field_kind::Radio{"Size", "large x", false});
    second.som_path = "other";
    second.value = "large x";
    second.read_only = true;
    build(built, first);
    const cos::Reference first_widget = built.reference;
    build(built, second);

    // Two widgets but one field: only the parent is listed and counted.
    ASSERT_EQ(built.state.fields.size(), 1u);
    EXPECT_EQ(built.state.field_count, 1u);
    const RadioGroupEntry& group = built.state.radio_groups.at("Size");
    EXPECT_EQ(group.parent, built.state.fields[0]);
    EXPECT_EQ(group.widgets, (std::vector<cos::Reference>{first_widget, built.reference}));
    // Parent, then the on and off forms, then the first widget.
    EXPECT_EQ(group.parent.number + 3, first_widget.number);
    // Both buttons had a value; the second replaced the first, in its state-name form.
    EXPECT_EQ(built.state.chosen_states.at("Size"), "large_x");

    const cos::Dictionary parent =
        cos::dictionary_copy(*cos::get_object(built.document, group.parent.number)).value();
    // Size 9 and the shortened path come from the first button, and nothing of "other" appears. V
    // is still Off and Kids empty, since the choice and the widgets are held in the state.
    EXPECT_EQ(cos::testing::written(cos::Object(parent)),
              "<</FT /Btn/Ff 49152/T (Size)/V /Off/DA (/Helv 9 Tf 0 0 0 rg)/Kids []"
              "/TSSom (form1[0].Size[0])>>");
    // DA and T are absent from the second button: the first is left to the parent, and a name
    // would make it a separate field.
    EXPECT_EQ(built.entry("DA"), "");
    EXPECT_EQ(built.entry("T"), "");
    EXPECT_EQ(built.entry("TSOn"), "(large x)");
    EXPECT_EQ(built.entry("AS"), "/large_x");
    EXPECT_EQ(built.entry("Ff"), "1");
    EXPECT_EQ(built.entry("Parent"), group.parent.text());

    // A path without a dot serves as the group's path unchanged, and a button without a value
    // records no chosen state.
    BuiltWidget lone;
    FieldBox plain = widget_box(field_kind::Radio{"G", "x", false});
    plain.som_path = "nodot";
    build(lone, plain);
    const cos::Dictionary lone_parent =
        cos::dictionary_copy(
            *cos::get_object(lone.document, lone.state.radio_groups.at("G").parent.number))
            .value();
    EXPECT_EQ(cos::testing::written(*cos::dict_get(lone_parent, "TSSom")), "(nodot)");
    EXPECT_EQ(lone.entry("AS"), "/Off");
    EXPECT_TRUE(lone.state.chosen_states.empty());
}

TEST(BuildXfaWidgets, AKeptSignatureGivesItsValueAndAppearanceReadOnly) {
    BuiltWidget built;
    // The key must equal the field's path exactly. The references 40 and 41 are just compared as
    // written, so the objects need not exist.
    built.state.kept_signatures.emplace(
        "form1[0].Sign[0]",
        KeptSignature{cos::Reference{40, 0},
                      cos::Object(cos::Dictionary{{{"N", cos::Reference{41, 0}}}})});
    FieldBox box = widget_box(field_kind::Signature{});
    box.som_path = "form1[0].Sign[0]";
    build(built, box);
    EXPECT_EQ(built.entry("V"), "40 0 R");
    EXPECT_EQ(built.entry("AP"), "<</N 41 0 R>>");
    // The box itself is not read-only; the flag comes from the kept signature.
    EXPECT_EQ(built.entry("Ff"), "1");

    // A path with no record gives an unsigned field that can still be filled in.
    BuiltWidget empty;
    box.som_path = "form1[0].Other[0]";
    build(empty, box);
    EXPECT_EQ(empty.entry("V"), "");
    EXPECT_EQ(empty.entry("Ff"), "");
}

TEST(BuildXfaWidgets, DateFieldsGetTheViewersDateScripts) {
    FieldBox box = widget_box(field_kind::Date{"mm/dd/yyyy"});
    box.default_value = "2024-01-02";
    BuiltWidget built;
    build(built, box);
    EXPECT_EQ(built.entry("DV"), "(2024-01-02)");
    // The backslashes before the parentheses come from writing a PDF string, not from the script.
    EXPECT_EQ(built.entry("AA"),
              "<</F <</S /JavaScript/JS (AFDate_FormatEx\\(\"mm/dd/yyyy\"\\);)>>"
              "/K <</S /JavaScript/JS (AFDate_KeystrokeEx\\(\"mm/dd/yyyy\"\\);)>>>>");
}

TEST(BuildXfaWidgets, PushButtonClickActions) {
    struct Case {
        const char* name;
        ButtonAction action;
        std::string a;
        std::string click;
    };
    // A and the click marker exclude each other: the script case sets the marker alone, and the
    // text of its script shows up in neither.
    const Case cases[] = {
        {"reset", button_action::ResetForm{}, "<</S /ResetForm>>", ""},
        {"print", button_action::Print{}, "<</S /Named/N /Print>>", ""},
        {"save as", button_action::SaveAs{}, "<</S /Named/N /SaveAs>>", ""},
        {"url", button_action::OpenUrl{"https://x.example/a(b)"},
         "<</S /URI/URI (https://x.example/a\\(b\\))>>", ""},
        {"other script", button_action::Script{"a(); b();"}, "", "true"},
        {"none", button_action::None{}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldBox box = widget_box(field_kind::Button{"Send"});
        box.action = c.action;
        BuiltWidget built;
        build(built, box);
        EXPECT_EQ(built.entry("A"), c.a);
        EXPECT_EQ(built.entry("TSXfaClick"), c.click);
        // The label does not depend on the action.
        EXPECT_EQ(built.entry("MK"), "<</CA (Send)>>");
    }
}

TEST(DefaultAppearanceString, FontNameSizeAndColour) {
    FieldBox box = widget_box(field_kind::Text{});
    box.family = StandardFamily::Courier;
    box.bold = true;
    box.italic = true;
    box.size = 8.25;
    box.colour = {1, 0, 0.5};
    EXPECT_EQ(default_appearance_string(box), "/CoBO 8.25 Tf 1 0 0.5 rg");
    // The weight and slope are separate choices: italic without bold selects another resource than
    // both together.
    box.family = StandardFamily::Times;
    box.bold = false;
    EXPECT_EQ(default_appearance_string(box), "/TiIt 8.25 Tf 1 0 0.5 rg");
}

}  // namespace
}  // namespace ts::xfa
