#pragma once
// The discard passes (thumbnails, alternate images, document tags, print
// settings) and the Flate clean-up. Each changes copies of objects and
// stores them under the same number; none deletes an object.
#include <cstdint>
#include <span>

#include "cos/document.hpp"
#include "optimize/optimize_error.hpp"

namespace ts::optimize {

// Streams shorter than this are never worth re-encoding.
inline constexpr std::size_t kMinFlateStreamBytes = 64;

// Pages that lost their /Thumb entry.
OptimizeResult<std::uint64_t> remove_page_thumbnails(cos::Document& document,
                                                     std::span<const cos::Reference> pages);

// Image streams that lost their /Alternates entry.
OptimizeResult<std::uint64_t> remove_image_alternates(cos::Document& document);

// Whether the catalog had a structure tree, now removed with /MarkInfo and
// the pages' /StructParents.
OptimizeResult<bool> remove_document_tags(cos::Document& document, cos::Reference catalog,
                                          std::span<const cos::Reference> pages);

// The seven viewer-preference print keys, in their removal order.
inline constexpr std::string_view kPrintSettingKeys[] = {
    "PrintScaling", "Duplex",    "PickTrayByPDFSize", "PrintPageRange",
    "NumCopies",    "PrintArea", "PrintClip",
};

// The number of print keys removed from the catalog's viewer preferences.
OptimizeResult<std::uint64_t> remove_print_settings(cos::Document& document,
                                                    cos::Reference catalog);

// Unencoded streams, and ASCII-encoded chains, rewritten when that makes them
// smaller; the number replaced.
OptimizeResult<std::uint64_t> flate_encode_streams(cos::Document& document);

}  // namespace ts::optimize
