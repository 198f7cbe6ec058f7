#pragma once
// The names of the packets an /XFA entry holds, and the objects that go
// with them when the XFA is taken out.
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::xfa {

struct XfaPacketObjects {
    std::vector<std::string> names;
    std::vector<cos::Reference> objects;  // to delete
};

// `entry` is the AcroForm's /XFA value as it stands there.
XfaPacketObjects xfa_packet_objects(const cos::Document& document, const cos::Object& entry);

}  // namespace ts::xfa
