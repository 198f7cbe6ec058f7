#pragma once
// Undoing the TIFF (2) and PNG (10 to 15) predictors after Flate or LZW.
#include <string_view>

#include "filters/types.hpp"

namespace ts::filters {

// Uses the predictor parameters of `params` (its kind is ignored); failures
// are reported under `filter_name`, the step that applies the predictor.
StepResult apply_predictor(const FilterSpec& params, Bytes data, std::string_view filter_name);

}  // namespace ts::filters
