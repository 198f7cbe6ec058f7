#pragma once
// Taking stock of the hidden information a document holds, one count per
// kind, without changing the document.
#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "redact/hidden_info_kind.hpp"

namespace ts::redact {

// A damaged outline whose links point back is walked once per item, and
// never past this many items in all.
inline constexpr std::uint64_t kMaxOutlineItems = 1'000'000;
inline constexpr std::uint64_t kMaxOutlineChain = 100'000;
inline constexpr std::uint32_t kMaxOutlineDepth = 64;
inline constexpr std::uint32_t kMaxNameTreeDepth = 32;

// Nine records, one per kind in kind order; it never fails: what cannot be
// read counts 0.
std::vector<HiddenInfoCount> find_hidden_information(const cos::Document& document);

// The items of the chain starting at `first` (depth 0 for the top level)
// and everything below them; each item counts once.
std::uint64_t count_outline_items(const cos::Document& document, const cos::Object* first,
                                  std::uint32_t depth);

// The name and value pairs of a name-tree node and its kids; each node
// counts once.
std::uint64_t count_name_tree_entries(const cos::Document& document, const cos::Dictionary& node,
                                      std::uint32_t depth);

}  // namespace ts::redact
