/*
 * Turns a map of object bodies into PDF bytes and opens such bytes through either source class, so
 * one parameterised test can run on both. A test passes the text from pdf_of to open_source, which
 * picks open_layer or open_reader by SourceKind. Where opening fails the error is dropped and a
 * null pointer comes back, so a test has to check the pointer before using it.
 */
#pragma once
// Test files written object by object, and inspection sources over them.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "inspect/layer_source.hpp"
#include "inspect/reader_source.hpp"

namespace ts::inspect::testing {

// Object bodies by number; written with a classic table and a trailer of
// /Size, /Root `root` and `trailer_entries`.
inline std::string pdf_of(const std::map<std::uint32_t, std::string>& objects,
                          std::string_view trailer = "/Root 1 0 R") {
    cos::testing::PdfBuilder pdf;
    for (const auto& [number, body] : objects) pdf.object(number, body);
    // The map is ordered, so its last key is the highest object number, and /Size is one more:
    // objects 1, 2 and 10 give 11. An empty map gives 1, which counts object 0 alone.
    const std::uint32_t size = objects.empty() ? 1 : objects.rbegin()->first + 1;
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} {}", size, trailer));
    pdf.startxref(xref);
    return pdf.str();
}

inline cos::SharedBytes bytes_of(const std::string& file) {
    return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
}

enum class SourceKind { Layer, Reader };

// googletest puts this text into the test's name, so it must stay alphanumeric and differ for each
// kind.
inline std::string source_name(const ::testing::TestParamInfo<SourceKind>& info) {
    return info.param == SourceKind::Layer ? "Layer" : "Reader";
}

inline std::unique_ptr<LayerSource> open_layer(const std::string& file,
                                               std::optional<std::string> password = {}) {
    auto document = cos::load_document(
        bytes_of(file), cos::OpenCredentials::password(std::move(password)), 268'435'456);
    if (!document) return nullptr;
    auto source = LayerSource::make(std::move(*document));
    return source ? std::move(*source) : nullptr;
}

inline std::unique_ptr<ReaderSource> open_reader(const std::string& file,
                                                 std::optional<std::string> password = {}) {
    auto source = ReaderSource::load(bytes_of(file), password);
    return source ? std::move(*source) : nullptr;
}

inline std::unique_ptr<InspectSource> open_source(SourceKind kind, const std::string& file,
                                                  std::optional<std::string> password = {}) {
    if (kind == SourceKind::Layer) return open_layer(file, std::move(password));
    return open_reader(file, std::move(password));
}

}  // namespace ts::inspect::testing
