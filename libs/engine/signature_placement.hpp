#pragma once
// Where a signature or initials graphic goes when the user clicks a page: a
// picture's box and the edit that adds it, and a typed name's strokes fitted
// into the same kind of box. The box starts at the click and runs along the
// page's reading direction.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "annot/new_comment.hpp"
#include "cos/geometry.hpp"
#include "cos/object.hpp"
#include "engine/document_edit.hpp"

namespace ts::engine {

inline constexpr double kSignatureMaxWidth = 150;  // points
inline constexpr double kSignatureMaxHeight = 32;  // points
inline constexpr double kInitialsMaxHeight = 24;   // points

// A picture as the Fill & Sign tool keeps it: its PNG and its size in pixels.
struct SignatureGraphic {
    cos::SharedBytes png = std::make_shared<const cos::Bytes>();
    double width = 0;
    double height = 0;
};

// The box of a w × h graphic clicked at (x, y) on a page turned by
// `rotation` (90, 180 and 270 are known, anything else counts as 0); none
// when a value is not finite.
std::optional<cos::Rect> signature_box(double width, double height, std::uint16_t rotation,
                                       double x, double y);

// The picture fitted within 150 by 32 points (24 for initials), placed at
// the click.
std::optional<cos::Rect> signature_item_rect(const SignatureGraphic& graphic,
                                             std::uint16_t rotation, double x, double y,
                                             bool initials);

// One step "Add signature" (or "Add initials") adding the picture as a stamp.
std::optional<DocumentEdit> signature_item_edit(const SignatureGraphic& graphic, std::uint64_t page,
                                                std::uint16_t rotation, double x, double y,
                                                bool initials, std::string author);

// The typed name's outlines in its box of `height` points, each point in
// the box's unit square as the turned page shows it.
std::optional<annot::kinds::TypedSignature> typed_signature_paths(double x, double y,
                                                                  std::string_view text,
                                                                  double height,
                                                                  std::uint16_t rotation);

}  // namespace ts::engine
