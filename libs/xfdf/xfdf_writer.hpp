#pragma once
// The XFDF writer: field values and comments of a document as one XFDF text.
// This is where the system's XFDF vocabulary is fixed; the readers use the
// same element and attribute names.
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"

namespace ts::xfdf {

inline constexpr std::string_view kXfdfNamespace = "http://ns.adobe.com/xfdf/";

// One segment of a full field name, with the values of the field that ends
// here and the segments that follow it, in order of first appearance.
struct XfdfFieldNode {
    std::string name;
    std::vector<std::string> values;
    std::vector<XfdfFieldNode> children;

    XfdfFieldNode() = default;
    XfdfFieldNode(XfdfFieldNode&&) = default;
    XfdfFieldNode& operator=(XfdfFieldNode&&) = default;
    // Takes the subtree apart level by level: a name of many segments makes a
    // chain too deep for a recursive destructor.
    ~XfdfFieldNode();
};

// Never fails: entries that are missing or of an unexpected type are left out.
std::string export_xfdf(const cos::Document& document, bool include_comments, bool include_fields,
                        std::string_view href);

// One line per written comment.
void write_xfdf_comments(const cos::Document& document, std::string& out);

// The node's `field` element with its children nested inside, then a LF;
// written without recursion, however deep the tree.
void write_xfdf_field_node(const XfdfFieldNode& node, std::string& out);

// Four decimals (ties to even), trailing zeros and point removed, "-0" as "0".
std::string format_xfdf_number(double value);

}  // namespace ts::xfdf
