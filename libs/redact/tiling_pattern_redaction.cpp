// Paths painted with a tiling pattern under a mark: the pattern's cell is
// drawn once per tile, so what the cell draws (text above all) is redacted
// wherever a tile that is painted lies under a mark, and the painting
// inside the mark's clip uses the redacted copy.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "content/operands.hpp"
#include "cos/stream.hpp"
#include "edit/operand_geometry.hpp"
#include "redact/interpreter.hpp"
#include "redact/mark_geometry.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/resource_names.hpp"

namespace ts::redact::detail {
namespace {

using content::Operation;

// More tile pieces than this and the whole cell counts as under the marks.
constexpr std::size_t kMostTilePieces = 1024;

// stream() dereferences without a check; it relies on find_tiling_pattern building this only after
// as_stream() gave a stream.
struct TilingPattern {
    cos::Reference reference;
    cos::SharedObject object;
    const cos::Stream& stream() const { return *object->as_stream(); }
};

// Gives nothing unless the name leads, through an indirect reference, to a stream whose
// PatternType is 1. A shading pattern (type 2) therefore takes the same path as an unknown name,
// and the caller leaves the choice as it is.
std::optional<TilingPattern> find_tiling_pattern(const Interpreter& in, const std::string& name) {
    const cos::Object* entry = cos::dict_get(in.patterns, name);
    const cos::Reference* ref = entry ? entry->as_ref() : nullptr;
    if (ref == nullptr) return std::nullopt;
    cos::SharedObject object = cos::get_object(in.document, ref->number);
    const cos::Stream* stream = object->as_stream();
    if (stream == nullptr || cos::dict_get_int(stream->dict, "PatternType") != 1)
        return std::nullopt;
    return TilingPattern{*ref, std::move(object)};
}

// Follows an indirect reference before reading the number. A missing entry and one that is not a
// number both come back empty, which the caller turns into a step of 0.
std::optional<double> number_entry(const cos::Document& document, const cos::Dictionary& dict,
                                   std::string_view key) {
    const cos::Object* entry = cos::dict_get(dict, key);
    if (entry == nullptr) return std::nullopt;
    return cos::resolve_object(document, *entry)->as_number();
}

// Boxes that only touch have no common area and give nothing. The comparisons are negated so that
// an edge that comes out as NaN is turned down as well.
std::optional<cos::Rect> intersection(const cos::Rect& a, const cos::Rect& b) {
    const cos::Rect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                      std::min(a.y1, b.y1)};
    if (!(r.x0 < r.x1) || !(r.y0 < r.y1)) return std::nullopt;
    return r;
}

// The parts of the marks (within the painted box) that fall on the tiles,
// each moved onto the cell of tile (0, 0) and given in page space as that
// tile is drawn. Rotated placements give the boxes around the pieces.
std::vector<cos::Rect> marks_on_the_cell(std::span<const cos::Rect> marks, const cos::Rect& painted,
                                         const cos::Matrix& placement, const cos::Rect& cell,
                                         double x_step, double y_step) {
    // The fallback for all cases where tiles cannot be worked out: taking the whole cell as marked
    // may remove too much, but does not miss a tile.
    const std::vector<cos::Rect> whole_cell{content::transform_rect(placement, cell)};
    const std::optional<cos::Matrix> inverse = edit::invert_matrix(placement);
    const bool steps_usable = std::isfinite(x_step) && std::isfinite(y_step) &&
                              std::abs(x_step) > 1e-9 && std::abs(y_step) > 1e-9;
    if (!inverse || !steps_usable) return whole_cell;
    // The tiles form a grid that runs in both directions, so a negative step describes the same
    // set of tiles as its absolute value.
    const double xs = std::abs(x_step);
    const double ys = std::abs(y_step);
    std::vector<cos::Rect> pieces;
    for (const cos::Rect& mark : marks) {
        const std::optional<cos::Rect> covered = intersection(mark, painted);
        if (!covered) continue;
        // From here on the work is in pattern space, where tiles differ only by whole steps. Under
        // a rotated placement this is the box around the mark, so it can be larger than the mark
        // itself.
        const cos::Rect m = content::transform_rect(*inverse, *covered);
        // Tile i spans cell.x0 + i * xs to cell.x1 + i * xs, and these are the first and last i
        // that reach the mark. With a 100 × 50 cell at the origin, equal steps and an identity
        // placement, a mark of 108..122 by 68..92 gives ceil(0.08) = 1 and floor(1.22) = 1 across,
        // ceil(0.36) = 1 and floor(1.84) = 1 up: only tile (1, 1). A cell wider than its step
        // overlaps its neighbours, and then one mark can reach several tiles.
        const double first_i = std::ceil((m.x0 - cell.x1) / xs);
        const double last_i = std::floor((m.x1 - cell.x0) / xs);
        const double first_j = std::ceil((m.y0 - cell.y1) / ys);
        const double last_j = std::floor((m.y1 - cell.y0) / ys);
        if (!std::isfinite(first_i) || !std::isfinite(last_i) || !std::isfinite(first_j) ||
            !std::isfinite(last_j))
            return whole_cell;
        // Compared as doubles, because a tiny step can give a count too large for an integer. Each
        // mark adds no more than what is left, so pieces never exceeds the limit and the
        // subtraction cannot wrap.
        if ((last_i - first_i + 1) * (last_j - first_j + 1) >
            static_cast<double>(kMostTilePieces - pieces.size()))
            return whole_cell;
        for (double i = first_i; i <= last_i; ++i) {
            for (double j = first_j; j <= last_j; ++j) {
                // Moving the mark back by the tile's offset puts it on tile (0, 0): the mark above
                // becomes 8..22 by 18..42. A tile that is only touched at its edge was counted in
                // the range and is dropped by the intersection.
                const cos::Rect moved{m.x0 - i * xs, m.y0 - j * ys, m.x1 - i * xs, m.y1 - j * ys};
                if (const std::optional<cos::Rect> on_cell = intersection(moved, cell))
                    pieces.push_back(content::transform_rect(placement, *on_cell));
            }
        }
    }
    return pieces;
}

// The zero byte separates the name from the coordinates. These go in as raw bytes, so only
// bit-identical pieces share a copy; a tiny difference merely costs another one.
std::string cache_key(const std::string& name, std::span<const cos::Rect> pieces) {
    std::string key = name;
    key.push_back('\0');
    for (const cos::Rect& r : pieces) {
        for (const double v : {r.x0, r.y0, r.x1, r.y1}) {
            char bytes[sizeof v];
            std::memcpy(bytes, &v, sizeof v);
            key.append(bytes, sizeof v);
        }
    }
    return key;
}

// The name of a redacted copy of the pattern for these pieces of the marks,
// or nothing when its cell holds nothing under them (or when counting).
std::optional<std::string> redacted_pattern(Interpreter& in, const std::string& name,
                                            const cos::Rect& painted) {
    const std::optional<TilingPattern> pattern = find_tiling_pattern(in, name);
    if (!pattern) return std::nullopt;
    const cos::Dictionary& dict = pattern->stream().dict;
    const cos::Object* bbox_entry = cos::dict_get(dict, "BBox");
    const std::optional<cos::Rect> cell =
        bbox_entry ? rect_from_object(in.document, *bbox_entry) : std::nullopt;
    const cos::Object* matrix_entry = cos::dict_get(dict, "Matrix");
    const cos::Matrix matrix =
        matrix_entry
            ? content::read_matrix_object(in.document, *matrix_entry).value_or(cos::Matrix{})
            : cos::Matrix{};
    // A pattern's matrix maps to the space its content stream starts with, not to the one in force
    // at the painting operator, hence base_ctm and not the current matrix.
    const cos::Matrix placement = content::multiply_matrix(matrix, in.base_ctm);
    if (!cell) {
        // A cell that cannot be placed cannot be shown to be clear.
        in.result.unreadable_content = true;
        return std::nullopt;
    }
    // A missing step becomes 0, which marks_on_the_cell finds unusable and answers with the whole
    // cell.
    std::vector<cos::Rect> pieces =
        marks_on_the_cell(in.context.mark_rects, painted, placement, *cell,
                          number_entry(in.document, dict, "XStep").value_or(0),
                          number_entry(in.document, dict, "YStep").value_or(0));
    if (pieces.empty()) return std::nullopt;
    const std::string key = cache_key(name, pieces);
    if (const auto done = in.redacted_pattern_names.find(key);
        done != in.redacted_pattern_names.end())
        return done->second;
    // Stored before the work starts, so every early return below leaves "no copy" as the answer
    // for this key. Painting again with the same pieces then neither interprets the cell nor
    // merges its result a second time.
    in.redacted_pattern_names.emplace(key, std::nullopt);

    if (in.context.form_depth >= kMaxFormDepth) {
        in.result.unreadable_content = true;
        return std::nullopt;
    }
    const cos::PdfResult<cos::Bytes> content = decode_nested(in, pattern->stream());
    if (!content) {
        in.result.unreadable_content = true;
        return std::nullopt;
    }
    // A cell without a usable Resources entry of its own is read with the resources of the content
    // that paints it.
    const cos::Object* own = cos::dict_get(dict, "Resources");
    std::optional<cos::Dictionary> own_resources =
        own ? resolved_dictionary(in.document, *own) : std::nullopt;
    const cos::Dictionary resources = own_resources ? std::move(*own_resources) : in.resources;

    // While the cell is interpreted, the marks are the pieces lying on it. The page's marks must
    // be back in place before anything else is read, or later content would be tested against the
    // cell's pieces.
    std::vector<cos::Rect> marks = std::exchange(in.context.mark_rects, std::move(pieces));
    RedactedContent nested = interpret_nested(in, *content, resources, placement);
    in.context.mark_rects = std::move(marks);
    // Merged ahead of the returns below, so what was found in the cell is counted even when no
    // copy is written.
    merge_nested(in.result, nested);
    // The cell is the single stream handed in, so its new content is the front entry. Even with
    // that unchanged a copy is needed when a nested XObject or pattern was replaced, since the
    // cell's resources must then differ.
    const bool stream_changed = nested.new_streams.front().has_value();
    if (in.context.count_only ||
        (!stream_changed && nested.added_xobjects.empty() && nested.removed_xobject_names.empty() &&
         nested.redacted_patterns.empty()))
        return std::nullopt;
    if (!spend_budget(in.context, in.result, kFormCopyCost)) return std::nullopt;
    std::optional<cos::Stream> copy = redacted_copy(in, pattern->stream(), resources, nested);
    if (!copy) return std::nullopt;
    const std::uint32_t number = cos::add_object(in.document, cos::Object(std::move(*copy)));
    // The name is checked against the patterns in use and entered there straight after, so the
    // next copy cannot take it. The original entry stays, as other paths may still paint with it.
    const std::string new_name = redacted_resource_name(
        in.context, [&](std::string_view k) { return cos::dict_contains(in.patterns, k); });
    cos::dict_set(in.patterns, new_name, cos::Object(cos::Reference{number, 0}));
    in.result.redacted_patterns.emplace_back(new_name, cos::Reference{number, 0});
    in.redacted_pattern_names[key] = new_name;
    return new_name;
}

}  // namespace

