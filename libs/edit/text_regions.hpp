#pragma once
// Text regions: the blocks of lines the user selects, edits and moves, built
// from a page's paragraphs in content order.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "cos/geometry.hpp"
#include "edit/paragraphs.hpp"

namespace ts::edit {

struct TextPiece {
    std::size_t start = 0;  // byte range of the region's text
    std::size_t end = 0;
    std::size_t paragraph = 0;
    cos::Rect bounds{};  // the paragraph's, where a click on the text finds it
    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

struct TextRegion {
    std::string joined_text;  // lines trimmed and joined, end-of-line hyphens joined
    std::string base_font;
    std::vector<std::size_t> paragraphs;
    std::vector<std::vector<std::size_t>> lines;
    std::string text;  // lines separated by line feeds
    std::vector<TextPiece> pieces;
    cos::Rect bbox;
    double size = 0;
    Rgb colour = {0, 0, 0};
    double rotation = 0;  // degrees
    bool bold = false;
    bool italic = false;
    bool invisible = false;
    // Some paragraph is filled with a pattern: its colour is not a number
    // the content sets but what the pattern paints.
    bool pattern_fill = false;
};

// `mixed_styles` lets one line or region hold several fonts and colours and
// keeps invisible text apart; the style-preserving export passes false.
std::vector<TextRegion> build_text_regions(std::span<const Paragraph> paragraphs,
                                           bool mixed_styles);

bool same_orientation(const Paragraph& a, const Paragraph& b);
bool same_text_style(const Paragraph& a, const Paragraph& b);
TextPoint baseline_direction(const Paragraph& paragraph);
double baseline_offset(const Paragraph& paragraph);

// read_paragraphs of the page grouped with mixed styles.
EditResult<std::vector<TextRegion>> read_text_regions(const cos::Document& document,
                                                      std::size_t page);
EditResult<std::vector<TextRegion>> read_text_regions(const cos::Document& document,
                                                      const cos::PageEntry& page);

}  // namespace ts::edit
