#pragma once
// Stand-in for page organisation: counting pages, reading a page's rotation,
// its boxes, the document information and the initial view, and the two
// small writes edits need now (rotating pages, setting one
// document-information entry); rebuilding a page tree and turning pages into
// XObjects are not available yet.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "engine/adapters/edit_records.hpp"

namespace ts::engine {

struct OrganizeError {
    std::string text;
    std::string message() const { return text; }
};

std::expected<std::uint64_t, OrganizeError> count_pages(const cos::Document& document);

// Refuses for now, so a document with a broken page tree is kept as it is.
std::expected<cos::Document, OrganizeError> rebuild_page_tree(const cos::Document& document);

// 0, 90, 180 or 270 (inherited values count).
std::expected<int, OrganizeError> read_page_rotate(const cos::Document& document,
                                                   std::uint64_t page);

// Turns each listed page by `degrees` (a multiple of 90).
std::expected<void, OrganizeError> rotate_pages(cos::Document& document,
                                                const std::vector<std::uint64_t>& pages,
                                                std::int64_t degrees);

// Sets one entry of the document information dictionary to a text string.
std::expected<void, OrganizeError> set_document_info_fields(cos::Document& document,
                                                            std::string_view key,
                                                            std::string_view value);

// The information entries beside the standard ones (custom properties),
// their text decoded and trimmed; blank and non-text values are left out.
std::vector<std::pair<std::string, std::string>> info_entries(const cos::Document& document);
// The five boxes of a page; the bleed, trim and art boxes default to the
// crop box, which defaults to the media box.
struct PageBoxes {
    cos::Rect media;
    cos::Rect crop;
    cos::Rect bleed;
    cos::Rect trim;
    cos::Rect art;
};
std::expected<std::vector<PageBoxes>, OrganizeError> read_page_boxes(const cos::Document& document);

// The Info dictionary's text under `key`, as UTF-8; none when absent or not a
// string.
std::optional<std::string> read_document_info(const cos::Document& document, std::string_view key);

// The catalog's ViewerPreferences /DisplayDocTitle.
bool display_doc_title(const cos::Document& document);

// Page layout, page mode, language and DisplayDocTitle of the catalog.
InitialView read_initial_view(const cos::Document& document);

// A page of `source` as a Form XObject of `document`: number, generation,
// width and height.
struct PageXObject {
    cos::Reference reference;
    double width = 0;
    double height = 0;
};
std::expected<PageXObject, OrganizeError> pages_as_form_xobjects(cos::Document& document,
                                                                 const cos::Document& source,
                                                                 std::uint64_t page);

}  // namespace ts::engine
