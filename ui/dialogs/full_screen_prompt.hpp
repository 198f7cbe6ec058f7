#pragma once
// The full-screen prompt: a document that asks to open in full screen gets
// it only when the user says so; "Not now" is the safe, primary answer.
#include "ui/canvas/documents.hpp"
#include "ui/chrome/chrome_state.hpp"
#include "ui/requests/prompt_records.hpp"

namespace ts::ui {

class ShellContext;

inline constexpr float kFullScreenCardWidth = 460.0f;

void draw_full_screen_prompt(PromptChoice& answer);

// The step of the prompt pass: a request of a closed document is dropped
// unseen; any answer forgets the request.
void show_full_screen_prompt(Documents& documents, Chrome& chrome, ShellContext& context,
                             bool top_most);

}  // namespace ts::ui
