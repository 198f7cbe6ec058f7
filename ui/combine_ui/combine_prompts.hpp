#pragma once
// The two prompts of the Combine view: the password for locked files, and
// leaving out the files that can't be read.
#include <string>
#include <utility>
#include <vector>

#include "ui/combine_ui/combine_frame.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct UnlockPromptText {
    std::string heading;  // "Unlock {name}" or "Unlock {n} files"
    std::string hint;
    bool several = false;
};
UnlockPromptText unlock_prompt_text(const CombineState& combine, const UnlockPrompt& prompt);

// The body: sets `unlock` or `cancel` when asked for.
void unlock_prompt_body(const UnlockPromptText& text, const ThemePalette& palette,
                        UnlockPrompt& prompt, bool& unlock, bool& cancel);

enum class UnreadableChoice { None, CombineRest, Cancel };
// One (name, problem) per unreadable file, in list order.
std::vector<std::pair<std::string, std::string>> unreadable_rows(const CombineState& combine);
void unreadable_prompt_body(const ThemePalette& palette,
                            const std::vector<std::pair<std::string, std::string>>& rows,
                            UnreadableChoice& choice);
// The modal window with that body; its choice (Cancel when dismissed).
UnreadableChoice unreadable_prompt(const CombineState& combine, const ThemePalette& palette);

// Shows the open unlock prompt at its anchor and acts on it; with a window
// the password is tried on the tool's worker.
void show_unlock_prompt(const CombineScope& scope, const ThemePalette& palette);

}  // namespace ts::ui
