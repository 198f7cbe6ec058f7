#pragma once
// A ten-page file with the page shapes decorations must cope with: shared
// /Resources, content that leaves a save and a transformation open, a
// trailing comment, /Rotate 90, /UserUnit 2 and a page without content.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit::testing {

inline constexpr int kSamplePages = 10;

// Page i is object 3 + i; its content (when it has one) object 13 + i.
inline std::string sample_pages_pdf() {
    std::vector<std::string> bodies{"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (int i = 0; i < kSamplePages; ++i) kids += fmt::format("{} 0 R ", 3 + i);
    bodies.push_back(fmt::format(
        "<< /Type /Pages /Kids [{}] /Count {} /MediaBox [0 0 200 300] /Resources 23 0 R >>", kids,
        kSamplePages));
    const std::vector<std::string> extras = {
        "", "", "", "/MediaBox [0 0 400 200] /Rotate 90", "/UserUnit 2", "", "", "", "", ""};
    for (int i = 0; i < kSamplePages; ++i) {
        const std::string contents = i == 5 ? "" : fmt::format("/Contents {} 0 R", 13 + i);
        bodies.push_back(fmt::format("<< /Type /Page /Parent 2 0 R {} {} >>", extras[i], contents));
    }
    const std::vector<std::string> contents = {
        "0 0 1 rg 10 10 30 30 re f",
        // A save left open with a transformation and colour in force.
        "q 0.25 0 0 0.25 0 0 cm 1 0 0 rg 0 0 40 40 re f",
        "0 0 1 rg 5 5 20 20 re f % a comment that runs to the end",
        "0 1 0 rg 10 10 30 30 re f",
        "0 0 1 rg 10 10 30 30 re f",
    };
    for (int i = 0; i < kSamplePages; ++i) {
        bodies.push_back(stream_body(
            "", i < 5 ? contents[static_cast<std::size_t>(i)] : "0 0 1 rg 20 20 10 10 re f"));
    }
    bodies.push_back("<< /Font << /F1 24 0 R >> >>");
    bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return pdf_of(bodies);
}

inline std::vector<std::uint64_t> all_sample_pages() {
    std::vector<std::uint64_t> pages;
    for (int i = 0; i < kSamplePages; ++i) pages.push_back(static_cast<std::uint64_t>(i));
    return pages;
}

}  // namespace ts::edit::testing
