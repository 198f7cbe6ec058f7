#pragma once
// The invisible text layer over a scanned page: each recognized word set in
// Helvetica at size 1, stretched over its box, in text render mode 3.
#include <string>
#include <vector>

#include "cos/object.hpp"

namespace ts::ocr {

// A recognized word placed in page user space: the box is the
// parallelogram origin, origin + baseline, origin + up, origin + baseline + up.
struct PlacedWord {
    std::string text;
    double origin_x = 0, origin_y = 0;
    double baseline_x = 0, baseline_y = 0;
    double up_x = 0, up_y = 0;
    friend bool operator==(const PlacedWord&, const PlacedWord&) = default;
};

// The content stream, marked "OCR", naming the font resource TSHelv. Words
// without width or height are left out.
cos::Bytes ocr_text_layer(const std::vector<PlacedWord>& words);

// A number as the layer writes it: four decimals at most, no trailing
// zeros, never "-0".
std::string layer_number(double value);

}  // namespace ts::ocr
