#include "ui/app/dialog_hub.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/derived_documents.hpp"
#include "engine/save_session.hpp"
#include "engine/session_queries.hpp"
#include "renderpool/render_pool.hpp"
#include "ui/a11y_ui/checker_options.hpp"
#include "ui/app/app.hpp"
#include "ui/app/area_records.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/app/shell_uploader.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/dialogs/about_dialog.hpp"
#include "ui/dialogs/alt_text_dialog.hpp"
#include "ui/dialogs/comment_props_dialog.hpp"
#include "ui/dialogs/create_images_dialog.hpp"
#include "ui/dialogs/document_js_dialog.hpp"
#include "ui/dialogs/export_dialog.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/dialogs/file_confirmations.hpp"
#include "ui/dialogs/header_footer_dialog.hpp"
#include "ui/dialogs/hidden_info_dialog.hpp"
#include "ui/dialogs/js_console_dialog.hpp"
#include "ui/dialogs/marks_dialog.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/dialogs/number_pages_dialog.hpp"
#include "ui/dialogs/page_boxes_dialog.hpp"
#include "ui/dialogs/page_choice_dialogs.hpp"
#include "ui/dialogs/pdfa_dialog.hpp"
#include "ui/dialogs/print_dialog.hpp"
#include "ui/dialogs/properties_dialog.hpp"
#include "ui/dialogs/protect_dialog.hpp"
#include "ui/dialogs/recovery_prompt.hpp"
#include "ui/dialogs/redact_dialogs.hpp"
#include "ui/dialogs/rotate_dialog.hpp"
#include "ui/dialogs/shared_footer.hpp"
#include "ui/dialogs/shortcuts_dialog.hpp"
#include "ui/dialogs/split_dialog.hpp"
#include "ui/dialogs/stamp_dialog.hpp"
#include "ui/dialogs/summarize_dialog.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/forms/field_properties_dialog.hpp"
#include "ui/forms/shared_field_properties_dialog.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/link_dialog.hpp"
#include "ui/preferences/preferences_dialog.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/prompt_window.hpp"
#include "ui/word_count_ui/word_count_dialog.hpp"