namespace {

// The pattern choices ("scn"/"SCN" with a name) a painting operator paints with.
std::vector<std::shared_ptr<const Operation>> painting_choices(const Interpreter& in,
                                                               std::string_view paint) {
    const bool fills = paint != "S" && paint != "s";
    const bool strokes =
        paint == "S" || paint == "s" || paint.starts_with('B') || paint.starts_with('b');
    std::vector<std::shared_ptr<const Operation>> choices;
    if (fills && in.state.fill_pattern) choices.push_back(in.state.fill_pattern);
    if (strokes && in.state.stroke_pattern) choices.push_back(in.state.stroke_pattern);
    return choices;
}

}  // namespace

// Gives the colour operators to issue so that this one painting uses the redacted copies. A choice
// without a copy is left out, and an empty result means the current patterns can stay.
std::vector<Operation> pattern_choices_for(Interpreter& in, std::string_view paint,
                                           const cos::Rect& painted) {
    std::vector<Operation> choices;
    for (const std::shared_ptr<const Operation>& choice : painting_choices(in, paint)) {
        const cos::Name* name = choice->operands.back().as_name();
        const std::optional<std::string> redacted = redacted_pattern(in, name->bytes, painted);
        if (!redacted) continue;
        // Only the last operand, the name, is replaced. An uncoloured pattern has its colour
        // components in front of the name, and they must carry over to the copy.
        Operation op = content::new_operation(choice->op, choice->operands);
        op.operands.back() = cos::Object::name(*redacted);
        choices.push_back(std::move(op));
    }
    return choices;
}

// Notes the names without looking at the cells; a pattern used twice is listed twice.
void note_unpainted_patterns(Interpreter& in, std::string_view paint) {
    for (const std::shared_ptr<const Operation>& choice : painting_choices(in, paint))
        in.result.unpainted_patterns.push_back(choice->operands.back().as_name()->bytes);
}

}  // namespace ts::redact::detail
