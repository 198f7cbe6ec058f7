/*
 * Binds the Export menu's command names to small functions that either open the Export dialog on a
 * given kind or start an office export directly. The number is a template argument, so each table
 * row gets a plain function of its own.
 */
#include "ui/export_ui/export_tool_commands.hpp"

#include <cstdint>

#include "ui/export_ui/export_actions.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

// The Export dialog opened on one of its kinds (ExportKind's numbers).
template <std::uint8_t Kind>
bool export_dialog(ExportRuns&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::Export, Kind};
    return true;
}

template <std::uint8_t Format>
bool export_as(ExportRuns&, const AreaScope& scope, const TargetPages&) {
    export_document_as(scope, Format);
    return true;
}

constexpr AreaCommand<ExportRuns> kExportToolCommands[] = {
    {"export.image", export_dialog<0>},
    {"export.text", export_dialog<1>},
    {"export.all_images", export_dialog<2>},
    {"export.docx", export_as<0>},
    {"export.pptx", export_as<1>},
    {"export.html", export_as<2>},
    {"export.rtf", export_as<3>},
};

}  // namespace

// The table is a constant with static lifetime, so the span stays valid for the whole run.
std::span<const AreaCommand<ExportRuns>> export_tool_commands() { return kExportToolCommands; }

}  // namespace ts::ui
