#pragma once
// Drawing one laid-out XFA page into the document: its content stream (text
// in the faces of the template's typefaces where the font layer can embed
// them, else in the standard fonts), its pictures, its fields and widgets,
// and the page object itself.
#include <string>

#include "cos/document.hpp"
#include "xfa/layout_model.hpp"
#include "xfa/widget_state.hpp"

namespace ts::xfa {

// "r g b" as the operands of rg and RG.
std::string format_rgb_operands(double red, double green, double blue);

// The page's object number is taken before anything else is added, so
// that its widgets can point at it. Pictures the state already knows by
// digest are drawn with their earlier object.
cos::Reference write_xfa_page(XfaWidgetState& state, const LaidOutPage& page,
                              cos::Reference parent);

}  // namespace ts::xfa
