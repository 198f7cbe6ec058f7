#pragma once
// Small operations the page painter and the document view share: whether
// the primary button went down this frame, comparing form-field values, and
// whether a page's text is still to be asked for.
#include <imgui.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/canvas/view_state.hpp"

namespace ts::ui {

// A form field's value: a text, an optional text, a list of texts (choice
// lists), or a one-byte state (check boxes, radio buttons).
struct FieldState {
    std::uint8_t value = 0;
    friend bool operator==(const FieldState&, const FieldState&) = default;
};
using FormFieldValue =
    std::variant<std::string, std::optional<std::string>, std::vector<std::string>, FieldState>;

// True when this frame's pointer events hold a press of the primary button.
bool primary_pressed_this_frame(const ImGuiContext& context);

// Equal kinds with equal contents; different kinds are never equal.
bool field_value_equal(const FormFieldValue& a, const FormFieldValue& b);

// True when the page has no text yet and its extraction never failed.
bool find_page_overlay_entry(const PageTexts& page_texts,
                             const std::map<std::uint64_t, std::string>& text_errors,
                             std::uint64_t page);

}  // namespace ts::ui
