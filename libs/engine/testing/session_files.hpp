#pragma once
// Sessions opened from small files the tests write, plain or protected by
// qpdf, the way the interface opens them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cos/testing/qpdf_tool.hpp"
#include "engine/open_session.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine::testing {

inline cos::SharedBytes shared_text(const std::string& text) {
    return cos::share_bytes(cos::Bytes(text.begin(), text.end()));
}

// Two pages of 200 by 100 points.
inline std::string two_page_file(const std::string& catalog_entries = "") {
    std::vector<render::fixtures::TestPage> pages(2);
    for (auto& page : pages) page.content = "0 0 1 rg 10 10 50 50 re f";
    const std::vector<std::uint8_t> bytes = render::fixtures::make_pdf(pages, catalog_entries);
    return {bytes.begin(), bytes.end()};
}

// qpdf <options> over the file; fails the test when qpdf refuses.
inline std::string qpdf_copy(const std::string& file, const std::string& options) {
    cos::testing::QpdfTool qpdf;
    std::optional<std::string> out = qpdf.transform(file, options);
    EXPECT_TRUE(out.has_value()) << "qpdf " << options;
    return out.value_or("");
}

inline Session open_test_session(const std::string& file, std::optional<std::string> password,
                                 std::string name = "test.pdf") {
    std::expected<Session, render::PdfOpenError> session = open_session(
        OpenContext{}, std::move(name), std::nullopt, shared_text(file), std::move(password));
    EXPECT_TRUE(session.has_value()) << session.error().message();
    if (!session) return Session{};
    return std::move(*session);
}

// Bytes the object layer cannot read (it looks for the header near the
// start only) but the renderer can: the session opens view-only.
inline std::string view_only_file() { return std::string(5000, '#') + two_page_file(); }

}  // namespace ts::engine::testing
