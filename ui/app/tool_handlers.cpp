// The handlers of the tool commands that still run over the App: importing
// and exporting comment and form data, merging data files into a form and
// adding a picture (the other tools are beside it).
#include "ui/app/tool_handlers.hpp"

#include <array>

#include "ui/app/app.hpp"
#include "ui/export_ui/export_actions.hpp"
#include "ui/editing/image_picks.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/handlers.hpp"
#include "ui/comments/measure_tool.hpp"
#include "ui/comments/text_markups.hpp"
#include "ui/dialogs/property_outcomes.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/fill_sign/fill_sign_state.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/js_ui/script_requests.hpp"
#include "ui/prepare/form_tools.hpp"
#include "ui/sign_ui/signature_capture_area.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

bool import_data(App& app, const TargetPages&) {
    pick_data_to_import(area_scope(app));
    return true;
}

template <bool Comments>
bool export_data(App& app, const TargetPages&) {
    export_comment_or_form_data(area_scope(app), Comments, !Comments);
    return true;
}

bool merge_data(App& app, const TargetPages&) {
    pick_data_files_to_merge(area_scope(app));
    return true;
}

bool add_image(App& app, const TargetPages&) {
    pick_image_to_add(area_scope(app));
    return true;
}

constexpr auto kHandlers = std::to_array<Handler>({
    {"comment.import", import_data},
    {"comment.export", export_data<true>},
    {"form.import_data", import_data},
    {"form.export_data", export_data<false>},
    {"form.merge_data", merge_data},
    {"edit.image", add_image},
});

}  // namespace

std::span<const Handler> tool_handlers() { return kHandlers; }

}  // namespace ts::ui
