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
    auto document = cos::testing::open_text(cos::testing::pages_document_text(pages, objects));
    if (!document) throw std::runtime_error(document.error().message());
    return std::move(*document);
}

// A number format array as PDF text.
// The error text of a refused result, or "(accepted)".
inline std::string error_of(const auto& result) {
    return result ? "(accepted)" : result.error().text();
}

inline std::string format_text(std::string_view unit, double factor, std::string_view extra = "") {
    return fmt::format("[<< /Type /NumberFormat /U ({}) /C {} {} >>]", unit, factor, extra);
}

}  // namespace ts::measure::testing
