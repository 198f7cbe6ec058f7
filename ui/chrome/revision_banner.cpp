/*
 * Picks the sentence that describes a snapshot tab and draws it in a banner row with a button for
 * the Signatures panel. The row reports a click through a flag, and the workspace changes only
 * after the row is drawn.
 */
#include "ui/chrome/revision_banner.hpp"

#include <imgui.h>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/editing/overlay_rows.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

namespace {

constexpr float kMessageRow = 28.0f;  // the banner row's own height

}  // namespace

std::string revision_banner_text(const TabSnapshot& snapshot) {
    // The number is used only for a revision. Each sentence is translated before it is filled, so
    // translations must keep the {n} and {name} placeholders.
    if (snapshot.revision)
        return fill_placeholders(
            tr("This is revision {n} of {name}, as it was saved then."),
            {{"n", std::to_string(snapshot.number)}, {"name", snapshot.source_name}});
    return fill_placeholders(tr("This is {name} as it was signed."),
                             {{"name", snapshot.source_name}});
}

void show_revision_banner(const Documents& documents, Workspace& workspace, std::size_t tab_index) {
    // Also covers an empty tab list, where even index 0 is past the end.
    if (tab_index >= documents.tabs.size()) return;
    const DocumentTab& tab = documents.tabs[tab_index];
    if (!tab.snapshot) return;
    const std::string text = revision_banner_text(*tab.snapshot);
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    bool open_signature_panel = false;
    revision_banner_row(
        [&] { banner_message_line("signature", palette.accent, text, palette, kMessageRow); },
        open_signature_panel);
    if (open_signature_panel) show_side_panel(workspace, kSignaturesPanel);
}

}  // namespace ts::ui
