#pragma once
// The redaction content interpreter's working state, shared by the files
// that handle one kind of operation each. Internal to libs/redact.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "redact/image_redaction.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact::detail {

// A path being built, with its page-space bounding box.
struct PendingPath {
    std::vector<content::Operation> operations;
    bool box_started = false;
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool clip = false;
    std::size_t first_stream = 0;  // where the first operation came from
};

struct StreamOutput {
    std::vector<content::Operation> operations;
    bool changed = false;
};

struct Interpreter {
    cos::Document& document;
    RedactionContext& context;
    RedactedContent& result;
    const cos::Dictionary& resources;
    cos::Dictionary fonts;
    // Grows with the XObjects this pass makes, so later names and lookups
    // see them.
    cos::Dictionary xobjects;
    // The first entry of each key of `xobjects`: a page may draw and add
    // XObjects by the hundred thousand.
    std::unordered_map<std::string, std::size_t> xobject_index{};
    // The content's /Pattern resources (grown with the redacted copies),
    // and the copy made for each pattern name and set of mark pieces
    // (nothing when the cell had nothing under them).
    cos::Dictionary patterns;
    std::unordered_map<std::string, std::optional<std::string>> redacted_pattern_names{};
    // The matrix the content started with: patterns are placed from it.
    cos::Matrix base_ctm{};
    SharedFont default_font;
    GraphicsState state{};
    std::vector<GraphicsState> saved{};
    cos::Matrix text_matrix{};
    cos::Matrix line_matrix{};
    // A glyph removed at font size 0 with no font named to move its advance
    // back: what follows on the line would shift, so it goes too until the
    // line is placed again.
    bool text_position_lost = false;
    PendingPath path{};
    std::vector<StreamOutput> outputs{};
    std::size_t current = 0;

    StreamOutput& out() { return outputs[current]; }
    void keep(content::Operation operation) { out().operations.push_back(std::move(operation)); }
    void changed() { out().changed = true; }
};

// Takes `cost` operations from the top-level call's budget; once it is
// spent, records the error that makes callers refuse and answers false.
bool spend_budget(RedactionContext& context, RedactedContent& result, std::uint64_t cost);
bool budget_spent(const RedactedContent& result);

// State operators (q, Q, cm, text state and positioning, Tf); any other
// operator leaves the state alone.
void apply_state_operator(Interpreter& in, const content::Operation& operation);
// "T*": the next line, `leading` below.
void next_line(Interpreter& in);

// Tj, TJ and the quote operators, after their state effects.
void show_text(Interpreter& in, content::Operation operation);

bool is_path_construction(std::string_view op);
bool is_path_painting(std::string_view op);
void add_to_path(Interpreter& in, content::Operation operation);
void paint_path(Interpreter& in, content::Operation operation);
// A path never painted is written as it was. A path is not flushed at the
// end of a stream (except the last): one painted in a later stream must be
// measured with all its points.
void flush_path(Interpreter& in);
void redact_shading(Interpreter& in, content::Operation operation);
void redact_inline_image(Interpreter& in, content::Operation operation);
// The unit square under `ctm` in page space, infinities clamped so that the
// overlap test still sees something drawn that far out.
cos::Rect drawn_unit_box(const cos::Matrix& ctm);
cos::Rect drawn_box(const cos::Matrix& ctm, const cos::Rect& rect);

// "Do": images and forms under marks dropped, blanked or copied redacted.
void redact_xobject(Interpreter& in, content::Operation operation);
// A "Do" of the new XObject `number` under a fresh name, in place of what
// the current operation drew.
void draw_new_xobject(Interpreter& in, std::uint32_t number);
// The blanked image (and its blanked mask) added to the document; its number.
std::uint32_t store_redacted_image(cos::Document& document, ImageReplaced replaced);

// For a path painted over `painted` (page space, overlapping a mark) with
// the fill or stroke pattern chosen now: the "scn"/"SCN" operations that
// choose redacted copies of those tiling patterns, to be written inside the
// clip that leaves the marks out. Empty when no pattern cell has anything
// under the marks; when counting, what is found is counted instead.
std::vector<content::Operation> pattern_choices_for(Interpreter& in, std::string_view paint,
                                                    const cos::Rect& painted);
// A painting under a mark was removed or drawn anew: the patterns it painted
// with may no longer be used (see RedactedContent::unpainted_patterns).
void note_unpainted_patterns(Interpreter& in, std::string_view paint);

// What forms and tiling patterns share: their content interpreted with the
// same context one level deeper, merged into the caller's result, and the
// copy of the content stream with the nested changes (none when pruning
// its resources failed; the error is then recorded).
RedactedContent interpret_nested(Interpreter& in, const cos::Bytes& content,
                                 const cos::Dictionary& resources, const cos::Matrix& start);
void merge_nested(RedactedContent& into, RedactedContent& nested);
std::optional<cos::Stream> redacted_copy(Interpreter& in, const cos::Stream& original,
                                         const cos::Dictionary& resources,
                                         const RedactedContent& nested);
cos::PdfResult<cos::Bytes> decode_nested(Interpreter& in, const cos::Stream& stream);
// Forms and patterns are interpreted at most this deep.
inline constexpr std::uint64_t kMaxFormDepth = 12;
// Copying a form or pattern (pruning its resources, comparing its marked
// content, compressing it) costs about as much as interpreting this many
// operations.
inline constexpr std::uint64_t kFormCopyCost = 10'000;

// The marked-content clean-up after the main pass; `parsed` is the content
// as it was parsed.
void clean_marked_content(Interpreter& in, std::span<const content::Operation> parsed);

}  // namespace ts::redact::detail
