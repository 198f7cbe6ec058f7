/*
 * Builds the edits that put text, marks and signatures on a page, without applying them. Sizes are
 * worked out as the reader sees the page, then turned into page space by the page's rotation.
 * Text, marks, and drawn or typed signatures all end in styled_fill_item, which wraps them as a
 * comment to add; picture signatures go to the engine's own builder. Signature functions return
 * nothing when there is nothing to draw.
 */
#include "ui/editing/fill_sign_items.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>

#include "base/white_space.hpp"
#include "engine/signature_placement.hpp"
#include "fonts/text_outline.hpp"
#include "fonts/text_width.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

namespace {

constexpr double kTextBoxPadding = 8;
constexpr double kTextBoxMinWidth = 40;
constexpr double kTextBoxMaxWidth = 300;
constexpr double kInkWidth = 1.5;

// Marks and drawn signatures are stroked and need a line width; other kinds, such as text boxes,
// get 0.
double fill_item_line_width(const annot::NewCommentKind& kind) {
    if (std::holds_alternative<annot::kinds::FillSignMark>(kind) ||
        std::holds_alternative<annot::kinds::DrawnSignature>(kind))
        return kInkWidth;
    return 0;
}

// Turns an offset (right, up) as the page is shown into page space.
annot::Point turned_offset(annot::Point at, double right, double up, std::uint16_t rotation) {
    // At 90 the reader's right is the page's up: 10 to the right of (100, 100) is (100, 110). Any
    // value other than 90, 180 and 270 counts as unturned.
    switch (rotation) {
        case 90:
            return {at.x - up, at.y + right};
        case 180:
            return {at.x - right, at.y - up};
        case 270:
            return {at.x + up, at.y - right};
        default:
            return {at.x + right, at.y + up};
    }
}

// Wraps at 4 less than the box width. Empty text still counts as one line, so a box never loses
// its height.
std::size_t wrapped_line_count(std::string_view text, double font_size, double width) {
    const std::size_t lines = fonts::wrap_text_helvetica(text, font_size, width - 4).size();
    return std::max<std::size_t>(lines, 1);
}

double widest_line_width(std::string_view text, double font_size) {
    double widest = 0;
    std::size_t start = 0;
    // The limit includes the text's size so that the last line, or an empty text, is measured too;
    // start then moves one past the size and the loop ends. A "\r\n" pair gives an extra empty
    // line, which cannot raise the maximum.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest,
                          fonts::helvetica_text_width(text.substr(start, end - start), font_size));
        start = end + 1;
    }
    return widest;
}

}  // namespace

std::array<double, 4> fit_text_box_width(annot::Point position, std::string_view text,
                                         double font_size, std::uint16_t rotation) {
    // The padding of 8 is more than the 4 taken off for wrapping, so a line up to 292 wide stays
    // whole. Text 100 wide gives a box of 108, and one line at size 12 is 12 * 1.2 + 6 = 20.4
    // high. Wider text stops at 300 and grows in height instead.
    const double width = std::clamp(widest_line_width(text, font_size) + kTextBoxPadding,
                                    kTextBoxMinWidth, kTextBoxMaxWidth);
    const double height =
        font_size * static_cast<double>(wrapped_line_count(text, font_size, width)) * 1.2 + 6;
    // The far corner lies right and down of the top-left one, as shown.
    const annot::Point far = turned_offset(position, width, -height, rotation);
    // Turning can put the far corner on either side of the position, so the corners are sorted. At
    // rotation 90 a box of 108 by 20.4 placed at (100, 100) has its far corner at (120.4, 208).
    const std::array<double, 4> box{std::min(position.x, far.x), std::min(position.y, far.y),
                                    std::max(position.x, far.x), std::max(position.y, far.y)};
    if (std::ranges::all_of(box, [](double v) { return std::isfinite(v); })) return box;
    return {position.x, position.y - height, position.x + width, position.y};
}

engine::DocumentEdit styled_fill_item(std::uint64_t page, annot::NewCommentKind kind,
                                      std::string contents, std::string_view author) {
    annot::NewComment comment;
    comment.colour = {0, 0, 0};
    comment.opacity = 1.0;
    // Read from the kind before the kind is moved into the comment below.
    comment.width = fill_item_line_width(kind);
    comment.contents = std::move(contents);
    comment.author = std::string(author);
    comment.kind = std::move(kind);
    comment.page = static_cast<std::size_t>(page);
    return engine::edits::AddComment{std::move(comment)};
}

engine::DocumentEdit fill_text_item(std::uint64_t page, annot::Point position, std::string text,
                                    double font_size, std::uint16_t rotation,
                                    std::string_view author) {
    // The box is fitted while the text is still here; the last line moves the text away.
    const auto [x0, y0, x1, y1] = fit_text_box_width(position, text, font_size, rotation);
    annot::kinds::Typewriter box{font_size, {x0, y0}, {x1, y1}};
    return styled_fill_item(page, box, std::move(text), author);
}

engine::DocumentEdit fill_item_for_page(std::span<const PageInfo> pages, std::string_view author,
                                        const FillSignInput& input) {
    // A page beyond the list is treated as unturned. The text is trimmed before it is measured, so
    // spaces around it do not widen the box.
    const std::uint16_t rotation = input.page < pages.size() ? pages[input.page].rotation : 0;
    return fill_text_item(input.page, {input.position[0], input.position[1]},
                          std::string(base::trim_white_space(input.text)), input.font_size,
                          rotation, author);
}

