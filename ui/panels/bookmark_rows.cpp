/*
 * Turns the outline tree into a flat list of the rows that show, each pointing back to its
 * parent's row, and keeps their heights between frames. update_bookmark_rows compares the new
 * source and look with the kept ones, drops what no longer holds and rebuilds only when something
 * changed. Measured heights are stored by document order, not by row, so they survive rebuilds
 * that hide, show or filter rows. Positions are stale after record_bookmark_height until the
 * column is restacked.
 */
#include "ui/panels/bookmark_rows.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

// Nodes in each node's subtree by document order, without recursion.
std::vector<std::size_t> outline_subtree_sizes(std::span<const inspect::OutlineNode> outline) {
    // Sizes are pushed in pre-order, so a node's slot is its document order. A root with two
    // children, the first having one child of its own, gives [4, 2, 1, 1].
    std::vector<std::size_t> sizes;
    struct Visit {
        const inspect::OutlineNode* node;
        std::size_t order;
        std::size_t next_child = 0;
    };
    std::vector<Visit> stack;
    for (const inspect::OutlineNode& root : outline) {
        stack.push_back({&root, sizes.size()});
        sizes.push_back(1);
        while (!stack.empty()) {
            Visit& top = stack.back();
            if (top.next_child < top.node->children.size()) {
                const inspect::OutlineNode* child = &top.node->children[top.next_child++];
                stack.push_back({child, sizes.size()});
                sizes.push_back(1);
                continue;
            }
            // A popped node's own size is final, as its children have been added to it, so it can
            // now be added to its parent's.
            const std::size_t done = top.order;
            stack.pop_back();
            if (!stack.empty()) sizes[stack.back().order] += sizes[done];
        }
    }
    return sizes;
}

void restack_bookmark_rows(BookmarkRows& rows) {
    std::vector<float>& heights = rows.column.heights;
    heights.resize(rows.rows.size());
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        const float measured = rows.measured[rows.rows[i].order];
        heights[i] = measured > 0 ? measured : rows.estimate;
    }
    restack_rows(rows.column, 0.0f);
}

}  // namespace

// Reads rows.source.key and rows.subtree_sizes, so both must be current before the call.
void rebuild_bookmark_rows(BookmarkRows& rows, std::span<const inspect::OutlineNode> outline,
                           const BookmarkMatchSet& matches, ImGuiID open_ids,
                           const BookmarkOpenTest& open) {
    const bool filtering = !rows.source.key.empty();
    rows.rows.clear();
    struct Level {
        std::span<const inspect::OutlineNode> nodes;
        std::size_t next = 0;
        std::size_t parent_row = kNoBookmarkRow;
        ImGuiID parent_id = 0;
        std::size_t next_order = 0;
    };
    std::vector<Level> stack{{outline, 0, kNoBookmarkRow, open_ids, 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next >= level.nodes.size()) {
            stack.pop_back();
            continue;
        }
        const std::size_t index = level.next++;
        const inspect::OutlineNode& node = level.nodes[index];
        // Numbering goes on past hidden descendants: a closed node of order 3 with 5 nodes in its
        // subtree gives its next sibling order 8.
        const std::size_t order = level.next_order;
        // A node left out takes its whole subtree with it.
        level.next_order += order < rows.subtree_sizes.size() ? rows.subtree_sizes[order] : 1;
        if (filtering && !matches.contains_at(order)) continue;
        const ImGuiID id = memory_id(std::to_string(index), level.parent_id);
        const std::size_t depth = stack.size() - 1;
        const bool shows_children = open(node, id, depth);
        // Written before the push below, which may reallocate the stack and leave `level`
        // dangling.
        rows.rows.push_back({level.parent_row, index, level.nodes.size(), order, shows_children});
        if (shows_children && !node.children.empty())
            stack.push_back({node.children, 0, rows.rows.size() - 1, id, order + 1});
    }
    rows.open_states_changed = false;
    restack_bookmark_rows(rows);
}

bool update_bookmark_rows(BookmarkRows& rows, std::span<const inspect::OutlineNode> outline,
                          const BookmarkRowsSource& source, const BookmarkRowsLook& look,
                          const BookmarkMatchSet& matches, ImGuiID open_ids,
                          const BookmarkOpenTest& open, float estimate) {
    // The search key is left out on purpose: a new key rebuilds the rows but keeps the subtree
    // sizes and measured heights.
    const bool same_outline = source.outline == rows.source.outline &&
                              source.roots == rows.source.roots &&
                              source.edit_count == rows.source.edit_count;
    if (!same_outline) rows.subtree_sizes = outline_subtree_sizes(outline);
    const std::size_t nodes = rows.subtree_sizes.size();
    if (!same_outline || look != rows.look || estimate != rows.estimate ||
        rows.measured.size() != nodes) {
        rows.measured.assign(nodes, 0.0f);
        rows.look = look;
        rows.estimate = estimate;
        rows.open_states_changed = true;
    }
    if (!rows.open_states_changed && source == rows.source) return false;
    // Stored before the rebuild, which takes the key to filter by from here.
    rows.source = source;
    rebuild_bookmark_rows(rows, outline, matches, open_ids, open);
    return true;
}

engine::OutlinePath bookmark_row_path(const BookmarkRows& rows, std::size_t row) {
    engine::OutlinePath path;
    for (std::size_t at = row; at != kNoBookmarkRow; at = rows.rows[at].parent)
        path.push_back(rows.rows[at].index);
    std::ranges::reverse(path);
    return path;
}

std::optional<std::size_t> find_bookmark_row(const BookmarkRows& rows,
                                             const engine::OutlinePath& path) {
    for (std::size_t row = 0; row < rows.rows.size(); ++row) {
        // Compared from the row up, most rows failing at their own index.
        std::size_t at = row;
        std::size_t i = path.size();
        while (i > 0 && at != kNoBookmarkRow && rows.rows[at].index == path[i - 1]) {
            at = rows.rows[at].parent;
            --i;
        }
        // Both must run out together: path [1] does not match the row [0, 1], whose parent is
        // still left. An empty path matches no row.
        if (i == 0 && at == kNoBookmarkRow) return row;
    }
    return std::nullopt;
}

// `row` must be a current row. A height within 0.01 of the kept one is ignored, so a row first
// drawn at the estimate stays unmeasured and goes on using it.
bool record_bookmark_height(BookmarkRows& rows, std::size_t row, float height) {
    float& kept = rows.column.heights[row];
    if (std::abs(kept - height) < 0.01f) return false;
    kept = height;
    rows.measured[rows.rows[row].order] = height;
    return true;
}

}  // namespace ts::ui
