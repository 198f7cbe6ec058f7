/*
 * Draws the open dialog and settles what happens to it within one frame. State belonging to
 * dialogs no longer open is dropped first, then a fresh outcome is filled by the dialog's body
 * inside the window, and the outcome is applied after the window has ended. Widths and draw
 * functions come from the areas' dialog entries, so nothing here needs to know each kind.
 */
#include "ui/app/dialog_hub.hpp"

#include <imgui.h>

#include "ui/app/app.hpp"
#include "ui/app/area_records.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/shell/shell_uploader.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/alt_text_dialog.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/dialogs/properties_dialog.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/prompt_window.hpp"
#include "ui/word_count_ui/word_count_dialog.hpp"

namespace ts::ui {

namespace {

constexpr float kMarginX = 20.0f;
constexpr float kMarginY = 16.0f;

}  // namespace

// Every area's entries are searched; a kind found in none of them keeps the default width.
float dialog_width(Dialog kind) {
    float width = kDefaultDialogWidth;
    for_each_area_dialogs([&](auto entries, auto) {
        if (const auto* entry = find_dialog_entry(entries, kind)) width = entry->width;
    });
    return width;
}

void show_modal_dialog(App& app, DialogOutcome& outcome, ShellContext& context) {
    if (!app.requests.dialog) return;
    with_area_dialog(app, app.requests.dialog->kind, [&](const auto& entry, auto&& area) {
        entry.draw(area, area_scope(app), outcome, context);
    });
}

void dialog_content_style(App& app, DialogOutcome& outcome, ShellContext& context) {
    {
        CardStyle style(theme_palette(context.imgui()));
        ImGui::PushStyleVar(ImGuiStyleVar_IndentSpacing, 30.0f);
        show_modal_dialog(app, outcome, context);
        // Popped before the block ends, so the style stack unwinds in reverse order and the
        // rectangle below is measured with the body's styles gone.
        ImGui::PopStyleVar();
    }
    const ImVec2 min = ImGui::GetWindowContentRegionMin();
    const ImVec2 max = ImGui::GetWindowContentRegionMax();
    const ImVec2 pos = ImGui::GetWindowPos();
    // The content region is widened by the margins to reach the window's edges. A 520 point dialog
    // at x = 100 has content from 120 to 640, and the stored rectangle runs from 100 to 660.
    context.memory().insert_or_assign(
        "card", ViewportRect{ImVec2(pos.x + min.x - kMarginX, pos.y + min.y - kMarginY),
                             ImVec2(pos.x + max.x + kMarginX, pos.y + max.y + kMarginY)});
}

void show_dialog_window(App& app, ShellContext& context, bool top_most) {
    // These tests run on every frame, before the early return, and compare the kind, so the state
    // is dropped both when the dialog closes and when another kind replaces it.
    if (!app.requests.dialog || app.requests.dialog->kind != Dialog::WordCount)
        forget_word_count(app.word_count.request);
    if (!app.requests.dialog || app.requests.dialog->kind != Dialog::AltText) {
        ShellUploader textures(context);
        drop_alt_figure_preview(app.dialogs.property_dialogs.alt_preview, textures);
    }
    if (!app.requests.dialog) {
        // The Properties buffers go only once no dialog is open at all; a switch to another kind
        // keeps them.
        drop_properties_buffers(app.dialogs.property_dialogs);
        return;
    }
    if (app.requests.dialog->kind == Dialog::Properties)
        prepare_properties_buffers(app.documents, app.dialogs.property_dialogs, app.requests);
    // The outcome's kind_after starts at the open kind, so a body that leaves it alone keeps its
    // dialog.
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    PromptWindow window = prompt_window(context.imgui(), "dialog");
    if (window.begin(dialog_width(app.requests.dialog->kind)))
        dialog_content_style(app, outcome, context);
    // Contents that changed without input (a worker's answer) are laid out
    // in the next frame, not at the next pointer move.
    if (window.end()) context.request_repaint();
    // Runs after the window has ended, since it may close or replace the dialog the body was
    // drawing. A close request wins over a changed kind_after.
    apply_dialog_outcome(app, outcome, modal_close_requested("dialog", top_most));
}

}  // namespace ts::ui
