/*
 * Writes content stream text for page decorations: the opening of a marked block, a graphic fitted
 * into a box, and a line of text. The pieces are plain strings to be joined in order. The
 * overloads without a number formatter make one for the single call and delegate to the others.
 */
#include "edit/decoration_content.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

// NaN needs its own test because std::max would hand it back. Zero and negative sizes also become
// 0.01, which keeps the divisions by them defined.
double at_least_hundredth(double v) { return std::isnan(v) ? 0.01 : std::max(v, 0.01); }

}  // namespace

// Leaves both the q and the marked content open; what follows must end them with EMC and Q.
std::string decoration_block_prefix(DecorationKind kind, std::string_view subtype,
                                    const cos::Matrix& m) {
    return fmt::format(
        "q\n/Artifact <</Type /Pagination /Subtype /{} /TSMark /{}>> BDC\n{} {} {} {} {} {} cm\n",
        subtype, decoration_marker(kind), pdf_number_text(m.a), pdf_number_text(m.b),
        pdf_number_text(m.c), pdf_number_text(m.d), pdf_number_text(m.e), pdf_number_text(m.f));
}

std::string image_placement_content(const PlacedGraphic& graphic, double box_width,
                                    double box_height, double scale, double rotation, double box_x,
                                    double box_y, CheckedNumbers& n) {
    const double w = at_least_hundredth(graphic.width);
    const double h = at_least_hundredth(graphic.height);
    const double fit_x = box_width / w;
    const double fit_y = box_height / h;
    // std::min returns its first argument when either is NaN, so only a NaN in the first place
    // needs replacing.
    const double fit = std::isnan(fit_x) ? fit_y : std::min(fit_x, fit_y);
    // Zero, negative and non-finite scales fall back to 1.
    const double s = scale > 0 && std::isfinite(scale) ? scale : 1.0;
    const double k = s * fit;
    const double drawn_w = w * k;
    const double drawn_h = h * k;
    // An image fills a unit square and is scaled to its drawn size; other graphics have their own
    // units and take only the factor. For 200 by 100 in a box of 100 by 100 the factor is 0.5: an
    // image gets 100 and 50, others 0.5 twice, and both shift by -50 and -25.
    const std::string inner =
        graphic.is_image
            ? fmt::format("{} 0 0 {} {} {} cm", n(drawn_w), n(drawn_h), n(-drawn_w / 2),
                          n(-drawn_h / 2))
            : fmt::format("{} 0 0 {} {} {} cm", n(k), n(k), n(-drawn_w / 2), n(-drawn_h / 2));
    const double theta = rotation * 0.017453292519943295;
    const double c = std::cos(theta);
    const double sn = std::sin(theta);
    // The inner matrix centres the graphic on the origin and this one moves the origin to the
    // box's centre, so the rotation, given in degrees, turns it about that centre.
    return fmt::format("{} {} {} {} {} {} cm\n{}\n/TSPic{} Do\n", n(c), n(sn), n(-sn), n(c),
                       n(box_x + box_width / 2), n(box_y + box_height / 2), inner,
                       graphic.object.number);
}

std::string image_placement_content(const PlacedGraphic& graphic, double box_width,
                                    double box_height, double scale, double rotation, double box_x,
                                    double box_y) {
    CheckedNumbers numbers;
    return image_placement_content(graphic, box_width, box_height, scale, rotation, box_x, box_y,
                                   numbers);
}

// Tm sets the position outright, so it doesn't depend on text shown before. The text is encoded
// first, so that the literal string is built from the final bytes.
std::string text_show_content(double x, double y, std::string_view text, CheckedNumbers& n) {
    return fmt::format("1 0 0 1 {} {} Tm {} Tj\n", n(x), n(y),
                       fonts::literal_string(fonts::encode_win_ansi(text)));
}

std::string text_show_content(double x, double y, std::string_view text) {
    CheckedNumbers numbers;
    return text_show_content(x, y, text, numbers);
}

}  // namespace ts::edit
