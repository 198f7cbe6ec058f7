// Overrides read from arbitrary files and laid onto a fixed template, then
// written into a fixed form that is saved and reloaded: reading never fails,
// and what was written reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "xfa/overrides.hpp"
#include "xfa/template_parser.hpp"

namespace {

const ts::xfa::XfaTemplate& fixed_template() {
    static const ts::xfa::XfaTemplate parsed = *ts::xfa::parse_xfa_template(
        "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\">"
        "<field name=\"a\"/><subform name=\"row\"><field/></subform><exclGroup name=\"g\">"
        "<field name=\"r\"/></exclGroup></subform></template>");
    return parsed;
}

// Our own form, opened for saving (an arbitrary file is opened with a
// decode limit, which keeps it from being saved).
ts::cos::Document fixed_form() {
    static const std::string text = [] {
        std::string pdf = "%PDF-1.7\n";
        std::string offsets;
        const auto add = [&](int number, const std::string& body) {
            char line[24];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", pdf.size());
            offsets += line;
            pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        };
        add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
        add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        add(3, "<< /Fields [] >>");
        const std::size_t xref = pdf.size();
        pdf += "xref\n0 4\n0000000000 65535 f \n" + offsets;
        pdf +=
            "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return pdf;
    }();
    auto loaded =
        ts::cos::load_document(ts::cos::share_bytes(ts::cos::Bytes(text.begin(), text.end())),
                               ts::cos::OpenCredentials::password(), ts::cos::kFullDecodeLimit);
    if (!loaded) __builtin_trap();
    return std::move(*loaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    const xfa::XfaOverrides overrides = xfa::read_xfa_overrides(*document);
    (void)xfa::apply_xfa_overrides(fixed_template(), overrides);
    (void)xfa::write_xfa_overrides(*document, overrides);
    cos::Document form = fixed_form();
    if (!xfa::write_xfa_overrides(form, overrides)) __builtin_trap();
    auto saved = cos::save_document(form, cos::SaveOptions{});
    if (!saved) __builtin_trap();
    auto reloaded = cos::load_document(cos::share_bytes(std::move(*saved)),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!reloaded || !(xfa::read_xfa_overrides(*reloaded) == overrides)) __builtin_trap();
    return 0;
}
