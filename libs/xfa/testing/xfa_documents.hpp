#pragma once
// Small documents for the XFA tests: the objects' bodies by number, object 1
// being the catalog, written into a file with a classic table and opened.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace ts::xfa::testing {

inline std::string stream_body(std::string_view entries, std::string_view data) {
    return fmt::format("<< {} /Length {} >>\nstream\n{}\nendstream", entries, data.size(), data);
}

inline std::string pdf_text(const std::map<std::uint32_t, std::string>& objects) {
    cos::testing::PdfBuilder pdf;
    for (const auto& [number, body] : objects) pdf.object(number, body);
    const std::uint32_t size = objects.empty() ? 1 : objects.rbegin()->first + 1;
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", size));
    pdf.startxref(xref);
    return pdf.str();
}

inline cos::Document open_objects(const std::map<std::uint32_t, std::string>& objects) {
    auto loaded = cos::testing::open_text(pdf_text(objects));
    EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error().message());
    return loaded ? std::move(*loaded) : cos::new_document();
}

// A one-page form: catalog 1 (with `catalog_entries`), pages 2, page 3,
// AcroForm 4 (with `form_entries`), and `more` objects.
inline cos::Document form_document(std::string_view catalog_entries, std::string_view form_entries,
                                   std::map<std::uint32_t, std::string> more = {}) {
    more[1] = fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R {} >>", catalog_entries);
    more[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    more.try_emplace(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    more[4] = fmt::format("<< {} >>", form_entries);
    return open_objects(more);
}

}  // namespace ts::xfa::testing
