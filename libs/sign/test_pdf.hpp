#pragma once
// Test helpers for signing: small PDF files written here and turned by qpdf
// into the forms the signer meets, loading them, and checking a signed file
// with qpdf and openssl.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cos/open.hpp"
#include "cos/parser.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign::testing {

// The object `text` writes; Null, and a failure, when it does not parse.
inline cos::Object parsed_object(std::string_view text) {
    cos::Lexer lexer{byte_view(text)};
    auto object = cos::parse_object(lexer, 0);
    EXPECT_TRUE(object) << text;
    return object ? std::move(*object) : cos::Object::null();
}

// One page and, when asked, an unsigned signature field "form.sig" whose
// widget is a kid of the field.
inline std::string simple_pdf(bool with_field) {
    std::vector<std::string> objects = {
        with_field ? "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>"
                   : "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        with_field ? "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R "
                     "/Annots [6 0 R] >>"
                   : "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R >>",
        "<< /Length 23 >>\nstream\n0 0 1 rg 0 0 10 10 re f\nendstream",
        "<< /T (form) /Kids [7 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Rect [200 150 20 100] /P 3 0 R /Parent 7 0 R >>",
        "<< /FT /Sig /T (sig) /Parent 5 0 R /Kids [6 0 R] >>",
    };
    if (!with_field) objects.resize(4);
    cos::testing::PdfBuilder pdf("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        pdf.object(static_cast<std::uint32_t>(i + 1), objects[i]);
    }
    const std::uint64_t xref = pdf.table(
        pdf.all_objects(), "/Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

// One page whose content stream (object 4) only the cross-reference stream
// of a hybrid file lists: its table marks 4 free, and /XRefStm fills it in.
inline std::string hybrid_pdf() {
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R >>",
        "<< /Length 23 >>\nstream\n0 0 1 rg 0 0 10 10 re f\nendstream",
    };
    std::string out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t stream_offset = out.size();
    std::string entry = {'\x01'};
    for (int shift = 24; shift >= 0; shift -= 8)
        entry.push_back(static_cast<char>(offsets[3] >> shift));
    entry += std::string(2, '\0');
    out += "5 0 obj\n<< /Type /XRef /Size 6 /Index [4 1] /W [1 4 2] /Length 7 >>\nstream\n" +
           entry + "\nendstream\nendobj\n";
    const std::size_t xref = out.size();
    out += "xref\n0 6\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < 3; ++i) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[i]);
        out += line;
    }
    out += "0000000000 00001 f \n";
    char line[21];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", stream_offset);
    out += line;
    out += "trailer\n<< /Size 6 /Root 1 0 R /XRefStm " + std::to_string(stream_offset) +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// The file run through qpdf with the given arguments.
inline ByteBuffer qpdf_made(const std::string& pdf, const std::string& arguments) {
    ScratchDir dir;
    write_file_bytes(dir.file("in.pdf"), byte_view(pdf));
    const CommandResult made = run_command("qpdf " + arguments + " " + dir.file("in.pdf") + " " +
                                           dir.file("out.pdf") + " 2>&1");
    EXPECT_TRUE(made.status == 0 || WEXITSTATUS(made.status) == 3) << made.output;
    return read_file_bytes(dir.file("out.pdf"));
}

inline cos::Document load(const ByteBuffer& bytes, std::optional<std::string> password = {}) {
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
                                       cos::OpenCredentials::password(std::move(password)),
                                       cos::kFullDecodeLimit);
    EXPECT_TRUE(document) << (document ? "" : document.error().message());
    return std::move(*document);
}

}  // namespace ts::sign::testing
