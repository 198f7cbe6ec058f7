#pragma once
// The description of a comment to create: its style, text, page and one of
// nineteen kinds with their geometry and settings.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "annot/annot_error.hpp"
#include "annot/appearance_writer.hpp"
#include "annot/line_endings.hpp"
#include "cos/object.hpp"

namespace ts::annot {

using Rgb = std::array<double, 3>;
using Quad = std::array<double, 8>;  // x1 y1 x2 y2 x3 y3 x4 y4
using Stroke = std::vector<Point>;

enum class MarkupStyle : std::uint8_t { Highlight = 0, Underline, StrikeOut, Squiggly };
enum class FillSignSymbol : std::uint8_t { Check = 0, Cross, Dot, Line };
enum class AttachmentIcon : std::uint8_t { PushPin = 0, Paperclip, Graph, Tag };
enum class OverlayFont : std::uint8_t { Helv = 0, TiRo, Cour };

namespace kinds {
struct StickyNote {
    NoteIcon icon = NoteIcon::Comment;
    Point position;
};
struct TextMarkup {
    MarkupStyle style = MarkupStyle::Highlight;
    std::vector<Quad> quads;
};
struct Rectangle {
    Point a, b;
};
struct Oval {
    Point a, b;
};
struct Line {
    LineEnding start = LineEnding::None;
    LineEnding end = LineEnding::None;
    Point from, to;
};
struct Drawing {
    std::vector<Stroke> strokes;
};
struct TextBox {
    double font_size = 12;
    Point a, b;
};
struct Typewriter {
    double font_size = 12;
    Point a, b;
};
struct FillSignMark {
    FillSignSymbol symbol = FillSignSymbol::Check;
    Point a, b;
};
struct DrawnSignature {
    std::vector<Stroke> strokes;
};
struct StandardStamp {
    std::uint8_t stamp = 0;  // 0-21, the standard stamp table's numbering
    Point a, b;
    std::optional<std::string> by_line;
};
struct TypedSignature {
    Point a, b;
    std::vector<Stroke> outline;  // relative to the rectangle
};
struct PictureStamp {
    bool image = false;
    Point a, b;
    cos::Reference picture;
    std::array<double, 2> size{};
    std::string label;
};
struct RedactionMark {
    double font_size = 0;
    Rgb text_colour{0, 0, 0};
    std::uint8_t alignment = 0;  // 0 left, 1 centred, 2 right
    OverlayFont font = OverlayFont::Helv;
    bool repeat = false;
    std::vector<Quad> quads;
    std::string overlay_text;
};
struct Polygon {
    bool cloud = false;
    std::vector<Point> vertices;
};
struct ConnectedLines {
    LineEnding start = LineEnding::None;
    LineEnding end = LineEnding::None;
    std::vector<Point> vertices;
};
struct Callout {
    LineEnding tip_ending = LineEnding::None;
    Point a, b;
    Point knee, tip;
    double font_size = 12;
};
struct InsertedText {
    Point a, b;
};
struct FileAttachment {
    AttachmentIcon icon = AttachmentIcon::PushPin;
    Point position;
    std::string file_name;
    cos::SharedBytes data = std::make_shared<const cos::Bytes>();
};
}  // namespace kinds

// Numbered in this order; the number is what history labels read.
using NewCommentKind =
    std::variant<kinds::StickyNote, kinds::TextMarkup, kinds::Rectangle, kinds::Oval, kinds::Line,
                 kinds::Drawing, kinds::TextBox, kinds::Typewriter, kinds::FillSignMark,
                 kinds::DrawnSignature, kinds::StandardStamp, kinds::TypedSignature,
                 kinds::PictureStamp, kinds::RedactionMark, kinds::Polygon, kinds::ConnectedLines,
                 kinds::Callout, kinds::InsertedText, kinds::FileAttachment>;

struct NewComment {
    std::optional<Rgb> fill;  // interior or text box background
    Rgb colour{1, 1, 0};      // /C, or the text colour of the text box kinds
    double opacity = 1.0;
    double width = 1.0;  // border width
    std::string contents;
    std::string author;
    NewCommentKind kind;
    std::size_t page = 0;
};

}  // namespace ts::annot
