#pragma once
// The resources layers draw with: the standard fonts TSHelv, TSTimes and
// TSCour, opacity states TSGS{p} and pictures TSPic{n}, written into the
// page's own /Resources as direct dictionaries.
#include <optional>
#include <span>

#include "cos/page_tree.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

// p of the opacity state TSGS{p}: the opacity (already clamped) times 100,
// halves away from zero.
int opacity_percent(double opacity);

// TSHelv always; TSTimes and TSCour when `content` names them; TSGS{p} when
// asked. The page's resources (inherited ones included) become its own.
EditResult<void> add_decoration_resources(cos::Document& document, const cos::PageEntry& page,
                                          bool with_opacity_state, double opacity,
                                          std::optional<std::span<const std::uint8_t>> content);

// TSPic{n} for the image or form object n, in the page's own resources.
EditResult<void> add_image_resource(cos::Document& document, cos::Reference page,
                                    cos::Reference graphic);

}  // namespace ts::edit
