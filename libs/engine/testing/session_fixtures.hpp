#pragma once
// Small documents opened into a real engine for the session tests.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/open_session.hpp"
#include "render/testing/pdf_builder.hpp"
#include "renderpool/poll_render_pool.hpp"

namespace ts::engine::testing {

inline cos::SharedBytes shared(const std::string& text) {
    return cos::share_bytes(cos::Bytes(text.begin(), text.end()));
}

inline cos::SharedBytes shared(const std::vector<std::uint8_t>& bytes) {
    return cos::share_bytes(cos::Bytes(bytes));
}

inline std::string text_of(const cos::SharedBytes& bytes) {
    return std::string(bytes->begin(), bytes->end());
}

inline constexpr const char* kHelvetica =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// `count` pages, each with a red square and a line of text.
inline std::vector<std::uint8_t> text_pages(int count) {
    std::vector<render::fixtures::TestPage> pages;
    for (int i = 0; i < count; ++i) {
        render::fixtures::TestPage page;
        page.resources = kHelvetica;
        page.content = "1 0 0 rg 20 20 40 40 re f BT /F1 12 Tf 20 80 Td (Page " +
                       std::to_string(i + 1) + ") Tj ET";
        pages.push_back(page);
    }
    return render::fixtures::make_pdf(pages);
}

// Opens the bytes into the engine; the test fails when they do not open.
inline DocumentId open_in(Engine& engine, const cos::SharedBytes& bytes, std::string name = "a.pdf",
                          std::optional<std::string> password = std::nullopt) {
    std::expected<DocumentId, render::PdfOpenError> opened =
        open_session_guarded(engine, std::move(name), std::nullopt, bytes, std::move(password));
    EXPECT_TRUE(opened.has_value()) << (opened ? "" : opened.error().message());
    return opened.value_or(0);
}

// One page whose content is an added text box, in a form with `fields`;
// `kids` is the page tree's /Kids, which may leave the page out (the open
// then rebuilds the tree from the page it finds, unless a field is signed).
inline std::string page_with_item_and_fields(const std::string& kids, const std::string& fields) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int page = pdf.reserve();
    const int item = pdf.add_stream(
        "/TSMark /Added /TSAdded << /Kind /Text /Rect [10 10 90 40] /Text (Hi) >>", "q Q");
    pdf.set(page, fmt::format("<< /Type /Page /Parent {} 0 R /MediaBox [0 0 200 100] "
                              "/Contents [{} 0 R] >>",
                              tree, item));
    pdf.set(tree, fmt::format("<< /Type /Pages /Kids [{}] /Count 1 >>",
                              fmt::format(fmt::runtime(kids), page)));
    pdf.set(catalog, fmt::format("<< /Type /Catalog /Pages {} 0 R /AcroForm << /Fields [{}] >> >>",
                                 tree, fields));
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

// Renders page 1 through the session's pool; the result, or none after a
// generous wait.
inline std::optional<render::RenderResult> render_first_page(Session& session) {
    render::RenderRequest request;
    request.scale = 0.5f;
    renderpool::queue_render_requests(*session.render_pool, {request});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto result = renderpool::poll_render_pool(*session.render_pool)) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

}  // namespace ts::engine::testing
