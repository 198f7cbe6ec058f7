/*
 * Builds XML text for data that has no nodes yet, from batches of values or from imported element
 * trees. For a batch, new_data_xml feeds each path to add_data_path, which grows one shared tree
 * under one shared node budget, and write_new_data_nodes then prints that tree. Imported trees are
 * written directly by write_import_element, which takes its names and namespace prefixes from
 * qualified_xml_name. Both routes cap their size and leave out what goes beyond.
 */
#include "xfa/new_data_nodes.hpp"

#include <fmt/format.h>

#include "xfa/xml_edit.hpp"

namespace ts::xfa {

namespace {

constexpr std::size_t kMaxPathSteps = 64;
constexpr std::uint64_t kMaxStepIndex = 10'000;
constexpr std::size_t kMaxImportDepth = 64;
constexpr std::size_t kMaxImportAttributes = 256;

}  // namespace

// The pointer refers into a vector, so adding another child to this same node can invalidate it.
NewDataNode* NewDataNode::child(std::string_view child_name, std::uint64_t index) {
    const auto found = index_.find(std::string(child_name));
    if (found == index_.end() || index >= found->second.size()) return nullptr;
    return &children_[found->second[index]];
}

std::size_t NewDataNode::count_named(std::string_view child_name) const {
    const auto found = index_.find(std::string(child_name));
    return found == index_.end() ? 0 : found->second.size();
}

NewDataNode& NewDataNode::add_child(std::string child_name) {
    // The position has to be taken before the child is appended, and the name used as key before
    // it is moved from. Positions stay right when the vector reallocates, which pointers would
    // not.
    index_[child_name].push_back(children_.size());
    NewDataNode& added = children_.emplace_back();
    added.name = std::move(child_name);
    return added;
}

// Nodes made by earlier steps stay in the tree when a later step is refused. An empty path gives
// the root itself.
NewDataNode* add_data_path(NewDataNode& root, const std::vector<SomSegment>& steps,
                           std::uint64_t& budget) {
    if (steps.size() > kMaxPathSteps) return nullptr;
    NewDataNode* at = &root;
    for (const SomSegment& step : steps) {
        if (step.index > kMaxStepIndex) return nullptr;
        // Converted before the lookup, so that counting, creating and finding all use the same
        // spelling.
        const std::string name = xml_element_name(step.name);
        const std::size_t existing = at->count_named(name);
        if (step.index >= existing) {
            // Fills the gap up to the index: with one node present, index 3 needs 3 - 1 + 1 = 3
            // more.
            const std::uint64_t needed = step.index - existing + 1;
            if (needed > budget) return nullptr;
            budget -= needed;
            for (std::uint64_t i = 0; i < needed; ++i) at->add_child(name);
        }
        // Looked up only after the additions, which may have moved the siblings.
        at = at->child(name, step.index);
    }
    return at;
}

// Prints only what lies below the node, so the root gets no tag of its own.
void write_new_data_nodes(const NewDataNode& node, std::string& out) {
    for (const NewDataNode& child : node.children()) {
        out += '<';
        out += child.name;
        out += '>';
        if (!child.children().empty()) {
            write_new_data_nodes(child, out);
        } else {
            out += xml_escape_text(child.text).text;
        }
        out += "</";
        out += child.name;
        out += '>';
    }
}

std::string new_data_xml(const std::vector<PendingValue>& values,
                         std::vector<std::string>& warnings) {
    NewDataNode root;
    // One budget for the whole batch, so many modest paths can exhaust it together.
    std::uint64_t budget = kNewDataNodeBudget;
    for (const PendingValue& value : values) {
        if (NewDataNode* node = add_data_path(root, value.path, budget)) {
            // When two values share a path, the later one wins.
            node->text = value.value;
        } else {
            add_field_warning(warnings, kPathTooDeepWarning, value.label);
        }
        // Escaped here only to learn whether characters get dropped; the tree keeps the raw value,
        // which is escaped on writing.
        if (xml_escape_text(value.value).dropped) {
            add_field_warning(warnings, kDroppedCharactersWarning, value.label);
        }
    }
    std::string out;
    write_new_data_nodes(root, out);
    return out;
}

std::string qualified_xml_name(std::string_view xfa_prefix,
                               std::vector<NamespaceDeclaration>& declarations,
                               const std::optional<std::string>& namespace_uri,
                               std::string_view local_name) {
    const std::string local = xml_element_name(local_name);
    if (!namespace_uri) return local;
    // XML binds the xml prefix by itself, so it needs no declaration.
    if (*namespace_uri == kXmlNamespace) return "xml:" + local;
    // Not added to the declarations either: the surrounding XML must already bind xfa_prefix.
    if (*namespace_uri == kXfaDataNamespace) return fmt::format("{}:{}", xfa_prefix, local);
    std::size_t position = 0;
    while (position < declarations.size() && declarations[position].uri != *namespace_uri) {
        ++position;
    }
    // A new URI gets its position as its number, so the first is n0 and the second n1, and a
    // repeated URI reuses its prefix.
    if (position == declarations.size()) {
        declarations.push_back({fmt::format("n{}", position), *namespace_uri});
    }
    return fmt::format("{}:{}", declarations[position].prefix, local);
}

void write_import_element(const ImportedElement& element, std::string_view xfa_prefix,
                          std::size_t depth, std::string& out) {
    // Depth counts from 0, so 65 levels are written and anything deeper is left out.
    if (depth > kMaxImportDepth) return;
    std::vector<NamespaceDeclaration> declarations;
    const std::string name =
        qualified_xml_name(xfa_prefix, declarations, element.namespace_uri, element.name);
    // Attributes are built before the tag is written, since naming them can add declarations that
    // belong in the same start tag.
    std::string attributes;
    const std::size_t count = std::min(element.attributes.size(), kMaxImportAttributes);
    for (std::size_t i = 0; i < count; ++i) {
        const ImportedAttribute& attribute = element.attributes[i];
        const std::string attribute_name = qualified_xml_name(
            xfa_prefix, declarations, attribute.namespace_uri, attribute.local_name);
        attributes +=
            fmt::format(" {}=\"{}\"", attribute_name, xml_escape_text(attribute.value).text);
    }
    out += '<';
    out += name;
    for (const NamespaceDeclaration& declaration : declarations) {
        out += fmt::format(" xmlns:{}=\"{}\"", declaration.prefix,
                           xml_escape_text(declaration.uri).text);
    }
    out += attributes;
    if (element.text.empty() && element.children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    out += xml_escape_text(element.text).text;
    for (const ImportedElement& child : element.children) {
        write_import_element(child, xfa_prefix, depth + 1, out);
    }
    out += "</";
    out += name;
    out += '>';
}

}  // namespace ts::xfa
