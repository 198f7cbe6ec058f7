/*
 * Draws the options dialog afresh each frame and writes what the user changes straight into the
 * choices passed by reference. The body first brings the page range within the document, then
 * draws the sections from top to bottom and ends with the footer, whose click decides the return
 * value. A section's background is painted after its content, because its height is known only
 * then. The rules of a category are handled as one half-open range of rule numbers, which the
 * checkboxes, Select All and Clear All share.
 */
#include "ui/a11y_ui/checker_options.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "a11y/checker_rules.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/footer_button_row.hpp"
#include "ui/widgets/number_fields.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr float kTitledSectionMargin = 10.0f;
// Given both to the row layout and to the field itself, so the room reserved and the room used
// agree.
constexpr float kPageFieldWidth = 70.0f;

// The first and one-past-last rule of a category: its rules are consecutive.
std::pair<std::uint8_t, std::uint8_t> category_rules(std::uint8_t category) {
    // The starting pair is inverted, so a category without rules yields first > end and the
    // callers' loops run zero times.
    std::uint8_t first = a11y::kCheckerRuleCount;
    std::uint8_t end = 0;
    for (std::uint8_t rule = 0; rule < a11y::kCheckerRuleCount; ++rule) {
        if (a11y::rule_category(rule) != category) continue;
        first = std::min(first, rule);
        // Rules come in ascending order, so the last match leaves its number plus one here. If the
        // matches were 3, 4 and 5, the result would be {3, 6}.
        end = static_cast<std::uint8_t>(rule + 1);
    }
    return {first, end};
}

void checker_category_row(std::uint8_t& category) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("Category:")).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(260.0f);
    const std::string shown(tr(a11y::rule_category_name(category)));
    // EndCombo may only follow a BeginCombo that returned true, hence the return while the list is
    // closed.
    if (!ImGui::BeginCombo("##a11y-category", imgui_text(shown).c_str())) return;
    for (std::uint8_t choice = 0; choice < a11y::kRuleCategoryCount; ++choice) {
        const std::string label(tr(a11y::rule_category_name(choice)));
        if (ImGui::Selectable(imgui_label(label).c_str(), choice == category) &&
            choice != category) {
            // The caller looks up the rules after this row, so the list below changes to the new
            // category in the same frame.
            category = choice;
            ImGui::MarkItemEdited(ImGui::GetItemID());
        }
    }
    ImGui::EndCombo();
}

}  // namespace

float a11y_titled_section(const ThemePalette& palette, std::string_view title,
                          const std::function<void()>& body) {
    // The height returned is the distance the cursor travels from here, so it includes the heading
    // and the gap after the frame.
    const float start = ImGui::GetCursorPosY();
    logged_card_text(tr(title), semibold_font(13.0f), palette.text_primary);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    // The lower bound of two margins keeps the inner width from going negative: with 15 available,
    // width becomes 20 and the inner width 0.
    const float width = std::max(2.0f * kTitledSectionMargin, ImGui::GetContentRegionAvail().x);
    // The content goes to channel 1 first and the background to channel 0 afterwards; merging puts
    // channel 0 underneath. A draw list's split does not nest, so the body must not split this
    // window's list itself.
    list->ChannelsSplit(2);
    list->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(
        ImVec2(top_left.x + kTitledSectionMargin, top_left.y + kTitledSectionMargin));
    // The group turns everything the body draws into one item, whose rectangle then gives the
    // bottom of the frame.
    ImGui::BeginGroup();
    // The body takes the frame's whole inner width.
    ImGui::PushItemWidth(width - 2.0f * kTitledSectionMargin);
    // An item without height that stretches the group to the full inner width, even when the body
    // draws something narrower.
    ImGui::Dummy(ImVec2(width - 2.0f * kTitledSectionMargin, 0.0f));
    body();
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + kTitledSectionMargin;
    list->ChannelsSetCurrent(0);
    list->AddRectFilled(top_left, ImVec2(top_left.x + width, bottom), styled(palette.hover_bg),
                        6.0f);
    list->ChannelsMerge();
    // The cursor still stands inside the margin. Moving it to the frame's lower left and adding an
    // item there makes the layout count the bottom margin too.
    ImGui::SetCursorScreenPos(ImVec2(top_left.x, bottom));
    ImGui::Dummy(ImVec2(width, 0.0f));
    vertical_gap(8.0f);
    return ImGui::GetCursorPosY() - start;
}

void create_report_option(bool& checker_create_report) {
    add_themed_checkbox(tr("Create accessibility report"), checker_create_report);
}

