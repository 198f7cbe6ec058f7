/*
 * Stateless predicates that read only their arguments, so asking again within a frame gives the
 * same answer.
 */
#include "ui/canvas/page_operations.hpp"

#include <imgui_internal.h>

namespace ts::ui {

bool primary_pressed_this_frame(const ImGuiContext& context) {
    return context.IO.MouseClicked[ImGuiMouseButton_Left];
}

bool field_value_equal(const FormFieldValue& a, const FormFieldValue& b) { return a == b; }

bool find_page_overlay_entry(const PageTexts& page_texts,
                             const std::map<std::uint64_t, std::string>& text_errors,
                             std::uint64_t page) {
    // Only the keys matter: a page mapped to null counts as present.
    return !page_texts.contains(page) && !text_errors.contains(page);
}

}  // namespace ts::ui
