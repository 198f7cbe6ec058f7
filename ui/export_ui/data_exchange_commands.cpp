/*
 * Binds the import, export and merge command ids to thin adapters over the file-dialog actions;
 * the adapters ignore the runs and target pages.
 */
#include "ui/export_ui/data_exchange_commands.hpp"

#include "ui/export_ui/export_actions.hpp"

namespace ts::ui {

namespace {

// True is returned once the action was called, even if it ended in a notice.
bool import_data(ExportRuns&, const AreaScope& scope, const TargetPages&) {
    pick_data_to_import(scope);
    return true;
}

// Exactly one kind is exported: true passes (true, false), false passes (false, true).
template <bool Comments>
bool export_data(ExportRuns&, const AreaScope& scope, const TargetPages&) {
    export_comment_or_form_data(scope, Comments, !Comments);
    return true;
}

bool merge_data(ExportRuns&, const AreaScope& scope, const TargetPages&) {
    pick_data_files_to_merge(scope);
    return true;
}

constexpr AreaCommand<ExportRuns> kDataExchangeCommands[] = {
    {"comment.import", import_data},
    {"comment.export", export_data<true>},
    {"form.import_data", import_data},
    {"form.export_data", export_data<false>},
    {"form.merge_data", merge_data},
};

}  // namespace

std::span<const AreaCommand<ExportRuns>> data_exchange_commands() { return kDataExchangeCommands; }

}  // namespace ts::ui
