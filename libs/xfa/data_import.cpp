/*
 * Turns the text of a data file into a tree of owned elements and hands it to the datasets store
 * as one import operation. Parsing checks the size, then the nesting, then the XML, and the root's
 * name decides which elements are taken: the children of a data element or a bare root itself. One
 * budget of elements is shared by the whole tree. The document is first touched in store_datasets,
 * after parsing has succeeded, so a file that fails to parse changes nothing.
 */
#include "xfa/data_import.hpp"

#include <fmt/format.h>

#include "xfa/template_reading.hpp"
#include "xfa/xml_edit.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

XfaError import_error(std::string text) { return XfaError(XfaError::Message{std::move(text)}); }

// Looks at direct children and gives a null node when none fits, which callers must test. A child
// with the right name in a foreign namespace is passed over and the search goes on.
XmlNode first_data_child(XmlNode parent, std::string_view name) {
    for (XmlNode child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.is_element() && child.local_name() == name && is_xfa_data_namespace(child)) {
            return child;
        }
    }
    return {};
}

// One budget serves all the siblings, so the limit holds for the file and not for each record. The
// depth was checked before parsing, which is why a refusal is reported as too many nodes. Text
// lying directly in the data element is dropped.
std::expected<std::vector<ImportedElement>, XfaError> import_data_children(XmlNode data) {
    std::vector<ImportedElement> elements;
    std::size_t budget = kMaxImportedElements;
    for (XmlNode child = data.first_child(); child; child = child.next_sibling()) {
        if (!child.is_element()) continue;
        std::optional<ImportedElement> imported = import_element(child, 1, budget);
        if (!imported) return std::unexpected(import_error("the data file holds too many nodes"));
        elements.push_back(std::move(*imported));
    }
    return elements;
}

}  // namespace

bool is_xfa_data_namespace(XmlNode element) {
    return element.namespace_uri().empty() || element.namespace_uri() == kXfaDataNamespace;
}

std::vector<ImportedAttribute> element_attributes(XmlNode element) {
    std::vector<ImportedAttribute> attributes;
    for (const XmlAttribute& attribute : element.attributes()) {
        // An attribute without a namespace gets no URI, which keeps it distinct from one holding
        // an empty string.
        std::optional<std::string> uri;
        if (!attribute.namespace_uri.empty()) uri = std::string(attribute.namespace_uri);
        attributes.push_back(ImportedAttribute{std::string(attribute.local_name), std::move(uri),
                                               std::string(attribute.value)});
    }
    return attributes;
}

// Copies depth-first, and each element takes one unit from the caller's budget before its children
// are visited. With a budget of 2, a root with two children fails at the second: the root and the
// first child have used it up.
std::optional<ImportedElement> import_element(XmlNode element, std::size_t depth,
                                              std::size_t& budget) {
    if (depth > kMaxDataFileDepth || budget == 0) return std::nullopt;
    --budget;
    ImportedElement imported;
    imported.name = std::string(element.local_name());
    if (!element.namespace_uri().empty())
        imported.namespace_uri = std::string(element.namespace_uri());
    imported.attributes = element_attributes(element);
    // Comments and processing instructions give nothing.
    for (XmlNode child = element.first_child(); child; child = child.next_sibling()) {
        if (child.is_element()) {
            std::optional<ImportedElement> below = import_element(child, depth + 1, budget);
            // A refusal anywhere below discards the whole tree, so no partly copied element
            // reaches the caller.
            if (!below) return std::nullopt;
            imported.children.push_back(std::move(*below));
        } else if (child.is_text()) {
            // Pieces split by a comment or a child element are joined in order: `1<!--x-->2` gives
            // "12".
            imported.text += child.text();
        }
    }
    // Blanks between child elements are layout and are dropped. A leaf keeps its blanks, and an
    // element mixing words with children keeps its text untrimmed.
    if (!imported.children.empty() && trimmed(imported.text).empty()) imported.text.clear();
    return imported;
}

// Counts elements at all levels, without texts or attributes: a form1 holding a and b gives 1 + 2
// = 3.
std::uint64_t count_imported_nodes(const std::vector<ImportedElement>& elements) {
    std::uint64_t count = elements.size();
    for (const ImportedElement& element : elements) count += count_imported_nodes(element.children);
    return count;
}

