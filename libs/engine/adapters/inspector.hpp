#pragma once
// Stand-in for the document inspector until its library exists: reads the
// structure summary through MuPDF, so files the object layer cannot read
// still open for viewing.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cos/object.hpp"
#include "render/pdf_open_error.hpp"

namespace ts::engine {

// One page as stored and as shown.
struct PageGeometry {
    float box_x0 = 0;
    float box_y0 = 0;
    float box_x1 = 0;
    float box_y1 = 0;
    float width = 0;  // as shown, after rotation, in points
    float height = 0;
    std::uint16_t rotation = 0;  // 0, 90, 180 or 270
};

struct CommentRecord {
    std::uint64_t page = 0;
    std::string subtype;
};

struct FieldRecord {
    std::string name;
    std::string value;
};

struct LayerRef {
    std::uint32_t object_number = 0;
    std::uint16_t generation = 0;
    friend bool operator==(const LayerRef&, const LayerRef&) = default;
};

struct LayerRecord {
    std::string name;
    std::uint32_t object_number = 0;
    std::uint16_t generation = 0;
    bool visible = true;
};

struct BookmarkRecord {
    std::string title;
    std::uint32_t level = 0;
};

struct StructureSummary {
    std::vector<PageGeometry> pages;
    std::vector<CommentRecord> comments;
    std::vector<LayerRecord> layers;
    std::vector<std::vector<LayerRef>> radio_groups;
    std::vector<FieldRecord> fields;
    std::string title, author, subject, keywords, creator, producer;
    std::vector<std::pair<std::string, std::string>> info_entries;
    std::vector<BookmarkRecord> bookmarks;
    // Absent: no XFA form; true: a dynamic form; false: a static one.
    std::optional<bool> xfa_needs_rendering;
    bool encrypted = false;
    std::uint64_t byte_length = 0;
};

// The summary of the bytes opened with the password (absent: the empty one).
std::expected<StructureSummary, render::PdfOpenError> inspect_structure(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password);

// Succeeds when the renderer opens the bytes with `expected_pages` pages.
std::expected<void, render::PdfOpenError> open_pdf_guarded(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    std::uint64_t expected_pages);

}  // namespace ts::engine
