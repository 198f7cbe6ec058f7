#pragma once
// The save prompt of a pending close: asks about one changed tab at a time
// and hands the answer to finish_pending_close.
#include <string>
#include <string_view>

#include "ui/requests/prompt_records.hpp"

namespace ts::ui {

struct App;
class ShellContext;

inline constexpr float kSaveCardWidth = 420.0f;

// The name as the heading shows it: whole up to 80 characters (Unicode
// scalar values), else its first 59, "…" and its last 20.
std::string shortened_name(std::string_view name);

// The card; writes the answer of the button clicked.
void draw_save_prompt(std::string_view shown_name, std::string_view full_name, SaveAnswer& answer);

// The step of the prompt pass. A close with nothing left to ask about goes
// on as "Don't save" without showing anything.
void show_save_prompt(App& app, ShellContext& context, bool top_most);

}  // namespace ts::ui
