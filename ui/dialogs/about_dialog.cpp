/*
 * Draws the About dialog's three tabs and keeps their settings between frames. On each frame
 * about_body draws the tab row, which may store a new tab, then reads the tab back and draws the
 * matching body, so a click shows at once. The contributors tab edits a copy of the stored view
 * settings, through its toolbar and table titles, and stores that copy when the list is done.
 * Records come in as spans and are only read, and a clicked help link is passed out through the
 * dialog frame.
 */
#include "ui/dialogs/about_dialog.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/version_text.hpp"
#include "ui/dialogs/shared_footer.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/help_links.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr float kListHeight = 380.0f;

// The getter and the setter of the view settings share this key; with different strings, the
// settings would fall back to their defaults on the next frame.
ImGuiID view_id() { return memory_id("tessolan-credits-view"); }

// The highlight uses the value read before the loop, so it moves one frame after a click. The
// index is also the stored tab number: the order of kTabs must match the cases in about_body and
// the bound in about_tab.
void about_tab_row(ImGuiContext* context) {
    const std::uint8_t current = about_tab(context);
    constexpr std::string_view kTabs[] = {"About", "Contributors", "Models"};
    for (std::uint8_t i = 0; i < 3; ++i) {
        if (i > 0) ImGui::SameLine(0.0f, 4.0f);
        ImGui::PushID(i);
        if (toggle_text_button(tr(kTabs[i]), current == i).clicked) set_about_tab(context, i);
        ImGui::PopID();
    }
    ImGui::Separator();
}

void about_tab_contents(const ThemePalette& palette, DialogFrame& outcome) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    file_type_badge(40.0f);
    ImGui::SameLine(0.0f, 12.0f);
    // Keeps only the x that SameLine gave; y goes back to the badge's top so that the name and
    // version start level with it.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, start.y));
    ImGui::BeginGroup();
    card_label("Tessolan", semibold_font(20.0f), palette.text_primary);
    card_label(fill_placeholders(tr("Version {v}"), {{"v", engine::version_text()}}), {13.0f},
               palette.text_primary);
    ImGui::EndGroup();
    vertical_gap(6.0f);
    card_text(tr("Tessolan is a desktop PDF workbench, distributed under the GNU Affero General "
                 "Public License 3.0 or later."),
              {13.0f}, palette.text_primary);
    // The projects' names and licences are the same in every language.
    card_text(fill_placeholders(
                  tr("Rendering: {renderer} · Interface: {toolkit} · Icons: {icons} · Fonts: "
                     "{fonts}"),
                  {{"renderer", "MuPDF (GNU AGPL 3.0)"},
                   {"toolkit", "Dear ImGui (MIT)"},
                   {"icons", "lucide (ISC)"},
                   {"fonts", "Inter, JetBrains Mono, Dancing Script (SIL Open Font License 1.1)"}}),
              {12.0f}, palette.text_secondary);
    vertical_gap(12.0f);
    card_label(tr("Part of"), {13.0f}, palette.text_secondary);
    ImGui::SameLine(0.0f, 6.0f);
    card_label("Tessolan Local", {16.0f}, palette.text_primary);
    vertical_gap(6.0f);
    // Nothing runs here: the choice is copied into the outcome, and a frame without a click leaves
    // command_id as it was.
    if (const auto chosen = help_link_row()) outcome.command_id = std::string(*chosen);
}

