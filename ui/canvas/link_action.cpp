/*
 * Describes a link's action for the user and carries it out as far as the view can. Both link_tip
 * and follow_link visit the action's variant with one handler per kind and no catch-all, so a new
 * kind does not compile until both handle it. Texts leave as DisplayText, which keeps translatable
 * source texts apart from strings of the document.
 */
#include "ui/canvas/link_action.hpp"

#include "base/overloaded.hpp"

namespace ts::ui {

namespace {

// The values travel beside the text and are not filled in yet, so the text can be translated with
// its placeholders in place.
DisplayText translated(std::string text,
                       std::vector<std::pair<std::string, std::string>> values = {}) {
    return {std::move(text), true, std::move(values)};
}

DisplayText as_is(std::string text) { return {std::move(text), false, {}}; }

DisplayText unsupported_notice(const std::string& action_type) {
    return translated("This PDF uses the unsupported {s} action.", {{"s", action_type}});
}

}  // namespace

DisplayText link_tip(const LinkAction& action, std::span<const PageInfo> pages) {
    return std::visit(
        base::Overloaded{
            [&](const LinkAction::GoToPage& a) {
                // Stays "?" for a target past the last page. Page indices count from 0, so index 1
                // without a label reads "2", while a page labelled "iv" reads "iv".
                std::string label = "?";
                if (a.page < pages.size())
                    label = pages[a.page].label.empty() ? std::to_string(a.page + 1)
                                                        : pages[a.page].label;
                return translated("Go to page {p}", {{"p", label}});
            },
            [](const LinkAction::Uri& a) { return as_is(a.address); },
            [](const LinkAction::SetLayers&) { return translated("Set layer visibility"); },
            [](const LinkAction::GoToFile& a) { return as_is(a.file); },
            [](const LinkAction::Unsupported& a) {
                return translated("{s} action", {{"s", a.action_type}});
            },
        },
        action.kind);
}

LinkOutcome follow_link(ViewState& view, const LinkAction& action,
                        std::span<const PageInfo> pages) {
    return std::visit(base::Overloaded{
                          [&](const LinkAction::GoToPage& a) -> LinkOutcome {
                              // The page is not checked here: with four pages, target 99 ends on
                              // index 3.
                              go_to_destination(view, a.page, a.destination, pages);
                              return LinkFollowed{};
                          },
                          [](const LinkAction::Uri& a) -> LinkOutcome { return a; },
                          [](const LinkAction::SetLayers& a) -> LinkOutcome { return a; },
                          [](const LinkAction::GoToFile& a) -> LinkOutcome { return a; },
                          [](const LinkAction::Unsupported& a) -> LinkOutcome {
                              return unsupported_notice(a.action_type);
                          },
                      },
                      action.kind);
}

}  // namespace ts::ui
