/*
 * Asks for the category and name of a new custom stamp and, once confirmed, adds it to the user's
 * stamps. While the dialog is open its fields edit the pending record directly, and OK merely
 * marks that record as confirmed. The stamp is added in a separate step after the dialog has
 * closed, which also selects it as the page tool. The pending record is thus the only link between
 * drawing and adding.
 */
#include "ui/dialogs/stamp_dialog.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>
#include <utility>

#include "base/white_space.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/comments/custom_stamps.hpp"
#include "ui/dialogs/dialog_records.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr float kNameWidth = 200.0f;

void category_name_rows(PendingStamp& pending, const std::vector<std::string>& categories) {
    // Pushed before the table begins and popped outside the if, so the style stack stays balanced
    // even when the table is not drawn.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(5.0f, 4.0f));
    if (ImGui::BeginTable("stamp-create", 2, ImGuiTableFlags_SizingFixedFit)) {
        const std::string category(tr("Category:"));
        grid_row_label(category);
        stamp_category_field(pending.category, categories, category);
        const std::string name(tr("Name:"));
        grid_row_label(name);
        ImGui::SetNextItemWidth(kNameWidth);
        // The part after ## is only the widget's ID and is not shown; the visible label is the
        // cell to its left. The text is edited in place in the pending record.
        ImGui::InputText("##Name:", &pending.name);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace

// White space alone does not count, so a name of two spaces keeps OK disabled. add_confirmed_stamp
// trims with the same function, so what passes here is not empty once stored.
bool stamp_creation_possible(const PendingStamp& pending) {
    return !base::trim_white_space(pending.category).empty() &&
           !base::trim_white_space(pending.name).empty();
}

namespace {

void create_stamp_body(PendingStamp& pending, const std::vector<CustomStamp>& custom_stamps,
                       DialogFrame& frame, const ThemePalette& palette) {
    const std::vector<std::string> categories = stamp_categories(custom_stamps);
    card_text(tr("Create Custom Stamp"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    card_text(fill_placeholders(tr("From {file}"), {{"file", pending.file}}), FontId{},
              palette.text_secondary);
    vertical_gap(8.0f);
    category_name_rows(pending, categories);
    vertical_gap(12.0f);
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    // Checked again on each frame after the fields are drawn, so OK follows the typing at once.
    const RowButton buttons[] = {{ok, true, 0.0f, stamp_creation_possible(pending)},
                                 {cancel, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        // Index 0 is OK. Cancel writes false here, which makes add_confirmed_stamp return without
        // adding anything.
        pending.confirmed = *clicked == 0;
        frame.close_requested = true;
    }
}

void create_stamp_dialog(PendingStamp& pending, const AreaScope& scope, DialogFrame& frame,
                         ShellContext& context) {
    create_stamp_body(pending, scope.user_settings.custom_stamps, frame,
                      theme_palette(context.imgui()));
}

// Once the dialog has closed on OK: the stamp joins the list and becomes
// the page tool.
void add_confirmed_stamp(PendingStamp& pending, const AreaScope& scope) {
    if (!pending.confirmed) return;
    // Takes the record and leaves an empty one behind, so the confirmation is used up and a second
    // call adds nothing.
    const PendingStamp added = std::exchange(pending, PendingStamp{});
    const auto trimmed = [](const std::string& text) {
        return std::string(base::trim_white_space(text));
    };
    std::vector<CustomStamp>& stamps = scope.user_settings.custom_stamps;
    // The image bytes are copied into the stamp's own vector. The data pointer is dereferenced
    // without a test, so a confirmed record must have it set.
    stamps.push_back(CustomStamp{trimmed(added.category), trimmed(added.name), added.file, 0,
                                 std::vector<std::uint8_t>(added.data->begin(), added.data->end())});
    // The tool refers to the stamp by its index, so this must follow the push_back: with three
    // stamps before, the new one is at index 3.
    scope.workspace.page_tool = PageTool{PageToolKind::CustomStamp, 0,
                                         static_cast<std::uint32_t>(stamps.size() - 1)};
}

// Both functions receive the same pending record, which is how the choice made in draw reaches
// after_close.
constexpr DialogEntry<PendingStamp> kStampDialogs[] = {
    {.kind = Dialog::CreateStamp, .draw = create_stamp_dialog, .after_close = add_confirmed_stamp},
};

}  // namespace

std::span<const DialogEntry<PendingStamp>> stamp_dialogs() { return kStampDialogs; }

}  // namespace ts::ui
