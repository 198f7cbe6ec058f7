#pragma once
// Small test documents built from numbered objects and loaded through the
// object layer; most hold a catalog (1), a page tree (2) with one page (3)
// and whatever further objects a test adds.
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

// The objects with a classic table and a trailer holding `trailer_entries`
// (a /Root reference by default), loaded through the object layer.
inline cos::Document build_document(const std::vector<TestObject>& objects,
                                    std::string_view trailer_entries = "/Root 1 0 R") {
    cos::testing::PdfBuilder pdf;
    std::uint32_t highest = 0;
    for (const TestObject& o : objects) {
        if (o.stream) {
            pdf.stream(o.number, o.entries, o.data);
        } else {
            pdf.object(o.number, o.entries);
        }
        highest = std::max(highest, o.number);
    }
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} {}", highest + 1, trailer_entries));
    pdf.startxref(xref);
    auto document = cos::load_document(pdf.bytes(), cos::OpenCredentials::password(std::nullopt),
                                       std::uint64_t{1} << 30);
    EXPECT_TRUE(document.has_value());
    return std::move(*document);
}

// Page 3 has `page_entries` (its /Contents and /Resources) and sits under
// the tree node 2, which carries `tree_entries`.
inline cos::Document one_page_document(std::string_view page_entries,
                                       const std::vector<TestObject>& objects,
                                       std::string_view tree_entries = "") {
    std::vector<TestObject> all = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>", "", false},
        {2, fmt::format("<< /Type /Pages /Kids [3 0 R] /Count 1 {} >>", tree_entries), "", false},
        {3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] {} >>", page_entries),
         "", false},
    };
    all.insert(all.end(), objects.begin(), objects.end());
    return build_document(all);
}

// An image XObject dictionary of the given size (its samples play no part).
inline std::string image_entries(int width, int height) {
    return fmt::format(
        "/Type /XObject /Subtype /Image /Width {} /Height {} /ColorSpace /DeviceGray "
        "/BitsPerComponent 8",
        width, height);
}

}  // namespace ts::optimize::testing