engine::DocumentEdit fill_mark_item(std::uint64_t page, annot::FillSignSymbol symbol,
                                    annot::Point at, std::string_view author) {
    // A line is a short dash; the other marks are squares.
    const bool line = symbol == annot::FillSignSymbol::Line;
    // Half sizes around the given point, which is the mark's centre: a line is 36 by 4, the others
    // 12 by 12.
    const double half_width = line ? 18 : 6;
    const double half_height = line ? 2 : 6;
    annot::kinds::FillSignMark mark{
        symbol, {at.x - half_width, at.y - half_height}, {at.x + half_width, at.y + half_height}};
    return styled_fill_item(page, mark, {}, author);
}

// Stroke coordinates are fractions of the signature's width, with y growing upwards. The first
// pass finds the lowest and highest y, the second scales the points so that the position is at the
// left and halfway up the ink.
std::optional<engine::DocumentEdit> drawn_signature_item(std::uint64_t page, annot::Point position,
                                                         const Strokes& strokes,
                                                         std::uint16_t rotation,
                                                         std::string_view author) {
    const auto finite = [](const std::array<float, 2>& p) {
        return std::isfinite(p[0]) && std::isfinite(p[1]);
    };
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const auto& stroke : strokes) {
        for (const auto& p : stroke) {
            if (!finite(p)) continue;
            low = std::min(low, double(p[1]));
            high = std::max(high, double(p[1]));
        }
    }
    // With no finite point, low is still infinity and high minus infinity, so the test fails and
    // no item is made.
    if (!(low <= high)) return std::nullopt;
    // For y from 0.2 to 0.6 this is 0.2 widths, and the ink runs from 0.2 below the position to
    // 0.2 above. A span under 0.05 counts as 0.05, so a flat stroke sits 0.025 widths below it.
    const double half = std::max(high - low, 0.05) * kDrawnSignatureWidth / 2;
    annot::kinds::DrawnSignature ink;
    for (const auto& stroke : strokes) {
        annot::Stroke path;
        for (const auto& p : stroke) {
            // Damaged points are left out, as painting leaves them out.
            if (!finite(p)) continue;
            const double right = double(p[0]) * kDrawnSignatureWidth;
            const double up = (double(p[1]) - low) * kDrawnSignatureWidth - half;
            path.push_back(turned_offset(position, right, up, rotation));
        }
        // A stroke left without points is dropped, so the item holds no empty paths.
        if (!path.empty()) ink.strokes.push_back(std::move(path));
    }
    return styled_fill_item(page, std::move(ink), {}, author);
}

namespace {

std::optional<engine::DocumentEdit> typed_signature_item(std::uint64_t page, annot::Point position,
                                                         const std::string& text,
                                                         std::uint16_t rotation, bool initials,
                                                         std::string_view author) {
    const fonts::TextOutline outline = fonts::text_outline_paths(text);
    double left = std::numeric_limits<double>::infinity(), right = -left;
    double bottom = left, top = -left;
    for (const fonts::Contour& contour : outline.contours) {
        for (const fonts::OutlinePoint& p : contour) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
    }
    // Text without any outline points, such as blanks, leaves the bounds reversed and gives no
    // signature.
    if (!(left <= right) || !(bottom <= top)) return std::nullopt;
    const double limit = initials ? engine::kInitialsMaxHeight : engine::kSignatureMaxHeight;
    // The height the outline has when scaled to the full width, capped by the limit for initials
    // or signatures. An outline 4 wide and 1 high gets a quarter of the maximum width. The lower
    // bounds 0.1 and 0.01 keep a flat or very narrow outline from giving a zero height or a
    // division by zero.
    const double height = std::min(
        std::max(top - bottom, 0.1) * engine::kSignatureMaxWidth / std::max(right - left, 0.01),
        limit);
    auto paths = engine::typed_signature_paths(position.x, position.y, text, height, rotation);
    if (!paths) return std::nullopt;
    return styled_fill_item(page, std::move(*paths), {}, author);
}

}  // namespace

std::optional<engine::DocumentEdit> place_signature_graphic(
    std::uint64_t page, const PageInfo& page_info, annot::Point position,
    const SignGraphic& graphic, bool initials, std::string_view author) {
    const std::uint16_t rotation = page_info.rotation;
    if (const auto* drawn = std::get_if<DrawnGraphic>(&graphic))
        return drawn_signature_item(page, position, drawn->strokes, rotation, author);
    if (const auto* typed = std::get_if<TypedGraphic>(&graphic))
        return typed_signature_item(page, position, typed->text, rotation, initials, author);
    // The two kinds above have returned by now. std::get throws for anything but a picture, so a
    // new kind of graphic needs its own branch before this line.
    const engine::SignatureImage& picture = std::get<ImageGraphic>(graphic).picture;
    // A picture without width or height has no proportions to scale by, so no item is made.
    if (picture.width == 0 || picture.height == 0) return std::nullopt;
    const engine::SignatureGraphic stamp{picture.png, double(picture.width),
                                         double(picture.height)};
    return engine::signature_item_edit(stamp, page, rotation, position.x, position.y, initials,
                                       std::string(author));
}

}  // namespace ts::ui
