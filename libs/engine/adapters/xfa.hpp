#pragma once
// The form's state, stored layout and template as the engine holds them.
#include "xfa/form_state.hpp"
#include "xfa/template_model.hpp"

namespace ts::engine {

using XfaLayout = xfa::XfaLayoutInfo;

using XfaTemplate = xfa::XfaTemplate;

}  // namespace ts::engine
