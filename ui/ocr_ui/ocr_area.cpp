/*
 * Binds the Recognize Text dialog to the run it starts. Drawing the dialog can set text_confirmed,
 * and the entry's after_close hook consumes that flag and starts the run on the records that
 * ocr_scope gathers.
 */
#include "ui/ocr_ui/ocr_area.hpp"

#include <utility>

#include "ocr/model_files.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

void recognize_text_dialog(Recognition& recognition, const AreaScope& scope, DialogFrame& frame,
                           ShellContext& context) {
    recognize_text_body(recognition.options, active_page_count(scope.documents),
                        ocr::ocr_models_available(), recognition.text_confirmed, frame,
                        theme_palette(context.imgui()));
}

void start_confirmed_recognition(Recognition& recognition, const AreaScope& scope) {
    // The exchange clears the flag before the run starts, so one confirmation starts one run. A
    // dialog closed without confirming leaves it false and nothing happens.
    if (std::exchange(recognition.text_confirmed, false))
        start_text_recognition(ocr_scope(recognition, scope));
}

constexpr DialogEntry<Recognition> kRecognitionDialogs[] = {
    {.kind = Dialog::RecognizeText,
     .draw = recognize_text_dialog,
     .after_close = start_confirmed_recognition},
};

}  // namespace

OcrScope ocr_scope(Recognition& recognition, const AreaScope& scope) {
    return {scope.edit_scope(), recognition.options, recognition.runs, scope.transfers};
}

std::span<const DialogEntry<Recognition>> recognition_dialogs() { return kRecognitionDialogs; }

}  // namespace ts::ui
