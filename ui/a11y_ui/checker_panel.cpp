/*
 * Draws the accessibility checker's side panel and words its summaries from the rule results. Each
 * frame shows one of three views: a spinner during a check, an offer to check when no results
 * belong to the document, or the summary, the comparison and the categories with their rules.
 * Clicks that need work outside the panel are not carried out here but put into one optional
 * action, which goes back to the caller; a later click in the same frame replaces an earlier one.
 * Folding and explanations live in the state passed in.
 */
#include "ui/a11y_ui/checker_panel.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <utility>

#include "a11y/checker_rules.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/spinner.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

using a11y::RuleResult;
using a11y::RuleStatus;

// Shared by the icon of a failed rule and the heading of a category that contains one.
constexpr Color32 kFailedRed{215, 55, 63, 255};

struct StatusLook {
    std::string_view word;
    std::string_view icon;
    std::optional<Color32> colour;  // none: the palette's muted text
};

// The order must follow the numeric values of RuleStatus: status_look uses the value as an index,
// and comparison_lines turns the index back into a status. The words are English keys, translated
// where they are shown.
constexpr std::array<StatusLook, 4> kStatusLooks{{
    {"Passed", "circle-check", Color32{45, 157, 79, 255}},
    {"Failed", "circle-x", kFailedRed},
    {"Needs manual check", "circle-help", Color32{217, 142, 4, 255}},
    {"Skipped", "circle-dashed", std::nullopt},
}};

const StatusLook& status_look(RuleStatus status) {
    // A value beyond the table falls back to the last entry instead of reading past the end: 7
    // becomes 3, "Skipped".
    return kStatusLooks[std::min<std::size_t>(static_cast<std::size_t>(status), 3)];
}

std::uint64_t count_of(const std::vector<RuleResult>& results, RuleStatus status) {
    return static_cast<std::uint64_t>(std::ranges::count_if(
        results, [status](const RuleResult& r) { return r.status == status; }));
}

std::string counted_word(std::string_view word, std::uint64_t n) {
    return fmt::format("{}: {}", tr(word), n);
}

std::string status_with_count(const RuleResult& result) {
    // The number in brackets is that of the findings, so "Failed (3)" is one rule with three
    // findings.
    return fmt::format("{} ({})", tr(status_look(result.status).word), result.findings.size());
}

std::string panel_tr(std::string_view english) { return std::string(tr(english)); }

// A label the pointer can click, in its font and colour, written to the log
// as the toolkit's own text is; the widget tree has it as `role`.
Response clickable_label(const char* id, FontId font, Color32 colour, std::string_view text,
                         WidgetRole role, WidgetFacts facts) {
    const ImVec2 size = text_size(font, text);
    // The position is taken before interact, so the text is painted from the top left corner of
    // the item.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const Response response = interact(id, size);
    record_widget(response, role, text, std::move(facts));
    draw_text(ImGui::GetWindowDrawList(), font, at, styled(colour), text);
    // Painting straight into the draw list bypasses ImGui's own text log, so the text is reported
    // by hand. The end is passed because a string_view need not end in a null character.
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
    return response;
}

// A wrapped label in the current font that the pointer can click.
Response wrapped_clickable_label(const char* id, Color32 colour, std::string_view text,
                                 WidgetRole role, WidgetFacts facts) {
    // At least one point, so a panel squeezed to nothing still gives a valid wrap width.
    const float wrap = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    // The same set of lines gives the size of the clickable area and the painted text, so the two
    // cannot drift apart.
    const WrappedLines wrapped = wrap_text(text, wrap);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const Response response = interact(id, wrapped.size);
    record_widget(response, role, text, std::move(facts));
    paint_wrapped_text(ImGui::GetWindowDrawList(), ImGui::GetFont(), ImGui::GetFontSize(), at,
                       styled(colour), text, wrapped);
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
    return response;
}

