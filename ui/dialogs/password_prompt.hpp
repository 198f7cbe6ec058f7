#pragma once
// The two password prompts (the open password, and the permissions password
// that lifts restrictions) and the modal window that hosts them.
#include <optional>
#include <string>
#include <string_view>

#include "ui/requests/prompt_records.hpp"

namespace ts::ui {

struct App;

inline constexpr float kPasswordCardWidth = 400.0f;

// The card: lock icon and title, the message, the masked field that keeps
// the keyboard, the error in red, then the confirm button at the right and
// Cancel to its left. Writes Confirm (button or Enter in the field) or
// Cancel into `result`.
void draw_password_prompt(std::string_view title, std::string_view message, std::string& password,
                          const std::optional<std::string>& error, std::string_view confirm_label,
                          PromptResult& result);

// One password prompt in the modal window `id`; Cancel also when the window
// is asked to close (backdrop, or Escape while it is the top-most modal).
PromptResult modal_prompt_window(std::string_view id, bool top_most, std::string_view title,
                                 std::string_view message, std::string& password,
                                 const std::optional<std::string>& error,
                                 std::string_view confirm_label);

// The steps of the prompt pass. The typed text is handed on as a copy and
// the prompt's own buffers are wiped once answered.
void show_open_password_prompt(App& app, bool top_most);
void show_unlock_prompt(App& app, bool top_most);

}  // namespace ts::ui
