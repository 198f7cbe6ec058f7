#include "js/som.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <unordered_set>

namespace ts::js {

namespace {

struct Prefix {
    std::string_view text;
    bool form_root;  // else the start node
};

constexpr std::array<Prefix, 7> kPrefixes = {{
    {"$form", true},
    {"xfa.form", true},
    {"$record", true},
    {"xfa.datasets.data", true},
    {"xfa.record", true},
    {"$", false},
    {"this", false},
}};

// The index filter of one segment: none means the first match only.
struct IndexFilter {
    enum class Kind { First, All, At, Nothing } kind = Kind::First;
    std::size_t position = 0;
};

IndexFilter read_index(std::string_view text) {
    if (text == "*") return {IndexFilter::Kind::All};
    if (text.empty() || text == "+" || text == "-") return {IndexFilter::Kind::Nothing};
    if (text.front() == '+') text.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() < '0' || text.front() > '9' || ec != std::errc{} ||
        end != text.data() + text.size()) {
        return {IndexFilter::Kind::Nothing};
    }
    return {IndexFilter::Kind::At, static_cast<std::size_t>(value)};
}

void add_filtered(const std::vector<NodeIndex>& matches, const IndexFilter& filter,
                  std::vector<NodeIndex>& out) {
    switch (filter.kind) {
        case IndexFilter::Kind::First:
            if (!matches.empty()) out.push_back(matches.front());
            break;
        case IndexFilter::Kind::All:
            out.insert(out.end(), matches.begin(), matches.end());
            break;
        case IndexFilter::Kind::At:
            if (filter.position < matches.size()) out.push_back(matches[filter.position]);
            break;
        case IndexFilter::Kind::Nothing:
            break;
    }
}

// The children named name of node, else (on the first step only) of its
// nearest ancestor, up to 64 levels, whose children hold the name.
std::vector<NodeIndex> children_or_upward(const ScriptHost& host, NodeIndex node,
                                          std::string_view name, bool first_step) {
    std::vector<NodeIndex> matches = children_named(host, node, name);
    if (!matches.empty() || !first_step) return matches;
    const HostNode* at = host.node(node);
    for (std::size_t level = 0; at && at->parent && level < kMaxTreeDepth; ++level) {
        matches = children_named(host, *at->parent, name);
        if (!matches.empty()) break;
        at = host.node(*at->parent);
    }
    return matches;
}

struct Segment {
    bool descendants = false;
    std::string_view name;
    std::optional<std::string_view> index;
};

// Reads the next segment off rest and leaves rest at what follows it.
Segment next_segment(std::string_view& rest) {
    Segment segment;
    segment.descendants = rest.starts_with("..");
    while (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
    const std::size_t name_end = rest.find_first_of("[.");
    segment.name = trim_unicode(rest.substr(0, name_end));
    if (name_end == std::string_view::npos) {
        rest = {};
    } else if (rest[name_end] == '[') {
        const std::size_t close = rest.find(']', name_end + 1);
        segment.index = trim_unicode(rest.substr(name_end + 1, close == std::string_view::npos
                                                                   ? std::string_view::npos
                                                                   : close - name_end - 1));
        rest = close == std::string_view::npos ? std::string_view{} : rest.substr(close + 1);
    } else {
        rest = rest.substr(name_end);
    }
    return segment;
}

}  // namespace

std::vector<NodeIndex> resolve_som(const ScriptHost& host, NodeIndex from, std::string_view path) {
    path = trim_unicode(path);
    if (path.empty()) return {from};
    std::vector<NodeIndex> current{from};
    std::string_view rest = path;
    for (const Prefix& prefix : kPrefixes) {
        if (!path.starts_with(prefix.text)) continue;
        const std::string_view after = path.substr(prefix.text.size());
        if (!after.empty() && after.front() != '.' && after.front() != '[') continue;
        if (prefix.form_root) current = {0};
        rest = after;
        break;
    }
    for (std::size_t step = 0; !rest.empty() && step < kMaxSomSteps; ++step) {
        const Segment segment = next_segment(rest);
        const IndexFilter filter =
            segment.index ? read_index(*segment.index) : IndexFilter{IndexFilter::Kind::First};
        std::vector<NodeIndex> next;
        for (NodeIndex node : current) {
            if (segment.name.empty()) continue;
            if (segment.name == "parent") {
                const HostNode* n = host.node(node);
                if (n && n->parent) next.push_back(*n->parent);
            } else if (segment.descendants) {
                add_filtered(find_descendants_named(host, node, segment.name), filter, next);
            } else {
                add_filtered(children_or_upward(host, node, segment.name, step == 0), filter, next);
            }
        }
        std::unordered_set<NodeIndex> seen;
        std::erase_if(next, [&](NodeIndex n) { return !seen.insert(n).second; });
        if (next.empty()) return {};
        current = std::move(next);
    }
    return current;
}

}  // namespace ts::js
