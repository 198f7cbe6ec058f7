#pragma once
// Text recognition's record in the program, the records a run works on
// gathered from the scope, and the Recognize Text dialog with the run its
// "Recognize text" starts once the dialog has closed.
#include <span>

#include "ui/ocr_ui/ocr_options.hpp"
#include "ui/ocr_ui/ocr_run.hpp"
#include "ui/ocr_ui/ocr_runs.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct Recognition {
    OcrOptions options;  // the Recognize Text dialog's choices
    OcrRuns runs;
    bool text_confirmed = false;  // the dialog's "Recognize text" of this frame
};

OcrScope ocr_scope(Recognition& recognition, const AreaScope& scope);

std::span<const DialogEntry<Recognition>> recognition_dialogs();

}  // namespace ts::ui
