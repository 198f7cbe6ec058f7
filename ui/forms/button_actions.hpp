#pragma once
// What a push button on the page does when it is pressed: its action run
// through the same roads as links and scripts, with this edition's
// refusals (scripts off, outside addresses asked about and refused).
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "forms/field_model.hpp"

namespace ts::ui {

struct EditScope;
struct Requests;

// Runs the action of the button `field` in tab `tab_index`.
void run_button_action(const EditScope& scope, Requests& requests, std::size_t tab_index,
                       std::string_view field, const forms::ButtonAction& action);

// The full names a reset-form action clears: none means every field.
std::optional<std::vector<std::string>> reset_form_names(
    const forms::ButtonAction::ResetForm& reset, std::span<const forms::FormField> fields);

}  // namespace ts::ui
