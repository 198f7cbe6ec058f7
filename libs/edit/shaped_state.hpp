#pragma once
// The working state of one shaped rewrite, shared by its font choice and
// its layout and writing halves.
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "edit/char_widths.hpp"
#include "edit/paragraphs.hpp"
#include "edit/styled_measure.hpp"
#include "edit/text_edit_page.hpp"
#include "edit/text_format.hpp"
#include "edit/text_regions.hpp"

namespace ts::edit {

using SegmentKey = std::pair<std::size_t, std::size_t>;  // line, first character in the line

struct ShapedEdit {
    cos::Document* document = nullptr;
    std::size_t page = 0;
    const TextRegion* region = nullptr;
    const TextFormat* format = nullptr;
    std::string text;
    std::vector<Paragraph> paragraphs;  // the page's, then the styled copies
    std::unordered_map<std::size_t, TextStyleRange> range_of_paragraph;
    std::unordered_map<std::size_t, bool> underline_of_paragraph;
    TextEditPage content;  // its font dictionary gains this edit's fonts
    FontTable fonts;
    std::vector<StyledChar> chars;
    std::unordered_map<std::size_t, double> fit;
    std::vector<std::vector<StyledChar>> lines;
    std::vector<std::pair<std::size_t, std::size_t>> line_ranges;
    std::vector<bool> kept;
    std::vector<double> line_squeeze;  // each line's horizontal scale, 1 or a little less
    std::vector<double> line_widths;
    std::map<SegmentKey, ShapedText> shaped;
    std::map<SegmentKey, std::string> shaped_fonts;
    std::map<SegmentKey, double> segment_widths;
    std::vector<std::size_t> rewritten;  // paragraphs whose operations are replaced
    std::size_t anchor = 0;              // the paragraph the new block is written against
    std::optional<std::string> fallback_name;
    double wrap_width = 0;

    const Paragraph& paragraph(std::size_t index) const {
        return index < paragraphs.size() ? paragraphs[index]
                                         : paragraphs[region->paragraphs.front()];
    }
};

struct MeasureState {
    SpaceAdvanceCache spaces;
    SourceFaceCache faces;
    CharWidthContext widths;
    MeasureContext context;
    MeasureState(const ShapedEdit& edit);
};

// Wrap width, fit factors, line breaking and the kept lines.
EditResult<void> lay_out_lines(ShapedEdit& edit, MeasureState& measure);
// The new block in place of the rewritten paragraphs; stores the page.
EditResult<void> write_shaped_block(ShapedEdit& edit, MeasureState& measure);

}  // namespace ts::edit
