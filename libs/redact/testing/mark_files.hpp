#pragma once
// Small files with annotated pages, written by the tests that read them.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cos/testing/pdf_builder.hpp"

namespace ts::redact::testing {

struct ExtraObject {
    std::uint32_t number = 0;
    std::string body;
};

// Catalog 1, page tree 2, pages 3.. (one per entry of `annots`, each the
// text of that page's /Annots value, or empty for none) and `extra` objects,
// which take numbers from 20 on by convention.
inline std::string annotated_pdf(const std::vector<std::string>& annots,
                                 const std::vector<ExtraObject>& extra) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < annots.size(); ++i) kids += fmt::format("{} 0 R ", 3 + i);
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, annots.size()));
    for (std::size_t i = 0; i < annots.size(); ++i) {
        std::string entry = annots[i].empty() ? "" : "/Annots " + annots[i];
        pdf.object(
            static_cast<std::uint32_t>(3 + i),
            fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] {} >>", entry));
    }
    std::uint32_t size = static_cast<std::uint32_t>(3 + annots.size());
    for (const ExtraObject& object : extra) {
        pdf.object(object.number, object.body);
        size = std::max(size, object.number + 1);
    }
    std::uint64_t xref = pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", size));
    pdf.startxref(xref);
    return pdf.str();
}

// Exactly the given objects, with the catalog as object 1.
inline cos::Document open_objects(const std::vector<ExtraObject>& objects) {
    cos::testing::PdfBuilder pdf;
    std::uint32_t size = 1;
    for (const ExtraObject& object : objects) {
        pdf.object(object.number, object.body);
        size = std::max(size, object.number + 1);
    }
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", size)));
    auto document = cos::testing::open_text(pdf.str());
    EXPECT_TRUE(document.has_value());
    return std::move(*document);
}

// A stream object's text; `entries` without /Length.
inline std::string stream_body(std::string_view entries, std::string_view data) {
    return fmt::format("<< {} /Length {} >>\nstream\n{}\nendstream", entries, data.size(), data);
}

inline cos::Document open_annotated(const std::vector<std::string>& annots,
                                    const std::vector<ExtraObject>& extra) {
    auto document = cos::testing::open_text(annotated_pdf(annots, extra));
    EXPECT_TRUE(document.has_value());
    return std::move(*document);
}

}  // namespace ts::redact::testing
