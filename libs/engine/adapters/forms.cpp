/*
 * Returns an empty field list and a zero omitted count for every document.
 */
#include "engine/adapters/forms.hpp"

namespace ts::engine {

FormFieldRead read_form_fields(const cos::Document&) { return {}; }

}  // namespace ts::engine