void unchecked_view(const ThemePalette& palette, std::optional<AccessibilityPanelAction>& action) {
    vertical_gap(24.0f);
    const float width = ImGui::GetContentRegionAvail().x;
    // Moves the cursor by half the space left over: an item of 32 in a width of 200 starts 84
    // further right. An item wider than the panel moves by 0 and starts at the left edge.
    const auto centre = [&](float item) {
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (width - item) / 2.0f));
    };
    centre(32.0f);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Reserves the room in the layout; the icon is then painted over it at the position read
    // before.
    ImGui::Dummy(ImVec2(32.0f, 32.0f));
    icon_image(ImRect(at, ImVec2(at.x + 32.0f, at.y + 32.0f)), "accessibility", 32.0f,
               palette.text_muted);
    vertical_gap(6.0f);
    const std::string message = panel_tr("This document hasn't been checked yet.");
    centre(text_size({13.0f}, message).x);
    font_label({13.0f}, palette.text_secondary, message);
    vertical_gap(6.0f);
    const std::string button = panel_tr("Check for accessibility");
    centre(dialog_button_width(button));
    // The button asks for the options dialog rather than for a check at once.
    if (dialog_button(button, true).clicked) action = checker_action::OpenOptions{};
}

// Results shown meanwhile would be those of the document as it was.
void checking_view(const ThemePalette& palette) {
    vertical_gap(24.0f);
    spinner();
    ImGui::SameLine();
    font_label({13.0f}, palette.text_secondary, panel_tr("Checking the document…"));
}

void summary_row(const ThemePalette& palette, const std::vector<RuleResult>& results,
                 std::optional<AccessibilityPanelAction>& action) {
    // Left edge and width are read before the first item, since both change once something stands
    // on the line.
    const float left = ImGui::GetCursorPosX();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, styled(palette.text_secondary));
    ImGui::TextUnformatted(imgui_text(checker_summary_text(results)).c_str());
    ImGui::PopStyleColor();
    const std::string again = panel_tr("Check again");
    const std::string report = panel_tr("Report");
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float right = left + width;
    // The buttons are placed from the right edge. With a right edge of 300, widths of 80 for
    // "Check again" and 60 for "Report" and a spacing of 8, they start at 220 and 152.
    ImGui::SameLine(right - dialog_button_width(again) - spacing - dialog_button_width(report));
    if (dialog_button(report, false).clicked) action = checker_action::ShowReport{};
    // Refers to the item drawn last, so it has to stay directly behind the Report button.
    if (ImGui::IsItemHovered()) hover_tooltip(tr("Show the accessibility report"));
    ImGui::SameLine(right - dialog_button_width(again));
    if (dialog_button(again, false).clicked) action = checker_action::CheckAgain{};
}

void comparison_section(const AccessibilityPanelState& state) {
    if (!ImGui::CollapsingHeader(imgui_label(tr("Compare")).c_str(),
                                 ImGuiTreeNodeFlags_DefaultOpen))
        return;
    // Both sets of results are dereferenced unchecked; the caller must have made sure that they
    // are present.
    for (const std::string& line : comparison_lines(*state.previous_results, *state.results))
        ImGui::TextUnformatted(imgui_text(line).c_str());
}

