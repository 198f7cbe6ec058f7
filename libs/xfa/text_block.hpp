#pragma once
// Text of laid-out XFA pages: the standard family chosen for a typeface,
// the width model text is measured with, plain values as paragraphs, and
// the text block that breaks paragraphs into lines inside a box and places
// styled runs on their baselines.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/template_model.hpp"

namespace ts::xfa {

enum class StandardFamily : std::uint8_t { Helvetica, Courier, Times };

struct StandardFontResource {
    std::string_view resource_name;  // as the pages name it, e.g. "HeBo"
    std::string_view base_font;      // e.g. "Helvetica-Bold"
};
StandardFontResource standard_font_resource(StandardFamily family, bool bold, bool italic);

StandardFamily standard_family_for_typeface(std::string_view typeface);

// Width of UTF-8 text at `size` points by the layout's width model.
double standard_text_width(StandardFamily family, bool bold, std::string_view text, double size);

class TextFaces;

struct TextBlockStyle {
    double size = 10;  // already held within 1 to 300
    XfaColor colour;
    StandardFamily family = StandardFamily::Helvetica;  // measures the text
    std::string typeface;                               // draws it
    // The faces the pages draw a typeface other than the standard fonts
    // with; when given, such text is measured in the face that draws it.
    TextFaces* faces = nullptr;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The width of text as the page draws it: in the face that draws the style's
// typeface when the style's faces have one for it, else by the width model.
double drawn_text_width(const TextBlockStyle& style, bool bold, bool italic, std::string_view text,
                        double size);

struct ParagraphFormat {
    std::optional<double> line_height;
    double margin_left = 0;
    double margin_right = 0;
    double space_above = 0;
    double space_below = 0;
    double text_indent = 0;
    std::uint8_t v_align = 0;  // 0 top, 1 middle, 2 bottom
    std::uint8_t h_align = 0;  // 0 left, 1 centre, 2 right, 3 placed as left
};

struct TextBox {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

struct PlacedRun {
    std::string text;  // may end in spaces
    double size = 10;
    XfaColor colour;
    StandardFamily family = StandardFamily::Helvetica;
    std::string typeface;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double x = 0;  // left end
    double y = 0;  // baseline
};

struct TextBlockLayout {
    std::vector<PlacedRun> runs;
    double height = 0;
};

// The text an embedded reference of a rich-text run shows.
using EmbedResolver = std::function<std::string(std::string_view embed)>;

std::vector<RichParagraph> paragraphs_from_plain_text(std::string_view text);

TextBlockLayout lay_out_text_block(const std::vector<RichParagraph>& paragraphs, TextBox box,
                                   const ParagraphFormat& format, const TextBlockStyle& style,
                                   const EmbedResolver& resolve);
double measure_text_height(const std::vector<RichParagraph>& paragraphs, double width,
                           const ParagraphFormat& format, const TextBlockStyle& style,
                           const EmbedResolver& resolve);

}  // namespace ts::xfa
