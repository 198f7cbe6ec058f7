// The Accessibility tab in headless frames: the texts it shows for a
// result, which rows a collapsed category hides, the explanation and the
// findings a rule shows, and the actions its clicks and menu hand back.
#include "ui/a11y_ui/checker_panel.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/testing/logged_text.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using a11y::RuleResult;
using a11y::RuleStatus;

// Places each rule's result at the index equal to its number, so set() and the tests can write
// results[8] for rule 8. All entries start with the same status and no findings.
std::vector<RuleResult> all_rules(RuleStatus status) {
    std::vector<RuleResult> results(a11y::kCheckerRuleCount);
    for (std::uint8_t rule = 0; rule < a11y::kCheckerRuleCount; ++rule) {
        results[rule].rule = rule;
        results[rule].status = status;
    }
    return results;
}

// Replaces a rule's status and its findings together. Leaving out the count empties the list:
// moving rule 9 from Failed with 2 findings to Skipped leaves 0, which the comparison test expects
// as "Skipped (0)". The rule number is used as an index unchecked, so it must be below
// kCheckerRuleCount.
void set(std::vector<RuleResult>& results, std::uint8_t rule, RuleStatus status,
         std::size_t findings = 0) {
    results[rule].status = status;
    results[rule].findings.clear();
    for (std::size_t i = 0; i < findings; ++i) {
        a11y::CheckerFinding finding;
        // Numbered from 1, so a rule set with 2 findings shows "Finding 1" and "Finding 2", the
        // texts the panel tests look for.
        finding.text = finding.template_ = "Finding " + std::to_string(i + 1);
        results[rule].findings.push_back(finding);
    }
}

