#pragma once
// The save prompt of a pending close: asks about one changed tab at a time
// and hands the answer to finish_pending_close.
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "ui/requests/prompt_records.hpp"

namespace ts::ui {

class ShellContext;

inline constexpr float kSaveCardWidth = 420.0f;

// The name as the heading shows it: whole up to 80 characters (Unicode
// scalar values), else its first 59, "…" and its last 20.
std::string shortened_name(std::string_view name);

// The card; writes the answer of the button clicked.
void draw_save_prompt(std::string_view shown_name, std::string_view full_name, SaveAnswer& answer);

// The step of the prompt pass for the tab `session` shows; the answer once
// given. A close with nothing left to ask about (no session) goes on as
// "Don't save" without showing anything.
std::optional<SaveAnswer> show_save_prompt(const engine::Session* session, ShellContext& context,
                                           bool top_most);

}  // namespace ts::ui
