/*
 * Turns SOM references into data paths and follows such paths through a data tree. split_som_path
 * cuts the text into steps, and SomPathResolver then follows them through the template to drop the
 * steps that name areas. DataPathIndex takes the resulting path and picks a data child by name and
 * index at each step. Both classes cache name lookups by the address of a list or node, so
 * template and data must stay in place and unchanged while an index is in use.
 */
#include "xfa/som_path.hpp"

#include <algorithm>

#include "xfa/template_reading.hpp"

namespace ts::xfa {

namespace {

constexpr std::uint64_t kMaxIndex = 100'000;
constexpr std::size_t kMaxUnnamedDepth = 64;

const std::vector<XfaNode>* container_children(const XfaNode& node) {
    if (const auto* subform = std::get_if<XfaSubform>(&node.record)) return &subform->children;
    if (const auto* area = std::get_if<XfaArea>(&node.record)) return &area->children;
    return nullptr;
}

}  // namespace

std::vector<SomSegment> split_som_path(std::string_view reference) {
    std::vector<SomSegment> steps;
    while (true) {
        const std::size_t dot = reference.find('.');
        const std::string_view piece = trimmed(reference.substr(0, dot));
        // Steps such as #subform[0] or $record are dropped, as are empty ones; the test for empty
        // must come first, because piece[0] needs a character.
        if (!piece.empty() && piece[0] != '#' && piece[0] != '$') {
            SomSegment step;
            const std::size_t bracket = piece.find('[');
            if (bracket == std::string_view::npos) {
                step.name = std::string(piece);
            } else {
                step.name = std::string(piece.substr(0, bracket));
                std::string_view index = piece.substr(bracket + 1);
                while (index.ends_with(']')) index.remove_suffix(1);
                // An index that does not parse, such as * or -1, counts as 0, and a large one is
                // cut to the limit: a[999999] becomes index 100000.
                step.index = std::min(parse_unsigned(index).value_or(0), kMaxIndex);
            }
            steps.push_back(std::move(step));
        }
        if (dot == std::string_view::npos) break;
        reference.remove_prefix(dot + 1);
    }
    return steps;
}

SomPathResolver::ListIndex& SomPathResolver::index_of(const std::vector<XfaNode>& children) {
    // References to elements of an unordered_map survive later insertions, so the returned
    // reference stays good when further lists are indexed.
    const auto [at, added] = lists_.try_emplace(&children);
    if (added) {
        for (const XfaNode& node : children) {
            if (const std::optional<std::string>& name = node.props().name) {
                // try_emplace leaves an existing entry alone, so the first of several same-named
                // children is kept.
                at->second.first_named.try_emplace(*name, &node);
            }
        }
    }
    return at->second;
}

// Visits the unnamed containers in the order of the search: a container's
// own children first, then the unnamed containers among them, then the
// next container; the first node of a name wins.
void SomPathResolver::gather_through_unnamed(const std::vector<XfaNode>& children,
                                             std::size_t depth, NameMap& into) {
    // Starting at depth 0, this lets the search pass 64 nested unnamed containers and stops before
    // the 65th.
    if (depth + 1 > kMaxUnnamedDepth) return;
    for (const XfaNode& node : children) {
        const std::vector<XfaNode>* inner = container_children(node);
        // A named container is not looked into, since its children need a step with its name
        // first.
        if (inner == nullptr || node.props().name) continue;
        for (const XfaNode& child : *inner) {
            if (const std::optional<std::string>& name = child.props().name) {
                into.try_emplace(*name, &child);
            }
        }
        gather_through_unnamed(*inner, depth + 1, into);
    }
}

const XfaNode* SomPathResolver::find_named_child(const std::vector<XfaNode>& children,
                                                 std::string_view name, std::size_t depth) {
    ListIndex& index = index_of(children);
    // The starting depth decides how many levels are left to search, so each depth has a map of
    // its own. An empty result is kept too and not gathered again.
    auto [at, added] = index.through_unnamed.try_emplace(depth);
    if (added) gather_through_unnamed(children, depth, at->second);
    const auto found = at->second.find(name);
    return found == at->second.end() ? nullptr : found->second;
}

std::vector<SomSegment> SomPathResolver::resolve(std::string_view reference) {
    return resolve_partial(reference).path;
}

SomPathResolver::Resolution SomPathResolver::resolve_partial(std::string_view reference) {
    Resolution resolution;
    for (SomSegment& step : split_som_path(reference)) advance(resolution, std::move(step));
    return resolution;
}

void SomPathResolver::advance(Resolution& r, SomSegment step) {
    const std::size_t i = r.steps++;
    if (r.current == nullptr) {
        // The first step alone can match the root. After any other first step, current stays null
        // and the remaining steps are copied as they are: xfa.form.form1.f keeps all four.
        if (i == 0 && !r.left && root_ != nullptr && root_->props.name == step.name) {
            r.current = &root_->children;
        } else {
            r.left = true;
        }
        r.path.push_back(std::move(step));
        return;
    }
    const ListIndex& index = index_of(*r.current);
    const auto named = index.first_named.find(step.name);
    const XfaNode* found = named != index.first_named.end()
                               ? named->second
                               : find_named_child(*r.current, step.name, 0);
    // An area has no element of its own in the data, so its step is left out while the search
    // moves into its children: form1.page1.s.f becomes form1, s, f when page1 is an area.
    if (found != nullptr && found->kind() == XfaNodeKind::Area) {
        r.current = container_children(*found);
        return;
    }
    // A field, an exclusion group or an unknown name ends the walk through the template. That step
    // and those after it are still added to the path, as in form1.f.extra[1].
    r.current = found != nullptr && found->kind() == XfaNodeKind::Subform
                    ? container_children(*found)
                    : nullptr;
    if (r.current == nullptr) r.left = true;
    r.path.push_back(std::move(step));
}

const XfaNode* find_named_child(const std::vector<XfaNode>& children, std::string_view name,
                                std::size_t depth) {
    // The resolver lasts for one call and indexes the list anew; for many lookups, keep one
    // SomPathResolver.
    SomPathResolver resolver;
    return resolver.find_named_child(children, name, depth);
}

std::vector<SomSegment> resolve_som_path(const XfaSubform& root, std::string_view reference) {
    return SomPathResolver(root).resolve(reference);
}

const DataPathIndex::Named& DataPathIndex::named_children(const XfaDataNode& node) {
    auto [named, added] = children_.try_emplace(&node);
    if (added) {
        // Children are stored in document order, so the position in the vector is the step's
        // index.
        for (const XfaDataNode& child : node.children) named->second[child.name].push_back(&child);
    }
    return named->second;
}

const XfaDataNode* DataPathIndex::find(const XfaDataNode& node,
                                       const std::vector<SomSegment>& path) {
    const XfaDataNode* at = &node;
    for (const SomSegment& step : path) {
        const Named& named = named_children(*at);
        const auto found = named.find(step.name);
        // With two children named b, b[2] leads nowhere. An empty path never gets here and yields
        // the starting node itself.
        if (found == named.end() || step.index >= found->second.size()) return nullptr;
        at = found->second[step.index];
    }
    return at;
}

std::uint64_t DataPathIndex::count(const XfaDataNode& node, const std::vector<SomSegment>& path,
                                   std::string_view name) {
    const XfaDataNode* at = find(node, path);
    if (at == nullptr) return 0;
    const Named& named = named_children(*at);
    const auto found = named.find(name);
    return found == named.end() ? 0 : found->second.size();
}

const XfaDataNode* data_node_at_path(const XfaDataNode& node, const std::vector<SomSegment>& path) {
    // The result points into the data tree and not into the temporary index, so it outlives this
    // call.
    return DataPathIndex().find(node, path);
}

std::uint64_t count_nodes_at_path(const XfaDataNode& node, const std::vector<SomSegment>& path,
                                  std::string_view name) {
    const XfaDataNode* at = data_node_at_path(node, path);
    if (at == nullptr) return 0;
    return static_cast<std::uint64_t>(std::ranges::count_if(
        at->children, [&](const XfaDataNode& child) { return child.name == name; }));
}

std::optional<std::string> data_text_at_path(const XfaDataNode& node,
                                             const std::vector<SomSegment>& path) {
    const XfaDataNode* at = data_node_at_path(node, path);
    // No value means that the path leads nowhere; a node without text gives an empty string
    // instead.
    if (at == nullptr) return std::nullopt;
    return at->text;
}

}  // namespace ts::xfa
