/*
 * Turns a document into one XFDF text by appending to a single string: the frame, the comment
 * lines if wanted, the fields if wanted, and last the f element with the href. For the fields,
 * dotted names are cut into segments and gathered into a tree, and each top-level subtree is then
 * printed with its children nested inside. Depth follows the number of segments in a name, so
 * building, printing and destroying the tree all work with loops and explicit stacks instead of
 * recursion.
 */
#include "xfdf/xfdf_writer.hpp"

#include <fmt/format.h>

#include <cmath>
#include <unordered_map>
#include <utility>

#include "forms/field_tree.hpp"
#include "xfdf/form_data.hpp"

namespace ts::xfdf {
namespace {

// The tree is first built flat, each node found by its parent and segment
// through a hash map (a form may hold many thousands of fields side by
// side), then nested.
struct FlatNode {
    std::string name;
    std::vector<std::string> values;
    // Positions in the flat list rather than pointers, since the list reallocates as it grows.
    std::vector<std::size_t> children;
};

// A child by its parent's position and its segment; the segment is a view
// into the field name, which outlives the map.
struct ChildKey {
    std::size_t parent;
    std::string_view name;
    friend bool operator==(const ChildKey&, const ChildKey&) = default;
};

// The parent is mixed in so that one segment name under many parents doesn't give the same hash
// each time.
struct ChildKeyHash {
    std::size_t operator()(const ChildKey& key) const {
        return std::hash<std::string_view>{}(key.name) ^ (key.parent * 0x9E3779B97F4A7C15ULL);
    }
};

XfdfFieldNode field_tree(const cos::Document& document) {
    const forms::FormFields fields = forms::read_form_fields(document);
    std::vector<FlatNode> nodes(1);  // the unnamed root
    std::unordered_map<ChildKey, std::size_t, ChildKeyHash> index;
    const auto child_named = [&](std::size_t parent, std::string_view name) {
        // The position is taken before the node is appended, so it is the index the new node will
        // get; a single lookup serves both finding and adding.
        const auto [at, added] = index.try_emplace(ChildKey{parent, name}, nodes.size());
        if (added) {
            nodes[parent].children.push_back(nodes.size());
            nodes.push_back(FlatNode{std::string(name), {}, {}});
        }
        return at->second;
    };
    for (const forms::FormField& field : fields.fields) {
        if (field.kind == forms::FieldKind::PushButton ||
            field.kind == forms::FieldKind::Signature) {
            continue;
        }
        std::size_t node = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t dot = field.name.find('.', start);
            // "a.b" visits "a" under the root and then "b" under "a"; "a..b" has an empty segment
            // in the middle, which becomes a node of its own.
            node = child_named(node, std::string_view(field.name)
                                         .substr(start, dot == std::string::npos ? std::string::npos
                                                                                 : dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        // If two fields share a full name, the later one's values replace the earlier one's.
        nodes[node].values = field.value;
        const bool toggle =
            field.kind == forms::FieldKind::CheckBox || field.kind == forms::FieldKind::Radio;
        if (toggle && nodes[node].values.empty()) nodes[node].values = {"Off"};
    }
    // A child always comes after its parent, so building from the back
    // finds every child's subtree finished.
    std::vector<XfdfFieldNode> built(nodes.size());
    // Testing before decrementing visits index 0 and stops without the unsigned counter wrapping.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        built[i].name = std::move(nodes[i].name);
        built[i].values = std::move(nodes[i].values);
        built[i].children.reserve(nodes[i].children.size());
        for (std::size_t child : nodes[i].children) {
            built[i].children.push_back(std::move(built[child]));
        }
    }
    return std::move(built[0]);
}

}  // namespace

// The point ends the trimming, so zeros of the integer part survive: 100 goes "100.0000", "100.",
// "100". -0.00001 goes "-0.0000", "-0.", "-0" and ends as "0".
std::string format_xfdf_number(double value) {
    if (!std::isfinite(value)) return "0";
    std::string text = fmt::format("{:.4f}", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") return "0";
    return text;
}

XfdfFieldNode::~XfdfFieldNode() {
    std::vector<XfdfFieldNode> pending = std::move(children);
    while (!pending.empty()) {
        XfdfFieldNode node = std::move(pending.back());
        pending.pop_back();
        // Grandchildren move to the pending list first, so the nodes destroyed here have no
        // children left and the destructor doesn't nest with depth.
        for (XfdfFieldNode& child : node.children) pending.push_back(std::move(child));
        node.children.clear();
    }
}

void write_xfdf_field_node(const XfdfFieldNode& node, std::string& out) {
    // Each entry: a node whose start tag is written, and its next child.
    std::vector<std::pair<const XfdfFieldNode*, std::size_t>> open;
    const auto start = [&](const XfdfFieldNode& n) {
        out += "<field name=\"";
        out += escape_xml_text(n.name);
        out += "\">";
        for (const std::string& value : n.values) {
            out += "<value>";
            out += escape_xml_text(value);
            out += "</value>";
        }
        open.emplace_back(&n, 0);
    };
    start(node);
    while (!open.empty()) {
        auto& [current, next] = open.back();
        if (next < current->children.size()) {
            // start may reallocate the stack and invalidate both references; next is advanced
            // before the call, and neither is used after it.
            start(current->children[next++]);
        } else {
            out += "</field>\n";
            open.pop_back();
        }
    }
}

std::string export_xfdf(const cos::Document& document, bool include_comments, bool include_fields,
                        std::string_view href) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += fmt::format("<xfdf xmlns=\"{}\" xml:space=\"preserve\">\n", kXfdfNamespace);
    if (include_comments) {
        out += "<annots>\n";
        write_xfdf_comments(document, out);
        out += "</annots>\n";
    }
    if (include_fields) {
        out += "<fields>\n";
        // The loop names a member of the returned root directly, which keeps that temporary alive
        // until the loop ends. The unnamed root itself is not written.
        for (const XfdfFieldNode& node : field_tree(document).children) {
            write_xfdf_field_node(node, out);
        }
        out += "</fields>\n";
    }
    out += "\t<f href=\"";
    out += escape_xml_text(href);
    out += "\"/>\n</xfdf>\n";
    return out;
}

}  // namespace ts::xfdf
