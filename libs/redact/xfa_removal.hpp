#pragma once
// Applying marks takes the XFA out of an XFA form, since its packets hold the
// field values again where no mark reaches them. The XFA library sits above
// this one, so the caller hands its two services in.
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::redact {

struct XfaRemoval {
    // Whether the AcroForm holds an /XFA entry.
    std::function<bool(const cos::Document&)> is_xfa_form;
    // The names of the packets taken out, or the reason the removal failed.
    std::function<std::expected<std::vector<std::string>, std::string>(cos::Document&)> remove;
};

}  // namespace ts::redact
