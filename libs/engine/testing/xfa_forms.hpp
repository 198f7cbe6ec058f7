#pragma once
// Small static XFA forms for the engine's tests: AcroForm fields (each with
// its own widget) bound by TSSom to the data of one datasets packet.
#include <fmt/format.h>

#include <map>
#include <string>
#include <string_view>

#include "engine/xfa_open.hpp"
#include "xfa/form_access.hpp"
#include "xfa/testing/dynamic_forms.hpp"
#include "xfa/testing/xfa_documents.hpp"
#include "xfa/xml_edit.hpp"

namespace ts::engine::testing {

inline constexpr std::string_view kXfaFormFonts =
    "/DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont "
    "/Helvetica /Encoding /WinAnsiEncoding >> >> >>";

// Objects: catalog 1, pages 2, page 3 (its annotations `fields`), AcroForm
// 4, preamble 12, datasets 13 holding `data`, postamble 16, and `fields`.
inline std::map<std::uint32_t, std::string> static_xfa_objects(
    std::string_view data, const std::map<std::uint32_t, std::string>& fields) {
    std::map<std::uint32_t, std::string> objects = fields;
    std::string refs;
    for (const auto& [number, body] : fields) {
        if (body.find("/Parent") == std::string::npos) refs += fmt::format("{} 0 R ", number);
    }
    std::string annots;
    for (const auto& [number, body] : fields) {
        if (body.find("/Widget") != std::string::npos) annots += fmt::format("{} 0 R ", number);
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects[3] =
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [{}] >>", annots);
    objects[4] = fmt::format(
        "<< /Fields [{}] {} /XFA [(preamble) 12 0 R (datasets) 13 0 R (postamble) 16 0 R] >>", refs,
        kXfaFormFonts);
    objects[12] = xfa::testing::stream_body(
        "", "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template/>");
    objects[13] = xfa::testing::stream_body("", xfa::new_datasets_packet(data));
    objects[16] = xfa::testing::stream_body("", "</xdp:xdp>");
    return objects;
}

inline cos::Document static_xfa_form(std::string_view data,
                                     const std::map<std::uint32_t, std::string>& fields) {
    return xfa::testing::open_objects(static_xfa_objects(data, fields));
}

// A widget-field of kind `entries` (e.g. "/FT /Tx /V (a)") bound to form1.`name`.
inline std::string bound_field(std::string_view name, std::string_view entries) {
    return fmt::format(
        "<< /Type /Annot /Subtype /Widget /Rect [10 10 110 30] /P 3 0 R /T ({}) /TSSom "
        "(form1[0].{}[0]) {} >>",
        name, name, entries);
}

// The data's leaves as name=text; in document order.
inline std::string stored_data(const cos::Document& document) {
    const std::optional<xfa::XfaDataNode> data = xfa::read_xfa_datasets(document);
    std::string text;
    if (!data) return text;
    for (const xfa::XfaDataNode& group : data->children) {
        for (const xfa::XfaDataNode& node : group.children)
            text += node.name + "=" + node.text + ";";
    }
    return text;
}

// An event script of `activity` in JavaScript, for a template node.
inline std::string js_event(std::string_view activity, std::string_view script) {
    return fmt::format(
        "<event activity=\"{}\"><script contentType=\"application/x-javascript\">{}</script>"
        "</event>",
        activity, script);
}

// A text field of root subform form1, with `inner` (scripts) inside it.
inline std::string text_field(std::string_view name, std::string_view inner = {}) {
    return fmt::format("<field name=\"{}\" w=\"100pt\" h=\"20pt\"><ui><textEdit/></ui>{}</field>",
                       name, inner);
}

// A dynamic form of `template_inner` under form1 bound to `data`, laid out
// as opening does, so its AcroForm fields carry their SOM paths.
inline cos::Document laid_out_form(std::string_view template_inner, std::string_view data) {
    cos::Document document =
        xfa::testing::open_objects(xfa::testing::dynamic_form_objects(template_inner, data));
    const Guarded<xfa::XfaLayoutInfo> laid_out = lay_out_xfa_on_open(document);
    EXPECT_TRUE(laid_out) << (laid_out ? "" : laid_out.error().text);
    return document;
}

}  // namespace ts::engine::testing
