#pragma once
// Test helper: a one-page file whose object 4 is a signature dictionary with
// a /ByteRange and a /Contents placeholder, filled in by the test.
#include <fmt/format.h>

#include <string>

#include "cos/testing/pdf_builder.hpp"
#include "sign/digest.hpp"
#include "sign/sign_pdf.hpp"

namespace ts::sign::testing {

inline constexpr std::size_t kPlaceholderHex = 16384;

struct Placeholder {
    std::string text;
    std::size_t b = 0;  // the "<" of /Contents
    std::size_t c = 0;  // just after its ">"

    ByteBuffer range_digest(DigestAlgorithm algorithm) const {
        const ByteView bytes = byte_view(text);
        return compute_digest(algorithm, {bytes.first(b), bytes.subspan(c)});
    }
    cos::Bytes filled(ByteView contents) const {
        std::string out = text;
        const std::string hex = upper_hex(contents);
        out.replace(b + 1, std::min(hex.size(), kPlaceholderHex), hex.substr(0, kPlaceholderHex));
        return cos::Bytes(out.begin(), out.end());
    }
};

// `entries` are the signature dictionary's entries besides /ByteRange and
// /Contents; `catalog` the catalog's entries besides /Type and /Pages, and
// `extra` further objects from number 5 on.
inline Placeholder placeholder_pdf(const std::string& entries, const std::string& catalog = "",
                                   const std::vector<std::string>& extra = {}) {
    cos::testing::PdfBuilder pdf("%PDF-1.7\n");
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] >>");
    pdf.object(4, "<< " + entries + " /ByteRange [0 RANGE_B___ RANGE_C___ RANGE_D___] /Contents <" +
                      std::string(kPlaceholderHex, '0') + "> >>");
    for (std::size_t i = 0; i < extra.size(); ++i) {
        pdf.object(static_cast<std::uint32_t>(5 + i), extra[i]);
    }
    pdf.startxref(
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 5 + extra.size())));
    Placeholder out{pdf.str()};
    out.b = out.text.find("/Contents <") + 10;
    out.c = out.b + kPlaceholderHex + 2;
    const std::size_t d = out.text.size() - out.c;
    for (const auto& [name, value] :
         {std::pair{"RANGE_B___", out.b}, {"RANGE_C___", out.c}, {"RANGE_D___", d}}) {
        out.text.replace(out.text.find(name), 10, fmt::format("{:<10}", value));
    }
    return out;
}

}  // namespace ts::sign::testing
