#pragma once
// Small test documents: a catalog (1), a page tree (2) holding one page (3)
// and whatever further objects a test adds, loaded through the object layer.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace ts::optimize::testing {

struct TestObject {
    std::uint32_t number;
    std::string entries;  // dictionary entries, or the whole body when not a stream
    std::string data;     // stream data
    bool stream = true;
};

// Page 3 has `page_entries` (its /Contents and /Resources) and sits under
// the tree node 2, which carries `tree_entries`.
inline cos::Document one_page_document(std::string_view page_entries,
                                       const std::vector<TestObject>& objects,
                                       std::string_view tree_entries = "") {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [3 0 R] /Count 1 {} >>", tree_entries));
    pdf.object(
        3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] {} >>", page_entries));
    std::uint32_t highest = 3;
    for (const TestObject& o : objects) {
        if (o.stream) {
            pdf.stream(o.number, o.entries, o.data);
        } else {
            pdf.object(o.number, o.entries);
        }
        highest = std::max(highest, o.number);
    }
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", highest + 1));
    pdf.startxref(xref);
    auto document = cos::load_document(pdf.bytes(), cos::OpenCredentials::password(std::nullopt),
                                       std::uint64_t{1} << 30);
    EXPECT_TRUE(document.has_value());
    return std::move(*document);
}

// An image XObject dictionary of the given size (its samples play no part).
inline std::string image_entries(int width, int height) {
    return fmt::format(
        "/Type /XObject /Subtype /Image /Width {} /Height {} /ColorSpace /DeviceGray "
        "/BitsPerComponent 8",
        width, height);
}

}  // namespace ts::optimize::testing
