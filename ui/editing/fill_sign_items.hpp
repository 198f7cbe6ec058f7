#pragma once
// The Fill & Sign items: a click with one of the tools becomes one edit
// that adds an annotation in the tool's default look (black, opaque) — a
// text box sized to its text, a mark, a drawn or typed signature, or a
// picture stamp.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "annot/new_comment.hpp"
#include "engine/document_edit.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

struct FillSignInput;

// Pad units map to this many points across.
inline constexpr double kDrawnSignatureWidth = 150;

// The box (x0, y0, x1, y1 in page space) of a new text item whose top-left
// corner, as the turned page shows it, is at `position`: as wide as the
// widest line in Helvetica plus 8 (40 to 300 points), as tall as its lines
// once wrapped to that width.
std::array<double, 4> fit_text_box_width(annot::Point position, std::string_view text,
                                         double font_size, std::uint16_t rotation);

// An edit adding the kind in black at full opacity, with the line width
// the kind is drawn with.
engine::DocumentEdit styled_fill_item(std::uint64_t page, annot::NewCommentKind kind,
                                      std::string contents, std::string_view author);

engine::DocumentEdit fill_text_item(std::uint64_t page, annot::Point position, std::string text,
                                    double font_size, std::uint16_t rotation,
                                    std::string_view author);

// The finished inline text entry as its item; the rotation is that of its
// page (0 for a page past the document).
engine::DocumentEdit fill_item_for_page(std::span<const PageInfo> pages, std::string_view author,
                                        const FillSignInput& input);

// A mark of the check, cross, dot or line tool centred on the point.
engine::DocumentEdit fill_mark_item(std::uint64_t page, annot::FillSignSymbol symbol,
                                    annot::Point at, std::string_view author);

// The drawn strokes as ink, the pad's left edge at the position and the
// ink's height centred on it; none when no point is finite.
std::optional<engine::DocumentEdit> drawn_signature_item(std::uint64_t page, annot::Point position,
                                                         const Strokes& strokes,
                                                         std::uint16_t rotation,
                                                         std::string_view author);

// The saved graphic placed at the click; none when it has nothing to draw.
std::optional<engine::DocumentEdit> place_signature_graphic(std::uint64_t page,
                                                            const PageInfo& page_info,
                                                            annot::Point position,
                                                            const SignGraphic& graphic,
                                                            bool initials, std::string_view author);

}  // namespace ts::ui
