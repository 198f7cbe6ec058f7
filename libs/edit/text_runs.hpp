#pragma once
// Reading the text-showing operations of page or form content into
// positioned runs: what each shows, where, in which font and text state.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "cos/page_tree.hpp"
#include "edit/edit_error.hpp"
#include "fonts/pdf_font.hpp"

namespace ts::edit {

// Shared between a state, its saved copies and every run made under it, so
// that deep q nesting or many runs never copy a long colour setting.
using ColourOps = std::shared_ptr<const std::vector<content::Operation>>;
// Names and font names are shared the same way: they can be as long as the
// content that holds them.
using SharedBytes = std::shared_ptr<const std::string>;

struct TextGraphicsState {
    ColourOps fill_colour_ops;  // null: no colour set
    SharedBytes font_name;      // null before any Tf with a name
    std::shared_ptr<const fonts::PdfFont> font;
    SharedBytes fallback_marker;  // null unless drawn in our own Type3 fallback font
    cos::Matrix ctm;
    double font_size = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    double horizontal_scale = 1;  // Tz / 100
    double leading = 0;
    double rise = 0;
    std::int64_t render_mode = 0;  // -1 when the operand was unusable
};

struct BlockEntry {
    bool structure_block = false;
    std::size_t op_index = 0;
};

// q past this many open levels is ignored together with its matching Q.
inline constexpr std::size_t kMaxSavedStates = 4096;
inline constexpr std::size_t kMaxOpenBlocks = 256;

struct TextInterpreterState {
    TextGraphicsState current;
    std::vector<TextGraphicsState> saved;
    std::size_t ignored_saves = 0;  // q ignored past the limit, still open
    std::vector<BlockEntry> blocks;
};

struct FontCacheEntry {
    std::shared_ptr<const fonts::PdfFont> font;
    SharedBytes fallback_marker;
};

// One per page or reading: each font resource is read once.
struct FontCache {
    std::unordered_map<std::string, FontCacheEntry> entries;
};

struct XObjectCall {
    std::string name;
    std::size_t op_index = 0;
    TextGraphicsState state;
};

struct TextPoint {
    double x = 0, y = 0;
    friend bool operator==(const TextPoint&, const TextPoint&) = default;
};

struct ContentTextRun {
    std::optional<std::size_t> block;
    std::vector<std::size_t> merged_ops;
    TextGraphicsState state;
    TextGraphicsState object_state;
    std::string text;
    std::vector<cos::Rect> word_boxes;  // x0 y0 x1 y1, min then max
    SharedBytes font_name;
    SharedBytes base_font;
    SharedBytes fallback_marker;
    std::size_t op_index = 0;
    std::uint64_t glyph_count = 0;
    double advance = 0;
    double preceding_gap = 0;
    cos::Matrix text_matrix;
    cos::Matrix line_matrix;
    std::size_t text_object = 0;
    TextPoint bbox_min, bbox_max;
    TextPoint line_min, line_max;  // (along, across)
    TextPoint start, end;
    std::uint64_t text_object_ordinal = 0;
    double font_size = 0;
    bool bold = false;
    bool italic = false;
    bool visual_order_indic = false;
    bool fully_mapped = true;
    bool rtl_actual_text = false;
    bool has_actual_text = false;
};

struct TextStyle {
    ColourOps fill_colour_ops;
    std::optional<std::string> font_name;
    double font_size = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    double horizontal_scale = 1;
    double leading = 0;
    double rise = 0;
    std::int64_t render_mode = 0;
};

// /ActualText span texts of one reading share this many bytes; past it a
// span merges nothing.
inline constexpr std::size_t kActualTextBudget = 16u << 20;

// One run per text-showing operation that shows a non-empty string. Never
// fails: unusable operands are ignored, unreadable fonts read as Helvetica.
// With `properties`, the runs of an /ActualText span merge into one; then
// `shown_runs` (when given) gets the runs as shown, unmerged: the runs the
// same reading without `properties` gives, so one reading serves both.
std::vector<ContentTextRun> interpret_text_runs(const cos::Document& document,
                                                std::span<const content::Operation> operations,
                                                const cos::Dictionary& fonts, FontCache& cache,
                                                TextInterpreterState& state,
                                                std::vector<XObjectCall>* xobject_calls = nullptr,
                                                const cos::Dictionary* properties = nullptr,
                                                std::vector<ContentTextRun>* shown_runs = nullptr);

EditResult<cos::PageEntry> page_entry_at(const cos::Document& document, std::size_t index);

TextStyle text_style_of(const TextGraphicsState& state);

// The value of rank n/3 when it lies in (0, limit], else 0; reorders values.
double typical_gap(std::vector<double>& values, double limit);

// Four decimals at most; integral values as integers; keeps the sign of a
// value that rounds to zero ("-0").
std::string format_number4(double value);

}  // namespace ts::edit
