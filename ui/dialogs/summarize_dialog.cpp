#include "ui/dialogs/summarize_dialog.hpp"

#include <imgui.h>

#include <array>
#include <string>
#include <utility>

#include "ui/comments/comment_summary.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/footer_button_row.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr std::array<std::string_view, 4> kSorts{"Page", "Author", "Date", "Type"};

}  // namespace

std::string_view summary_sort_name(std::uint8_t sort) {
    return kSorts[sort < kSorts.size() ? sort : 0];
}

void summary_sort_row(std::uint8_t& sort) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("Sort comments by:")).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(180.0f);
    const std::string shown(tr(summary_sort_name(sort)));
    if (ImGui::BeginCombo("##summary-sort", imgui_text(shown).c_str())) {
        for (std::uint8_t choice = 0; choice < kSorts.size(); ++choice) {
            const std::string label(tr(kSorts[choice]));
            if (ImGui::Selectable(imgui_label(label).c_str(), choice == sort)) sort = choice;
        }
        ImGui::EndCombo();
    }
}

void summarize_body(std::uint8_t& sort, bool& confirmed, DialogFrame& frame,
                    const ThemePalette& palette) {
    card_text(tr("Summarize Options"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    card_text(tr("Choose a layout:"), {13.0f}, palette.text_primary);
    // The only layout: always chosen, and a click changes nothing.
    themed_radio_button(tr("Comments only"), true);
    vertical_gap(6.0f);
    summary_sort_row(sort);
    vertical_gap(12.0f);
    constexpr std::array<std::string_view, 1> kFurther{"Cancel"};
    const std::optional<std::string_view> clicked =
        footer_button_row("Create PDF Comment Summary", kFurther);
    if (!clicked) return;
    confirmed = *clicked == "Create PDF Comment Summary";
    frame.close_requested = true;
}

namespace {

void summarize_dialog(SummarizeRecords& records, const AreaScope&, DialogFrame& frame,
                      ShellContext& context) {
    summarize_body(records.states.summary_sort, records.states.summary_confirmed, frame,
                   theme_palette(context.imgui()));
}

void start_summary(SummarizeRecords& records, const AreaScope& scope, DialogFrame&) {
    if (std::exchange(records.states.summary_confirmed, false))
        create_comment_summary(records.runs, scope, records.states.summary_sort);
}

constexpr DialogEntry<SummarizeRecords> kSummarizeDialogs[] = {
    {.kind = Dialog::SummarizeComments, .draw = summarize_dialog, .before_close = start_summary},
};

}  // namespace

std::span<const DialogEntry<SummarizeRecords>> summarize_dialogs() { return kSummarizeDialogs; }

}  // namespace ts::ui
