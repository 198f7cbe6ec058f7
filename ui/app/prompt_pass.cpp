#include "ui/app/prompt_pass.hpp"

#include <imgui.h>

#include <array>
#include <utility>

#include "engine/version_text.hpp"
#include "ui/app/app.hpp"
#include "ui/app/closing.hpp"
#include "ui/app/dialog_hub.hpp"
#include "ui/app/lifted_restrictions.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/full_screen_prompt.hpp"
#include "ui/dialogs/link_prompts.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/dialogs/password_prompt.hpp"
#include "ui/dialogs/save_prompt.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/linked_pdf.hpp"
#include "ui/theme/palette.hpp"
#include "ui/updates/update_card.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {

namespace {

// The steps in drawing order.
enum class Step : std::uint8_t {
    Password,
    Save,
    Link,
    LinkedPdf,
    FullScreen,
    Updates,
    Dialog,
    Unlock
};

bool pending(const App& app, Step step) {
    switch (step) {
        case Step::Password:
            return app.requests.password_request.has_value();
        case Step::Save:
            return app.requests.pending_close.has_value();
        case Step::Link:
            return app.requests.pending_external_link.has_value();
        case Step::LinkedPdf:
            return app.requests.pending_linked_pdf.has_value();
        case Step::FullScreen:
            return app.documents.full_screen_request.has_value();
        case Step::Updates:
            return app.updates.show;
        case Step::Dialog:
            return app.requests.dialog.has_value();
        case Step::Unlock:
            return app.requests.permissions_request.has_value();
    }
    return false;
}

// The last pending step is drawn last and so stands in front.
std::optional<Step> top_most_step(const App& app) {
    std::optional<Step> top;
    for (std::uint8_t i = 0; i <= static_cast<std::uint8_t>(Step::Unlock); ++i) {
        if (pending(app, static_cast<Step>(i))) top = static_cast<Step>(i);
    }
    return top;
}

void show_update_window(App& app, ShellContext& context, bool top_most) {
    if (!app.updates.show) return;
    std::optional<std::string> download;
    bool close = false;
    PromptWindow window = prompt_window(context.imgui(), "updates");
    if (window.begin()) {
        const ThemePalette palette = theme_palette(context.imgui());
        show_update_card(palette.text_muted, palette.accent, app.updates.state,
                         engine::program_version(), download, close, window.id());
    }
    window.end();
    if (modal_close_requested("updates", top_most)) {
        close = true;
        download.reset();
    }
    finish_update_card(app.updates, app.notice, download, close);
}

void save_prompt_step(App& app, ShellContext& context, bool top_most) {
    if (!app.requests.pending_close) return;
    const std::optional<std::size_t> tab =
        pending_close_tab(app.documents, *app.requests.pending_close);
    const engine::Session* session = tab ? tab_session(app.documents, *tab) : nullptr;
    if (const std::optional<SaveAnswer> answer = show_save_prompt(session, context, top_most))
        finish_pending_close(app, context, static_cast<std::uint8_t>(*answer));
}

}  // namespace

void show_pending_prompts(App& app, ShellContext& context) {
    const std::optional<Step> top = top_most_step(app);
    const auto on_top = [&](Step step) { return top == step; };
    if (auto answer = show_open_password_prompt(app.requests, on_top(Step::Password)))
        submit_password_prompt(area_scope(app), std::move(answer->password));
    save_prompt_step(app, context, on_top(Step::Save));
    show_external_link_prompt(app.requests, app.notice, on_top(Step::Link));
    const PromptChoice linked_pdf = show_linked_pdf_prompt(app.requests, on_top(Step::LinkedPdf));
    if (linked_pdf != PromptChoice::Unanswered)
        answer_linked_pdf_prompt(area_scope(app), linked_pdf);
    show_full_screen_prompt(app.documents, app.chrome, context, on_top(Step::FullScreen));
    show_update_window(app, context, on_top(Step::Updates));
    show_dialog_window(app, context, on_top(Step::Dialog));
}

void show_permissions_password_prompt(App& app, ShellContext& context) {
    const bool unlock_on_top = top_most_step(app) == Step::Unlock;
    show_pending_prompts(app, context);
    if (auto answer = show_unlock_prompt(app.requests, unlock_on_top))
        lift_restrictions(app, std::move(answer->password));
}

}  // namespace ts::ui
