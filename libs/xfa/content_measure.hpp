#pragma once
// The natural size of every template node at a given width, cached and
// counted; caption extents; and the placing of text: draws shrunk to fit,
// runs turned into page items, embedded references resolved, and the
// unique widget names of laid-out fields.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/layout_state.hpp"
#include "xfa/text_block.hpp"

namespace ts::xfa {

MeasuredSize measure_node(LayoutState& state, NodeRef entry, double available,
                          const StyleContext& style, std::size_t depth);

enum class CaptionPlacement : std::uint8_t { None, Left, Right, Top, Bottom };
struct CaptionMeasure {
    CaptionPlacement placement = CaptionPlacement::None;
    double extent = 0;
};
CaptionMeasure measure_caption(LayoutState& state, const XfaField& field, double width,
                               const StyleContext& style);

double positioned_content_height(LayoutState& state, const std::vector<XfaNode>& children,
                                 double width, const StyleContext& style, std::size_t depth);

struct LinePlacement {
    std::size_t child = 0;
    std::uint64_t instance = 0;
    double x = 0, y = 0, w = 0, h = 0;
};
struct LinePlacements {
    std::vector<LinePlacement> placements;
    double height = 0;
};
LinePlacements line_placements(LayoutState& state, const std::vector<XfaNode>& children,
                               double width, const StyleContext& style, std::size_t depth);

// The block style and paragraph format a style context gives a text; the
// block measures with the state's faces.
TextBlockStyle text_block_style(const LayoutState& state, const StyleContext& style);
ParagraphFormat paragraph_format(const StyleContext& style);
// Plain text as paragraphs, rich text as it is; none for other values.
std::optional<std::vector<RichParagraph>> text_paragraphs(const XfaValue& value);

LayoutResult place_draw_text(LayoutState& state, const XfaValue& content, LayoutRect box,
                             const StyleContext& style, const ParagraphFormat& format);
LayoutResult place_text_lines(LayoutState& state, const std::vector<PlacedRun>& runs);
std::string resolve_embedded_text(const LayoutState& state, std::string_view name);
EmbedResolver embedded_text_resolver(const LayoutState& state);
std::string unique_field_name(LayoutState& state, std::string_view name);

}  // namespace ts::xfa
