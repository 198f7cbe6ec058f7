#pragma once
// What the rest of the program needs to know about an XFA form without
// reading its XML: whether there is one and in which state, and the record
// the last layout left in the AcroForm (/TSXfaLayout).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::xfa {

struct XfaFormFlags {
    bool needs_rendering = false;  // the catalog's or the AcroForm's /NeedsRendering is true
    bool has_fields = false;       // the AcroForm's /Fields is a non-empty array
    bool laid_out = false;         // the AcroForm holds /TSXfaLayout

    friend bool operator==(const XfaFormFlags&, const XfaFormFlags&) = default;
};

struct XfaLayoutInfo {
    std::vector<std::string> warnings;  // read back: at most 100
    std::uint64_t pages = 0;            // read back: 0..100,000
    std::uint64_t fields = 0;           // read back: 0..1,000,000
    std::uint64_t xdp_bytes = 0;        // not stored; 0 when read back
};

// Nothing when the document is not an XFA form (no /XFA in its AcroForm).
std::optional<XfaFormFlags> xfa_form_flags(const cos::Document& document);

// Nothing when the document holds no readable layout record.
std::optional<XfaLayoutInfo> read_xfa_layout_warnings(const cos::Document& document);

}  // namespace ts::xfa
