#pragma once
// The scale benchmarks' page of many XObjects: objects 1 to 4 (catalog,
// pages, the page naming `xobjects` in its resources, its `content`) around
// the `count` XObjects the caller stored from object 10 on.
#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "cos/object.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace ts::bench {

inline cos::Bytes page_placing_xobjects(cos::testing::PdfBuilder& pdf, const std::string& xobjects,
                                        const std::string& content, std::int64_t count) {
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                           "/Resources << /XObject << {} >> >> >>",
                           xobjects));
    pdf.stream(4, "", content);
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 10 + count)));
    const std::string& text = pdf.str();
    return cos::Bytes(text.begin(), text.end());
}

}  // namespace ts::bench
