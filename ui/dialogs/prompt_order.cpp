/*
 * Decides which of the pending modal prompts stands in front, and draws the update window. Whether
 * a prompt is pending is read afresh from the requests, documents and updates records, so no
 * separate stack has to be kept in step. The update window takes the result as `top_most` and
 * hands it to the check for a close request.
 */
#include "ui/dialogs/prompt_order.hpp"

#include <string>

#include "engine/version_text.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"
#include "ui/updates/update_card.hpp"
#include "ui/updates/updates_state.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {

namespace {

bool pending(const Requests& requests, const Documents& documents, const Updates& updates,
             PromptStep step) {
    switch (step) {
        case PromptStep::Password:
            return requests.password_request.has_value();
        case PromptStep::Save:
            return requests.pending_close.has_value();
        case PromptStep::Link:
            return requests.pending_external_link.has_value();
        case PromptStep::LinkedPdf:
            return requests.pending_linked_pdf.has_value();
        case PromptStep::FullScreen:
            return documents.full_screen_request.has_value();
        case PromptStep::Updates:
            return updates.show;
        case PromptStep::Dialog:
            return requests.dialog.has_value();
        case PromptStep::Unlock:
            return requests.permissions_request.has_value();
    }
    // Reached only by a value outside the enumeration, since each named step returns above.
    return false;
}

}  // namespace

std::optional<PromptStep> top_most_prompt(const Requests& requests, const Documents& documents,
                                          const Updates& updates) {
    std::optional<PromptStep> top;
    // A later step replaces an earlier one: with Save and Dialog both pending, the result is
    // Dialog. The bound names the last step, so one added after Unlock is left out until the bound
    // moves too.
    for (std::uint8_t i = 0; i <= static_cast<std::uint8_t>(PromptStep::Unlock); ++i) {
        if (pending(requests, documents, updates, static_cast<PromptStep>(i)))
            top = static_cast<PromptStep>(i);
    }
    return top;
}

void show_update_window(Updates& updates, NoticeState& notice, ShellContext& context,
                        bool top_most) {
    if (!updates.show) return;
    std::optional<std::string> download;
    bool close = false;
    PromptWindow window = prompt_window(context.imgui(), "updates");
    if (window.begin()) {
        const ThemePalette palette = theme_palette(context.imgui());
        show_update_card(palette.text_muted, palette.accent, updates.state,
                         engine::program_version(), download, close, window.id());
    }
    window.end();
    // A close request wins over a download chosen in the same frame, which is dropped here before
    // the answer is carried out.
    if (modal_close_requested("updates", top_most)) {
        close = true;
        download.reset();
    }
    finish_update_card(updates, notice, download, close);
}

}  // namespace ts::ui
