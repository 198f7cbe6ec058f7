#pragma once
// Taking the XFA out of a form: the pages, fields, values and widgets stay;
// the packets, the keys that ask for XFA rendering, the private keys the
// layout left and the usage rights (which a change voids anyway) go.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "xfa/datasets.hpp"
#include "xfa/som_path.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

struct XfaRemovalReport {
    // Non-blank data values no laid-out field showed; none when the
    // packets, the datasets or the template could not be read.
    std::optional<std::uint64_t> values_not_shown;
    std::vector<std::string> packet_names;
    std::vector<std::string> layout_warnings;  // stored with the last layout
    std::uint64_t script_buttons = 0;          // dictionaries that carried /TSXfaClick
    std::uint64_t image_fields = 0;            // dictionaries that carried /TSXfaImage
    std::uint64_t field_keys_removed = 0;
    bool usage_rights_removed = false;

    friend bool operator==(const XfaRemovalReport&, const XfaRemovalReport&) = default;
};

// A document that is no XFA form gives the empty report, unchanged. The
// document is changed in place; on failure (a field rewritten meanwhile
// into something that is not a dictionary) the fields rewritten before it
// stay so: run it on a copy.
std::expected<XfaRemovalReport, XfaError> remove_xfa(cos::Document& document);

// A set of data paths, each written as one text.
using DataPathSet = std::unordered_set<std::string>;
std::string data_path_key(const std::vector<SomSegment>& path);

// Adds to `counter` the non-blank leaf values below `node` whose data path
// (`path` extended by theirs) is not in `shown`; 65 levels at most.
void count_unshown_values(const XfaDataNode& node, const DataPathSet& shown,
                          std::vector<SomSegment>& path, std::uint64_t& counter, std::size_t depth);

}  // namespace ts::xfa