// Edits the caller's copy of the settings in place. contributors_tab calls it before sorting, so a
// change made here shows in the list in the same frame.
void credits_toolbar(CreditsViewState& view) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("Show")).c_str());
    constexpr std::string_view kNames[] = {"Username", "Display name", "Real name"};
    for (std::uint8_t i = 0; i < 3; ++i) {
        ImGui::SameLine();
        ImGui::PushID(i);
        if (ImGui::Selectable(imgui_label(tr(kNames[i])).c_str(), view.name_display == i, 0,
                              text_size({13.0f}, tr(kNames[i]))))
            view.name_display = i;
        ImGui::PopID();
    }
    ImGui::SameLine(0.0f, 16.0f);
    ImGui::TextUnformatted(imgui_text(tr("Sort")).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(170.0f);
    std::string storage;
    const std::string shown(text_for_imgui(tr(sort_key_info(view.sort_key).choice), storage));
    if (ImGui::BeginCombo("##credits_sort", shown.c_str())) {
        for (std::uint8_t key = 0; key < kSortKeys; ++key) {
            std::string item_storage;
            const std::string item(text_for_imgui(tr(sort_key_info(key).choice), item_storage));
            ImGui::PushID(key);
            if (ImGui::Selectable(item.c_str(), key == view.sort_key)) {
                view.sort_key = key;
                // A picked key starts in its own default direction, dropping any earlier reversal,
                // even when the key picked is the current one.
                view.ascending = sort_key_info(key).ascending_default;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    std::string arrow_storage;
    const std::string arrow(text_for_imgui(view.ascending ? "▲" : "▼", arrow_storage));
    if (ImGui::Button((arrow + "##reverse").c_str())) view.ascending = !view.ascending;
    if (ImGui::IsItemHovered()) hover_tooltip(tr("Reverse the order"));
    constexpr std::string_view kViews[] = {"Grab bag", "Table"};
    for (std::uint8_t i = 0; i < 2; ++i) {
        ImGui::SameLine(0.0f, i == 0 ? 16.0f : 8.0f);
        // Offset by 10 to keep these ids apart from 0 to 2, which the name choices use in the same
        // window.
        ImGui::PushID(10 + i);
        if (ImGui::Selectable(imgui_label(tr(kViews[i])).c_str(), view.view == i, 0,
                              text_size({13.0f}, tr(kViews[i]))))
            view.view = i;
        ImGui::PopID();
    }
}

// The hover test refers to the last item drawn, so it must directly follow the label.
void contributor_name(const ContributorRecord& record, const CreditsViewState& view,
                      const ThemePalette& palette) {
    card_label(shown_contributor_name(record, view.name_display), {13.0f}, palette.text_primary);
    if (ImGui::IsItemHovered()) hover_tooltip(contributor_summary_line(record));
}

// Flows the names like words in a paragraph. Each is measured before it is drawn, and the
// measuring must use the font size and name form of contributor_name, or lines would break in the
// wrong place.
void grab_bag(std::span<const ContributorRecord* const> sorted, const CreditsViewState& view,
              const ThemePalette& palette) {
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    const float dot = text_size({13.0f}, " · ").x;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const std::string name = shown_contributor_name(*sorted[i], view.name_display);
        if (i > 0) {
            // SameLine comes first so that the cursor stands right after the previous name. With
            // `right` at 500, the cursor at 460, a separator of 10 and a name of 45, the end would
            // be 515, so the name starts a new line and the separator is left out.
            ImGui::SameLine(0.0f, 0.0f);
            const float width = dot + text_size({13.0f}, name).x;
            if (ImGui::GetCursorScreenPos().x + width > right) {
                ImGui::NewLine();
            } else {
                card_label(" · ", {13.0f}, palette.text_secondary);
                ImGui::SameLine(0.0f, 0.0f);
            }
        }
        contributor_name(*sorted[i], view, palette);
    }
}

// The title rows are plain rows: the toolkit leaves a header row's own
// widgets out of its columns' fitted widths, which cut the titles down to
// their first letters.
void table_header(CreditsViewState& view) {
    ImGui::TableNextRow();
    // One column per sort key, in key order; table_rows has to fill its cells in the same order.
    for (std::uint8_t key = 0; key < kSortKeys; ++key) {
        ImGui::TableNextColumn();
        std::string title(tr(sort_key_info(key).column));
        if (key == view.sort_key) title += view.ascending ? " ▲" : " ▼";
        std::string storage;
        const std::string shown(text_for_imgui(title, storage));
        ImGui::PushID(key);
        if (ImGui::Selectable(shown.c_str(), false)) {
            // The sorted column reverses; another column takes over in its default direction. The
            // rows were sorted before this ran, so their new order appears on the next frame.
            if (key == view.sort_key) {
                view.ascending = !view.ascending;
            } else {
                view.sort_key = key;
                view.ascending = sort_key_info(key).ascending_default;
            }
        }
        ImGui::PopID();
        if (ImGui::IsItemHovered()) hover_tooltip(tr(sort_key_info(key).choice));
    }
}

void table_rows(std::span<const ContributorRecord* const> sorted, const CreditsViewState& view,
                const ThemePalette& palette) {
    // Only rows in view are formatted and drawn. The clipper assumes rows of equal height, so a
    // cell that wrapped would upset the scrolling.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(sorted.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const ContributorRecord& r = *sorted[static_cast<std::size_t>(i)];
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            contributor_name(r, view, palette);
            // These follow the name column. The net figure is taken in signed 128-bit arithmetic
            // so that it can drop below zero without wrapping: 10 added and 25 deleted give -15.
            const std::string cells[] = {
                format_grouped_integer(r.merged_prs),
                format_grouped_integer(r.commits),
                format_grouped_integer(r.lines_added),
                format_grouped_integer(r.lines_deleted),
                format_signed_grouped(static_cast<__int128>(r.lines_added) -
                                      static_cast<__int128>(r.lines_deleted)),
                format_grouped_integer(r.binary_added),
                format_grouped_integer(r.binary_removed),
                std::string(commit_date(r.first_commit)),
                std::string(commit_date(r.last_commit))};
            for (const std::string& cell : cells) {
                ImGui::TableNextColumn();
                card_label(cell, {13.0f}, palette.text_primary);
            }
        }
    }
}

