#pragma once
// The lines shown to the user after the XFA was taken out of a form.
#include <string>
#include <vector>

#include "xfa/remove_xfa.hpp"

namespace ts::xfa {

std::vector<std::string> xfa_removal_report(const XfaRemovalReport& report);

}  // namespace ts::xfa
