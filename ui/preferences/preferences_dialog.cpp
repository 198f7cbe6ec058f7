#include "ui/preferences/preferences_dialog.hpp"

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
#include "ui/widgets/footer_button_row.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr float kSectionGap = 8.0f;
constexpr float kFooterGap = 10.0f;

}  // namespace

PreferencesAnswer show_preferences_dialog(const PreferencesRecords& records,
                                          const AreaScope& scope, const ThemePalette& palette) {
    PreferencesAnswer answer;
    dialog_heading(tr("Preferences"), palette);
    interface_language_row(scope.user_settings);
    interface_size_row(scope.settings, scope.shell);
    hint(tr("Auto follows the system's text size. Pages always render at the display's full "
            "resolution."),
         palette);
    tools_panel_side_row(records.docking, scope.notice);
    vertical_gap(kSectionGap);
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
    answer.ok = footer_button_row("OK") == "OK";
    return answer;
}

}  // namespace ts::ui
