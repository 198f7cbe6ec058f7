/*
 * Turns command ids and page tools into a FormTool, and a FormTool into the size and specification
 * of the field to create. The lookups rest on one rule: a tool's numeric value is its position in
 * kFormAddToolCommands. Ids and page tools that do not match give None, while the size and
 * specification lookups fall back to the text field's values.
 */
#include "ui/prepare/form_tools.hpp"

#include <algorithm>
#include <string>

namespace ts::ui {

namespace {

// Indexed by the tool's value, so the rows must stay in the order of kFormAddToolCommands; rows 1
// and 2, the check box and the radio button, are both 14 by 14.
constexpr std::array<FieldSize, 9> kDefaultFieldSizes{{{144, 22},
                                                       {14, 14},
                                                       {14, 14},
                                                       {144, 22},
                                                       {144, 54},
                                                       {72, 22},
                                                       {144, 108},
                                                       {108, 22},
                                                       {180, 36}}};

// Widgets without an on state use no export value and are passed over.
bool export_value_used(const forms::FormField& group, const std::string& value) {
    return std::ranges::any_of(group.widgets, [&](const forms::FieldWidget& w) {
        return w.on_state && *w.on_state == value;
    });
}

forms::NewFieldKind new_radio_spec(const forms::FormField* primary_field) {
    if (!primary_field || primary_field->kind != forms::FieldKind::Radio)
        return {forms::NewFieldKind::Radio{"Choice1", std::nullopt}};
    // At most one more value than the group has widgets is ever tried.
    for (std::size_t k = 1;; ++k) {
        // Counting from 1 fills gaps: a group that uses Choice1 and Choice3 gets Choice2.
        std::string value = "Choice" + std::to_string(k);
        if (!export_value_used(*primary_field, value))
            return {forms::NewFieldKind::Radio{std::move(value), primary_field->name}};
    }
}

}  // namespace

FormTool form_tool_from_command_id(std::string_view id) {
    const auto found = std::ranges::find(kFormAddToolCommands, id);
    if (found == kFormAddToolCommands.end()) return FormTool::None;
    return static_cast<FormTool>(found - kFormAddToolCommands.begin());
}

FormTool form_tool_of(PageTool tool) {
    // The range check comes before the cast, so a sub-kind with no matching command cannot become
    // a tool value.
    if (tool.kind != PageToolKind::FormField || tool.sub >= kFormAddToolCommands.size())
        return FormTool::None;
    return static_cast<FormTool>(tool.sub);
}

FieldSize default_field_size(FormTool tool) {
    const auto value = static_cast<std::size_t>(tool);
    // A value past the table gets the text field's size.
    return value < kDefaultFieldSizes.size() ? kDefaultFieldSizes[value] : kDefaultFieldSizes[0];
}

// The primary field matters only for a radio button; the other tools ignore it, so it may be null.
forms::NewFieldKind new_field_spec(FormTool tool, const forms::FormField* primary_field) {
    using K = forms::NewFieldKind;
    switch (tool) {
        case FormTool::CheckBox:
            return {K::CheckBox{}};
        case FormTool::Radio:
            return new_radio_spec(primary_field);
        case FormTool::Combo:
            return {K::Dropdown{{}, false}};
        case FormTool::List:
            return {K::ListBox{{}, false}};
        case FormTool::Button:
            return {K::Button{""}};
        case FormTool::Image:
            return {K::Image{}};
        case FormTool::Date:
            return {K::Date{}};
        case FormTool::Signature:
            return {K::Signature{}};
        // Covers the text tool and any value without a case of its own.
        default:
            return {K::Text{false}};
    }
}

}  // namespace ts::ui
