#pragma once
// Small files for the flattening tests: pages with annotations, their
// appearance streams and a form, numbered so each test names its objects.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit::testing {

// Catalog 1 (with `catalog_entries`), page tree 2, the pages 3, 4, ... (each
// with its entries), one shared content stream after them, then `objects`.
// With one page the objects are numbered from 5.
inline std::string flatten_file(const std::vector<std::string>& page_entries,
                                const std::vector<std::string>& objects,
                                std::string_view catalog_entries = "") {
    const std::size_t pages = page_entries.size();
    std::vector<std::string> bodies{
        fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", catalog_entries)};
    std::string kids;
    for (std::size_t i = 0; i < pages; ++i) kids += fmt::format("{} 0 R ", 3 + i);
    bodies.push_back(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    for (const std::string& entries : page_entries) {
        bodies.push_back(fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents {} 0 R {} >>",
            3 + pages, entries));
    }
    bodies.push_back(stream_body("", "0 0 1 rg 10 10 30 30 re f"));
    bodies.insert(bodies.end(), objects.begin(), objects.end());
    return pdf_of(bodies);
}

// A form XObject appearance filling its box with one colour.
inline std::string appearance(std::string_view bbox, std::string_view colour = "1 0 0",
                              std::string_view extra = "/Subtype /Form") {
    return stream_body(fmt::format("/Type /XObject {} /BBox [{}]", extra, bbox),
                       fmt::format("{} rg 0 0 1000 1000 re f", colour));
}

}  // namespace ts::edit::testing
