#pragma once
// Reading a field's widget actions, their labels, and writing one event's
// script of a field. Reading never fails on damaged action data: a trigger
// whose action cannot be read is left out, a payload that cannot be read is
// empty.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "forms/field_action.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// The actions of the field's first widget in trigger order (/A before
// /AA /U for MouseUp); NoSuchField when no field has that full name.
std::expected<std::vector<TriggeredAction>, FormError> read_field_actions(
    const cos::Document& document, std::string_view full_name);

// "Run a JavaScript", "Open a web link: {}", ...
std::string describe_field_action(const FieldAction& action);

// A string's text, or the texts of an array's strings; empty otherwise.
std::vector<std::string> object_text_list(const cos::Document& document, const cos::Object& object);

// A string's text, or the /F string of a dictionary or stream.
std::optional<std::string> submit_target_text(const cos::Document& document,
                                              const cos::Object& object);

// A new object << /S /JavaScript /JS (script) >> and its reference.
cos::Reference new_javascript_action(cos::Document& document, std::string_view script);

// Stores the script of one event ("format", "keystroke", "validate",
// "calculate" or "mouse_up"), or removes it when `script` is nothing. A
// calculate script also moves the field to the end of the calculation
// order, or takes it out.
std::expected<void, FormError> set_field_actions(cos::Document& document,
                                                 std::string_view full_name, std::string_view event,
                                                 const std::optional<std::string>& script);

// The field goes to the end of the AcroForm's /CO when it is calculated,
// else out of it; /CO goes when it ends empty.
std::expected<void, FormError> update_calculation_order(cos::Document& document,
                                                        cos::Reference field, bool calculated);

}  // namespace ts::forms
