// The form tools' commands, default sizes and the kind of field each makes.
#include "ui/prepare/form_tools.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(FormTools, CommandIdsMatchExactly) {
    struct Case {
        std::string_view id;
        FormTool tool;
    };
    // A near miss gives None rather than the closest tool: a capital F, a trailing space and the
    // bare prefix with nothing after its last dot all fail.
    const Case cases[] = {
        {"form.add.text", FormTool::Text},  {"form.add.signature", FormTool::Signature},
        {"form.add.list", FormTool::List},  {"Form.add.text", FormTool::None},
        {"form.add.text ", FormTool::None}, {"form.add.", FormTool::None},
        {"sign.fill.text", FormTool::None},
    };
    for (const Case& c : cases) EXPECT_EQ(form_tool_from_command_id(c.id), c.tool) << c.id;
    // With the FormField kind the second member picks the tool: 4 gives List, 9 fits no tool and
    // gives None. Under the FillSign kind a number does not name a form tool.
    EXPECT_EQ(form_tool_of(PageTool{PageToolKind::FormField, 4, 0}), FormTool::List);
    EXPECT_EQ(form_tool_of(PageTool{PageToolKind::FormField, 9, 0}), FormTool::None);
    EXPECT_EQ(form_tool_of(PageTool{PageToolKind::FillSign, 2, 0}), FormTool::None);
}

TEST(FormTools, DefaultSizesAndKinds) {
    using K = forms::NewFieldKind;
    struct Case {
        FormTool tool;
        double width, height;
        K kind;
    };
    // None still yields a size and a text field, so a caller that must create nothing has to test
    // for None itself, as the release of a drawn field does.
    const Case cases[] = {
        {FormTool::Text, 144, 22, {K::Text{false}}},
        {FormTool::CheckBox, 14, 14, {K::CheckBox{}}},
        {FormTool::Radio, 14, 14, {K::Radio{"Choice1", std::nullopt}}},
        {FormTool::Combo, 144, 22, {K::Dropdown{{}, false}}},
        {FormTool::List, 144, 54, {K::ListBox{{}, false}}},
        {FormTool::Button, 72, 22, {K::Button{""}}},
        {FormTool::Image, 144, 108, {K::Image{}}},
        {FormTool::Date, 108, 22, {K::Date{}}},
        {FormTool::Signature, 180, 36, {K::Signature{}}},
        {FormTool::None, 144, 22, {K::Text{false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tool));
        EXPECT_EQ(default_field_size(c.tool).width, c.width);
        EXPECT_EQ(default_field_size(c.tool).height, c.height);
        // With no field selected a radio button has no group to join, hence Choice1 and no group
        // name.
        EXPECT_EQ(new_field_spec(c.tool, nullptr), c.kind);
    }
}

TEST(FormTools, ARadioJoinsTheSelectedGroupWithTheFirstFreeChoice) {
    forms::FormField group;
    group.name = "size.choice";
    group.kind = forms::FieldKind::Radio;
    // The empty string leaves the third widget's on_state unset, so it uses up no choice and
    // Choice2 is the first gap.
    for (const char* on : {"Choice1", "Choice3", ""}) {
        forms::FieldWidget w;
        if (*on) w.on_state = on;
        group.widgets.push_back(w);
    }
    using K = forms::NewFieldKind;
    EXPECT_EQ(new_field_spec(FormTool::Radio, &group), (K{K::Radio{"Choice2", "size.choice"}}));
    group.widgets[0].on_state = "choice2";  // compared exactly
    EXPECT_EQ(new_field_spec(FormTool::Radio, &group), (K{K::Radio{"Choice1", "size.choice"}}));
    // A selected field that is not a radio group offers nothing to join.
    forms::FormField text;
    text.name = "name";
    EXPECT_EQ(new_field_spec(FormTool::Radio, &text), (K{K::Radio{"Choice1", std::nullopt}}));
}

}  // namespace
}  // namespace ts::ui
