/*
 * Answers false for any typed page and leaves the tab untouched.
 */
#include "ui/chrome/view_key_standins.hpp"

namespace ts::ui {

bool go_to_typed_page(DocumentTab&, std::string_view, std::span<const std::string>) { return false; }

}  // namespace ts::ui
