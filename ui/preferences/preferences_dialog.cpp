/*
 * Lays out the Preferences sections from top to bottom in a scroll area and passes the result of
 * each frame on to the dialog's frame. The table entry ties Dialog::Preferences to
 * preferences_dialog, which calls show_preferences_dialog and copies its answer into the
 * DialogFrame. The sections work directly on the records and scope they are given, so only OK and
 * a theme command come back as values.
 */
#include "ui/preferences/preferences_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <variant>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/preferences/appearance_section.hpp"
#include "ui/preferences/applied_look.hpp"
#include "ui/preferences/identity_section.hpp"
#include "ui/preferences/interface_rows.hpp"
#include "ui/preferences/preference_rows.hpp"
#include "ui/preferences/reading_section.hpp"
#include "ui/preferences/view_section.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/footer_button_row.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr float kSectionGap = 8.0f;
constexpr float kFooterGap = 10.0f;

// A scroll area up to the window's height less 120 (at least 200), as
// tall as its contents were last frame.
void preferences_dialog(PreferencesRecords& records, const AreaScope& scope, DialogFrame& frame,
                        ShellContext& context) {
    const ThemePalette palette = theme_palette(context.imgui());
    // A window 800 high gives 680; one 300 high gives 200 rather than 180.
    const float limit = std::max(200.0f, ImGui::GetMainViewport()->Size.y - 120.0f);
    TempMemory& memory = context.memory();
    const auto stored = memory.find("preferences_height");
    // Without a stored float, as in the first frame, the height falls back to the limit.
    const float* last = stored == memory.end() ? nullptr : std::get_if<float>(&stored->second);
    const float height = std::min(limit, last != nullptr ? *last : limit);
    if (ImGui::BeginChild("preferences", ImVec2(0.0f, height))) {
        const PreferencesAnswer answer = show_preferences_dialog(records, scope, palette);
        frame.close_requested = answer.ok;
        if (answer.command) frame.command_id = std::string(*answer.command);
        // The cursor position counts from the top of the contents, scrolled or not, so this is
        // their full height. Contents of 500 under a limit of 680 make the area 500 high in the
        // next frame.
        memory.insert_or_assign("preferences_height", ImGui::GetCursorPosY());
    }
    // ImGui requires EndChild even when BeginChild returned false.
    ImGui::EndChild();
}

constexpr DialogEntry<PreferencesRecords> kPreferencesDialogs[] = {
    {.kind = Dialog::Preferences, .draw = preferences_dialog},
};

}  // namespace

// The span refers to an array of static storage and stays valid after the call.
std::span<const DialogEntry<PreferencesRecords>> preferences_dialogs() {
    return kPreferencesDialogs;
}

PreferencesAnswer show_preferences_dialog(const PreferencesRecords& records,
                                          const AreaScope& scope, const ThemePalette& palette) {
    PreferencesAnswer answer;
    dialog_heading(tr("Preferences"), palette);
    // Comes before the other rows, so a language picked here already applies to the texts
    // translated below it in the same frame.
    interface_language_row(scope.user_settings);
    interface_size_row(scope.settings, scope.shell);
    hint(tr("Auto follows the system's text size. Pages always render at the display's full "
            "resolution."),
         palette);
    tools_panel_side_row(records.docking, scope.notice);
    vertical_gap(kSectionGap);
    // Takes the darkness actually applied besides the setting, because a setting that follows the
    // system does not say which theme is showing.
    answer.command = appearance_section(scope.settings.theme, records.look.dark_applied, palette);
    vertical_gap(kSectionGap);
    documents_and_view_section(scope.workspace, scope.documents.default_view, scope.settings,
                               scope.user_settings, records.chrome, palette);
    vertical_gap(kSectionGap);
    reading_colours_section(scope.documents, scope.user_settings, palette);
    vertical_gap(kSectionGap);
    identity_section(records.comment_tools, palette);
    vertical_gap(kSectionGap);
    fill_sign_section(scope.user_settings, palette);
    vertical_gap(kSectionGap);
    date_format_section(scope.documents.engine, scope.dialogs.date_format_draft, palette);
    vertical_gap(kSectionGap);
    javascript_section(palette);
    vertical_gap(kFooterGap);
    // The result is compared with the source text that was passed in, not with its translation.
    answer.ok = footer_button_row("OK") == "OK";
    return answer;
}

}  // namespace ts::ui