void rule_row(const ThemePalette& palette, const RuleResult& result, AccessibilityPanelState& state,
              std::optional<AccessibilityPanelAction>& action) {
    // Makes the fixed ids "rule-label" and "rule-menu" distinct for each rule; every path must
    // reach the PopID at the end.
    ImGui::PushID(result.rule);
    const float height = ImGui::GetFrameHeight();
    const StatusLook& look = status_look(result.status);
    ImGui::Dummy(ImVec2(24.0f, height));
    ImGui::SameLine(0.0f, 0.0f);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(15.0f, height));
    // The rectangle has the full row height but the icon a size of 15, the width reserved for it.
    icon_image(ImRect(at, ImVec2(at.x + 15.0f, at.y + height)), look.icon, 15.0f,
               look.colour.value_or(palette.text_muted));
    ImGui::SameLine();
    const std::string label = fill_placeholders(
        tr("{rule} - {status}"),
        {{"rule", panel_tr(a11y::rule_label(result.rule))}, {"status", panel_tr(look.word)}});
    const FontId font{12.5f};
    // Centres the label on the row: a text 14 high in a row of 20 moves down by 3.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (height - text_size(font, label).y) / 2.0f);
    // A rule with findings opens and closes their list.
    const bool has_findings = !result.findings.empty();
    // Only a row with findings reports an open or closed state; the others have nothing to unfold.
    const Response clicked = clickable_label(
        "rule-label", font, palette.text_primary, label, WidgetRole::Button,
        has_findings ? toggled_facts(state.expanded_rules.contains(result.rule)) : WidgetFacts{});
    if (clicked.clicked && has_findings) {
        // erase returns how many entries it removed. 0 means the list was closed, so the rule is
        // inserted and the list opens; otherwise the erase has closed it.
        if (!state.expanded_rules.erase(result.rule)) state.expanded_rules.insert(result.rule);
    }
    // Must run under the same pushed id as BeginPopup below, or the menu would not be found.
    if (clicked.secondary_clicked) ImGui::OpenPopup("rule-menu");
    // The side panel draws without padding; a menu keeps the usual margin.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f, 8.0f));
    if (ImGui::BeginPopup("rule-menu")) {
        accessibility_rule_menu(result, action, state.explained_rule);
        ImGui::EndPopup();
    }
    // Stands outside the if because the padding is pushed in every frame, whether or not the menu
    // is open.
    ImGui::PopStyleVar();
    // Comes after the menu, so choosing Explain takes effect in the same frame. The state holds a
    // single rule, so explaining one closes the explanation of another.
    if (state.explained_rule == result.rule) {
        ImGui::Indent(46.0f);
        ImGui::PushStyleColor(ImGuiCol_Text, styled(palette.text_secondary));
        wrapped_text(panel_tr(a11y::rule_help(result.rule)));
        ImGui::PopStyleColor();
        ImGui::Unindent(46.0f);
        vertical_gap(6.0f);
    }
    // The label above has already changed the set, so a click opens or closes the list without a
    // frame's delay.
    if (state.expanded_rules.contains(result.rule)) {
        ImGui::Indent(46.0f);
        show_checker_results(result, palette, action);
        ImGui::Unindent(46.0f);
        vertical_gap(6.0f);
    }
    ImGui::PopID();
}

void category_block(const ThemePalette& palette, std::uint8_t category,
                    AccessibilityPanelState& state,
                    std::optional<AccessibilityPanelAction>& action) {
    const std::vector<RuleResult>& results = *state.results;
    // One failed rule is enough to turn the heading red; rules that need a manual check do not.
    const bool failed = std::ranges::any_of(results, [&](const RuleResult& r) {
        return a11y::rule_category(r.rule) == category && r.status == RuleStatus::Failed;
    });
    // The set names the closed categories, so an empty set shows them all open. For the rules it
    // is the other way round: expanded_rules names the open ones. The value is read once, and a
    // click below takes effect in the next frame.
    const bool expanded = !state.collapsed_categories.contains(category);
    ImGui::PushID(category);
    // The result is stored instead of being tested inside the condition below; with both calls
    // joined by ||, a click on the arrow would keep the label from being drawn.
    const bool toggle_button = icon_button(expanded ? "chevron-down" : "chevron-right", 20.0f,
                                           false, panel_tr(expanded ? "Collapse" : "Expand"))
                                   .clicked;
    ImGui::SameLine();
    // Lowers the 13 point heading by 3.5 to centre it beside the arrow button of 20.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (20.0f - 13.0f) / 2.0f);
    const bool toggle_label = clickable_label("category", semibold_font(13.0f),
                                              failed ? kFailedRed : palette.text_primary,
                                              category_header_text(results, category),
                                              WidgetRole::Button, toggled_facts(expanded))
                                  .clicked;
    if (toggle_button || toggle_label) {
        if (expanded)
            state.collapsed_categories.insert(category);
        else
            state.collapsed_categories.erase(category);
    }
    // Goes through all results and picks those of this category, so rows keep the order of the
    // results and need not be grouped beforehand.
    if (expanded)
        for (const RuleResult& result : results)
            if (a11y::rule_category(result.rule) == category)
                rule_row(palette, result, state, action);
    ImGui::PopID();
}

}  // namespace

// Names only the most pressing state, in the order failed, manual check, skipped. With 2 failed
// and 5 manual rules it says "2 issues"; with none failed, "Needs manual check: 5". Empty results
// read "No issues found". The numbers count rules, not findings.
std::string checker_summary_text(const std::vector<RuleResult>& results) {
    const std::uint64_t failed = count_of(results, RuleStatus::Failed);
    const std::uint64_t needs = count_of(results, RuleStatus::NeedsManualCheck);
    const std::uint64_t skipped = count_of(results, RuleStatus::Skipped);
    // The singular is a phrase of its own, so a translation need not form it from the plural.
    if (failed == 1) return panel_tr("1 issue");
    if (failed > 1) return fill_placeholders(tr("{n} issues"), {{"n", std::to_string(failed)}});
    if (needs > 0) return counted_word("Needs manual check", needs);
    if (skipped > 0) return counted_word("Skipped", skipped);
    return panel_tr("No issues found");
}

