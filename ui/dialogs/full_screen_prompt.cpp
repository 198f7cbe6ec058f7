/*
 * Asks whether a document may open in full screen, one frame at a time. The request stays in
 * Documents while the answer is Unanswered, so the card comes back each frame. An answer first
 * clears the request; only Accept goes on to set the chrome's flag and tell the shell.
 */
#include "ui/dialogs/full_screen_prompt.hpp"

#include <imgui.h>

#include "ui/dialogs/modal_close.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {

// Writes answer only on a click, so the caller must pass it in as Unanswered. Index 0 of the
// buttons is "Not now" and means Decline.
void draw_full_screen_prompt(PromptChoice& answer) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    CardStyle style(palette);
    card_title("maximize", tr("Open in Full Screen mode?"), 16.0f, palette);
    vertical_gap(6.0f);
    card_text(tr("This document asks to open in Full Screen mode: the page fills the screen and "
                 "nothing else shows. Press Esc at any time to leave it."),
              {13.0f}, palette.text_primary);
    vertical_gap(14.0f);
    const std::string not_now(tr("Not now")), full_screen(tr("Full Screen"));
    const RowButton buttons[] = {{not_now, true}, {full_screen, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        answer = *clicked == 0 ? PromptChoice::Decline : PromptChoice::Accept;
    }
}

void show_full_screen_prompt(Documents& documents, Chrome& chrome, ShellContext& context,
                             bool top_most) {
    if (!documents.full_screen_request) return;
    if (session_of(documents, *documents.full_screen_request) == nullptr) {
        documents.full_screen_request.reset();
        return;
    }
    PromptChoice answer = PromptChoice::Unanswered;
    PromptWindow window = prompt_window(context.imgui(), "full_screen_prompt");
    if (window.begin(kFullScreenCardWidth)) draw_full_screen_prompt(answer);
    // end() is called whether or not begin() returned true; only the drawing depends on it.
    window.end();
    // Closing the prompt counts as Decline, but a button clicked in the same frame takes
    // precedence.
    if (answer == PromptChoice::Unanswered && modal_close_requested("full_screen_prompt", top_most))
        answer = PromptChoice::Decline;
    if (answer == PromptChoice::Unanswered) return;
    // The exchange copies the id and clears the request in one step, so a declined document isn't
    // asked about again. The session is then looked up once more before the screen changes.
    const DocumentId document = *std::exchange(documents.full_screen_request, std::nullopt);
    if (answer != PromptChoice::Accept || session_of(documents, document) == nullptr) return;
    // The chrome's own flag and the command to the shell are set together so that the layout and
    // the window agree.
    chrome.full_screen = true;
    context.send(command::SetFullscreen{true});
}

}  // namespace ts::ui
