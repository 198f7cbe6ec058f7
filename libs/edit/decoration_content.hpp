#pragma once
// The pieces of layer content: the opening of a decoration block, a placed
// picture and a line of text.
#include <cstdint>
#include <string>
#include <string_view>

#include "cos/geometry.hpp"
#include "cos/object.hpp"
#include "edit/layer_marker.hpp"
#include "edit/number_text.hpp"

namespace ts::edit {

// The image or form XObject a watermark or background draws.
struct PlacedGraphic {
    cos::Reference object;
    double width = 0;  // natural size used for fitting; at least 0.01 counts
    double height = 0;
    bool is_image = true;  // image: drawn into the unit square; form: in its own box
    friend bool operator==(const PlacedGraphic&, const PlacedGraphic&) = default;
};

// "q\n/Artifact <</Type /Pagination /Subtype /{subtype} /TSMark /{marker}>> BDC\n"
// and the display matrix as "{} {} {} {} {} {} cm\n".
std::string decoration_block_prefix(DecorationKind kind, std::string_view subtype,
                                    const cos::Matrix& matrix);
inline constexpr std::string_view kDecorationBlockEnd = "EMC\nQ\n";

// The graphic fitted into the box (times a scale that counts as 1 unless
// positive and finite), turned by `rotation` degrees and centred on the box's
// centre, drawn as /TSPic{n}. Numbers go through `numbers`.
std::string image_placement_content(const PlacedGraphic& graphic, double box_width,
                                    double box_height, double scale, double rotation, double box_x,
                                    double box_y, CheckedNumbers& numbers);
std::string image_placement_content(const PlacedGraphic& graphic, double box_width,
                                    double box_height, double scale, double rotation, double box_x,
                                    double box_y);

// "1 0 0 1 x y Tm (text) Tj\n", the text in WinAnsi as a literal string.
std::string text_show_content(double x, double y, std::string_view text, CheckedNumbers& numbers);
std::string text_show_content(double x, double y, std::string_view text);

}  // namespace ts::edit