// The order matters: toolbar changes must come before the sort, and title clicks before the
// settings are stored at the end.
void contributors_tab(ImGuiContext* context, const ThemePalette& palette,
                      std::span<const ContributorRecord> contributors) {
    CreditsViewState view = credits_view_state(context);
    credits_toolbar(view);
    // Holds pointers into the contributors span, so the records must stay in place until the list
    // is drawn.
    const std::vector<const ContributorRecord*> sorted = sorted_contributors(contributors, view);
    card_text(fill_placeholders(tr("{n} contributors · {c} commits"),
                                {{"n", std::to_string(contributors.size())},
                                 {"c", format_grouped_integer(commit_total(contributors))}}),
              {13.0f}, palette.text_secondary);
    ImGui::Separator();
    const float height = contributors.empty() ? 64.0f : kListHeight;
    // EndChild is due whatever BeginChild returns, while EndTable is due only when BeginTable
    // returned true.
    if (ImGui::BeginChild("credits", ImVec2(0.0f, height))) {
        if (contributors.empty()) {
            card_text(tr("No contributor data was built into this copy."), {13.0f},
                      palette.text_secondary);
        } else if (view.view == 0) {
            grab_bag(sorted, view, palette);
        } else if (ImGui::BeginTable("credits_table", static_cast<int>(kSortKeys),
                                     ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
            table_header(view);
            table_rows(sorted, view, palette);
            ImGui::EndTable();
        }
    }
    ImGui::EndChild();
    set_credits_view_state(context, view);
}

// `total` counts the contributors' commits, not the models', so the percentages need not add up to
// 100. The title row is drawn even when there are no models.
void models_tab(const ThemePalette& palette, std::span<const ModelRecord> models,
                std::uint64_t total) {
    if (!ImGui::BeginChild("credits_models", ImVec2(0.0f, models.empty() ? 64.0f : kListHeight)))
        return ImGui::EndChild();
    if (ImGui::BeginTable("credits_models", 6,
                          ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableNextRow();
        constexpr std::string_view kTitles[] = {
            "Company", "Model", "Version", "Commits", "% of all commits", "Lines +/−"};
        for (std::string_view title : kTitles) {
            ImGui::TableNextColumn();
            card_label(tr(title), semibold_font(13.0f), palette.text_primary);
        }
        for (const ModelRecord& model : models) {
            ImGui::TableNextRow();
            // A zero total gives 0 instead of a division by zero. Rounding comes before the
            // integer cast, which would cut the fraction off: 2 commits of 3 give 66.67 and show
            // as 67%, while 1 of 300 shows as 0%.
            const double share = total == 0 ? 0.0
                                            : std::round(static_cast<double>(model.commits) *
                                                         100.0 / static_cast<double>(total));
            const std::string cells[] = {
                std::string(model.company),
                std::string(model.model),
                std::string(model.version),
                format_grouped_integer(model.commits),
                std::to_string(static_cast<std::uint64_t>(share)) + "%",
                fmt::format("+{} / −{}", format_grouped_integer(model.lines_added),
                            format_grouped_integer(model.lines_deleted))};
            for (const std::string& cell : cells) {
                ImGui::TableNextColumn();
                card_label(cell, {13.0f}, palette.text_primary);
            }
        }
        ImGui::EndTable();
    }
    ImGui::EndChild();
}

}  // namespace

// Gives 0 when nothing is stored or the stored number is past the last tab, since set_about_tab
// does not check its argument. A further tab needs this bound raised.
std::uint8_t about_tab(ImGuiContext* context) {
    const std::uint8_t* tab = memory_get<std::uint8_t>(context, memory_id("about_tab"));
    return tab != nullptr && *tab <= 2 ? *tab : 0;
}

void set_about_tab(ImGuiContext* context, std::uint8_t tab) {
    memory_insert(context, memory_id("about_tab"), tab, MemoryLife::Context);
}

// Returns a copy, so changes last only once they are passed to set_credits_view_state. Before the
// first store it gives the default settings.
CreditsViewState credits_view_state(ImGuiContext* context) {
    const CreditsViewState* state = memory_get<CreditsViewState>(context, view_id());
    return state != nullptr ? *state : CreditsViewState{};
}

void set_credits_view_state(ImGuiContext* context, const CreditsViewState& state) {
    memory_insert(context, view_id(), state, MemoryLife::Context);
}

void about_body(ImGuiContext* context, DialogFrame& outcome,
                std::span<const ContributorRecord> contributors,
                std::span<const ModelRecord> models) {
    const ThemePalette palette = theme_palette(context);
    about_tab_row(context);
    vertical_gap(8.0f);
    switch (about_tab(context)) {
        case 1:
            contributors_tab(context, palette, contributors);
            break;
        case 2:
            models_tab(palette, models, commit_total(contributors));
            break;
        default:
            about_tab_contents(palette, outcome);
            break;
    }
}

namespace {

// Supplies the compiled-in records and adds the footer; about_body itself draws no way to close
// the dialog.
void about_dialog(Dialogs&, const AreaScope&, DialogFrame& frame, ShellContext& context) {
    about_body(context.imgui(), frame, built_contributors(), built_models());
    vertical_gap(16.0f);
    close_footer(frame);
}

// Has static storage, so the span that about_dialogs returns stays valid for the whole run.
constexpr DialogEntry<Dialogs> kAboutDialogs[] = {
    {.kind = Dialog::About, .width = 780.0f, .draw = about_dialog},
};

}  // namespace

std::span<const DialogEntry<Dialogs>> about_dialogs() { return kAboutDialogs; }

}  // namespace ts::ui
