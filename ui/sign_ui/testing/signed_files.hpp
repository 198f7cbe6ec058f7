#pragma once
// Test support: certificates made by openssl and PDF files signed with them
// by `mutool sign`, written into a test's own folder.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "cos/object.hpp"
#include "sign/certificate.hpp"
#include "sign/certificate_file.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui::testing {

inline std::string read_text_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the shell line in the folder; a failure stops the test program, since
// nothing after it could mean anything.
inline std::string run_in(const std::filesystem::path& folder, const std::string& line) {
    const std::string out = command_output("cd '" + folder.string() + "' && (" + line + ")");
    if (!out.ends_with("\nexit 0")) {
        std::fprintf(stderr, "fixture command failed: %s\n%s\n", line.c_str(), out.c_str());
        std::abort();
    }
    return out;
}

// The certificate in the folder's PEM file `name`.
inline sign::Certificate certificate_from_pem(const std::filesystem::path& folder,
                                              const std::string& name) {
    const std::string text = read_text_file(folder / name);
    auto parsed = sign::parse_certificate_file(
        sign::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!parsed || parsed->empty()) std::abort();
    return parsed->front();
}

// One page with an unsigned signature field "sig" merged with its widget
// (object 5), as the file "in.pdf" of the folder.
inline void write_unsigned_form(const std::filesystem::path& folder) {
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    const auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Annots [5 0 R] >>");
    object("<< /Length 23 >>\nstream\n0 0 1 rg 0 0 10 10 re f\nendstream");
    object(
        "<< /FT /Sig /T (sig) /Type /Annot /Subtype /Widget /Rect [20 100 200 150] /P 3 0 R /F 4 "
        ">>");
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (const std::size_t at : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(folder / "in.pdf", std::ios::binary) << pdf;
}

// "signed.pdf": in.pdf signed by `mutool sign` with a new self-signed RSA
// ID ("id.pem", subject `subject`); with an open password, in.pdf is first
// encrypted by qpdf with AES-256 (revision 6).
struct MutoolSigned {
    std::filesystem::path path;
    cos::SharedBytes bytes;
    sign::Certificate certificate;
    std::string pem;  // as `openssl x509 -outform PEM` writes it
};

inline MutoolSigned mutool_signed(const std::filesystem::path& folder,
                                  const std::string& subject = "/CN=Mu Signer",
                                  const std::string& open_password = "") {
    write_unsigned_form(folder);
    run_in(folder, "openssl req -x509 -newkey rsa:2048 -nodes -keyout id.key -out id.pem -subj '" +
                       subject + "' -days 3650 2>/dev/null");
    run_in(folder, "openssl pkcs12 -export -inkey id.key -in id.pem -out id.p12 -passout pass:pw");
    if (open_password.empty()) {
        run_in(folder, "mutool sign -s id.p12 -P pw -o signed.pdf in.pdf 5");
    } else {
        run_in(folder, "qpdf --encrypt " + open_password + " owner-pw 256 -- in.pdf enc.pdf");
        // qpdf numbers the objects anew: the field is the one signature listed.
        const std::string listed =
            run_in(folder, "mutool sign -p " + open_password + " -v enc.pdf");
        const std::size_t at = listed.find("Verifying signature ");
        if (at == std::string::npos) std::abort();
        const std::string number = std::to_string(std::stoi(listed.substr(at + 20)));
        run_in(folder, "mutool sign -p " + open_password +
                           " -s id.p12 -P pw -o signed.pdf enc.pdf " + number);
    }
    MutoolSigned out;
    out.path = folder / "signed.pdf";
    const std::string bytes = read_text_file(out.path);
    out.bytes = cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end()));
    out.certificate = certificate_from_pem(folder, "id.pem");
    run_in(folder, "openssl x509 -in id.pem -outform PEM -out id-openssl.pem");
    out.pem = read_text_file(folder / "id-openssl.pem");
    return out;
}

}  // namespace ts::ui::testing
