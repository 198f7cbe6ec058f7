/*
 * Builds the recognition and export scopes from parts of the App's own state.
 */
#include "ui/app/recognition_scopes.hpp"

#include "ui/app/app.hpp"

namespace ts::ui {

OcrScope ocr_scope(App& app) {
    return ocr_scope(app.recognition, area_scope(app));
}

ExportScope export_scope(App& app) { return {app.export_runs, app.notice, app.gui_context}; }

}  // namespace ts::ui
