#pragma once
// Dynamic XFA forms as a viewer that cannot lay them out finds them: one
// placeholder page saying "Please wait", the XDP in one /XFA stream, and
// /NeedsRendering true.
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "xfa/testing/xfa_documents.hpp"

namespace ts::xfa::testing {

// Hello XFA and a field Name with a caption, bound to Ada.
inline constexpr std::string_view kHelloTemplate =
    "<draw name=\"hello\" w=\"200pt\" h=\"20pt\"><value><text>Hello XFA</text></value></draw>"
    "<field name=\"Name\" w=\"300pt\" h=\"24pt\"><caption reserve=\"80pt\"><value><text>Your "
    "name</text></value></caption><ui><textEdit/></ui></field>";
inline constexpr std::string_view kHelloData = "<form1><Name>Ada</Name></form1>";

inline std::string xdp_text(std::string_view template_inner, std::string_view data_inner) {
    return fmt::format(
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
        "layout=\"tb\">{}</subform></template><xfa:datasets "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>{}</xfa:data>"
        "</xfa:datasets></xdp:xdp>",
        template_inner, data_inner);
}

// Objects: catalog 1, pages 2, placeholder page 3, AcroForm 4, XFA 5,
// placeholder content 6, and `more`.
inline std::map<std::uint32_t, std::string> dynamic_form_objects(
    std::string_view template_inner = kHelloTemplate, std::string_view data_inner = kHelloData,
    std::string_view form_entries = "/Fields []", std::map<std::uint32_t, std::string> more = {}) {
    more[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R /NeedsRendering true >>";
    more[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    more[3] =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R /Resources << "
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>";
    more[4] = fmt::format("<< {} /XFA 5 0 R >>", form_entries);
    more[5] = stream_body("", xdp_text(template_inner, data_inner));
    more[6] = stream_body("", "BT /F1 24 Tf 72 700 Td (Please wait) Tj ET");
    return more;
}

inline std::string dynamic_form_pdf() { return pdf_text(dynamic_form_objects()); }

}  // namespace ts::xfa::testing
