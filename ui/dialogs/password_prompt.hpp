#pragma once
// The two password prompts (the open password, and the permissions password
// that lifts restrictions) and the modal window that hosts them.
#include <optional>
#include <string>
#include <string_view>

#include "ui/requests/prompt_records.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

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

// A password prompt's answer: the typed text, or none for Cancel.
struct PasswordAnswer {
    std::optional<std::string> password;
};

// The steps of the prompt pass; an answer once the prompt is answered. The
// typed text is handed on as a copy and the prompt's own buffers are wiped.
std::optional<PasswordAnswer> show_open_password_prompt(Requests& requests, bool top_most);
std::optional<PasswordAnswer> show_unlock_prompt(Requests& requests, bool top_most);

}  // namespace ts::ui
