/*
 * Finds the bookmarks whose folded title contains a search key, together with all their ancestors.
 * bookmark_match_set walks the outline once and stores a mark and a subtree size per node in
 * preorder; contains uses the sizes to turn a path into an index. The key must come from
 * bookmark_search_key, since titles are folded the same way.
 */
#include "ui/panels/bookmark_matches.hpp"

#include <string>

#include "base/white_space.hpp"
#include "text/text_queries.hpp"

namespace ts::ui {

namespace {

struct Visit {
    const inspect::OutlineNode* node;
    std::size_t order;
    std::size_t next_child = 0;
    bool child_kept = false;
};

}  // namespace

// For a[a0 a1] b[b0] the sizes are 3 1 1 2 1. Path {1, 0} skips a's 3 nodes to reach b at 3, then
// b0 at 4. An empty path or one that leads nowhere gives false.
bool BookmarkMatchSet::contains(std::span<const std::size_t> path) const {
    std::size_t first = 0;  // order of the first node at this level
    std::size_t end = marked_.size();
    std::size_t node = 0;
    for (const std::size_t position : path) {
        node = first;
        for (std::size_t i = 0; i < position && node < end; ++i) node += subtree_[node];
        if (node >= end) return false;
        first = node + 1;
        end = node + subtree_[node];
    }
    return !path.empty() && marked_[node];
}

BookmarkMatchSet bookmark_match_set(std::span<const inspect::OutlineNode> roots,
                                    std::string_view key) {
    BookmarkMatchSet set;
    if (key.empty()) return set;
    std::vector<Visit> stack;
    const auto enter = [&](const inspect::OutlineNode& node) {
        stack.push_back({&node, set.marked_.size()});
        set.marked_.push_back(false);
        set.subtree_.push_back(1);
    };
    for (const inspect::OutlineNode& root : roots) {
        enter(root);
        while (!stack.empty()) {
            Visit& top = stack.back();
            if (top.next_child < top.node->children.size()) {
                // Pushing may move the stack's storage and leave top dangling, so the loop starts
                // over at once.
                enter(top.node->children[top.next_child++]);
                continue;
            }
            const bool kept =
                top.child_kept || text::fold_case(top.node->title).find(key) != std::string::npos;
            set.marked_[top.order] = kept;
            // All descendants have been entered by now, so the difference is the subtree's size,
            // the node included.
            set.subtree_[top.order] = set.marked_.size() - top.order;
            stack.pop_back();
            if (kept) {
                set.any_ = true;
                if (!stack.empty()) stack.back().child_kept = true;
            }
        }
    }
    return set;
}

std::string bookmark_search_key(std::string_view text) {
    return text::fold_case(base::trim_white_space(text));
}

}  // namespace ts::ui
