/*
 * Answers control requests by driving the App through its command table, launch options, file
 * opening and docking. Success is a small JSON object and refusal a text the client can show. The
 * functions called here mostly report through the App's state, so running a command and opening a
 * file compare that state before and after the call to work out the answer.
 */
#include "ui/app/control/control_commands.hpp"

#include <fmt/format.h>

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/launch_options.hpp"
#include "ui/automation/control_params.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/docking/dock_request.hpp"
#include "ui/editing/copy_selection.hpp"
#include "ui/editing/state_texts.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/settings/json_tree.hpp"

namespace ts::ui {

namespace {

// run_control_command recognizes a fault by this opening of the notice, so a fault worded
// differently would be answered as a success.
constexpr std::string_view kCommandFault = "That didn't work";

}  // namespace

nlohmann::json list_control_commands(const App& app) {
    nlohmann::json commands = nlohmann::json::array();
    for (const CommandEntry& entry : command_table()) {
        // Menu and shortcut start as null, so each table row has the same keys even when the
        // command has neither.
        nlohmann::json row = {{"enabled", can_run_command(app.documents, app.combine, entry,
                                                          edit_image_selected(app.documents))},
                              {"id", entry.id},
                              {"label", entry.label},
                              {"menu", nullptr},
                              {"shortcut", nullptr}};
        if (entry.menu) row["menu"] = *entry.menu;
        if (entry.shortcut)
            row["shortcut"] = shortcut_text(ImGui::GetCurrentContext(), *entry.shortcut);
        commands.push_back(std::move(row));
    }
    // Docking is run from a JSON request and not through the command table, so its row is added by
    // hand.
    commands.push_back({{"enabled", true},
                        {"id", "ui.dock"},
                        {"label", "Arrange Panel"},
                        {"params",
                         "action, or operation/panel; move: target/zone/before; "
                         "float/moveFloating: rect; resizeSplit: path/size; setStackOpen: open; "
                         "resizeStack: height"}});
    return {{"commands", std::move(commands)}};
}

ControlAnswer run_control_command(App& app, std::string_view id) {
    const CommandEntry* entry = find_command(id);
    if (entry == nullptr)
        return std::unexpected(
            fmt::format("unknown command {} (see ui.commands)", quoted_text(id)));
    if (!can_run_command(app.documents, app.combine, *entry, edit_image_selected(app.documents)))
        return std::unexpected(fmt::format("{} is disabled right now", id));
    // This is a copy because the command may replace the notice; a reference would compare the new
    // notice with itself.
    const std::optional<std::string> before = app.notice.notice;
    invoke_command(app, entry->id);
    // A fault inside the command leaves its notice; the client hears it too
    // instead of a success.
    const std::optional<std::string>& after = app.notice.notice;
    if (after && after != before && after->starts_with(kCommandFault))
        return std::unexpected(*after);
    return nlohmann::json{{"ran", id}};
}

ControlAnswer set_control_option(App& app, const std::string& key, const std::string& value) {
    // A returned text is the refusal; no value means the option was applied.
    if (auto refused =
            apply_launch_option(area_scope(app), launch_option_records(app), key, value))
        return std::unexpected(std::move(*refused));
    return nlohmann::json{{"set", key}, {"value", value}};
}

ControlAnswer open_control_file(App& app, const std::string& path) {
    // The count is taken before opening, since a higher count afterwards is what shows that a tab
    // was added.
    const std::size_t tabs = app.documents.tabs.size();
    open_paths(area_scope(app), path);
    const bool password_prompt = app.requests.password_request.has_value();
    if (app.documents.tabs.size() > tabs || password_prompt)
        return nlohmann::json{{"open", path}, {"password_prompt", password_prompt}};
    // A file still being opened has no tab yet, so it is answered as accepted and pending, not as
    // opened. This comes before the notice check, so a notice doesn't turn a pending open into a
    // failure.
    for (const PendingOpen& pending : app.opening.pending_opens) {
        if (pending.path == path) return nlohmann::json{{"accepted", path}, {"pending", true}};
    }
    if (app.notice.notice) return std::unexpected(*app.notice.notice);
    return std::unexpected(fmt::format("couldn't open {}", path));
}

ControlAnswer run_dock_request(App& app, bool reset, const nlohmann::json& request) {
    // The request is written out as text and parsed again, because the docking code takes the
    // settings' own JSON tree and not the library's type.
    auto tree = parse_json_tree(param_json_text(request));
    if (!tree) return std::unexpected(std::string("the docking request could not be read"));
    return apply_dock_request_json(app.workspace, app.docking, reset, *tree);
}

}  // namespace ts::ui
