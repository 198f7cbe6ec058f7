#include "ui/panels/bookmark_op.hpp"

#include <algorithm>

namespace ts::ui {

std::optional<BookmarkOp> bookmark_drop(const engine::OutlinePath& dragged,
                                        const std::optional<engine::OutlinePath>& before,
                                        std::size_t top_count) {
    if (dragged.empty() || (before && before->empty())) return std::nullopt;
    const engine::OutlinePath parent(dragged.begin(), dragged.end() - 1);
    const engine::OutlinePath to_parent =
        before ? engine::OutlinePath(before->begin(), before->end() - 1) : engine::OutlinePath{};
    std::uint64_t index = before ? before->back() : top_count;
    // Onto itself or into its own branch.
    if (before && std::ranges::mismatch(dragged, *before).in1 == dragged.end()) return std::nullopt;
    // Its own place among the same siblings is given up first.
    if (to_parent == parent && index > dragged.back()) --index;
    if (to_parent == parent && index == dragged.back()) return std::nullopt;
    return BookmarkOp{BookmarkOp::Kind::Move, dragged, {}, to_parent, index};
}

}  // namespace ts::ui