namespace ts::ui {

namespace {

constexpr float kMarginX = 20.0f;
constexpr float kMarginY = 16.0f;

std::uint64_t active_page_count(const App& app) { return active_page_count(app.documents); }

void heading(std::string_view title, const ThemePalette& palette) {
    card_text(tr(title), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
}

// The active tab and its session, both or neither.
std::pair<DocumentTab*, const engine::Session*> active_document(App& app) {
    DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* session = tab ? session_of(app.documents, tab->document_id) : nullptr;
    return session ? std::pair{tab, session} : std::pair<DocumentTab*, const engine::Session*>{};
}

void split_dialog(App& app, DialogOutcome& outcome, const ThemePalette& palette) {
    heading("Split document", palette);
    const auto [tab, session] = active_document(app);
    if (!session) return;
    SplitInputs inputs;
    inputs.page_count = tab->pages.size();
    inputs.selection.assign(tab->selected_pages.begin(), tab->selected_pages.end());
    for (const auto& [page, title] :
         engine::outline_entries(app.documents.engine, tab->document_id))
        inputs.bookmark_pages.push_back(page);
    split_body(app.dialogs.dialog_states.split, inputs, outcome, palette);
}

void page_boxes_dialog(App& app, DialogOutcome& outcome, const ThemePalette& palette) {
    const auto [tab, session] = active_document(app);
    if (!session) {
        outcome.close_requested = true;
        return;
    }
    heading("Set Page Boxes", palette);
    page_boxes_body(app.dialogs.dialog_states.page_boxes, app.settings.units,
                    tab->view.current_page, engine::page_boxes(*session), outcome, palette);
}

// The file is read and kept only when the pick comes back to the same
// dialog, still open.
void pick_mark_source(App& app) {
    const std::uint64_t generation = app.requests.dialog_changes;
    start_file_dialog(app.transfers, app.notice, app.gui_context, mark_source_request(), {},
                      [&app, generation](const AreaScope&, const std::vector<std::string>& paths) {
                          if (!paths.empty())
                              take_picked_mark_source(app.requests, app.dialogs.tool_dialogs.marks,
                                                      app.notice, generation, paths.front());
                      });
}

void marks_dialog(App& app, DialogOutcome& outcome, const ThemePalette& palette) {
    const auto [tab, session] = active_document(app);
    if (!session) {
        outcome.close_requested = true;
        return;
    }
    MarksDialogState& marks = app.dialogs.tool_dialogs.marks;
    const std::uint8_t kind = std::min<std::uint8_t>(app.requests.dialog->payload, 2);
    card_text(marks_title(marks, kind), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    if (kind == 0) {
        header_footer_body(marks.header_footer, app.settings.units, palette);
    } else if (watermark_background_rows(marks, kind)) {
        pick_mark_source(app);
    }
    marks_footer(marks, kind, *tab, outcome, palette);
}

std::uint64_t extract_count(App& app) {
    const auto [tab, session] = active_document(app);
    if (!session) return 0;
    return tab->selected_pages.empty() ? 1 : tab->selected_pages.size();
}

// A scroll area up to the window's height less 120 (at least 200), as
// tall as its contents were last frame.
void preferences_body(App& app, DialogOutcome& outcome, ShellContext& context) {
    const ThemePalette palette = theme_palette(context.imgui());
    const float limit = std::max(200.0f, ImGui::GetMainViewport()->Size.y - 120.0f);
    TempMemory& memory = context.memory();
    const auto stored = memory.find("preferences_height");
    const float* last = stored == memory.end() ? nullptr : std::get_if<float>(&stored->second);
    const float height = std::min(limit, last != nullptr ? *last : limit);
    if (ImGui::BeginChild("preferences", ImVec2(0.0f, height))) {
        const PreferencesAnswer answer = show_preferences_dialog(
            {app.docking, app.chrome, app.comment_tools, app.look}, area_scope(app), palette);
        outcome.close_requested = answer.ok;
        if (answer.command) invoke_command(app, *answer.command);
        memory.insert_or_assign("preferences_height", ImGui::GetCursorPosY());
    }
    ImGui::EndChild();
}

// The bodies the form-preparation and link tools draw; the window closes
// at once while their state is absent.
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
    } else if (kind == Dialog::LinkProps && states.link_props) {
        const LinkDialogAnswer answer =
            link_properties_dialog(*states.link_props, active_page_count(app), palette);
        if (answer.ok)
            outcome.link_edit = confirmed_link_edit(app.documents, app.notice, *states.link_props);
        outcome.close_requested = answer.ok || answer.cancel;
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
        case Dialog::JsConsole:
        case Dialog::DocumentJs:
            return 640.0f;
        case Dialog::About:
        case Dialog::RedactProps:
            return 780.0f;
        case Dialog::FieldProps:
        case Dialog::BulkFieldProps:
            return 600.0f;
        case Dialog::Print:
            return 820.0f;
        case Dialog::Sanitize:
        case Dialog::RemoveHidden:
            return 440.0f;
        case Dialog::Marks:
            return 720.0f;
        case Dialog::RedactSearch:
        case Dialog::RedactApply:
            return 420.0f;
        default:
            return kDefaultDialogWidth;
    }
}

void show_modal_dialog(App& app, DialogOutcome& outcome, ShellContext& context) {
    if (!app.requests.dialog) return;
    const Dialog kind = app.requests.dialog->kind;
    ImGuiContext* imgui = context.imgui();
    const bool drawn = with_area_dialog(app, kind, [&](const auto& entry, auto& area) {
        entry.draw(area, area_scope(app), outcome, context);
    });
    if (drawn) return;
    const ThemePalette palette = theme_palette(imgui);
    switch (kind) {
        case Dialog::JsConsole:
            js_console_body(app.documents, app.dialogs, outcome, theme_palette(imgui));
            return;
        case Dialog::DocumentJs:
            document_js_body(app.documents, app.dialogs.tool_dialogs.document_js, outcome,
                             theme_palette(imgui));
            return;
        case Dialog::PdfA:
            pdfa_body(app.documents, app.dialogs.tool_dialogs.pdfa,
                      {app.notice, repaint_from_worker(context.weak_from_this()),
                       app.synchronous_work},
                      outcome, theme_palette(imgui));
            return;
        case Dialog::SummarizeComments:
            summarize_body(app.dialogs.tool_dialogs.summary_sort, outcome, theme_palette(imgui));
            return;
        case Dialog::About:
            about_body(imgui, outcome, built_contributors(), built_models());
            vertical_gap(16.0f);
            shared_dialog_footer(kind, outcome);
            return;
        case Dialog::Shortcuts:
            shortcuts_body(imgui);
            vertical_gap(16.0f);
            shared_dialog_footer(kind, outcome);
            return;
        case Dialog::Preferences:
            preferences_body(app, outcome, context);
            return;
        case Dialog::Recovery:
            recovery_prompt_body(app.recovery, theme_palette(imgui));
            shared_dialog_footer(kind, outcome);
            return;
        case Dialog::Revert:
            revert_dialog_body(app.documents, outcome, theme_palette(imgui));
            return;
        case Dialog::OverwriteChanged:
            overwrite_changed_body(app.documents, app.requests, outcome, theme_palette(imgui));
            return;
        case Dialog::NumberPages:
            heading("Number pages", palette);
            if (active_document(app).second)
                number_pages_body(app.dialogs.dialog_states.number_pages, active_page_count(app),
                                  outcome, palette.text_secondary);
            return;
        case Dialog::Split:
            return split_dialog(app, outcome, palette);
        case Dialog::PageBoxes:
            return page_boxes_dialog(app, outcome, palette);
        case Dialog::Export: {
            constexpr std::array<std::string_view, 3> kExportTitles = {
                "Export to Image", "Export to Text", "Export All Images"};
            heading(kExportTitles[std::min<std::size_t>(app.requests.dialog->payload, 2)], palette);
            export_body(app.dialogs.dialog_states.export_settings, app.requests.dialog->payload,
                        active_page_count(app), outcome, palette);
            return;
        }
        case Dialog::Extract:
            heading("Extract pages", palette);
            extract_body(app.dialogs.dialog_states.extract, extract_count(app), outcome);
            return;
        case Dialog::RotatePages:
            heading("Rotate Pages", palette);
            rotate_body(app.dialogs.dialog_states.rotate_pages, active_page_count(app), outcome,
                        palette);
            return;
        case Dialog::CreateImages:
            heading("Create PDF from images", palette);
            create_images_body(app.dialogs.tool_dialogs.images_to_pdf, outcome);
            return;
        case Dialog::Properties:
            document_properties_body(app.documents, app.dialogs.property_dialogs, app.requests,
                                     app.settings.units, outcome, theme_palette(imgui));
            return;
        case Dialog::CommentProps:
            comment_props_body(app.documents, app.dialogs, outcome, theme_palette(imgui));
            return;
        case Dialog::DuplicateField:
            duplicate_field_body(app.dialogs.property_dialogs.duplicate_field,
                                 active_page_count(app), outcome, theme_palette(imgui));
            return;
        case Dialog::ReplacePages:
            if (!app.dialogs.tool_dialogs.replace_pages) {
                outcome.close_requested = true;
                return;
            }
            replace_pages_body(*app.dialogs.tool_dialogs.replace_pages, active_page_count(app),
                               outcome, theme_palette(imgui));
            return;
        case Dialog::FieldProps:
        case Dialog::BulkFieldProps:
        case Dialog::LinkProps:
            framed_tool_body(app, kind, outcome, theme_palette(imgui));
            return;
        case Dialog::RemoveHidden:
            remove_hidden_body(app.dialogs.tool_dialogs.hidden_scan,
                               app.dialogs.tool_dialogs.hidden_items, outcome,
                               theme_palette(imgui));
            return;
        case Dialog::Sanitize:
            sanitize_body(outcome, theme_palette(imgui));
            return;
        case Dialog::Marks:
            return marks_dialog(app, outcome, palette);
        case Dialog::Print:
            print_dialog_body(app.print_dialog, app.documents, outcome, palette,
                              repaint_from_worker(app.gui_context));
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
        case Dialog::RedactPages:
            mark_pages_body(app.redact, active_page_count(app), outcome, palette);
            return;
        case Dialog::RedactSearch:
            redact_search_body(app.redact, outcome, palette);
            return;
        case Dialog::RedactProps:
            redact_props_body(app.current_redact_props, outcome, palette);
            return;
        case Dialog::RedactApply: {
            const engine::Session* session = active_document(app).second;
            redact_apply_body(session ? engine::count_redaction_marks(*session) : 0, outcome,
                              palette);
            return;
        }
        case Dialog::AccessibilityOptions:
            return accessibility_options_body(app.panels.accessibility.choices,
                                              active_page_count(app), outcome, palette);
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
