/*
 * Walks the linked bookmark dictionaries under /Outlines and turns them into a tree without
 * recursion. The walk keeps one cursor per level on an explicit stack and writes each bookmark,
 * tagged with its level, to a flat depth-first list. Once the walk ends, a second pass nests that
 * list, so the bookmarks read before a limit stopped the walk still form a proper tree.
 */
#include "inspect/bookmark_outline.hpp"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "inspect/destinations.hpp"
#include "inspect/object_readers.hpp"

namespace ts::inspect {

namespace {

struct FlatNode {
    std::size_t level;
    OutlineNode node;
};

// /Dest goes first, but one that does not resolve falls through to /A. The action's /S is not
// checked: what counts is a /D that resolves.
std::optional<Destination> bookmark_destination(InspectContext& context, ObjectView bookmark) {
    if (const std::optional<ObjectView> dest = dict_entry(context, bookmark, "Dest")) {
        if (std::optional<Destination> found = resolve_destination(context, *dest)) return found;
    }
    const std::optional<ObjectView> action_entry = dict_entry(context, bookmark, "A");
    if (!action_entry) return std::nullopt;
    const std::optional<ObjectView> action = object_dictionary(context, *action_entry);
    if (!action) return std::nullopt;
    const std::optional<ObjectView> target = dict_entry(context, *action, "D");
    if (!target) return std::nullopt;
    return resolve_destination(context, *target);
}

// Nodes in depth-first order with their levels, nested: a node's children
// are the nodes after it with a deeper level, up to the next node at its
// level or above.
std::vector<OutlineNode> nest(std::vector<FlatNode> flat) {
    std::vector<OutlineNode> roots;
    // The path from a root down to the latest node, levels strictly rising. For levels 0, 1, 1, 0
    // the second 1 closes the first into its parent, and the last 0 closes both open nodes, which
    // completes the first root.
    std::vector<FlatNode> open;
    const auto finish_one = [&] {
        OutlineNode done = std::move(open.back().node);
        open.pop_back();
        if (open.empty())
            roots.push_back(std::move(done));
        else
            open.back().node.children.push_back(std::move(done));
    };
    for (FlatNode& item : flat) {
        while (!open.empty() && open.back().level >= item.level) finish_one();
        open.push_back(std::move(item));
    }
    while (!open.empty()) finish_one();
    return roots;
}

}  // namespace

void read_bookmark_outline(InspectContext& context, ObjectView catalog, StructureSummary& summary) {
    fz_context* ctx = context.fz();
    const std::optional<ObjectView> outlines_entry = dict_entry(context, catalog, "Outlines");
    if (!outlines_entry) return;
    const std::optional<ObjectView> outlines = object_dictionary(context, *outlines_entry);
    if (!outlines) return;
    const std::optional<ObjectView> first = dict_entry(context, *outlines, "First");
    if (!first) return;

    // One cursor per level, holding the next item to read there; an empty one marks a finished
    // level.
    std::vector<std::optional<ObjectView>> cursors{*first};
    std::unordered_set<ObjectId, ObjectIdHash> visited;
    std::vector<FlatNode> flat;
    bool truncated = false;
    while (!cursors.empty()) {
        const std::size_t level_count = cursors.size();
        // Emptying the cursor first means that each continue below ends this chain: the next round
        // finds it empty and pops the level.
        const std::optional<ObjectView> item = std::exchange(cursors.back(), std::nullopt);
        if (!item) {
            cursors.pop_back();
            continue;
        }
        if (item->kind == ObjectKind::Reference && !visited.insert(reference_id(ctx, *item)).second)
            continue;
        const std::optional<ObjectView> bookmark = object_dictionary(context, *item);
        if (!bookmark) continue;
        // Tested only once another real bookmark is in hand, so exactly 10,000 bookmarks do not
        // count as truncated.
        if (flat.size() >= kMostBookmarks) {
            truncated = true;
            break;
        }
        // Must come before the child is pushed, after which back() is the child's level.
        cursors.back() = dict_entry(context, *bookmark, "Next");

        OutlineNode node;
        node.destination = bookmark_destination(context, *bookmark);
        if (const std::optional<ObjectView> child = dict_entry(context, *bookmark, "First")) {
            if (level_count >= kOutlineLevels)
                truncated = true;
            else
                cursors.push_back(*child);
        }
        const std::optional<ObjectView> count = dict_entry(context, *bookmark, "Count");
        // The count is not resolved, so an indirect /Count leaves the node closed.
        node.open = count && count->kind == ObjectKind::Integer && integer_value(ctx, *count) >= 1;
        node.title = dict_text(context, *bookmark, "Title").value_or("");
        flat.push_back({level_count - 1, std::move(node)});
    }
    summary.outline = nest(std::move(flat));
    summary.outline_truncated = truncated;
}

}  // namespace ts::inspect