std::string category_header_text(const std::vector<RuleResult>& results, std::uint8_t category) {
    // Counts the failed rules of the category; the number of findings in each plays no part.
    const auto n =
        static_cast<std::uint64_t>(std::ranges::count_if(results, [&](const RuleResult& r) {
            return a11y::rule_category(r.rule) == category && r.status == RuleStatus::Failed;
        }));
    const std::string label = panel_tr(a11y::rule_category_name(category));
    // A category without failures shows its bare name, with no "(0 issues)".
    if (n == 0) return label;
    if (n == 1) return fill_placeholders(tr("{label} (1 issue)"), {{"label", label}});
    return fill_placeholders(tr("{label} ({n} issues)"),
                             {{"label", label}, {"n", std::to_string(n)}});
}

std::vector<std::string> comparison_lines(const std::vector<RuleResult>& previous,
                                          const std::vector<RuleResult>& results) {
    std::vector<std::string> lines;
    // Gives one line for each status, even when both counts are 0, so the list opens with the same
    // four lines in every comparison.
    for (const StatusLook& look : kStatusLooks) {
        // The index comes from the element's address within the table, so the loop variable must
        // stay a reference; a copy would lie outside the array.
        const auto status = static_cast<RuleStatus>(&look - kStatusLooks.data());
        lines.push_back(fmt::format("{}: {} → {}", tr(look.word), count_of(previous, status),
                                    count_of(results, status)));
    }
    for (const RuleResult& result : results) {
        const auto before = std::ranges::find(previous, result.rule, &RuleResult::rule);
        // A rule without an earlier result has nothing to be compared with. One that appears only
        // in the earlier results gets no line either, as the loop follows the new ones.
        if (before == previous.end()) continue;
        // Only status and number of findings are compared. Going from "Failed (3)" to "Failed (1)"
        // gives a line; findings that differ in content but not in number do not.
        if (before->status == result.status && before->findings.size() == result.findings.size())
            continue;
        lines.push_back(fmt::format("{}: {} → {}", tr(a11y::rule_label(result.rule)),
                                    status_with_count(*before), status_with_count(result)));
    }
    return lines;
}

// Two conditions must hold: the rule is one of the three listed, and it failed in this result.
// Rule 4 with the status Passed therefore gives false.
bool rule_can_be_fixed(const RuleResult& result) {
    const bool fixable = result.rule == 4 || result.rule == 5 || result.rule == 10;
    return fixable && result.status == RuleStatus::Failed;
}

void accessibility_rule_menu(const RuleResult& result,
                             std::optional<AccessibilityPanelAction>& action,
                             std::uint8_t& explained_rule) {
    reserve_content_width(170.0f);
    // A disabled entry cannot be chosen, so a Fix action is only created for a rule that passes
    // this test.
    if (ImGui::MenuItem(imgui_label(tr("Fix")).c_str(), nullptr, false, rule_can_be_fixed(result)))
        action = checker_action::Fix{result.rule};
    if (ImGui::MenuItem(imgui_label(tr("Skip Rule")).c_str(), nullptr, false,
                        result.status != RuleStatus::Skipped))
        action = checker_action::SkipRule{result.rule};
    // Written directly into the state instead of the action, as it changes only what the panel
    // shows. With rule 5 explained, Explain on rule 7 switches to 7, and choosing it there again
    // resets to kNoExplainedRule.
    if (ImGui::MenuItem(imgui_label(tr("Explain")).c_str()))
        explained_rule = explained_rule == result.rule ? kNoExplainedRule : result.rule;
    ImGui::Separator();
    // From here on the entries concern the whole check, so their actions carry no rule number.
    if (ImGui::MenuItem(imgui_label(tr("Check Again")).c_str()))
        action = checker_action::CheckAgain{};
    if (ImGui::MenuItem(imgui_label(tr("Show Report")).c_str()))
        action = checker_action::ShowReport{};
    if (ImGui::MenuItem(imgui_label(tr("Options…")).c_str()))
        action = checker_action::OpenOptions{};
}

