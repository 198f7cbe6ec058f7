#pragma once
// The normal appearance of a comment, drawn from its dictionary alone.
#include <cstddef>
#include <optional>

#include "annot/appearance_writer.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"

namespace ts::annot {

// The form XObject showing the comment, or none when this kind, or these
// entries, cannot be drawn. Only direct values are read.
std::optional<cos::Stream> build_appearance(const cos::Dictionary& annot);

struct BuiltAppearance {
    std::optional<cos::Stream> stream;
    // The content written before compression, also when it was given up.
    std::size_t content_size = 0;
};

// As build_appearance, with the content held to `max_content` bytes (at most
// kMaxAppearanceContent): a larger drawing gives no stream. Text the
// standard fonts cannot show is written in the fallback faces, embedded into
// `faces_document` when one is given, else shows as "?".
BuiltAppearance build_appearance_within(const cos::Dictionary& annot, std::size_t max_content,
                                        cos::Document* faces_document = nullptr);

}  // namespace ts::annot
