/*
 * Carries out a pressed button's action by handing it to the rest of the app: form clearing
 * becomes the tab's pending edit, printing a queued command, page moves a change of the tab's
 * view, and addresses and scripts go to their own handlers. An alert or a submit only shows text
 * in the notice. The choice is made by visiting the action's variant, and kinds without a handler
 * are just logged.
 */
#include "ui/forms/button_actions.hpp"

#include <algorithm>
#include <string>

#include "base/log.hpp"
#include "base/overloaded.hpp"
#include "engine/document_edit.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/js_ui/script_requests.hpp"
#include "ui/links/document_address.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// An action's field name is the partial name of a field or of one of its
// parents: it names the field itself and every field below it.
bool names_field(std::string_view name, std::string_view full) {
    // An empty string is found at every position and would match beside a doubled or trailing dot.
    if (name.empty()) return false;
    // The first hit may lie inside a longer part, so the search goes on: "art" in "part.art" is
    // rejected at 1, where a "p" precedes it, and accepted at 5.
    for (std::size_t at = full.find(name); at != std::string_view::npos;
         at = full.find(name, at + 1)) {
        const bool starts = at == 0 || full[at - 1] == '.';
        const std::size_t end = at + name.size();
        const bool ends = end == full.size() || full[end] == '.';
        if (starts && ends) return true;
    }
    return false;
}

void run_named(Requests& requests, DocumentTab& tab, std::string_view name) {
    const std::uint64_t count = tab.view.page_count;
    if (name == "NextPage") {
        step_page(tab.view, true);
    } else if (name == "PrevPage") {
        step_page(tab.view, false);
    } else if (name == "FirstPage") {
        go_to_page(tab.view, 0);
    } else if (name == "LastPage") {
        // The count is unsigned, so without this test an empty document would wrap to a huge page
        // index.
        if (count > 0) go_to_page(tab.view, count - 1);
    } else if (name == "Print") {
        requests.queued_commands.push_back({"print.dialog", true, tab.document_id});
    } else {
        base::logf(base::LogLevel::debug, "forms", "button named action {} not run", name);
    }
}

}  // namespace

std::optional<std::vector<std::string>> reset_form_names(
    const forms::ButtonAction::ResetForm& reset, std::span<const forms::FormField> fields) {
    // Decided before `exclude` is looked at, so an excluding action with no names also means every
    // field.
    if (reset.fields.empty()) return std::nullopt;
    std::vector<std::string> names;
    for (const forms::FormField& field : fields) {
        const bool listed = std::ranges::any_of(
            reset.fields, [&](const std::string& name) { return names_field(name, field.name); });
        // Keeps listed fields, or with `exclude` the unlisted ones: for the name "a" and fields
        // "a.x" and "b" the result is "a.x", or "b" when excluding. Fields sharing a full name are
        // entered once.
        if (listed != reset.exclude && std::ranges::find(names, field.name) == names.end())
            names.push_back(field.name);
    }
    return names;
}

void run_button_action(const EditScope& scope, Requests& requests, std::size_t tab_index,
                       std::string_view field, const forms::ButtonAction& action) {
    if (tab_index >= scope.documents.tabs.size()) return;
    DocumentTab& tab = scope.documents.tabs[tab_index];
    // May be null; only the reset branch uses it, and it checks first.
    const engine::Session* session = session_of(scope.documents, tab.document_id);
    using B = forms::ButtonAction;
    // An exact overload wins over the generic one at the end, so an action kind added later still
    // compiles without a handler and ends up in the log.
    std::visit(
        base::Overloaded{
            [&](const B::ResetForm& reset) {
                if (!session || !session->form_fields) return;
                std::optional<std::vector<std::string>> names =
                    reset_form_names(reset, *session->form_fields);
                // An empty list means nothing matched and leaves the pending edit alone, unlike no
                // list, which goes on to clear every field.
                if (names && names->empty()) return;
                tab.pending_edit = engine::edits::ClearForm{std::move(names)};
            },
            [&](const B::Named& named) { run_named(requests, tab, named.name); },
            [&](const B::Uri& uri) {
                check_document_address(requests, scope.notice, uri.uri, LinkSource::Button);
            },
            [&](const B::GoToPage& go) {
                // The target page comes from the action and may lie past the end; such a jump is
                // ignored.
                if (go.page < tab.view.page_count) go_to_page(tab.view, go.page);
            },
            [&](const B::Alert& alert) { set_notice_text(scope.notice, alert.message); },
            [&](const B::SubmitForm& submit) {
                set_status_message(scope.notice,
                                   "The form asks to be submitted to {u}; Tessolan doesn't "
                                   "send form data. Save the document to keep your entries.",
                                   {{"u", submit.target}});
            },
            [&](const B::JavaScript&) { run_field_script_action(scope, tab.document_id, field); },
            [&](const auto&) {
                // Showing and hiding fields, layers and button pictures have
                // no road from the page yet.
                base::logf(base::LogLevel::debug, "forms", "button action of {} not run", field);
            },
        },
        action.value);
}

}  // namespace ts::ui
