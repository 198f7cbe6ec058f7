#pragma once
// Presence and access changes made by form scripts, kept per SOM path and
// stored in the AcroForm dictionary under TSXfaOverrides, so that every
// layout and the next opening see them.
#include <expected>
#include <map>
#include <string>

#include "cos/document.hpp"
#include "xfa/template_model.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

struct XfaOverrides {
    std::map<std::string, std::string> presence;  // keys in byte order
    std::map<std::string, std::string> access;
    bool empty() const { return presence.empty() && access.empty(); }
    friend bool operator==(const XfaOverrides&, const XfaOverrides&) = default;
};

inline constexpr std::size_t kMaxStoredOverrides = 10'000;  // per map

// Empty when none are stored or they cannot be read. Never fails.
XfaOverrides read_xfa_overrides(const cos::Document& document);
// Removes the entry when both maps are empty. A document without a catalog
// or AcroForm is left alone.
std::expected<void, XfaError> write_xfa_overrides(cos::Document& document,
                                                  const XfaOverrides& overrides);
// A copy of the template with the overrides laid onto its nodes.
XfaTemplate apply_xfa_overrides(const XfaTemplate& form_template, const XfaOverrides& overrides);

XfaPresence presence_from_text(std::string_view text);
XfaAccess access_from_text(std::string_view text);

}  // namespace ts::xfa
