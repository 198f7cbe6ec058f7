// An arbitrary data file imported into a fixed form: every refusal is a
// value, and a form that took the data still saves and its data reads back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "xfa/data_import.hpp"
#include "xfa/form_access.hpp"

namespace {

// Writes a PDF of five objects by hand, once per process. Object 3 is the form dictionary, whose
// XFA array names object 4 as the template and object 5 as the datasets.
const std::string& fixed_form() {
    static const std::string text = [] {
        const std::string template_text =
            "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform "
            "name=\"form1\"><field name=\"a\"/></subform></template>";
        const std::string datasets_text =
            "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>"
            "<form1><a>1</a></form1></xfa:data></xfa:datasets>";
        std::string pdf = "%PDF-1.7\n";
        std::string offsets;
        // Records where the object starts before appending it. Table entries are matched to
        // objects by position, so calls must be made in number order, from 1 without gaps.
        const auto add = [&](int number, const std::string& body) {
            // A table entry is exactly 20 bytes, 10 + 1 + 5 + 1 + 1 and the two-byte line end, so
            // with the terminating zero it fills 21 of the 24.
            char line[24];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", pdf.size());
            offsets += line;
            pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        };
        // The length counts the data alone, not the line break before "endstream".
        const auto stream = [](const std::string& data) {
            return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                   "\nendstream";
        };
        add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
        add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        add(3, "<< /Fields [] /XFA [(template) 4 0 R (datasets) 5 0 R] >>");
        add(4, stream(template_text));
        add(5, stream(datasets_text));
        // Taken before the table is appended, since startxref must give the offset of the "xref"
        // keyword.
        const std::size_t xref = pdf.size();
        // Six entries: the free entry for object 0, then objects 1 to 5. The trailer's Size must
        // agree.
        pdf += "xref\n0 6\n0000000000 65535 f \n" + offsets;
        pdf +=
            "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return pdf;
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const std::string& form = fixed_form();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(form.begin(), form.end()));
    // The form is our own, so it is opened for saving.
    auto document =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) __builtin_trap();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto imported = xfa::import_xfa_data_file(*document, text, std::string("form1"), std::nullopt);
    if (!imported) return 0;
    // An import that reports success must also have written the data.
    if (!imported->outcome.written) __builtin_trap();
    (void)xfa::read_xfa_datasets(*document);
    if (!cos::save_document(*document, cos::SaveOptions{})) __builtin_trap();
    return 0;
}
