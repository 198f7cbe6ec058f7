#pragma once
// What a push button does when clicked, read from its field or widget
// actions into one ButtonAction.
#include <optional>
#include <span>
#include <string>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/stream_texts.hpp"

namespace ts::forms {

// `pages` is the page list (for go-to actions), `widgets` the field's widget
// references in order.
std::optional<ButtonAction> read_button_action(const cos::Document& document,
                                               const cos::Dictionary& field,
                                               std::span<const cos::Reference> widgets,
                                               std::span<const cos::Reference> pages,
                                               StreamTexts& streams);

// /A of the dictionary, else /AA /U.
std::optional<cos::Object> widget_action(const cos::Document& document,
                                         const cos::Dictionary& entries);

// The full name of a field dictionary, walking /Parent (at most 65
// dictionaries, each once); nothing when it has no partial names.
std::optional<std::string> field_full_name(const cos::Document& document, cos::Reference field);

// A file specification's /F text, or the object's own text.
std::optional<std::string> file_spec_text(const cos::Document& document, const cos::Object& object);

}  // namespace ts::forms
