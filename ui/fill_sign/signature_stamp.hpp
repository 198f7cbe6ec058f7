#pragma once
// A saved graphic as the picture a page receives when the Signature or
// Initials tool clicks it: a picture as it is, a typed name or drawn strokes
// rasterised in black on transparency and cut to their ink.
#include <optional>

#include "engine/signature_placement.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

// Pixels across the raster of a typed or drawn graphic.
inline constexpr int kStampRasterWidth = 1200;

// None when the graphic has nothing to draw.
std::optional<engine::SignatureGraphic> signature_stamp_picture(const SignGraphic& graphic);

}  // namespace ts::ui
