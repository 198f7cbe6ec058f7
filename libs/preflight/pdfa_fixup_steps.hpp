#pragma once
// The conversion's pass over every object, and what the steps share.
#include <cstdint>

#include "cos/document.hpp"
#include "preflight/pdfa_level.hpp"

namespace ts::preflight {

struct FixupCounts {
    std::uint64_t actions = 0;
    std::uint64_t printable = 0;
    std::uint64_t images = 0;
    std::uint64_t multimedia = 0;
    std::uint64_t embedded_files = 0;
};

// `object` with `dict` as its dictionary: a stream keeps its data.
cos::Object with_dictionary(const cos::Object& object, cos::Dictionary dict);

// The object under `reference`, which must be a dictionary or a stream.
cos::PdfResult<cos::SharedObject> editable_object(const cos::Document& document,
                                                  const cos::Reference& reference);

// Unlinks multimedia annotations from their pages (and empties them, so no
// save keeps them), removes additional and forbidden actions of annotations
// and fields, makes annotations printable and visible, cleans images and,
// for 3b, marks embedded files.
cos::PdfResult<void> fix_objects(cos::Document& document, PdfaLevel level, FixupCounts& counts);

}  // namespace ts::preflight
