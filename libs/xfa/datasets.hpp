#pragma once
// The data of an XFA form: the tree under the datasets packet's `data`
// element, names and texts only. Parsing is lenient: unreadable text or no
// data gives no tree.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::xfa {

struct XfaDataNode {
    std::string name;  // local name, without prefix
    // Character data of the element and the leading text of each child
    // element, in order; comments give nothing.
    std::string text;
    std::vector<XfaDataNode> children;
};

inline constexpr std::size_t kDatasetsNodeLimit = 1'000'000;

// `text` is the whole XDP text or a datasets packet alone; of an XDP text
// only the datasets packet is read.
std::optional<XfaDataNode> parse_xfa_datasets(std::string_view text);

}  // namespace ts::xfa