// A case-sensitive substring search: "Document" isn't found in "This document hasn't been checked
// yet.", while "issue" is found in both "1 issue" and "2 issues".
bool panel_shows(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

TEST(CheckerPanelTexts, TheSummaryCountsRulesByStatus) {
    std::vector<RuleResult> one = all_rules(RuleStatus::Passed);
    set(one, 8, RuleStatus::Failed, 12);
    // Copies the vector with rule 8 already failed, so failing rule 9 makes two. Rule 3's manual
    // check doesn't change the expected text, because failures come first in the summary.
    std::vector<RuleResult> two = one;
    set(two, 9, RuleStatus::Failed, 1);
    set(two, 3, RuleStatus::NeedsManualCheck);
    // With no failure the manual checks are named: rules 3 and 13 give 2, and the skipped rule 7
    // isn't mentioned. Skipped rules are named only when nothing failed or needs a manual check.
    std::vector<RuleResult> manual = all_rules(RuleStatus::Passed);
    set(manual, 3, RuleStatus::NeedsManualCheck);
    set(manual, 13, RuleStatus::NeedsManualCheck);
    set(manual, 7, RuleStatus::Skipped);
    std::vector<RuleResult> skipped = all_rules(RuleStatus::Passed);
    set(skipped, 7, RuleStatus::Skipped);
    set(skipped, 12, RuleStatus::Skipped);
    const struct {
        // The named vectors are referred to, not copied. The two all_rules() temporaries in the
        // table live as long as the array, since brace-initializing an aggregate extends the life
        // of a temporary bound to its reference member.
        const std::vector<RuleResult>& results;
        std::string summary;
    } cases[] = {
        {one, "1 issue"},
        {two, "2 issues"},
        {manual, "Needs manual check: 2"},
        {skipped, "Skipped: 2"},
        {all_rules(RuleStatus::Skipped), "Skipped: 32"},
        {all_rules(RuleStatus::Passed), "No issues found"},
    };
    for (const auto& c : cases) EXPECT_EQ(checker_summary_text(c.results), c.summary);
}

TEST(CheckerPanelTexts, CategoryHeadersCountFailedRulesOfTheirCategory) {
    // Rule 8's 30 findings count as one issue, and rules 24 and 26 make two in category 4. The
    // manual check of rule 3 adds no count to any of the headers compared here.
    std::vector<RuleResult> results = all_rules(RuleStatus::Passed);
    set(results, 8, RuleStatus::Failed, 30);
    set(results, 24, RuleStatus::Failed, 1);
    set(results, 26, RuleStatus::Failed, 1);
    set(results, 3, RuleStatus::NeedsManualCheck);
    EXPECT_EQ(category_header_text(results, 0), "Document");
    EXPECT_EQ(category_header_text(results, 1), "Page Content (1 issue)");
    EXPECT_EQ(category_header_text(results, 4), "Tables (2 issues)");
    EXPECT_EQ(category_header_text(results, 6), "Headings");
}

TEST(CheckerPanelTexts, TheComparisonListsEveryStatusAndOnlyTheRulesThatChanged) {
    // Of 32 rules two fail and one is skipped, which leaves 29 passed. Afterwards rule 9 has moved
    // from failed to skipped, so the failed go from 2 to 1, the skipped from 1 to 2, and the
    // passed stay at 29.
    std::vector<RuleResult> before = all_rules(RuleStatus::Passed);
    set(before, 8, RuleStatus::Failed, 3);
    set(before, 9, RuleStatus::Failed, 2);
    set(before, 7, RuleStatus::Skipped);
    // Starting from a copy keeps rule 7 skipped on both sides, so it must get no line. Rule 8
    // keeps its status but drops from 3 findings to 1, which is enough to list it.
    std::vector<RuleResult> after = before;
    set(after, 8, RuleStatus::Failed, 1);
    set(after, 9, RuleStatus::Skipped);
    // The vectors are compared element by element, so order counts too: the four status lines
    // first, even one that stays at 0, then the changed rules by number.
    const std::vector<std::string> lines{
        "Passed: 29 → 29",
        "Failed: 2 → 1",
        "Needs manual check: 0 → 0",
        "Skipped: 1 → 2",
        "Tagged content: Failed (3) → Failed (1)",
        "Tagged annotations: Failed (2) → Skipped (0)",
    };
    EXPECT_EQ(comparison_lines(before, after), lines);
}

TEST(CheckerPanelTexts, OnlyTheLanguageTitleAndTabOrderRulesCanBeFixedWhenFailed) {
    // Tries each rule with each of the four statuses, so a rule that becomes fixable, or fixable
    // in another status, fails here until the expected set is changed too.
    for (std::uint8_t rule = 0; rule < a11y::kCheckerRuleCount; ++rule) {
        for (const RuleStatus status : {RuleStatus::Passed, RuleStatus::Failed,
                                        RuleStatus::NeedsManualCheck, RuleStatus::Skipped}) {
            const bool expected =
                (rule == 4 || rule == 5 || rule == 10) && status == RuleStatus::Failed;
            // The cast makes a failure print the rule as a number; a std::uint8_t would be
            // streamed as a character.
            EXPECT_EQ(rule_can_be_fixed(RuleResult{rule, status, {}}), expected) << int(rule);
        }
    }
}

// The panel in headless frames, with the last action it handed back.
struct PanelFrames {
    // The helpers that move the pointer go down to DisplaySize.y, so the size bounds both their
    // reach and the number of frames they draw.
    testing::WidgetFrame ui{false, ImVec2(520.0f, 1800.0f)};
    AccessibilityPanelState state;
    engine::DocumentId document = 1;
    bool checking = false;
    // Stays set until a test resets it; a frame that hands back nothing doesn't clear it. Tests
    // that expect several actions in turn reset it in between, or an old one could pass for the
    // new.
    std::optional<AccessibilityPanelAction> action;
    std::string texts;
    ImRect last_item;

    // Draws the panel once and keeps its logged text, its action and the rectangle of its last
    // item. The rectangle is read right after the panel and before the frame ends, since ImGui
    // reports it for the item submitted last.
    void frame() {
        ui.frame([&] {
            texts = logged_text([&] {
                auto a = show_accessibility_panel(theme_palette(ui.context()), state, document,
                                                  checking);
                // Stored only when there is one: press() draws three frames, and those without an
                // action mustn't erase what the click produced.
                if (a) action = std::move(a);
            });
            last_item = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        });
    }
    // Makes the results belong to the active document, as otherwise the panel shows the
    // invitation. It draws two frames because ImGui lays out and hit-tests partly by what it
    // measured in the frame before.
    void show(std::vector<RuleResult> results) {
        state.results = std::move(results);
        state.result_document = document;
        frame();
        frame();
    }
    // Looks the window up by name, so it's null until a frame has created it. rule_label_id()
    // dereferences it and thus needs a frame drawn first.
    ImGuiWindow* window() const { return ImGui::FindWindowByName("widgets"); }
    // The id of a rule's label, as the panel pushes it.
    ImGuiID rule_label_id(std::uint8_t rule) const {
        // Repeats ImGui's id stack by hand: window id, then category, then rule, then the label
        // string, each hash seeding the next. Both numbers must be int, because PushID(int) hashes
        // the bytes of an int. If the panel pushes its ids in another order or under another name,
        // this has to follow.
        int category = a11y::rule_category(rule);
        int number = rule;
        ImGuiID seed = ImHashData(&category, sizeof(int), window()->ID);
        seed = ImHashData(&number, sizeof(int), seed);
        return ImHashStr("rule-label", 0, seed);
    }
    // A press, its release, and the frame that shows what the click did.
    void press(int button) {
        // Down and up need a frame each, since ImGui finds clicks by comparing the button with its
        // state in the previous frame. The caller places the pointer and draws a frame beforehand,
        // so that the item is already hovered.
        ImGui::GetIO().MouseDown[button] = true;
        frame();
        ImGui::GetIO().MouseDown[button] = false;
        frame();
        frame();
    }
    // Moves the pointer down the column at x until `id` is hovered.
    bool point_at(ImGuiID id, float x) {
        // A frame follows each move because HoveredId is only set while the items are submitted.
        // On success the pointer stays on the item, ready for press(), at the first height tried
        // that hits it.
        for (float y = 0.0f; y < ImGui::GetIO().DisplaySize.y; y += 3.0f) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            frame();
            if (ImGui::GetCurrentContext()->HoveredId == id) return true;
        }
        return false;
    }
    // Clicks down the column at x from `top`, a line at a time, until an
    // action comes.
    bool click_down_until_action(float x, float top) {
        // An action left from earlier ends the loop before the first click and still returns true,
        // so call it with none set. Each step really clicks, and a rule label on the way would
        // toggle; hence the caller picks a start below it.
        for (float y = top; y < ImGui::GetIO().DisplaySize.y && !action; y += 4.0f) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            frame();
            press(0);
        }
        return action.has_value();
    }
    ImGuiWindow* open_menu() const {
        // ImGui names popup windows with this prefix and keeps closed ones in its list, so only an
        // Active one counts as open.
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (w->Active && std::string_view(w->Name).starts_with("##Popup_")) return w;
        return nullptr;
    }
    // The height of an entry of the open menu, by moving the pointer down it.
    std::optional<float> entry_y(const char* entry) {
        // Finds the entry by the id its text gets in the menu window itself. The result is a
        // screen height, whereas click_menu_at() takes a distance from the menu's top; empty means
        // no menu is open or the pointer never met the entry.
        ImGuiWindow* menu = open_menu();
        if (menu == nullptr) return std::nullopt;
        const ImGuiID id = menu->GetID(entry);
        const float x = menu->Pos.x + 30.0f;
        for (float y = menu->Pos.y; y < menu->Pos.y + menu->Size.y; y += 2.0f) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            frame();
            if (ImGui::GetCurrentContext()->HoveredId == id) return y;
        }
        return std::nullopt;
    }
    // A click `down` below the top of the open menu.
    void click_menu_at(float down) {
        ImGuiWindow* menu = open_menu();
        // ASSERT macros return from the enclosing function, so this helper must be void, and a
        // failure ends the helper but not the test that called it.
        ASSERT_NE(menu, nullptr);
        ImGui::GetIO().MousePos = ImVec2(menu->Pos.x + 30.0f, menu->Pos.y + down);
        frame();
        press(0);
    }
    void choose(const char* entry) {
        const std::optional<float> y = entry_y(entry);
        ASSERT_TRUE(y) << entry;
        click_menu_at(*y - open_menu()->Pos.y);
    }
};

