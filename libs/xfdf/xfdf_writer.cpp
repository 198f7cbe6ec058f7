#include "xfdf/xfdf_writer.hpp"

#include <fmt/format.h>

#include <cmath>

#include "forms/field_tree.hpp"
#include "xfdf/form_data.hpp"

namespace ts::xfdf {
namespace {

XfdfFieldNode& child_named(XfdfFieldNode& parent, std::string_view name) {
    for (XfdfFieldNode& child : parent.children) {
        if (child.name == name) return child;
    }
    parent.children.push_back(XfdfFieldNode{std::string(name), {}, {}});
    return parent.children.back();
}

XfdfFieldNode field_tree(const cos::Document& document) {
    XfdfFieldNode root;
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        if (field.kind == forms::FieldKind::PushButton ||
            field.kind == forms::FieldKind::Signature) {
            continue;
        }
        XfdfFieldNode* node = &root;
        std::size_t start = 0;
        while (true) {
            const std::size_t dot = field.name.find('.', start);
            node = &child_named(
                *node,
                std::string_view(field.name)
                    .substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        node->values = field.value;
        const bool toggle =
            field.kind == forms::FieldKind::CheckBox || field.kind == forms::FieldKind::Radio;
        if (toggle && node->values.empty()) node->values = {"Off"};
    }
    return root;
}

}  // namespace

std::string format_xfdf_number(double value) {
    if (!std::isfinite(value)) return "0";
    std::string text = fmt::format("{:.4f}", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") return "0";
    return text;
}

void write_xfdf_field_node(const XfdfFieldNode& node, std::string& out) {
    out += "<field name=\"";
    out += escape_xml_text(node.name);
    out += "\">";
    for (const std::string& value : node.values) {
        out += "<value>";
        out += escape_xml_text(value);
        out += "</value>";
    }
    for (const XfdfFieldNode& child : node.children) write_xfdf_field_node(child, out);
    out += "</field>\n";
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
