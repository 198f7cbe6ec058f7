#pragma once
// Small documents for the annotation tests: pages whose /Annots and
// annotation objects are given as PDF text.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace ts::annot::testing {

// Catalog 1, page tree 2, pages 3.. (each with its /Annots value as text, ""
// for none), then `objects` numbered from
// 3 + pages.size() in order.
inline std::string document_text(const std::vector<std::string>& pages,
                                 const std::vector<std::string>& objects = {}) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) kids += fmt::format("{} 0 R ", 3 + i);
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::string annots = pages[i].empty() ? "" : "/Annots " + pages[i];
        pdf.object(static_cast<std::uint32_t>(3 + i),
                   fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] {} >>", annots));
    }
    std::uint32_t next = static_cast<std::uint32_t>(3 + pages.size());
    for (const std::string& body : objects) pdf.object(next++, body);
    const std::uint64_t xref = pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", next));
    pdf.startxref(xref);
    return pdf.str();
}

inline cos::Document open_document(const std::string& text) {
    auto document = cos::testing::open_text(text);
    if (!document) throw std::runtime_error(document.error().message());
    return std::move(*document);
}

}  // namespace ts::annot::testing
