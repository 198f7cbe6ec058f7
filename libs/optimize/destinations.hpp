#pragma once
// The destination clean-up passes: links and bookmarks that lead nowhere,
// and named destinations that nothing uses.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cos/document.hpp"

namespace ts::optimize {

// Name trees are read this many levels below the root; an outline is
// examined for at most this many distinct bookmarks.
inline constexpr std::size_t kMaxNameTreeDepth = 64;
inline constexpr std::size_t kMaxBookmarks = 100'000;

using NameSet = std::unordered_set<std::string>;

struct PageSet {
    std::set<cos::Reference> ids;
    std::size_t count = 0;
};

struct LinkCleanup {
    std::uint64_t links_removed = 0;
    std::uint64_t bookmarks_cleared = 0;
};

// The destination of a link annotation or bookmark: its /Dest, else the /D
// of a /GoTo action.
std::optional<cos::Object> item_destination(const cos::Document& document,
                                            const cos::Dictionary& item);

bool destination_is_valid(const cos::Object& destination, const PageSet& pages,
                          const NameSet& names);

// The bytes of a string or a name.
std::optional<std::string> destination_name_bytes(const cos::Object& object);

// The /Dests entry of the catalog's name dictionary.
std::optional<cos::Object> name_dictionary_dests(const cos::Document& document,
                                                 const cos::Dictionary& catalog);

using NameTreePair = std::pair<std::string, cos::Object>;

// The pairs of a name tree, breadth first.
std::vector<NameTreePair> collect_name_tree(const cos::Document& document, const cos::Object& root);

// Adds the destination names that `object` and the values written inside it
// use; references are not followed.
void collect_used_destination_names(const cos::Object& object, NameSet& used);

cos::PdfResult<LinkCleanup> remove_invalid_links_and_bookmarks(
    cos::Document& document, std::span<const cos::Reference> pages);

cos::PdfResult<std::uint64_t> remove_unreferenced_named_destinations(cos::Document& document);

}  // namespace ts::optimize
