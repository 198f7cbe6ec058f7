#pragma once
// Small PDF files for the edit library's tests, written object by object,
// and the readings tests make of what an edit wrote.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace ts::edit::testing {

// "<< entries /Length n >>" and the stream's data.
inline std::string stream_body(std::string_view entries, std::string_view data) {
    return fmt::format("<< {} /Length {} >>\nstream\n{}\nendstream", entries, data.size(), data);
}

// A file of the given objects, numbered from 1; object 1 is the catalog.
inline std::string pdf_of(const std::vector<std::string>& bodies) {
    cos::testing::PdfBuilder pdf;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        pdf.object(static_cast<std::uint32_t>(i + 1), bodies[i]);
    }
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", bodies.size() + 1));
    pdf.startxref(xref);
    return pdf.str();
}

inline std::vector<std::uint8_t> font_file(std::string_view path) {
    std::ifstream in(std::string(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline cos::Document open_pdf(const std::string& text) {
    auto document = cos::testing::open_text(text);
    EXPECT_TRUE(document.has_value());
    return document ? std::move(*document) : cos::new_document();
}

// A document of `pages` pages (objects 3, 4, ...) under catalog 1 and tree
// 2, each page drawing `content` (object pages + 3) with `page_entries`.
inline cos::Document pages_document(int pages,
                                    std::string_view content = "0 0 1 rg 10 10 50 50 re f",
                                    std::string_view page_entries = "/MediaBox [0 0 612 792]") {
    std::vector<std::string> bodies{"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += fmt::format("{} 0 R ", 3 + i);
    bodies.push_back(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    const int content_number = 3 + pages;
    for (int i = 0; i < pages; ++i) {
        bodies.push_back(fmt::format("<< /Type /Page /Parent 2 0 R {} /Contents {} 0 R >>",
                                     page_entries, content_number));
    }
    bodies.push_back(stream_body("", content));
    return open_pdf(pdf_of(bodies));
}

inline std::string saved_text(const cos::Document& document) {
    auto bytes = cos::save_document(document, cos::SaveOptions{});
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

inline cos::Bytes saved_bytes(const cos::Document& document) {
    const std::string text = saved_text(document);
    return cos::Bytes(text.begin(), text.end());
}

// The decoded data of a /Contents element (a reference or a direct stream).
inline std::string decoded(const cos::Document& document, const cos::Object& element) {
    const cos::SharedObject object = cos::resolve_object(document, element);
    const cos::Stream* stream = object->as_stream();
    if (!stream) return "<not a stream>";
    auto data = cos::decode_stream(*stream, cos::kFullDecodeLimit);
    return data ? std::string(data->begin(), data->end()) : "<undecodable>";
}

// The page's /Contents elements as the page object now holds them.
inline std::vector<cos::Object> contents_of(const cos::Document& document, std::size_t page) {
    const cos::PageEntry entry = cos::collect_pages(document).at(page);
    const cos::Object* contents = cos::dict_get(entry.dict, "Contents");
    if (!contents) return {};
    const cos::SharedObject resolved = cos::resolve_object(document, *contents);
    if (const cos::Array* array = resolved->as_array()) return *array;
    return {*contents};
}

}  // namespace ts::edit::testing
