#pragma once
// Why text recognition could not start or could not read a picture.
#include <string>
#include <variant>

namespace ts::ocr {

struct OcrError {
    struct ModelsMissing {};
    struct Load {
        std::string what;  // the model file as displayed, or "ocr engine"
        std::string error;
    };
    struct Recognition {
        std::string error;
    };
    struct EmptyImage {};
    std::variant<ModelsMissing, Load, Recognition, EmptyImage> value;
};

std::string ocr_error_text(const OcrError& error);

}  // namespace ts::ocr
