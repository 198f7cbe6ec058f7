#pragma once
// The paragraphs of a page: runs of text shown by consecutive operations on
// one line in one style, with every detail the writers need to replace them.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/text_runs.hpp"

namespace ts::edit {

// One /Contents entry as it stands, with its decoded bytes (empty when it is
// not a stream or does not decode).
struct ContentPart {
    cos::Object object;
    cos::Bytes data;
};

using Rgb = std::array<double, 3>;

struct Paragraph {
    std::optional<std::size_t> block;
    std::string text;
    std::vector<cos::Rect> glyph_boxes;  // the runs' word boxes
    std::string font_resource;
    std::string font_name;  // base font name bytes
    std::vector<std::size_t> ops;
    TextStyle style;
    TextStyle bt_style;
    cos::Matrix text_matrix;
    cos::Matrix line_matrix;
    TextPoint x_axis;  // first and second row of the text matrix
    TextPoint y_axis;
    double vertical_scale = 0;  // page units per text-space unit across the baseline
    cos::Matrix ctm;
    cos::Matrix bt_ctm;  // the transform at the BT of its text object
    TextPoint start;
    std::size_t bt_index = 0;
    std::uint64_t text_object = 0;  // ordinal of the text object
    std::optional<std::string> fallback_key;
    cos::Rect bounds;
    double font_size = 0;
    Rgb fill = {0, 0, 0};
    cos::Rect cell_bounds;  // (along, across) extent in line coordinates
    double along_start = 0;
    double along_end = 0;
    std::size_t part = 0;
    bool bold = false;
    bool italic = false;
    bool all_mapped = true;
    bool legacy_indic = false;
    bool logical_order = false;
    bool actual_text = false;
    bool clips = false;
};

// The refusal to rewrite a paragraph with characters whose text the file
// does not give (a font without a character map): the rewrite would lose
// them.
EditError unmapped_text_error();

// 1 GiB of decoded content for a whole page, shared by its parts: parts past
// it read as empty.
inline constexpr std::size_t kPageContentDecodeLimit = std::size_t{1} << 30;

std::vector<ContentPart> read_page_content(const cos::Document& document,
                                           const cos::Dictionary& page);

// Fails only for a page that does not exist or content too large to parse.
EditResult<std::vector<Paragraph>> read_paragraphs(const cos::Document& document, std::size_t page);
// The same for a page already looked up: callers reading many pages walk
// the page tree once instead of once per page.
EditResult<std::vector<Paragraph>> read_paragraphs(const cos::Document& document,
                                                   const cos::PageEntry& page);

// The same for the page dictionary's content already joined (its part
// ends) and parsed. `shown_runs` (when given) gets the text runs of the
// page's content as interpret_text_runs gives them with the page's fonts
// and no property lists (no /ActualText span merged).
std::vector<Paragraph> paragraphs_of_operations(const cos::Document& document,
                                                const cos::Dictionary& page,
                                                std::span<const std::size_t> part_ends,
                                                std::span<const content::Operation> operations,
                                                std::vector<ContentTextRun>* shown_runs = nullptr);

// The paragraphs' runs found on the page content, as read_paragraphs groups
// them (for callers that already hold the runs).
std::vector<Paragraph> paragraphs_of_runs(std::vector<ContentTextRun> runs,
                                          std::span<const std::size_t> part_ends,
                                          std::span<const content::Operation> operations);

// Groups runs, in content order, into paragraphs appended to a list. The
// page rules put single right-to-left /ActualText glyphs in display order
// and hold invisible text to a tighter gap; text read through forms keeps
// neither.
class ParagraphGrouper {
  public:
    ParagraphGrouper(std::vector<Paragraph>& paragraphs, bool page_rules);
    void add(ContentTextRun&& run, std::size_t part);
    // The next run starts a paragraph of its own.
    void break_paragraph() { previous_.reset(); }

  private:
    struct Previous {
        TextPoint u;
        double across = 0;
        double end_along = 0;
        std::uint64_t text_object = 0;
        std::size_t part = 0;
        double unit = 1;
    };
    std::vector<Paragraph>& paragraphs_;
    bool page_rules_;
    std::optional<Previous> previous_;
};

// The content part holding the operation: the number of part end offsets
// not above its start, capped at the last part; 0 past the list or without
// parts.
std::size_t part_of_operation(std::span<const std::size_t> part_ends,
                              std::span<const content::Operation> operations, std::size_t index);

Rgb fill_rgb(const ColourOps& fill_ops);

// May the run continue the paragraph in another text object?
bool same_text_style(const Paragraph& paragraph, const ContentTextRun& run);

}  // namespace ts::edit
