#pragma once
// Reading a template `field` element, and the scripts of fields, subforms
// and exclusion groups.
#include <string>
#include <string_view>
#include <vector>

#include "xfa/template_model.hpp"
#include "xfa/xml_reader.hpp"

namespace ts::xfa {

// Never fails; over-long item lists are cut with a warning.
XfaField read_xfa_field(XmlNode field, std::vector<std::string>& warnings);
// The scripts of the first 64 `event` children.
std::vector<XfaScript> read_xfa_events(XmlNode element);
XfaScript read_xfa_script(XmlNode script, std::string label);

}  // namespace ts::xfa
