#pragma once
// What the text recognition runs and the export tool work on, taken from
// the App.
#include "ui/export_ui/export_tool.hpp"
#include "ui/ocr_ui/ocr_files.hpp"
#include "ui/ocr_ui/ocr_run.hpp"

namespace ts::ui {

struct App;

OcrScope ocr_scope(App& app);
ExportScope export_scope(App& app);

}  // namespace ts::ui
