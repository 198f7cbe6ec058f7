/*
 * Lays out the Preferences dialog from top to bottom, once per call, and reports whether OK was
 * pressed. Each row or section gets the parts of App it works on, so no draft is gathered here and
 * nothing is left to apply at the end.
 */
#include "ui/app/preferences_dialog.hpp"

#include "ui/app/app.hpp"
#include "ui/app/appearance_section.hpp"
#include "ui/i18n/translate.hpp"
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

// The order of the calls is the order on screen. Gaps stand between sections, not inside them, so
// a new section needs its own vertical_gap call.
bool show_preferences_dialog(App& app, const ThemePalette& palette) {
    dialog_heading(tr("Preferences"), palette);
    interface_language_row(app.user_settings);
    interface_size_row(app.settings, app.gui_context);
    hint(tr("Auto follows the system's text size. Pages always render at the display's full "
            "resolution."),
         palette);
    tools_panel_side_row(app.docking, app.notice);
    vertical_gap(kSectionGap);
    appearance_section(app, palette);
    vertical_gap(kSectionGap);
    documents_and_view_section(app.workspace, app.documents.default_view, app.settings,
                               app.user_settings, app.chrome, palette);
    vertical_gap(kSectionGap);
    reading_colours_section(app.documents, app.user_settings, palette);
    vertical_gap(kSectionGap);
    identity_section(app.comment_tools, palette);
    vertical_gap(kSectionGap);
    fill_sign_section(app.user_settings, palette);
    vertical_gap(kSectionGap);
    date_format_section(app.documents.engine, app.dialogs.date_format_draft, palette);
    vertical_gap(kSectionGap);
    javascript_section(palette);
    vertical_gap(kFooterGap);
    // The row answers with the label of the pressed button, so the two "OK" strings must stay the
    // same or the dialog would never report a press.
    return footer_button_row("OK") == "OK";
}

}  // namespace ts::ui
