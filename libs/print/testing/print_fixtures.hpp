#pragma once
// Small source documents for the print-ready tests, written as text.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "cos/testing/pdf_builder.hpp"

namespace ts::print::testing {

// Helvetica as /F1, for pages that show text.
inline constexpr std::string_view kHelveticaResources =
    "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

inline std::string stream_object(std::string_view entries, std::string_view data) {
    return fmt::format("<< {} /Length {} >>\nstream\n{}\nendstream", entries, data.size(), data);
}

// Catalog 1 (with `catalog_entries`), page tree 2, pages 3.. (each "<< /Type
// /Page /Parent 2 0 R" and its entries), then `objects` numbered on, then an
// /Info dictionary named by the trailer.
inline std::string source_pdf(const std::vector<std::string>& page_entries,
                              const std::vector<std::string>& objects = {},
                              std::string_view catalog_entries = "") {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", catalog_entries));
    std::string kids;
    for (std::size_t i = 0; i < page_entries.size(); ++i) kids += fmt::format("{} 0 R ", 3 + i);
    pdf.object(2,
               fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, page_entries.size()));
    for (std::size_t i = 0; i < page_entries.size(); ++i) {
        pdf.object(static_cast<std::uint32_t>(3 + i),
                   "<< /Type /Page /Parent 2 0 R " + page_entries[i] + " >>");
    }
    auto next = static_cast<std::uint32_t>(3 + page_entries.size());
    for (const std::string& body : objects) pdf.object(next++, body);
    const std::uint32_t info = next++;
    pdf.object(info, "<< /Title (Source) >>");
    pdf.startxref(
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R /Info {} 0 R", next, info)));
    return pdf.str();
}

// `count` Letter pages, page k (from 1) showing its number large; the content
// streams are objects 3 + count onwards.
inline std::string numbered_pages_pdf(int count) {
    std::vector<std::string> pages, objects;
    for (int i = 0; i < count; ++i) {
        pages.push_back(fmt::format("/MediaBox [0 0 612 792] {} /Contents {} 0 R",
                                    kHelveticaResources, 3 + count + i));
        objects.push_back(
            stream_object("", fmt::format("BT /F1 72 Tf 250 400 Td ({}) Tj ET", i + 1)));
    }
    return source_pdf(pages, objects);
}

}  // namespace ts::print::testing
