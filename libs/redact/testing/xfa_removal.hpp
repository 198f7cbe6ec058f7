#pragma once
// The XFA library's removal as the engine hands it to applying marks.
#include "redact/xfa_removal.hpp"
#include "xfa/form_state.hpp"
#include "xfa/remove_xfa.hpp"

namespace ts::redact::testing {

inline XfaRemoval xfa_removal() {
    return {[](const cos::Document& document) { return xfa::xfa_form_flags(document).has_value(); },
            [](cos::Document& document) -> std::expected<std::vector<std::string>, std::string> {
                auto removed = xfa::remove_xfa(document);
                if (!removed) return std::unexpected(removed.error().message());
                return std::move(removed->packet_names);
            }};
}

}  // namespace ts::redact::testing