TEST(CheckerPanel, WithoutAResultForTheActiveDocumentOnlyTheInvitationShows) {
    PanelFrames panel;
    panel.frame();
    EXPECT_TRUE(panel_shows(panel.texts, "This document hasn't been checked yet."));
    // The capital D sets the category header apart from the invitation, which has "document" in
    // lower case.
    EXPECT_FALSE(panel_shows(panel.texts, "Document"));
    panel.state.results = all_rules(RuleStatus::Passed);
    // The active document is 1, so a complete result stored for 7 must count as none.
    panel.state.result_document = 7;  // another document's result
    panel.frame();
    EXPECT_TRUE(panel_shows(panel.texts, "This document hasn't been checked yet."));
    ImGui::GetIO().MousePos = panel.last_item.GetCenter();  // the button, drawn last
    panel.frame();
    panel.press(0);
    EXPECT_EQ(panel.action, AccessibilityPanelAction(checker_action::OpenOptions{}));
}

TEST(CheckerPanel, WhileTheDocumentIsCheckedOnlyThatShowsAndNoClickActs) {
    PanelFrames panel;
    std::vector<RuleResult> results = all_rules(RuleStatus::Passed);
    set(results, 8, RuleStatus::Failed, 3);
    panel.checking = true;
    // The first pass has no result at all, the second one for this very document. The notice has
    // to replace the invitation in the one and the result in the other.
    for (const bool earlier : {false, true}) {
        if (earlier) panel.show(results);  // the results of the document as it was
        panel.frame();
        EXPECT_TRUE(panel_shows(panel.texts, "Checking the document…")) << earlier;
        EXPECT_FALSE(panel_shows(panel.texts, "issue")) << earlier;
        EXPECT_FALSE(panel_shows(panel.texts, "hasn't been checked")) << earlier;
        ImGui::GetIO().MousePos = panel.last_item.GetCenter();
        panel.press(0);
        EXPECT_FALSE(panel.action) << earlier;
    }
    // The result stayed in the state during the check, so ending the check is enough to bring it
    // back.
    panel.checking = false;
    panel.frame();
    EXPECT_TRUE(panel_shows(panel.texts, "1 issue"));
    EXPECT_FALSE(panel_shows(panel.texts, "Checking the document…"));
}

