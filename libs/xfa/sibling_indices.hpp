#pragma once
// The occurrence index of each child among its same-named siblings (the
// bracketed index of a SOM path), and the address of a launchURL call.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "xfa/template_model.hpp"

namespace ts::xfa {

// Earlier siblings with the same name, byte for byte; 0 for unnamed ones.
std::vector<std::uint64_t> same_name_indices(std::span<const XfaNode> children);
std::vector<std::uint64_t> same_name_indices(std::span<const XfaField> fields);

// Where the first "launchURL(" begins; case-sensitive.
std::optional<std::size_t> find_launch_call(std::string_view script);

struct QuoteOffset {
    bool found = false;
    std::size_t offset = 0;  // the text's length when none was found
};
// The first apostrophe or double quote.
QuoteOffset offset_of_first_quote(std::string_view text);

}  // namespace ts::xfa