void show_checker_results(const RuleResult& result, const ThemePalette& palette,
                          std::optional<AccessibilityPanelAction>& action) {
    const auto translate = [](std::string_view english) { return std::string(tr(english)); };
    // Brings the findings closer together vertically and leaves the horizontal spacing as it was.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2.0f));
    // Findings below the visible area take a line each, as a list clipper
    // counts them: the list of a rule may hold 201, every rule may be open.
    const float visible_bottom = ImGui::GetCurrentWindow()->ClipRect.Max.y;
    for (std::size_t i = 0; i < result.findings.size(); ++i) {
        // Skips the wrapping and painting of a finding that starts below the window but keeps a
        // line's height for it, so the panel can still be scrolled there. Once scrolled into view
        // it takes its true height. The continue comes before PushID, so the id stack stays
        // balanced.
        if (ImGui::GetCursorScreenPos().y > visible_bottom) {
            ImGui::Dummy(ImVec2(1.0f, ImGui::GetTextLineHeight()));
            continue;
        }
        const a11y::CheckerFinding& finding = result.findings[i];
        // The index serves as the id, so two findings with the same text remain separate items.
        ImGui::PushID(static_cast<int>(i));
        // A finding that leads nowhere is plain text.
        const bool leads = finding.object || finding.page;
        WidgetFacts facts;
        // The recorded facts follow the same condition as the role, so plain text is not reported
        // as something to click.
        facts.clickable = facts.focusable = leads;
        const Response label = wrapped_clickable_label(
            "finding", palette.text_secondary, a11y::fill_finding_text(finding, translate),
            leads ? WidgetRole::Link : WidgetRole::Label, std::move(facts));
        const bool hovered = label.hovered;
        const bool clicked = label.clicked;
        // The object takes precedence: a finding with both object and page reveals the tag and
        // passes its page along. Only one without an object leads to the page.
        if (finding.object) {
            if (hovered) hover_tooltip(tr("Tags"));
            if (clicked)
                action = checker_action::RevealTag{finding.page, finding.area, *finding.object};
        } else if (finding.page) {
            if (hovered) hover_tooltip(tr("Go to the page"));
            if (clicked) action = checker_action::GoToPage{*finding.page, finding.area};
        }
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
}

std::optional<AccessibilityPanelAction> show_accessibility_panel(const ThemePalette& palette,
                                                                 AccessibilityPanelState& state,
                                                                 engine::DocumentId document,
                                                                 bool checking) {
    std::optional<AccessibilityPanelAction> action;
    // Tested before the results, so a running check hides the ones from before.
    if (checking) {
        checking_view(palette);
        return action;
    }
    // Results of another document count as none. They are left in the state untouched, not cleared
    // here. The test for presence also protects the dereference below.
    if (!state.results || state.result_document != document) {
        unchecked_view(palette, action);
        return action;
    }
    const std::vector<RuleResult>& results = *state.results;
    summary_row(palette, results, action);
    const std::uint64_t failed = count_of(results, RuleStatus::Failed);
    const std::uint64_t needs = count_of(results, RuleStatus::NeedsManualCheck);
    // With failures the summary mentions only the issues, so the manual checks get a line of their
    // own: 2 failed and 3 manual give "2 issues" and "Needs manual check: 3". Without failures the
    // summary already says it.
    if (failed > 0 && needs > 0) {
        ImGui::PushStyleColor(ImGuiCol_Text, styled(palette.text_secondary));
        ImGui::TextUnformatted(imgui_text(counted_word("Needs manual check", needs)).c_str());
        ImGui::PopStyleColor();
    }
    // Only two checks of the same document are compared. This test, with the one for results
    // above, meets what comparison_section requires.
    if (state.previous_results && state.previous_document == document) comparison_section(state);
    vertical_gap(6.0f);
    // Goes through every category, so one without results still shows its heading.
    for (std::uint8_t category = 0; category < a11y::kRuleCategoryCount; ++category)
        category_block(palette, category, state, action);
    // Empty when nothing was clicked, which is the case in most frames.
    return action;
}

}  // namespace ts::ui
