#include "ui/app/recognition_scopes.hpp"

#include "ui/app/app.hpp"

namespace ts::ui {

OcrScope ocr_scope(App& app) {
    return {edit_scope(app), app.ocr_options, app.ocr_runs, app.transfers};
}

ExportScope export_scope(App& app) { return {app.export_runs, app.notice, app.gui_context}; }

}  // namespace ts::ui
