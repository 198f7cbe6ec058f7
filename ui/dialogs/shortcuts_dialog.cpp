/*
 * Draws a heading above a scrolling two-column list of key texts and descriptions. Each time the
 * body is drawn, the rows are built afresh: first those derived from the command table, then the
 * fixed list of gestures and view keys. The list is measured as a whole and only the rows in view
 * are submitted to the toolkit. The dialog entry at the end hands this body and a closing footer
 * to the dialog system, and no state is kept between frames.
 */
#include "ui/dialogs/shortcuts_dialog.hpp"

#include <algorithm>
#include <cmath>

#include "ui/dialogs/shared_footer.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kEllipsis = "…";
constexpr FontId kShortcutFont{12.5f, FontFamily::Monospace};
constexpr float kMaxListHeight = 460.0f;

// Strips whole ellipsis characters from the end, one per turn, and stops at the first other
// character. "Export……" becomes "Export", while "Mid…dle" stays as it is. The suffix is removed by
// its byte size, since the character takes several bytes in UTF-8.
std::string without_trailing_ellipses(std::string_view label) {
    while (label.ends_with(kEllipsis)) label.remove_suffix(kEllipsis.size());
    return std::string(label);
}

// Goes through shortcut_text just as the command rows do, so that both halves of the list spell
// their keys alike. "G" with shift gives "Ctrl+Shift+G".
std::string ctrl(ImGuiContext* context, std::string_view key, bool shift = false) {
    return shortcut_text(context, Shortcut{key, true, shift, false});
}

std::string key_name(std::string_view key) { return std::string(tr_ctx("key", key)); }

}  // namespace

std::vector<ShortcutRow> shortcut_rows(std::span<const CommandEntry> table, ImGuiContext* context) {
    std::vector<ShortcutRow> rows;
    for (const CommandEntry& entry : table) {
        if (!entry.shortcut) continue;
        // The label is translated first and stripped afterwards, so the ellipsis that goes is the
        // one in the translated text.
        rows.push_back(
            {shortcut_text(context, *entry.shortcut), without_trailing_ellipses(tr(entry.label))});
    }
    return rows;
}

std::string shortcut_pair_text(std::string_view a, std::string_view b) {
    std::string text(a);
    text += " / ";
    text += b;
    return text;
}

std::vector<ShortcutRow> fixed_shortcut_rows(ImGuiContext* c) {
    // Only the scroll gesture in the zoom row needs this name on its own; the other modifiers are
    // spelled by shortcut_text.
    const std::string zoom_key = toolkit_reports_macos(c) ? std::string("⌘") : key_name("Ctrl");
    const auto row = [](std::string shortcut, std::string_view description) {
        return ShortcutRow{std::move(shortcut), std::string(tr(description))};
    };
    std::vector<ShortcutRow> rows;
    rows.push_back(
        row(shortcut_pair_text(ctrl(c, "G"), ctrl(c, "G", true)), "Next / previous match"));
    rows.push_back(row(ctrl(c, "C"), "Copy selected text"));
    rows.push_back(row(std::string(tr("Double-click")), "Select a word"));
    rows.push_back(row(key_name("Esc"), "Clear selection / close find"));
    rows.push_back(row(ctrl(c, "1"), "Actual size"));
    rows.push_back(row(ctrl(c, "0"), "Zoom to page level"));
    rows.push_back(row(ctrl(c, "2"), "Fit to width"));
    // Built without the row helper, which would pass the description through tr again after its
    // placeholder has been filled. The placeholder must be filled after translation, as the lookup
    // needs the text with {key} still in it.
    rows.push_back(
        {shortcut_pair_text(ctrl(c, "+"), ctrl(c, "−")),
         fill_placeholders(tr("Zoom in / out (also pinch or {key}-scroll)"), {{"key", zoom_key}})});
    rows.push_back(row(shortcut_pair_text(ctrl(c, "+", true), ctrl(c, "−", true)), "Rotate view"));
    rows.push_back(row(shortcut_pair_text(key_name("Home"), key_name("End")), "First / last page"));
    rows.push_back(
        row("← / →, " + shortcut_pair_text(ctrl(c, "←"), ctrl(c, "→")), "Previous / next page"));
    rows.push_back(row(std::string(tr("V")), "Select (V)"));
    rows.push_back(row(std::string(tr("H / Space (hold)")), "Hand (H)"));
    rows.push_back(row(key_name("Delete"), "Delete selected pages (Organize)"));
    rows.push_back(row(ctrl(c, "A"), "Select all pages (Organize)"));
    return rows;
}

