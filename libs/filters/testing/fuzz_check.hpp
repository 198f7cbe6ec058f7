#pragma once
// For the fuzz targets: what every decoder keeps to whatever its input is.
// Output stays within the limit and a limit failure leaves no partial output.
#include <cstdlib>

#include "filters/types.hpp"

namespace ts::filters::testing {

// Small enough that hostile input reaches the limit quickly.
inline constexpr std::size_t kFuzzLimit = 1 << 20;

inline void check_step(const StepResult& result, std::size_t limit = kFuzzLimit) {
    if (result) {
        if (result->size() > limit) std::abort();
        return;
    }
    const auto& failure = result.error();
    if (failure.partial.size() > limit) std::abort();
    if (failure.error.kind == FilterError::Kind::LimitExceeded && !failure.partial.empty()) {
        std::abort();
    }
    if (failure.error.message().empty()) std::abort();
}

}  // namespace ts::filters::testing
