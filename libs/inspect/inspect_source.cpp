/*
 * Finds the catalog, lists the pages and gathers a page's fonts, using only the virtual reads of
 * InspectSource, so both readers share one behaviour. page_ids walks the page tree down from the
 * catalog with a stack of its own, while page_resources climbs from a page along /Parent. The
 * fonts come in three steps, resources, then their /Font dictionaries, then the map, and each
 * keeps the order nearest first, on which the choice between equal names rests. The page walk
 * skips what it cannot read; the climb reports an unreadable node, a cycle or too long a chain as
 * an error.
 */
#include "inspect/inspect_source.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <utility>

namespace ts::inspect {

namespace {

// The tree's root is at depth 0; a node at depth 256 is still read and one at 257 is dropped.
constexpr int kPageTreeDepth = 256;
constexpr std::uint64_t kMostPages = 4'294'967'294;
// Longest /Parent chain followed up from a page for its resources.
constexpr std::size_t kResourceParentChain = 100;

}  // namespace

// A /Root held directly is refused even when it is a dictionary, because the catalog is read by
// its object id.
SourceResult<ObjectView> InspectSource::catalog() {
    fz_context* ctx = context();
    const std::optional<ObjectView> root = dict_get(ctx, trailer(), "Root");
    if (!root) return std::unexpected(SourceError::missing_key("Root"));
    if (root->kind != ObjectKind::Reference)
        return std::unexpected(
            SourceError::kind_mismatch("Reference", std::string(kind_name(root->kind))));
    return dictionary_by_id(reference_id(ctx, *root));
}

std::vector<ObjectId> InspectSource::page_ids() {
    fz_context* ctx = context();
    std::vector<ObjectId> pages;
    const SourceResult<ObjectView> root = catalog();
    if (!root) return pages;
    const std::optional<ObjectView> tree = dict_get(ctx, *root, "Pages");
    if (!tree || tree->kind != ObjectKind::Reference) return pages;

    // An explicit stack keeps a deep tree off the call stack. `pushes` starts at 1 for the root
    // pushed here.
    std::vector<std::pair<ObjectId, int>> stack{{reference_id(ctx, *tree), 0}};
    std::unordered_set<ObjectId, ObjectIdHash> visited;
    std::uint64_t pushes = 1;
    while (!stack.empty()) {
        // Copied rather than bound by reference: pop_back and the pushes below would leave a
        // reference dangling.
        const auto [id, depth] = stack.back();
        stack.pop_back();
        // Ids are marked when popped, not when pushed. For /Kids [3 4 3], marking at the push
        // would keep the last 3 and list 4 before 3. The depth is tested first, so an entry that
        // is too deep is not marked and can still be read where it appears higher up.
        if (depth > kPageTreeDepth || !visited.insert(id).second) continue;
        const SourceResult<ObjectView> node = dictionary_by_id(id);
        if (!node) continue;
        // As the object layer reads a tree: a node with /Kids that is not
        // typed a page is a node of the tree, and an untyped leaf a page.
        const std::optional<ObjectView> type = dict_get(ctx, *node, "Type");
        // A /Type that is present but not a Name leaves type_name empty, yet does not count as
        // missing: without /Kids such a node is neither page nor tree node.
        const std::optional<std::string_view> type_name =
            type && type->kind == ObjectKind::Name ? std::optional(name_bytes(ctx, *type))
                                                   : std::nullopt;
        const std::optional<ObjectView> kids_entry = dict_get(ctx, *node, "Kids");
        const bool typed_page = type_name == "Page";
        if (typed_page || (!type && !kids_entry)) {
            // The test comes before the push, so the list can reach one more than kMostPages.
            if (pages.size() > kMostPages) return pages;
            pages.push_back(id);
        } else if (type_name == "Pages" || kids_entry) {
            if (!kids_entry) continue;
            const SourceResult<Dereferenced> kids = dereference(*kids_entry);
            if (!kids || kids->object.kind != ObjectKind::Array) continue;
            // Kids are pushed last to first, so that the first is popped next and pages come out
            // in document order.
            for (std::size_t i = array_length(ctx, kids->object); i-- > 0;) {
                const ObjectView kid = array_element(ctx, kids->object, i);
                if (kid.kind != ObjectKind::Reference) continue;
                // At the limit the walk ends with the pages listed so far; entries still on the
                // stack are given up.
                if (pushes++ == kPageTreePushes) return pages;
                stack.emplace_back(reference_id(ctx, kid), depth + 1);
            }
        }
    }
    return pages;
}

SourceResult<void> InspectSource::page_resources(ObjectId page,
                                                 std::vector<ObjectView>& resources) {
    const SourceResult<ObjectView> dict = dictionary_by_id(page);
    if (!dict) return std::unexpected(dict.error());
    return page_resources(page, dict_get(context(), *dict, "Resources"),
                          dict_get(context(), *dict, "Parent"), resources);
}

// On an error `resources` may already hold what was found below the failing node, so callers go by
// the result before using the list.
SourceResult<void> InspectSource::page_resources(ObjectId page,
                                                 const std::optional<ObjectView>& own,
                                                 const std::optional<ObjectView>& parent,
                                                 std::vector<ObjectView>& resources,
                                                 ParentChain* chain) {
    fz_context* ctx = context();
    // The chain is short and asked for on every page: a search of the nodes
    // met so far costs less than hashing them. Packed ids leave the array
    // uninitialised: clearing it would cost more than the search.
    std::array<std::uint64_t, kResourceParentChain> visited;
    // The number is widened before the shift and the generation fills the low 16 bits: {3, 0}
    // packs to 196608 and {3, 1} to 196609.
    const auto packed = [](ObjectId id) { return std::uint64_t{id.number} << 16 | id.generation; };
    // The page takes the first slot, so a chain that comes back to it is found as a cycle. Only
    // the first `met` slots may be read.
    visited[0] = packed(page);
    std::size_t met = 1;
    resources.clear();
    // A /Resources dictionary held directly counts on the page only.
    const auto take = [&](const std::optional<ObjectView>& entry, bool on_page) {
        if (!entry) return;
        if (entry->kind == ObjectKind::Reference) {
            if (SourceResult<ObjectView> found = dictionary_by_id(reference_id(ctx, *entry)))
                resources.push_back(*found);
        } else if (entry->kind == ObjectKind::Dictionary && on_page) {
            resources.push_back(*entry);
        }
    };
    // A /Parent that is missing or no reference ends the chain as a root does, without an error.
    const auto above = [&](const std::optional<ObjectView>& entry) -> std::optional<ObjectId> {
        if (entry && entry->kind == ObjectKind::Reference) return reference_id(ctx, *entry);
        return std::nullopt;
    };
    take(own, true);
    const std::optional<ObjectId> top = above(parent);
    // A walk that succeeded from the same node gives the same nodes and
    // resources again, unless the page is among them (a cycle).
    if (chain && top && chain->top == top &&
        std::find(chain->nodes.begin(), chain->nodes.end(), visited[0]) == chain->nodes.end()) {
        // The page's own dictionary is already in the list, so the order stays nearest first. A
        // kept walk has at most 99 nodes, so with this page it still meets the chain limit.
        resources.insert(resources.end(), chain->resources.begin(), chain->resources.end());
        return {};
    }
    // A count and not an iterator, because later push_backs may move the list.
    const std::size_t own_count = resources.size();
    for (std::optional<ObjectId> node = top; node;) {
        const ObjectId id = *node;
        if (std::find(visited.begin(), visited.begin() + met, packed(id)) != visited.begin() + met)
            return std::unexpected(SourceError::reference_cycle(id));
        // The page counts as one of the 100, which leaves room for 99 nodes above it.
        if (met == kResourceParentChain) return std::unexpected(SourceError::nesting_limit());
        visited[met++] = packed(id);
        const SourceResult<ObjectView> dict = dictionary_by_id(id);
        if (!dict) return std::unexpected(dict.error());
        take(dict_get(ctx, *dict, "Resources"), false);
        node = above(dict_get(ctx, *dict, "Parent"));
    }
    // Only a walk that reached its end gets here, so a failure leaves the earlier chain as it was.
    // The page and its own resources are left out, as they differ for the next page.
    if (chain && top) {
        chain->top = top;
        chain->resources.assign(resources.begin() + own_count, resources.end());
        chain->nodes.assign(visited.begin() + 1, visited.begin() + met);
    }
    return {};
}

void InspectSource::font_dictionaries(const std::vector<ObjectView>& resources,
                                      std::vector<ObjectView>& fonts) {
    // Resources without a usable /Font are passed over, so positions in the two lists need not
    // match.
    fonts.clear();
    for (const ObjectView& resource : resources) {
        const std::optional<ObjectView> entry = dict_get(context(), resource, "Font");
        if (!entry) continue;
        const SourceResult<Dereferenced> font_dict = dereference(*entry);
        if (font_dict && font_dict->object.kind == ObjectKind::Dictionary)
            fonts.push_back(font_dict->object);
    }
}

FontMap InspectSource::font_map(const std::vector<ObjectView>& font_dictionaries,
                                WalkBudget* budget) {
    fz_context* ctx = context();
    FontMap fonts;
    for (const ObjectView& dict : font_dictionaries) {
        for (std::size_t i = 0, n = dict_length(ctx, dict); i < n; ++i) {
            // The unit is taken before the name is looked at, so repeated and broken entries cost
            // as much as good ones. A null budget sets no bound.
            if (budget && !budget->take()) return fonts;
            // A nearer definition of the name has already won.
            std::string name(dict_key(ctx, dict, i));
            if (fonts.contains(name)) continue;
            const SourceResult<Dereferenced> font = dereference(dict_value(ctx, dict, i));
            // An entry that gives no dictionary does not claim its name, so a definition further
            // from the page can still supply it.
            if (!font || font->object.kind != ObjectKind::Dictionary) continue;
            fonts.emplace(std::move(name), font->object);
        }
    }
    return fonts;
}

SourceResult<FontMap> InspectSource::page_font_dictionaries(ObjectId page, WalkBudget* budget) {
    std::vector<ObjectView> resources;
    if (SourceResult<void> found = page_resources(page, resources); !found)
        return std::unexpected(found.error());
    std::vector<ObjectView> fonts;
    font_dictionaries(resources, fonts);
    return font_map(fonts, budget);
}

}  // namespace ts::inspect
