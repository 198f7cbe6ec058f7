#pragma once
// Small documents for the measurement tests: pages given by their
// dictionary entries, then further objects, all as PDF text.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace ts::measure::testing {

// Catalog 1, page tree 2, pages 3.. (each "<< /Type /Page /Parent 2 0 R"
// followed by its entries), then `objects` numbered on from there.
inline cos::Document document_of(const std::vector<std::string>& pages,
                                 const std::vector<std::string>& objects = {}) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) kids += fmt::format("{} 0 R ", 3 + i);
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pdf.object(static_cast<std::uint32_t>(3 + i),
                   "<< /Type /Page /Parent 2 0 R " + pages[i] + " >>");
    }
    auto next = static_cast<std::uint32_t>(3 + pages.size());
    for (const std::string& body : objects) pdf.object(next++, body);
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", next));
    pdf.startxref(xref);
    auto document = cos::testing::open_text(pdf.str());
    if (!document) throw std::runtime_error(document.error().message());
    return std::move(*document);
}

// A number format array as PDF text.
inline std::string format_text(std::string_view unit, double factor, std::string_view extra = "") {
    return fmt::format("[<< /Type /NumberFormat /U ({}) /C {} {} >>]", unit, factor, extra);
}

}  // namespace ts::measure::testing