void checker_page_range_row(bool& checker_all_pages, std::uint64_t& checker_from_page,
                            std::uint64_t& checker_to_page, std::uint64_t page_count) {
    // A count of 0 is treated as one page, so the fields' limits 1 to n are never inverted.
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    // The returned control runs after this lambda has ended. It therefore copies id and n, and
    // refers only to the caller's variables, which live longer.
    const auto page_field = [&](const char* id, std::uint64_t& value) {
        return RowControl{kPageFieldWidth, [&checker_all_pages, &value, id, n] {
                              ImGui::BeginDisabled(checker_all_pages);
                              unsigned_drag_field(id, value, 1, n, kPageFieldWidth);
                              ImGui::EndDisabled();
                          }};
    };
    // The names must match the placeholders in the sentence below, since they tie each field to
    // its place in it.
    const SentenceField fields[] = {{"from", page_field("checker-from", checker_from_page)},
                                    {"to", page_field("checker-to", checker_to_page)}};
    // Both radio buttons show the same bool, one directly and one negated, so exactly one of them
    // is chosen.
    std::vector<RowControl> row{radio_control(tr("All pages in document"), checker_all_pages,
                                              [&] { checker_all_pages = true; })};
    // The range is one sentence with its two fields in it.
    for (RowControl& control :
         sentence_controls(tr("Pages from {from} to {to}"), fields, [&](std::string_view lead) {
             return radio_control(lead, !checker_all_pages, [&] { checker_all_pages = false; });
         }))
        row.push_back(std::move(control));
    wrapping_row(row, 1);
}

void show_checker_rule_options(std::set<std::uint8_t>& checker_rules,
                               std::uint8_t& checker_category) {
    checker_category_row(checker_category);
    vertical_gap(4.0f);
    const auto [first, end] = category_rules(checker_category);
    for (std::uint8_t rule = first; rule < end; ++rule) {
        // A copy for the checkbox to change; the set is touched only when a click is reported, and
        // then follows the new value.
        bool on = checker_rules.contains(rule);
        ImGui::PushID(rule);
        if (add_themed_checkbox(tr(a11y::rule_name(rule)), on).clicked) {
            if (on)
                checker_rules.insert(rule);
            else
                checker_rules.erase(rule);
        }
        ImGui::PopID();
    }
    vertical_gap(4.0f);
    // The checkboxes above are already drawn, so they show the result of either button from the
    // next frame. Inserting a rule that is present, or erasing one that is absent, changes
    // nothing.
    if (fitted_button(tr("Select All")))
        for (std::uint8_t rule = first; rule < end; ++rule) checker_rules.insert(rule);
    ImGui::SameLine();
    if (fitted_button(tr("Clear All")))
        for (std::uint8_t rule = first; rule < end; ++rule) checker_rules.erase(rule);
}

void clamp_page_range(std::uint64_t& from, std::uint64_t& to, std::uint64_t page_count) {
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    // The end is settled first because it is the upper limit for the start. For 5 to 9 in 3 pages,
    // to becomes 3 and then from becomes 3; for 4 to 2 in 6 pages, from comes down to 2.
    to = std::clamp<std::uint64_t>(to, 1, n);
    from = std::clamp<std::uint64_t>(from, 1, to);
}

bool accessibility_options_body(CheckerChoices& choices, std::uint64_t page_count,
                                DialogFrame& frame, const ThemePalette& palette) {
    // Done before anything is drawn, so the fields show, and a click on the footer confirms, a
    // range that fits the page count of this frame.
    clamp_page_range(choices.checker_from_page, choices.checker_to_page, page_count);
    // Wrapped: a longer translation of the title takes a second line.
    logged_card_text(tr("Accessibility Checker Options"), semibold_font(18.0f),
                     palette.text_primary);
    vertical_gap(8.0f);
    a11y_titled_section(palette, "Report Options",
                        [&] { create_report_option(choices.checker_create_report); });
    a11y_titled_section(palette, "Page Range", [&] {
        checker_page_range_row(choices.checker_all_pages, choices.checker_from_page,
                               choices.checker_to_page, page_count);
    });
    // The template is translated before it is filled, so the title is
    // passed on already in the interface language.
    const std::string rules_title =
        fill_placeholders(tr("Checking Options ({on} of 32 in all categories)"),
                          {{"on", std::to_string(choices.checker_rules.size())}});
    // The title was built from the set before the checkboxes run, so a rule ticked now is counted
    // in the next frame.
    a11y_titled_section(palette, rules_title, [&] {
        show_checker_rule_options(choices.checker_rules, choices.checker_category);
    });
    add_themed_checkbox(tr("Show this dialog when the Checker starts"),
                        choices.checker_show_options);
    vertical_gap(10.0f);
    constexpr std::array<std::string_view, 1> kFurther{"Cancel"};
    // The result is compared with the English label, which serves as the button's key here.
    const std::optional<std::string_view> clicked = footer_button_row("Start Checking", kFurther);
    if (!clicked) return false;
    // Cancel closes too; only the return value tells the two buttons apart.
    frame.close_requested = true;
    return *clicked == "Start Checking";
}

}  // namespace ts::ui