TEST(CheckerPanel, AResultShowsItsSummaryCategoriesAndRuleRows) {
    PanelFrames panel;
    std::vector<RuleResult> results = all_rules(RuleStatus::Passed);
    set(results, 8, RuleStatus::Failed, 3);
    set(results, 10, RuleStatus::Failed, 1);
    set(results, 3, RuleStatus::NeedsManualCheck);
    set(results, 7, RuleStatus::Skipped);
    panel.show(results);
    EXPECT_TRUE(panel_shows(panel.texts, "2 issues"));
    EXPECT_TRUE(panel_shows(panel.texts, "Needs manual check: 1"));
    EXPECT_TRUE(panel_shows(panel.texts, "Page Content (2 issues)"));
    EXPECT_TRUE(panel_shows(panel.texts, "Tagged content - Failed"));
    EXPECT_TRUE(panel_shows(panel.texts, "Logical Reading Order - Needs manual check"));
    EXPECT_TRUE(panel_shows(panel.texts, "Color contrast - Skipped"));
    EXPECT_TRUE(panel_shows(panel.texts, "Appropriate nesting - Passed"));
    EXPECT_FALSE(panel_shows(panel.texts, "Compare")) << "no previous result";

    // Only the category's rows go: its header keeps the count, and "Title", from another category,
    // remains.
    panel.state.collapsed_categories.insert(1);
    panel.frame();
    EXPECT_FALSE(panel_shows(panel.texts, "Tagged content - Failed"));
    EXPECT_TRUE(panel_shows(panel.texts, "Page Content (2 issues)"));
    EXPECT_TRUE(panel_shows(panel.texts, "Title - Passed"));

    // Identical results still give the status lines, here "Failed: 2 → 2". The comparison depends
    // on previous_document matching the active document, as the next change to 9 shows.
    panel.state.previous_results = results;
    panel.state.previous_document = panel.document;
    panel.frame();
    EXPECT_TRUE(panel_shows(panel.texts, "Failed: 2 → 2"));
    panel.state.previous_document = 9;
    panel.frame();
    EXPECT_FALSE(panel_shows(panel.texts, "Failed: 2 → 2")) << "another document's result";
}