void shortcuts_body(ImGuiContext* context) {
    const ThemePalette palette = theme_palette(context);
    card_text(tr("Keyboard shortcuts"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    std::vector<ShortcutRow> rows = shortcut_rows(command_table(), context);
    for (ShortcutRow& row : fixed_shortcut_rows(context)) rows.push_back(std::move(row));

    // The taller of the two fonts decides the height. The extra 6 is the vertical cell padding of
    // 3 pushed below, once above and once under the text; change both together.
    const float row_height =
        std::max(text_size(kShortcutFont, "Ctrl").y, ImGui::GetTextLineHeight()) + 6.0f;
    // The area shrinks to fit a short list and scrolls a long one. With rows of 20, 38 rows would
    // need 760 and get 460; the lower bound of 64 is applied where the child begins.
    const float height = std::min(kMaxListHeight, row_height * static_cast<float>(rows.size()));
    // EndChild must be called whatever BeginChild returns, whereas EndTable is called only if
    // BeginTable returned true. The style variable is popped on both table paths.
    if (ImGui::BeginChild("keys_scroll", ImVec2(0.0f, std::max(height, 64.0f)))) {
        ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(12.0f, 3.0f));
        if (ImGui::BeginTable("keys", 2)) {
            // As wide as the widest shortcut of the list, not of the rows in
            // view: fitted to those, the column grew as the list scrolled.
            float widest = 0.0f;
            for (const ShortcutRow& row : rows)
                widest = std::max(widest, text_size(kShortcutFont, row.shortcut).x);
            // Rounded up so that the widest shortcut does not lose a fraction of a pixel.
            ImGui::TableSetupColumn("shortcut", ImGuiTableColumnFlags_WidthFixed,
                                    std::ceil(widest));
            ImGui::TableSetupColumn("description", ImGuiTableColumnFlags_WidthStretch);
            // The clipper works out the visible range from one common row height, so rows of
            // differing height would upset the scroll range.
            ImGuiListClipper clipper;
            clipper.Begin(static_cast<int>(rows.size()), row_height);
            while (clipper.Step()) {
                for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                    const ShortcutRow& row = rows[static_cast<std::size_t>(i)];
                    ImGui::TableNextRow(ImGuiTableRowFlags_None, row_height - 6.0f);
                    ImGui::TableNextColumn();
                    card_label(row.shortcut, kShortcutFont, palette.text_primary);
                    ImGui::TableNextColumn();
                    card_text(row.description, {13.0f}, palette.text_primary);
                }
            }
            ImGui::EndTable();
        }
        ImGui::PopStyleVar();
    }
    ImGui::EndChild();
}

namespace {

void shortcuts_dialog(Dialogs&, const AreaScope&, DialogFrame& frame, ShellContext& context) {
    shortcuts_body(context.imgui());
    vertical_gap(16.0f);
    close_footer(frame);
}

constexpr DialogEntry<Dialogs> kShortcutsDialogs[] = {
    {.kind = Dialog::Shortcuts, .draw = shortcuts_dialog},
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid for the whole run.
std::span<const DialogEntry<Dialogs>> shortcuts_dialogs() { return kShortcutsDialogs; }

}  // namespace ts::ui
