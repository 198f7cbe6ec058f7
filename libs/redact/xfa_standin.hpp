#pragma once
// Stand-in for the XFA layer: whether the form carries XFA, and a removal
// that refuses, so that applying marks to an XFA form changes nothing until
// XFA forms can be taken apart.
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::redact {

// What the XFA layer will tell about an XFA form; nothing is read yet.
struct XfaFormFlags {};

struct XfaRemoval {
    std::vector<std::string> packets;  // the packet names the XFA array held
};

struct XfaError {
    std::string text;
};

// Nothing when the catalog's AcroForm has no /XFA entry.
std::optional<XfaFormFlags> xfa_form_flags(const cos::Document& document);

std::expected<XfaRemoval, XfaError> remove_xfa(cos::Document& document);

}  // namespace ts::redact