TEST(CheckerPanel, ClickingARuleListsItsFindingsOnlyWhenItHasSome) {
    PanelFrames panel;
    std::vector<RuleResult> results = all_rules(RuleStatus::Passed);
    set(results, 8, RuleStatus::Failed, 2);
    panel.show(results);
    // Activates the label by its id without the pointer. ImGui carries the request out in the next
    // frame, and the second frame logs the text with the new state.
    ImGui::ActivateItem(panel.rule_label_id(8));
    panel.frame();
    panel.frame();
    EXPECT_EQ(panel.state.expanded_rules, (std::set<std::uint8_t>{8}));
    EXPECT_TRUE(panel_shows(panel.texts, "Finding 2"));
    ImGui::ActivateItem(panel.rule_label_id(9));
    panel.frame();
    panel.frame();
    EXPECT_EQ(panel.state.expanded_rules, (std::set<std::uint8_t>{8})) << "no findings";
    ImGui::ActivateItem(panel.rule_label_id(8));
    panel.frame();
    panel.frame();
    EXPECT_TRUE(panel.state.expanded_rules.empty());
    EXPECT_FALSE(panel_shows(panel.texts, "Finding 2"));
}

TEST(CheckerPanel, AFindingGoesToItsTagWhenItHasOneElseToItsPage) {
    const struct {
        std::optional<std::uint64_t> page;
        std::optional<cos::Reference> tag;
        std::optional<AccessibilityPanelAction> action;
    } cases[] = {
        {2, std::nullopt, checker_action::GoToPage{2, cos::Rect{1, 2, 3, 4}}},
        {2, cos::Reference{12, 0},
         checker_action::RevealTag{2, cos::Rect{1, 2, 3, 4}, cos::Reference{12, 0}}},
    };
    for (const auto& c : cases) {
        PanelFrames panel;
        std::vector<RuleResult> results = all_rules(RuleStatus::Passed);
        set(results, 19, RuleStatus::Failed, 1);
        // A reference into the vector, so the finding must be completed before show() copies the
        // results into the panel's state.
        a11y::CheckerFinding& finding = results[19].findings[0];
        finding.page = c.page;
        finding.area = cos::Rect{1, 2, 3, 4};
        finding.object = c.tag;
        // Opens the rule beforehand, since its findings are drawn only while it's expanded.
        panel.state.expanded_rules = {19};
        panel.show(results);
        ASSERT_TRUE(panel_shows(panel.texts, "Finding 1"));
        // Below the rule's own label, whose click would fold the list.
        ASSERT_TRUE(panel.point_at(panel.rule_label_id(19), 80.0f));
        // point_at() stops near the label's upper edge, so one frame height further down is past
        // the label and the clicks start at the finding.
        const float below = ImGui::GetIO().MousePos.y + ImGui::GetFrameHeight();
        EXPECT_TRUE(panel.click_down_until_action(80.0f, below));
        EXPECT_EQ(panel.action, c.action);
    }
}

// The category headers and the rules with findings are buttons that are on
// while open, a finding that leads somewhere a link, one that leads nowhere
// plain text; a click where the widget tree puts one does what it does.
TEST(CheckerPanel, RowsTellTheWidgetTreeTheirNamesWhereAClickLands) {
    struct Case {
        WidgetRole role;
        std::string label;
        std::optional<WidgetToggle> toggled;
        std::function<bool(const PanelFrames&)> clicked;  // none: takes no clicks
    };
    // Rule 8 starts expanded and its category open, hence the two True toggles, and a click turns
    // each off. Rule 9 has no findings, so it carries no toggle and clicking it leaves the
    // expanded set at {8}.
    const Case cases[] = {
        {WidgetRole::Button, "Page Content (1 issue)", WidgetToggle::True,
         [](const PanelFrames& p) { return p.state.collapsed_categories.contains(1); }},
        {WidgetRole::Button, "Tagged content - Failed", WidgetToggle::True,
         [](const PanelFrames& p) { return p.state.expanded_rules.empty(); }},
        {WidgetRole::Button, "Appropriate nesting - Passed", std::nullopt,
         [](const PanelFrames& p) { return p.state.expanded_rules == std::set<std::uint8_t>{8}; }},
        {WidgetRole::Link, "Finding 1", std::nullopt,
         [](const PanelFrames& p) {
             return p.action == AccessibilityPanelAction(checker_action::GoToPage{2, std::nullopt});
         }},
        {WidgetRole::Label, "Finding 2", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PanelFrames panel;
        std::vector<RuleResult> results = all_rules(RuleStatus::Passed);
        set(results, 8, RuleStatus::Failed, 2);
        // Only the first finding gets a page, which makes it a link. The second has neither page
        // nor tag and is expected as a plain label.
        results[8].findings[0].page = 2;
        panel.state.expanded_rules = {8};
        panel.show(results);
        // Records the widgets of one further frame, after show() has settled the layout, so the
        // node's centre is where the following click must land.
        const testing::RecordedWidgets shown =
            testing::recorded_widgets(panel.ui.context(), [&] { panel.frame(); });
        const WidgetNode* node = shown.only(c.role, c.label);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->toggled, c.toggled);
        EXPECT_EQ(node->clickable, c.clicked != nullptr);
        if (!c.clicked) continue;
        ImGui::GetIO().MousePos = testing::centre_of(*node);
        panel.frame();
        panel.press(0);
        EXPECT_TRUE(c.clicked(panel));
    }
}