std::expected<std::vector<ImportedElement>, XfaError> parse_data_file(
    std::string_view text, const std::optional<std::string>& root_name) {
    // A file of exactly 16'777'216 bytes passes. The shift by 20 turns the limit into the 16 shown
    // in the message.
    if (text.size() > kMaxDataFileBytes) {
        return std::unexpected(import_error(
            fmt::format("the data file is larger than {} MB", kMaxDataFileBytes >> 20)));
    }
    while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // Measured on the raw text before a tree is built. The recursion in import_element and
    // count_imported_nodes is bounded by this check.
    if (xml_nesting_depth(text) > kMaxDataFileDepth) {
        return std::unexpected(import_error(
            fmt::format("the data file nests more than {} levels deep", kMaxDataFileDepth)));
    }
    std::expected<XmlDocument, std::string> document = read_xml(text, kMaxImportedElements);
    if (!document) {
        return std::unexpected(
            import_error(fmt::format("the data file is not XML: {}", document.error())));
    }
    const XmlNode root = document->root();
    const std::string_view name = root.local_name();
    // This root is recognised by its name alone, while the datasets and data elements inside must
    // also pass the namespace test.
    if (name == "xdp") {
        const XmlNode datasets = first_data_child(root, "datasets");
        if (!datasets) return std::unexpected(import_error("the XDP holds no datasets"));
        const XmlNode data = first_data_child(datasets, "data");
        if (!data) return std::unexpected(import_error("the datasets hold no data element"));
        return import_data_children(data);
    }
    // A datasets or data root in a foreign namespace does not match here and falls through to the
    // namespace refusal below.
    if (name == "datasets" && is_xfa_data_namespace(root)) {
        const XmlNode data = first_data_child(root, "data");
        if (!data) return std::unexpected(import_error("the datasets hold no data element"));
        return import_data_children(data);
    }
    if (name == "data" && is_xfa_data_namespace(root)) return import_data_children(root);
    if (!root.namespace_uri().empty()) {
        return std::unexpected(import_error(fmt::format("<{}> is not XFA form data", name)));
    }
    // Applies to a bare root, since the wrapped forms have returned by now. Without a root name
    // from the template, any name is accepted.
    if (root_name && *root_name != name) {
        return std::unexpected(import_error(fmt::format(
            "the data file's root is <{}>; this form's data root is <{}>", name, *root_name)));
    }
    // Here the root itself is the imported element, so it starts at depth 0, where the children of
    // a data element start at 1.
    std::size_t budget = kMaxImportedElements;
    std::optional<ImportedElement> imported = import_element(root, 0, budget);
    if (!imported) return std::unexpected(import_error("the data file holds too many nodes"));
    std::vector<ImportedElement> elements;
    elements.push_back(std::move(*imported));
    return elements;
}

std::expected<ImportedData, XfaError> import_xfa_data_file(
    cos::Document& document, std::string_view text, const std::optional<std::string>& root_name,
    std::optional<cos::Reference> reusable) {
    std::expected<std::vector<ImportedElement>, XfaError> elements =
        parse_data_file(text, root_name);
    if (!elements) return std::unexpected(std::move(elements.error()));
    // Counted before the elements are moved into the operation, which leaves the vector without
    // them.
    const std::uint64_t count = count_imported_nodes(*elements);
    std::vector<DatasetsOp> ops;
    ops.emplace_back(DatasetsImport{std::move(*elements)});
    std::expected<StoreOutcome, XfaError> outcome = store_datasets(document, ops, reusable);
    if (!outcome) return std::unexpected(std::move(outcome.error()));
    // The store reports a change it could not make as a success with `written` false. That becomes
    // an error here, with the first warning as its message, so an ImportedData stands for data
    // that were written.
    if (!outcome->written) {
        return std::unexpected(import_error(outcome->warnings.empty()
                                                ? std::string("the data could not be written")
                                                : outcome->warnings.front()));
    }
    return ImportedData{std::move(*outcome), count};
}

}  // namespace ts::xfa
