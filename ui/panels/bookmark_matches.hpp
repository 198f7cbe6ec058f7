#pragma once
// The bookmarks a search key keeps in the Bookmarks tab: those whose folded
// title holds the key, and every ancestor of one.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "inspect/summary.hpp"

namespace ts::ui {

// Nodes are numbered in document (pre-)order; a node's path is its list of
// child positions from the top level down.
class BookmarkMatchSet {
  public:
    bool empty() const { return !any_; }
    // Whether the node at `path` is kept; false for a path that names none.
    bool contains(std::span<const std::size_t> path) const;
    // The same by the node's number in document order.
    bool contains_at(std::size_t order) const { return order < marked_.size() && marked_[order]; }

  private:
    friend BookmarkMatchSet bookmark_match_set(std::span<const inspect::OutlineNode> roots,
                                               std::string_view key);
    std::vector<bool> marked_;
    std::vector<std::size_t> subtree_;  // nodes in each node's subtree, itself included
    bool any_ = false;
};

// One post-order walk: a node is kept when its title matches or a child is
// kept. Empty for an empty key.
BookmarkMatchSet bookmark_match_set(std::span<const inspect::OutlineNode> roots,
                                    std::string_view key);

// The search text trimmed of white space and folded for matching.
std::string bookmark_search_key(std::string_view text);

}  // namespace ts::ui
