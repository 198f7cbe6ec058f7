/*
 * Draws the result of a file comparison in the navigation panel: counts by kind of change, buttons
 * for the view and for actions, and a list of changed texts. show_compare_tab reads the
 * CompareState and passes one optional request through the button helpers. It hands that request
 * to the panel at the end, so nothing here changes the comparison itself.
 */
#include "ui/panels/compare_tab.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>

#include "ui/chrome/panel_label.hpp"
#include "ui/editing/dialog_footer_cells.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/panel_gap.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

std::string in_quotes(std::string_view text) { return fmt::format("\"{}\"", text); }

// The draw list does not move the cursor, so the Dummy reserves the square's 10 points. The square
// is centred on the text line: a 16-point line puts it 3 points down. The closing SameLine lets
// another chip follow, so the caller must end the row.
void chip(Color32 colour, std::string_view label, const ThemePalette& palette) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float line = ImGui::GetTextLineHeight();
    ImGui::Dummy(ImVec2(10.0f, line));
    const float top = at.y + (line - 10.0f) / 2;
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(at.x, top), ImVec2(at.x + 10.0f, top + 10.0f),
                                              to_imgui(colour), 2.0f);
    ImGui::SameLine();
    panel_label({12.5f}, palette.text_primary, label);
    ImGui::SameLine();
}

// The kind is translated here as well, so callers pass the English word.
std::string count_label(std::uint64_t n, std::string_view kind) {
    return fill_placeholders(tr("{n} {kind}"), {{"n", std::to_string(n)}, {"kind", tr(kind)}});
}

void compare_summary_row(const std::vector<compare::TextChange>& changes, const CompareState& state,
                         const ThemePalette& palette) {
    struct Kind {
        compare::ChangeKind kind;
        std::string_view name;
    };
    static constexpr std::array<Kind, 3> kKinds = {{
        {compare::ChangeKind::Replaced, "Replaced"},
        {compare::ChangeKind::Inserted, "Inserted"},
        {compare::ChangeKind::Deleted, "Deleted"},
    }};
    for (const Kind& kind : kKinds) {
        const auto n = std::ranges::count(changes, kind.kind, &compare::TextChange::kind);
        chip(change_kind_colour(kind.kind), count_label(static_cast<std::uint64_t>(n), kind.name),
             palette);
    }
    // Visual differences are kept in a list of their own, apart from the text changes counted
    // above.
    chip(rgb_color(0xf08c1a), count_label(state.visual.size(), "Visual"), palette);
    // Ends the row that the last chip left open.
    ImGui::NewLine();
}

void compare_view_buttons(const CompareState& state, std::optional<CompareRequest>& request) {
    if (dialog_button(tr("Side by side"), state.view == 1).clicked) request = comparing::SetView{1};
    ImGui::SameLine();
    if (dialog_button(tr("New file only"), state.view == 0).clicked)
        request = comparing::SetView{0};
}

void compare_action_buttons(std::optional<CompareRequest>& request) {
    if (fitted_button(tr("Mark as comments"))) request = comparing::MarkDifferences{};
    ImGui::SameLine();
    if (fitted_button(tr("Report…"))) request = comparing::OpenReport{};
    ImGui::SameLine();
    if (fitted_button(tr("Clear"))) request = comparing::EndComparison{};
}

}  // namespace

// Replaced leaves the switch for the last return, which shows both sides, as in "cat" → "dog". The
// other kinds show the one side that has text.
std::string change_row_text(const compare::TextChange& change) {
    switch (change.kind) {
        case compare::ChangeKind::Inserted:
            return "+ " + in_quotes(change.new_side.text);
        case compare::ChangeKind::Deleted:
            return "\u2212 " + in_quotes(change.old_side.text);
        case compare::ChangeKind::Replaced:
            break;
    }
    return in_quotes(change.old_side.text) + " \u2192 " + in_quotes(change.new_side.text);
}

void show_compare_tab(PanelContext& context) {
    const CompareState& state = context.panels.compare;
    // A result belongs to the newer of the two compared files, so any other document gets the hint
    // instead.
    if (!state.has_result || state.newer != context.document) {
        logged_card_text(
            tr("Compare this file with an older version: Compare files… in All tools."), {13.0f},
            context.palette.text_secondary);
        return;
    }
    std::optional<CompareRequest> request;
    // There is no return here, because visual differences may exist even when the text is the
    // same.
    if (state.changes.empty())
        panel_label({13.0f}, context.palette.text_primary, tr("No differences in the text."));
    compare_summary_row(state.changes, state, context.palette);
    panel_gap(6.0f);
    compare_view_buttons(state, request);
    panel_gap(4.0f);
    compare_action_buttons(request);
    ImGui::Separator();
    // Limits the rows drawn per frame. The counts above still cover all changes.
    const std::size_t rows = std::min(state.changes.size(), kMaxChangeRows);
    for (std::size_t i = 0; i < rows; ++i) {
        // Changes can have identical texts, so the index gives each row an id of its own.
        ImGui::PushID(static_cast<int>(i));
        const compare::TextChange& change = state.changes[i];
        if (compare_change_row(change_row_text(change), change, context.palette,
                               state.selected_change == i))
            request = comparing::SelectChange{i};
        ImGui::PopID();
    }
    // Written on every frame that shows a result, so without a click the slot becomes empty.
    context.requests.comparison = std::move(request);
}

}  // namespace ts::ui
