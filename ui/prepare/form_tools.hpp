#pragma once
// The nine form tools: their commands, the kind of field each creates and
// the size a field placed by a click gets.
#include <array>
#include <string_view>

#include "forms/field_creation.hpp"
#include "forms/field_model.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {

// The tools' commands; a tool's value is its position.
inline constexpr std::array<std::string_view, 9> kFormAddToolCommands = {
    "form.add.text",   "form.add.checkbox", "form.add.radio", "form.add.combo",    "form.add.list",
    "form.add.button", "form.add.image",    "form.add.date",  "form.add.signature"};

struct FieldSize {
    double width = 0;
    double height = 0;
};

// The tool of a "form.add." command (exact match); None for any other id.
FormTool form_tool_from_command_id(std::string_view id);

// The form tool of the page tool: its sub-kind for the form-field tool,
// None for every other tool.
FormTool form_tool_of(PageTool tool);

// The size of a field placed by a click, in PDF points.
FieldSize default_field_size(FormTool tool);

// The field the tool creates. A radio button joins the group of the
// primary selected field when that is a radio group, with the first export
// value "Choice{k}" the group does not use; otherwise it starts "Choice1".
forms::NewFieldKind new_field_spec(FormTool tool, const forms::FormField* primary_field);

}  // namespace ts::ui
