#pragma once
// Measuring laid-out replacement text (shaped with the source font's
// complete face where the script needs it), finding the lines an edit left
// as they were, and restoring a paragraph's text state in new content.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/char_widths.hpp"
#include "edit/text_regions.hpp"
#include "fonts/shaping.hpp"

namespace ts::edit {

using SharedProgram = std::shared_ptr<const std::vector<std::uint8_t>>;

struct ShapedText {
    SharedProgram program;                       // the complete face that shaped the text
    std::vector<fonts::PositionedGlyph> glyphs;  // visual order
    double advance = 0;                          // per unit of font size
    std::string base_name;
};

// The complete programs of the fonts that may shape text of a resource
// name, loaded once for the whole edit: measuring every segment and every
// candidate line must not read and rebuild the same font program again.
class SourceFaceCache {
  public:
    struct Face {
        SharedProgram program;
        std::unique_ptr<fonts::RowShaper> shaper;  // made on first use
    };
    struct Candidates {
        std::string base_name;
        std::vector<Face> faces;  // in candidate order, those with a program only
    };
    // None when the page has no font of that name.
    Candidates* candidates(const cos::Document& document, const cos::Dictionary& page_fonts,
                           std::string_view resource_name);

  private:
    std::map<std::string, std::optional<Candidates>, std::less<>> by_name_;
};

// Combining marks, scripts from Hebrew to Tibetan, Khmer, joiners and
// bidirectional controls need shaping.
bool needs_source_shaping(std::string_view text);

// Nothing when the text needs no shaping.
EditResult<std::optional<ShapedText>> shape_with_source_face(const cos::Document& document,
                                                             const cos::Dictionary& page_fonts,
                                                             std::string_view resource_name,
                                                             std::string_view text,
                                                             SourceFaceCache& faces);

struct MeasureContext {
    const cos::Document* document = nullptr;
    const cos::Dictionary* page_fonts = nullptr;
    // Paragraphs, default paragraph, format and style ranges are the
    // plain measurement's.
    const CharWidthContext* widths = nullptr;
    const std::unordered_map<std::size_t, std::optional<double>>* size_of_paragraph = nullptr;
    std::optional<double> default_size;
    SourceFaceCache* faces = nullptr;
};

// Page units.
EditResult<double> measure_styled_width(const MeasureContext& context,
                                        std::span<const StyledChar> chars);

// Measures the lines of a layout one at a time; the first failure is kept
// and ends the walk.
class LineWidthIterator {
  public:
    LineWidthIterator(const MeasureContext& context, std::span<const std::vector<StyledChar>> lines)
        : context_(&context), lines_(lines) {}
    friend std::optional<double> next_line_width(LineWidthIterator& lines);
    const std::optional<EditError>& error() const { return error_; }

  private:
    const MeasureContext* context_;
    std::span<const std::vector<StyledChar>> lines_;
    std::size_t next_ = 0;
    std::optional<EditError> error_;
};

std::optional<double> next_line_width(LineWidthIterator& lines);
EditResult<std::vector<double>> line_widths(const MeasureContext& context,
                                            std::span<const std::vector<StyledChar>> lines);

// For each [start, end) character range of the new text's lines: whether it
// is exactly the line of the region's old text at the same position.
std::vector<bool> unchanged_line_flags(const TextRegion& region, std::string_view new_text,
                                       std::span<const std::pair<std::size_t, std::size_t>> lines);

// Tf (when a font is set), Tc, Tw, Tz, TL, Ts and the fill colour; the
// rendering mode is not written.
std::vector<content::Operation> text_state_operations(const TextStyle& style);

}  // namespace ts::edit
