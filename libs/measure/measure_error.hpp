#pragma once
// The measurement library's error: an annotation failure passed on, or one
// of the library's own English texts.
#include <expected>
#include <string>
#include <variant>

#include "annot/annot_error.hpp"

namespace ts::measure {

struct MeasureError {
    std::variant<annot::AnnotError, std::string> value;

    static MeasureError message(std::string text) { return {std::move(text)}; }
    std::string text() const;
};

template <class T>
using Measured = std::expected<T, MeasureError>;

std::string fmt_measure_error(const MeasureError& error);

inline std::unexpected<MeasureError> measure_failure(std::string text) {
    return std::unexpected(MeasureError::message(std::move(text)));
}

inline constexpr const char* kGeometryMessage =
    "measurement geometry must be finite, within 1e9 user units, and have at most 2048 vertices";

}  // namespace ts::measure
