/*
 * Carries out what the user chooses in the accessibility checker's panel.
 * carry_out_accessibility_action picks a handler by the action's type, and the handlers work on
 * the records the scope refers to: documents, requests, the Tags panel and the checker's results.
 * A fix runs as an edit, and its follow-up check waits until that edit has ended. Skipped rules
 * are remembered per document until start_checking clears them.
 */
#include "ui/a11y_ui/checker_actions.hpp"

#include <algorithm>
#include <iterator>

#include "engine/session_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/requests/requests.hpp"
#include "ui/tags_ui/tag_properties.hpp"
#include "ui/tags_ui/tags_panel.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The Document Properties tabs a fix opens.
constexpr std::uint8_t kFixDescriptionTab = 0;
constexpr std::uint8_t kFixAdvancedTab = 4;
// A rule number, not a tab; it merely has the same value as the tab constant above.
constexpr std::uint8_t kFixLanguageRule = 4;
constexpr std::uint8_t kFixTitleRule = 5;

// The language rule only opens a dialog. The other rules ask the engine for an edit, and if it
// gives none, its error becomes the notice.
void fix_checker_rule(const AccessibilityScope& scope, std::uint8_t rule) {
    Documents& documents = scope.edits.documents;
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return;
    // The language comes from the user, in the dialog.
    if (rule == kFixLanguageRule) {
        scope.requests.dialog = DialogKind{Dialog::Properties, kFixAdvancedTab};
        return;
    }
    const engine::Session* session = session_of(documents, tab->document_id);
    if (!session) return;
    auto edit = engine::accessibility_fix_edit(*session, rule, std::nullopt);
    if (!edit) {
        set_notice_text(scope.edits.notice, std::move(edit.error()));
        return;
    }
    // The id is copied because the callback below may run after the tab pointer has gone stale.
    const engine::DocumentId document = tab->document_id;
    if (!apply_edit(scope.edits, *edit)) return;
    // The check and the title's dialog see the document as the fix leaves it,
    // once it has ended; the frames go on meanwhile. Another document shown
    // by then is not what they were asked for.
    after_running_edit(scope.edits, [document, rule, &transfers = scope.transfers,
                                     &requests = scope.requests, &tags = scope.tags,
                                     &accessibility = scope.accessibility](const EditScope& ended) {
        // The callback captures the scope's records one by one, not the scope itself, which may be
        // gone by the time the edit ends. The records have to live until then.
        const DocumentTab* shown = active_document_tab(ended.documents);
        if (!shown || shown->document_id != document) return;
        run_accessibility_check({ended, transfers, requests, tags, accessibility});
        if (rule == kFixTitleRule)
            requests.dialog = DialogKind{Dialog::Properties, kFixDescriptionTab};
    });
}

// The skip is stored under the document the results belong to, which need not be the active one.
// It is stored before the search, so it is kept even when the results do not list the rule.
void skip_checker_rule(AccessibilityState& accessibility, std::uint8_t rule) {
    AccessibilityPanelState& panel = accessibility.panel;
    if (!panel.results) return;
    accessibility.skipped_checker_rules.insert({panel.result_document, rule});
    const auto found = std::ranges::find(*panel.results, rule, &a11y::RuleResult::rule);
    if (found == panel.results->end()) return;
    // The result on display is changed in place, so the panel shows the skip without another
    // check.
    found->status = a11y::RuleStatus::Skipped;
    found->findings.clear();
}

void go_to_finding_page(const AccessibilityScope& scope, std::uint64_t page,
                        const std::optional<cos::Rect>& area) {
    Documents& documents = scope.edits.documents;
    if (!documents.active_tab) return;
    go_to_page_recorded(documents.tabs, *documents.active_tab, page, area);
}

// Unsaved texts in the Tags panel's editor for its selected tag of this
// document.
bool tags_panel_unsaved(const TagsPanelState& tags, engine::DocumentId document,
                        const std::vector<TagEntry>& tree) {
    if (tags.document != document || !tags.selected) return false;
    const auto selected = std::ranges::find_if(
        tree, [&](const TagEntry& entry) { return tag_reference(entry) == *tags.selected; });
    // Unsaved means that the editor's texts would produce an edit for the selected tag. A
    // selection that is no longer in the tree counts as having nothing unsaved.
    return selected != tree.end() && build_tag_properties_edit(tags.edited, *selected).has_value();
}

// Selects the finding's tag in the Tags panel and then goes to its page, if it has one. A tag that
// is no longer in the tree skips the first part, so the page is still shown.
void reveal_finding_tag(const AccessibilityScope& scope, const checker_action::RevealTag& reveal) {
    Documents& documents = scope.edits.documents;
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return;
    const engine::DocumentId document = tab->document_id;
    const engine::Session* session = session_of(documents, document);
    if (!session) return;
    TagsPanelState& tags = scope.tags;
    const SharedTagTree tree = cached_tag_tree(tags, *session);
    const bool found = std::ranges::any_of(
        *tree, [&](const TagEntry& entry) { return tag_reference(entry) == reveal.tag; });
    if (found) {
        // This comes before any change to the panel: selecting another tag would put the unsaved
        // texts at risk. Returning here also leaves the page where it is.
        if (tags_panel_unsaved(tags, document, *tree)) {
            set_notice(scope.edits.notice, "Save or revert changes before selecting another tag.");
            return;
        }
        tags.document = document;
        select_tag(tags, *tree, reveal.tag);
        // A search text or a collapsed parent could keep the selected tag out of view.
        tags.search.clear();
        tags.collapsed.clear();
        show_side_panel(scope.edits.workspace, static_cast<std::uint8_t>(SidePanel::Tags));
    }
    if (reveal.page) go_to_finding_page(scope, *reveal.page, reveal.area);
}

}  // namespace

void carry_out_accessibility_action(const AccessibilityScope& scope,
                                    const AccessibilityPanelAction& action) {
    // The chain has no final else, so an action type added to the variant compiles without a
    // branch here and does nothing.
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, checker_action::Fix>) {
                fix_checker_rule(scope, a.rule);
            } else if constexpr (std::is_same_v<A, checker_action::SkipRule>) {
                skip_checker_rule(scope.accessibility, a.rule);
            } else if constexpr (std::is_same_v<A, checker_action::CheckAgain>) {
                run_accessibility_check(scope);
            } else if constexpr (std::is_same_v<A, checker_action::ShowReport>) {
                open_accessibility_report(scope);
            } else if constexpr (std::is_same_v<A, checker_action::OpenOptions>) {
                scope.requests.dialog = DialogKind{Dialog::AccessibilityOptions, 0};
            } else if constexpr (std::is_same_v<A, checker_action::GoToPage>) {
                go_to_finding_page(scope, a.page, a.area);
            } else if constexpr (std::is_same_v<A, checker_action::RevealTag>) {
                reveal_finding_tag(scope, a);
            }
        },
        action);
}

// Unlike CheckAgain, which keeps the skipped rules, this forgets those of the active document
// first, so they are checked anew. Skips of other documents stay.
void start_checking(const AccessibilityScope& scope) {
    if (const DocumentTab* tab = active_document_tab(scope.edits.documents))
        std::erase_if(scope.accessibility.skipped_checker_rules,
                      [&](const auto& pair) { return pair.first == tab->document_id; });
    run_accessibility_check(scope);
}

}  // namespace ts::ui
