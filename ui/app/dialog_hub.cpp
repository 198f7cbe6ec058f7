#include "ui/app/dialog_hub.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/derived_documents.hpp"
#include "engine/save_session.hpp"
#include "engine/session_queries.hpp"
#include "renderpool/render_pool.hpp"
#include "ui/app/app.hpp"
#include "ui/app/area_records.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/shell/shell_uploader.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/about_dialog.hpp"
#include "ui/dialogs/alt_text_dialog.hpp"
#include "ui/dialogs/comment_props_dialog.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/dialogs/properties_dialog.hpp"
#include "ui/dialogs/protect_dialog.hpp"
#include "ui/dialogs/redact_dialogs.hpp"
#include "ui/dialogs/shared_footer.hpp"
#include "ui/dialogs/stamp_dialog.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/forms/field_properties_dialog.hpp"
#include "ui/forms/shared_field_properties_dialog.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/prompt_window.hpp"
#include "ui/word_count_ui/word_count_dialog.hpp"

namespace ts::ui {

namespace {

constexpr float kMarginX = 20.0f;
constexpr float kMarginY = 16.0f;

// The bodies the form-preparation tools draw; the window closes at once
// while their state is absent.
void framed_tool_body(App& app, Dialog kind, DialogOutcome& outcome, const ThemePalette& palette) {
    PropertyDialogStates& states = app.dialogs.property_dialogs;
    if (kind == Dialog::FieldProps && states.field_props) {
        const FieldPropertiesAnswer answer =
            field_properties_dialog_ui(*states.field_props, palette);
        outcome.field_props_confirmed = answer.confirmed;
        outcome.close_requested = answer.confirmed || answer.cancelled;
    } else if (kind == Dialog::BulkFieldProps && states.bulk_field_props) {
        const SharedDialogAnswer answer =
            shared_field_properties_ui(*states.bulk_field_props, palette);
        // OK alone does not close: the outcome step decides after applying.
        outcome.bulk_field_props_confirmed = answer.ok;
        outcome.close_requested = answer.cancel;
    } else {
        outcome.close_requested = true;
    }
}

}  // namespace

float dialog_width(Dialog kind) {
    std::optional<float> area_width;
    for_each_area_dialogs([&](auto entries, auto) {
        if (const auto* entry = find_dialog_entry(entries, kind)) area_width = entry->width;
    });
    if (area_width) return *area_width;
    switch (kind) {
        case Dialog::Properties:
            return 640.0f;
        case Dialog::FieldProps:
        case Dialog::BulkFieldProps:
            return 600.0f;
        default:
            return kDefaultDialogWidth;
    }
}

void show_modal_dialog(App& app, DialogOutcome& outcome, ShellContext& context) {
    if (!app.requests.dialog) return;
    const Dialog kind = app.requests.dialog->kind;
    ImGuiContext* imgui = context.imgui();
    const bool drawn = with_area_dialog(app, kind, [&](const auto& entry, auto&& area) {
        entry.draw(area, area_scope(app), outcome, context);
    });
    if (drawn) return;
    const ThemePalette palette = theme_palette(imgui);
    switch (kind) {
        case Dialog::Properties:
            document_properties_body(app.documents, app.dialogs.property_dialogs, app.requests,
                                     app.settings.units, outcome, theme_palette(imgui));
            return;
        case Dialog::CommentProps:
            comment_props_body(app.documents, app.dialogs, outcome, theme_palette(imgui));
            return;
        case Dialog::FieldProps:
        case Dialog::BulkFieldProps:
            framed_tool_body(app, kind, outcome, theme_palette(imgui));
            return;
        case Dialog::AltText: {
            ShellUploader textures(context);
            AltFigurePreview& preview = app.dialogs.property_dialogs.alt_preview;
            alt_text_body(app.documents, app.dialogs.property_dialogs.alt_text, preview, textures,
                          outcome, palette);
            // The picture is taken in a frame: its arrival must bring one,
            // as no input may come while the dialog waits.
            if (preview.pool && !renderpool::has_result_waker(*preview.pool))
                renderpool::set_result_waker(*preview.pool, repaint_from_worker(app.gui_context));
            return;
        }
        default:  // an area's own dialog, drawn above
            return;
    }
}

void dialog_content_style(App& app, DialogOutcome& outcome, ShellContext& context) {
    {
        CardStyle style(theme_palette(context.imgui()));
        ImGui::PushStyleVar(ImGuiStyleVar_IndentSpacing, 30.0f);
        show_modal_dialog(app, outcome, context);
        ImGui::PopStyleVar();
    }
    const ImVec2 min = ImGui::GetWindowContentRegionMin();
    const ImVec2 max = ImGui::GetWindowContentRegionMax();
    const ImVec2 pos = ImGui::GetWindowPos();
    context.memory().insert_or_assign(
        "card", ViewportRect{ImVec2(pos.x + min.x - kMarginX, pos.y + min.y - kMarginY),
                             ImVec2(pos.x + max.x + kMarginX, pos.y + max.y + kMarginY)});
}

void show_dialog_window(App& app, ShellContext& context, bool top_most) {
    if (!app.requests.dialog || app.requests.dialog->kind != Dialog::WordCount)
        forget_word_count(app.word_count.request);
    if (!app.requests.dialog || app.requests.dialog->kind != Dialog::AltText) {
        ShellUploader textures(context);
        drop_alt_figure_preview(app.dialogs.property_dialogs.alt_preview, textures);
    }
    if (!app.requests.dialog) {
        drop_properties_buffers(app.dialogs.property_dialogs);
        return;
    }
    if (app.requests.dialog->kind == Dialog::Properties)
        prepare_properties_buffers(app.documents, app.dialogs.property_dialogs, app.requests);
    DialogOutcome outcome = fresh_outcome(*app.requests.dialog);
    PromptWindow window = prompt_window(context.imgui(), "dialog");
    if (window.begin(dialog_width(app.requests.dialog->kind)))
        dialog_content_style(app, outcome, context);
    // Contents that changed without input (a worker's answer) are laid out
    // in the next frame, not at the next pointer move.
    if (window.end()) context.request_repaint();
    apply_dialog_outcome(app, outcome, modal_close_requested("dialog", top_most));
}

}  // namespace ts::ui
