#pragma once
// One XFA field laid out in its box: border, caption, and either a widget
// for the page drawing to build or its value drawn as text or a picture.
#include <cstdint>
#include <optional>
#include <string>

#include "xfa/layout_state.hpp"

namespace ts::xfa {

// What an exclusion group tells each of its buttons.
struct GroupContext {
    std::optional<std::string> tool_tip;
    std::string group_name;
    std::string export_value;
    bool selected = false;
};

LayoutResult lay_out_field(LayoutState& state, const XfaField& field, LayoutRect box,
                           const StyleContext& style, const std::optional<GroupContext>& group,
                           std::uint64_t occurrence);

WidgetAppearance widget_border(const std::optional<XfaBorder>& border, bool check_defaults);

// The date pattern of a date field's display picture.
std::string date_format_of_picture(const std::optional<std::string>& picture);
// A value from the data shown through the date format; others unchanged.
std::string format_date_value(const std::string& value, bool from_data,
                              const std::string& date_format);
ButtonAction button_action_of(const XfaField& field);

}  // namespace ts::xfa
