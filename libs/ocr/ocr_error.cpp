/*
 * Turns whichever alternative an OcrError holds into one line of text. The visitor handles each
 * alternative by its type, so one added to the variant does not compile until it is given a text
 * here.
 */
#include "ocr/ocr_error.hpp"

#include "base/overloaded.hpp"

namespace ts::ocr {

std::string ocr_error_text(const OcrError& error) {
    return std::visit(
        base::Overloaded{
            [](const OcrError::ModelsMissing&) -> std::string {
                return "the text recognition models are not installed (reinstall Tessolan, or "
                       "set TESSOLAN_MODELS to the folder that holds them)";
            },
            [](const OcrError::Load& e) { return "loading " + e.what + ": " + e.error; },
            [](const OcrError::Recognition& e) { return "text recognition failed: " + e.error; },
            [](const OcrError::EmptyImage&) -> std::string { return "the image is empty"; },
        },
        error.value);
}

}  // namespace ts::ocr
