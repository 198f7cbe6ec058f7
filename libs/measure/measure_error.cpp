/*
 * Gives an error's text by visiting its variant: an annotation error supplies its own message, and
 * a plain string is returned as it stands.
 */
#include "measure/measure_error.hpp"

#include "base/overloaded.hpp"

namespace ts::measure {

std::string MeasureError::text() const {
    return std::visit(base::Overloaded{[](const annot::AnnotError& e) { return e.message(); },
                                       [](const std::string& s) { return s; }},
                      value);
}

std::string fmt_measure_error(const MeasureError& error) { return error.text(); }

}  // namespace ts::measure
