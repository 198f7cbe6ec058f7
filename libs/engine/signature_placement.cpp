/*
 * Computes where a signature lands on a page and builds what is placed there. Pictures go through
 * signature_item_rect, which scales them to the limits, and signature_item_edit, which wraps the
 * resulting box in an undoable stamp. Typed names go through typed_signature_paths, which measures
 * the outlines and maps them into a unit square. Both routes get their rectangle from
 * signature_box, so they share its treatment of rotation and its refusal of values that are not
 * finite.
 */
#include "engine/signature_placement.hpp"

#include <algorithm>
#include <cmath>

#include "fonts/text_outline.hpp"

namespace ts::engine {

namespace {

// Unit vectors in page space: `along` points from the start of the text to its end, `across` from
// its foot to its top.
struct WritingDirection {
    double along_x, along_y, across_x, across_y;
};

WritingDirection writing_direction(std::uint16_t rotation) {
    switch (rotation) {
        case 90:
            return {0, 1, -1, 0};
        case 180:
            return {-1, 0, 0, -1};
        case 270:
            return {0, -1, 1, 0};
        default:
            return {1, 0, 0, 1};
    }
}

}  // namespace

std::optional<cos::Rect> signature_box(double width, double height, std::uint16_t rotation,
                                       double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    const WritingDirection d = writing_direction(rotation);
    // The click is the middle of the starting edge: the width runs from it in one direction, the
    // height is split evenly about it. A 96 × 32 graphic at (100, 200) gives (100, 184, 196, 216),
    // and at 180 degrees (4, 184, 100, 216).
    const double ax = width * d.along_x, ay = width * d.along_y;
    const double ex = std::abs(height * d.across_x) / 2, ey = std::abs(height * d.across_y) / 2;
    // Taking min and max against 0 keeps x0 ≤ x1 and y0 ≤ y1 when the text runs toward smaller
    // coordinates.
    return cos::Rect{std::min(ax, 0.0) + x - ex, std::min(ay, 0.0) + y - ey,
                     std::max(ax, 0.0) + x + ex, std::max(ay, 0.0) + y + ey};
}

std::optional<cos::Rect> signature_item_rect(const SignatureGraphic& graphic,
                                             std::uint16_t rotation, double x, double y,
                                             bool initials) {
    const double limit = initials ? kInitialsMaxHeight : kSignatureMaxHeight;
    const double by_width = kSignatureMaxWidth / graphic.width;
    const double by_height = limit / graphic.height;
    // One factor for both sides keeps the proportions, and it may exceed 1: a 30 × 10 picture
    // grows by 3.2 to 96 × 32. An empty 0 × 0 picture gives an infinite factor, and 0 times
    // infinity is NaN, which signature_box refuses.
    const double k = std::isnan(by_width) ? by_height : std::min(by_width, by_height);
    return signature_box(graphic.width * k, graphic.height * k, rotation, x, y);
}

std::optional<DocumentEdit> signature_item_edit(const SignatureGraphic& graphic, std::uint64_t page,
                                                std::uint16_t rotation, double x, double y,
                                                bool initials, std::string author) {
    const std::optional<cos::Rect> box = signature_item_rect(graphic, rotation, x, y, initials);
    if (!box) return std::nullopt;
    edits::AddStamp stamp;
    stamp.contents = initials ? "Initials" : "Signature";
    stamp.picture = PictureSource{"signature.png", graphic.png, 0};
    stamp.author = std::move(author);
    stamp.page = page;
    stamp.rectangle = *box;
    // The batch holds a single edit; it is there to carry the label of the undo step.
    edits::Batch batch;
    batch.label = initials ? "Add initials" : "Add signature";
    batch.edits.push_back(DocumentEdit(std::move(stamp)));
    return DocumentEdit(std::move(batch));
}

std::optional<annot::kinds::TypedSignature> typed_signature_paths(double x, double y,
                                                                  std::string_view text,
                                                                  double height,
                                                                  std::uint16_t rotation) {
    const fonts::TextOutline outline = fonts::text_outline_paths(text);
    // Written as !(x > 0) so that NaN is refused along with zero and negative values.
    if (outline.contours.empty() || !(outline.width > 0) || !(height > 0) || !std::isfinite(height))
        return std::nullopt;
    // Start from the text's width, ascent and descent, then widen to any point beyond them. Every
    // point therefore falls inside the bounds, and the divisions below yield values from 0 to 1.
    double left = 0, right = outline.width, bottom = outline.descent, top = outline.ascent;
    for (const fonts::Contour& contour : outline.contours) {
        for (const fonts::OutlinePoint& p : contour) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
    }
    const double bw = right - left;
    // The lower bound keeps the divisions by `b` away from zero.
    const double b = std::max(top - bottom, 0.1);
    if (!(bw > 0)) return std::nullopt;
    // The width follows from the text's proportions: bounds 1.8 wide and 1.2 high at height 20
    // give a box 30 wide.
    const std::optional<cos::Rect> box = signature_box(height / b * bw, height, rotation, x, y);
    if (!box) return std::nullopt;
    annot::kinds::TypedSignature typed;
    typed.a = {box->x0, box->y0};
    typed.b = {box->x1, box->y1};
    for (const fonts::Contour& contour : outline.contours) {
        annot::Stroke stroke;
        for (const fonts::OutlinePoint& p : contour) {
            const double nx = (p.x - left) / bw, ny = (p.y - bottom) / b;
            // These turns must agree with writing_direction, or the strokes would not follow their
            // box. At 90 the text's lower left corner (0, 0) goes to (1, 0) and its lower right
            // corner (1, 0) to (1, 1), so the text climbs the page.
            switch (rotation) {
                case 90:
                    stroke.push_back({1 - ny, nx});
                    break;
                case 180:
                    stroke.push_back({1 - nx, 1 - ny});
                    break;
                case 270:
                    stroke.push_back({ny, 1 - nx});
                    break;
                default:
                    stroke.push_back({nx, ny});
            }
        }
        typed.outline.push_back(std::move(stroke));
    }
    return typed;
}

}  // namespace ts::engine
