#pragma once
// Labels built at run time (undo steps, Undo/Redo, commands) translated
// piece by piece, and case mapping by the interface language's rules.
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

std::string tr_action_label(std::string_view label);
std::string undo_redo_label(std::string_view label);
std::string tr_command_label(std::string_view command_id, std::string_view english_label);
// An undo-history step: its English label and optional detail (a batch
// edit's own name, or the value of the label's placeholder).
std::string tr_history_label(std::string_view label, std::optional<std::string_view> detail);

std::string lower_for_language(std::string_view text);
std::string tr_upper(std::string_view source);
// Full Unicode case mapping without a language's special rules ("ß" gives
// "SS").
std::string root_lower(std::string_view text);
std::string root_upper(std::string_view text);

}  // namespace ts::ui
