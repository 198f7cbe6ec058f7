#pragma once
// How every new document of the creation library is built: the object
// layer's empty document, one page after the other, and a small document
// information dictionary at the end.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "cos/document.hpp"
#include "create/create_error.hpp"

namespace ts::create {

// A page of width × height points with the given resources, and, when
// `content` is given, a Flate content stream holding it (added before the
// page). The page goes at the end of the flat page tree. Gives the page's
// object number; "the new document has no page tree" (leaving the document
// unchanged) when the catalog has none.
std::expected<std::uint32_t, CreateError> add_page(
    cos::Document& document, double width, double height, cos::Dictionary resources,
    std::optional<std::span<const std::uint8_t>> content = std::nullopt);

// The two halves of add_page, for documents of many pages: the page objects
// first, then one write of the page tree that lists them all at its end
// (each add_page rewrites the whole /Kids array).
std::expected<std::uint32_t, CreateError> add_unlinked_page(
    cos::Document& document, double width, double height, cos::Dictionary resources,
    std::optional<std::span<const std::uint8_t>> content = std::nullopt);
void link_pages(cos::Document& document, std::span<const std::uint32_t> pages);

// `count` empty pages of width × height points, without document
// information. Sides must be finite and within 3 … 14400 points, the count
// within 1 … 10000: "invalid page size or count" otherwise.
std::expected<cos::Document, CreateError> new_blank_document(double width, double height,
                                                             std::uint64_t count);

// /Info becomes a new dictionary of /Title and /Producer "Tessolan".
void set_document_info(cos::Document& document, std::string_view title);

}  // namespace ts::create