TEST(CheckerPanel, TheRuleMenuExplainsSkipsAndFixesOnlyWhatItMay) {
    PanelFrames panel;
    std::vector<RuleResult> results = all_rules(RuleStatus::Passed);
    set(results, 5, RuleStatus::Failed, 1);
    set(results, 4, RuleStatus::NeedsManualCheck);
    set(results, 7, RuleStatus::Skipped);
    panel.show(results);
    // Right-clicks the rule's label and checks that a menu came up. The ASSERT macros leave only
    // the lambda.
    const auto open_menu_of = [&](std::uint8_t rule) {
        ASSERT_TRUE(panel.point_at(panel.rule_label_id(rule), 70.0f)) << int(rule);
        panel.press(1);
        ASSERT_NE(panel.open_menu(), nullptr);
    };
    open_menu_of(5);
    panel.choose("Explain");
    EXPECT_EQ(panel.state.explained_rule, 5);
    EXPECT_TRUE(panel_shows(panel.texts, "The window should show a meaningful title"));
    EXPECT_EQ(panel.open_menu(), nullptr) << "an entry closes the menu";
    EXPECT_FALSE(panel.action) << "Explain asks the host for nothing";
    // Choosing Explain for the rule already explained takes the explanation away again.
    open_menu_of(5);
    panel.choose("Explain");
    EXPECT_EQ(panel.state.explained_rule, kNoExplainedRule);

    open_menu_of(5);
    // The heights are turned into distances from the menu's top, because the menus of other rules
    // open elsewhere. They can be reused as long as the entries have the same layout in each
    // rule's menu.
    const float top = panel.open_menu()->Pos.y;
    const std::optional<float> fix = panel.entry_y("Fix");
    const std::optional<float> skip = panel.entry_y("Skip Rule");
    ASSERT_TRUE(fix && skip);
    panel.click_menu_at(*fix - top);
    EXPECT_EQ(panel.action, AccessibilityPanelAction(checker_action::Fix{5}));
    // The same places in the menus of rules they are disabled for.
    panel.action.reset();
    open_menu_of(4);
    panel.click_menu_at(*fix - top);
    EXPECT_FALSE(panel.action) << "the language rule only needs a manual check";
    // A disabled entry does nothing and leaves the menu open, so it has to be closed before the
    // next right-click.
    ImGui::GetIO().MousePos = ImVec2(500.0f, 1700.0f);  // a click beside closes it
    panel.press(0);
    open_menu_of(7);
    panel.click_menu_at(*skip - top);
    EXPECT_FALSE(panel.action) << "already skipped";
    ImGui::GetIO().MousePos = ImVec2(500.0f, 1700.0f);
    panel.press(0);
    open_menu_of(5);
    panel.choose("Skip Rule");
    EXPECT_EQ(panel.action, AccessibilityPanelAction(checker_action::SkipRule{5}));
    // Only the first pair spells out its type; the braced ones after it take the same. The reset
    // in each round makes sure the action compared comes from the entry just chosen.
    for (const auto& [entry, expected] : {std::pair<const char*, AccessibilityPanelAction>{
                                              "Check Again", checker_action::CheckAgain{}},
                                          {"Show Report", checker_action::ShowReport{}},
                                          {"Options…", checker_action::OpenOptions{}}}) {
        panel.action.reset();
        open_menu_of(5);
        panel.choose(entry);
        EXPECT_EQ(panel.action, expected) << entry;
    }
}

}  // namespace
}  // namespace ts::ui
