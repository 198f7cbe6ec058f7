/*
 * Moves selected text on a page by rewriting its showing operations. The page is parsed into
 * operations, runs and paragraphs; the selected regions give a set of operation indices, and each
 * run at one of them turns the page offset into a kerning and a rise that wrap its operation. The
 * wrapped operations become byte edits, which are spliced into the content streams and stored.
 * Fonts are checked on the way by following their encodings, because kerning shifts horizontal
 * text only along its line. The move is all or nothing: one selected operation that cannot be
 * wrapped refuses the whole selection.
 */
#include "edit/text_group_move.hpp"

#include <cmath>
#include <set>
#include <string>

#include "content/content_parser.hpp"
#include "content/content_writer.hpp"
#include "content/operands.hpp"
#include "content/splice.hpp"
#include "cos/stream.hpp"
#include "edit/image_operations.hpp"
#include "edit/page_images.hpp"
#include "edit/text_regions.hpp"
#include "edit/text_runs.hpp"

namespace ts::edit {
namespace {

// Limit on the decoded size of one CMap stream, 8 MiB.
constexpr std::size_t kCMapBytes = std::size_t{8} << 20;
constexpr int kCMapDepth = 8;
// Bounds the kerning, the rise and both text space offsets, so that a nearly degenerate matrix or
// font size cannot write absurd numbers.
constexpr double kMoveLimit = 1e12;

bool is_text_showing(std::string_view op) {
    return op == "Tj" || op == "TJ" || op == "'" || op == "\"";
}

bool is_space(std::uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r';
}

// Accepts 0 and 1 also when written as reals, such as 1.0. Fractions, NaN and other integers give
// no value, which the callers report as invalid.
std::optional<bool> integral_mode(const cos::Object& value) {
    const auto number = content::operand_number(value);
    if (!number || *number != std::floor(*number)) return std::nullopt;
    if (*number == 0) return false;
    if (*number == 1) return true;
    return std::nullopt;
}

// What one CMap stream says: decided, or the next link to follow.
struct CMapStep {
    // Absent while the stream leaves the mode open. If `next` is absent as well, the chain ends
    // and the font counts as horizontal.
    std::optional<bool> vertical;
    std::optional<cos::Object> next;
};

// A /WMode of 1 in the stream's dictionary decides without decoding the body. A 0 does not: a
// definition in the body or a linked CMap can still make the font vertical.
EditResult<CMapStep> read_cmap(const cos::Stream& stream) {
    const auto invalid = [] { return edit_failure("the text writing mode is invalid"); };
    if (const cos::Object* mode = cos::dict_get(stream.dict, "WMode")) {
        const auto vertical = integral_mode(*mode);
        if (!vertical) return invalid();
        if (*vertical) return CMapStep{true, std::nullopt};
    }
    auto data = cos::decode_stream(stream, kCMapBytes);
    if (!data) return edit_failure("the text encoding cannot be decoded within its size limit");
    const std::size_t end = data->size();
    const content::ParsedContent parsed = content::parse_content(*data, std::span(&end, 1));
    const content::Operation* definition = nullptr;
    const content::Operation* use = nullptr;
    // Later matches overwrite earlier ones, so the last definition and the last usecmap count:
    // "/WMode 1 def /WMode 0 def" is horizontal.
    for (const content::Operation& operation : parsed.operations) {
        if (operation.op == "def" && !operation.operands.empty() &&
            operation.operands[0].is_name("WMode")) {
            definition = &operation;
        } else if (operation.op == "usecmap") {
            use = &operation;
        }
    }
    // The stream's own definition outranks any link to another CMap. One without a value is an
    // error and does not fall back to the link.
    if (definition) {
        if (definition->operands.size() < 2) return invalid();
        const auto vertical = integral_mode(definition->operands[1]);
        if (!vertical) return invalid();
        return CMapStep{*vertical, std::nullopt};
    }
    // The dictionary's link is preferred to the operator in the body.
    if (const cos::Object* link = cos::dict_get(stream.dict, "UseCMap")) return CMapStep{{}, *link};
    if (use && !use->operands.empty()) return CMapStep{{}, use->operands.front()};
    return CMapStep{};
}

}  // namespace

// Only Type0 fonts can be vertical here. `value` holds the current link of the chain: a reference
// is replaced by its object, a name decides, and a stream either decides or supplies the next
// link.
EditResult<bool> font_is_vertical(const cos::Document& document, const cos::Dictionary& font) {
    if (cos::dict_get_name(font, "Subtype") != "Type0") return false;
    const cos::Object* encoding = cos::dict_get(font, "Encoding");
    std::optional<cos::Object> value = encoding ? std::optional(*encoding) : std::nullopt;
    std::set<cos::Reference> met;
    int depth = 0;
    cos::SharedObject held;
    while (value) {
        if (const cos::Reference* ref = value->as_ref()) {
            // Each reference may be followed once. This is what ends a CMap that links to itself,
            // before the depth limit is reached.
            if (!met.insert(*ref).second) return edit_failure("the text encoding is cyclic");
            held = cos::get_object(document, ref->number);
            if (!held) return false;
            value = *held;
            continue;
        }
        if (value->is_null()) return false;
        if (const cos::Name* name = value->as_name()) {
            // A named CMap is judged by its suffix and not opened: Identity-V is vertical, while a
            // bare V has no hyphen and is not.
            const std::string_view bytes = name->bytes;
            return bytes.size() >= 2 && bytes.ends_with("-V");
        }
        // Points into `value`, which therefore may be replaced only after the stream has been
        // read.
        const cos::Stream* stream = value->as_stream();
        if (!stream) return edit_failure("the text encoding is invalid");
        auto step = read_cmap(*stream);
        if (!step) return std::unexpected(step.error());
        if (step->vertical) return *step->vertical;
        // Counts streams that left the mode open, and does so before looking at the next link.
        // Seven are allowed; the eighth fails even if the chain would end there.
        if (++depth >= kCMapDepth) return edit_failure("the text encoding is nested too deeply");
        value = std::move(step->next);
    }
    return false;
}

EditResult<std::vector<cos::Bytes>> replace_operations(
    const PageContent& content, std::span<const content::Operation> operations,
    const std::map<std::size_t, std::vector<content::Operation>>& replacements) {
    auto edits = replacement_edits(content, operations, replacements);
    if (!edits) return std::unexpected(edits.error());
    return content::splice_content_streams(content, std::move(*edits));
}

EditResult<std::vector<content::ContentEdit>> replacement_edits(
    const PageContent& content, std::span<const content::Operation> operations,
    const std::map<std::size_t, std::vector<content::Operation>>& replacements) {
    std::vector<content::ContentEdit> edits;
    edits.reserve(replacements.size());
    // In operation order; replacements past the last operation are dropped.
    for (const auto& [i, written_ops] : replacements) {
        // The map is sorted by index, so every entry after the first one out of range is out of
        // range too.
        if (i >= operations.size()) break;
        const content::Operation& operation = operations[i];
        cos::Bytes bytes;
        // Keeps the new operator from fusing with the one before it: if "(b) '" in "(a)Tj(b) '"
        // became T* without a separator, the content would read "TjT*". A deletion needs none.
        if (!written_ops.empty() && operation.start > 0 &&
            !is_space(content.bytes[operation.start - 1])) {
            bytes.push_back('\n');
        }
        for (const content::Operation& replacement : written_ops) {
            if (auto written = content::write_operation(replacement, bytes); !written) {
                return edit_failure(written.error().message());
            }
        }
        // With no replacement operations the bytes stay empty and the edit deletes the original.
        edits.push_back({operation.start, operation.end, std::move(bytes)});
    }
    return edits;
}

namespace {

// A TJ array holding just a number draws nothing and only shifts the text position.
cos::Object real_array(double value) { return cos::Object(cos::Array{cos::Object::real(value)}); }

// The operations that draw `operation` shifted by kerning `a` and rise
// `rise`, then undo both.
EditResult<std::vector<content::Operation>> wrapped_operation(const content::Operation& operation,
                                                              double a, double v, double rise) {
    std::vector<content::Operation> out;
    content::Operation showing = operation;
    // The double quote operator sets word and character spacing, moves to the next line and shows
    // its string. Both spacings stay in force afterwards, so they are written as lasting settings
    // and not undone.
    if (operation.op == "\"") {
        if (operation.operands.size() < 2 || !content::operand_number(operation.operands[0]) ||
            !content::operand_number(operation.operands[1])) {
            return edit_failure("a text operation has invalid spacing");
        }
        out.push_back(content::new_operation("Tw", {operation.operands[0]}));
        out.push_back(content::new_operation("Tc", {operation.operands[1]}));
    }
    // The line break has to come before the kerning, because T* starts a new line position and
    // would discard a shift made earlier.
    if (operation.op == "'" || operation.op == "\"") {
        if (operation.operands.empty()) return edit_failure("a text operation has no string");
        out.push_back(content::new_operation("T*", {}));
        showing = content::new_operation("Tj", {operation.operands.back()});
    } else {
        showing.start = showing.end = 0;
    }
    // Ts sets an absolute rise, so the move is added to the present one and the old value is put
    // back: with rise 2 and v 5 this writes 7 before the text and 2 after it.
    if (v != 0) out.push_back(content::new_operation("Ts", {cos::Object::real(rise + v)}));
    if (a != 0) out.push_back(content::new_operation("TJ", {real_array(a)}));
    out.push_back(std::move(showing));
    // The opposite kerning returns the text position to where it would have been, so later text on
    // the line stays in place.
    if (a != 0) out.push_back(content::new_operation("TJ", {real_array(-a)}));
    if (v != 0) out.push_back(content::new_operation("Ts", {cos::Object::real(rise)}));
    return out;
}

}  // namespace

EditResult<void> move_text_in_selection(cos::Document& document, std::uint64_t page,
                                        std::span<const std::uint64_t> regions, double dx,
                                        double dy) {
    if (regions.empty()) return {};
    auto parsed = parse_page(document, page);
    if (!parsed) return std::unexpected(parsed.error());
    // The move follows every run as shown, none merged by an /ActualText
    // span; the paragraphs' reading gives those too.
    std::vector<ContentTextRun> runs;
    const std::vector<Paragraph> paragraphs = paragraphs_of_operations(
        document, parsed->entry.dict, parsed->joined.stream_ends, parsed->operations, &runs);
    const std::vector<TextRegion> built = build_text_regions(paragraphs, true);
    // A set, so that an operation shared by several paragraphs counts once in the comparison of
    // sizes at the end.
    std::set<std::size_t> moved;
    for (const std::uint64_t index : regions) {
        if (index >= built.size()) return edit_failure("a selected paragraph no longer exists");
        for (const std::size_t p : built[index].paragraphs) {
            if (p >= paragraphs.size())
                return edit_failure("a selected text line no longer exists");
            moved.insert(paragraphs[p].ops.begin(), paragraphs[p].ops.end());
        }
    }
    const std::vector<content::Operation>& operations = parsed->operations;
    // Marked-content operators of /ActualText spans belong to a paragraph
    // too, but no run reaches them: only showing operations must be met.
    std::erase_if(moved, [&](std::size_t i) {
        // Indices beyond the operations are kept on purpose; they make the move fail later instead
        // of vanishing silently.
        return i < operations.size() && !is_text_showing(operations[i].op);
    });
    const cos::Dictionary resources =
        owned_dictionary(document, cos::dict_get(parsed->entry.dict, "Resources"));
    const cos::Dictionary fonts = owned_dictionary(document, cos::dict_get(resources, "Font"));

    // One CMap chain per font resource, however many runs use it.
    std::map<std::string, bool, std::less<>> vertical_fonts;
    std::map<std::size_t, std::vector<content::Operation>> replacements;
    for (const ContentTextRun& run : runs) {
        if (!moved.contains(run.op_index)) continue;
        // Modes 4 to 7 add the glyphs to the clipping path, so moving them would also change what
        // shows of later drawing.
        if (run.state.render_mode >= 4) {
            return edit_failure("text used as a clipping path cannot be moved in a group");
        }
        const std::string font_name = run.font_name ? *run.font_name : std::string();
        auto known = vertical_fonts.find(font_name);
        if (known == vertical_fonts.end()) {
            const cos::Object* entry = cos::dict_get(fonts, font_name);
            const cos::SharedObject font = entry ? cos::resolve_object(document, *entry) : nullptr;
            const cos::Dictionary* dict = nullptr;
            if (font && font->as_dict()) dict = font->as_dict();
            if (font && font->as_stream()) dict = &font->as_stream()->dict;
            if (!dict) return edit_failure("a selected paragraph has no font");
            auto vertical = font_is_vertical(document, *dict);
            if (!vertical) return std::unexpected(vertical.error());
            known = vertical_fonts.emplace(font_name, *vertical).first;
        }
        // In vertical writing a TJ number shifts along y, so the kerning worked out below would
        // move the text the wrong way.
        if (known->second) return edit_failure("vertical text cannot be moved in a group");
        const cos::Matrix& t = run.text_matrix;
        const cos::Matrix& m = run.state.ctm;
        // (xx, xy) and (yx, yy) are the text space axes as seen on the page, text matrix first and
        // then the CTM. Translations are left out, as an offset has only direction and length.
        const double xx = m.a * t.a + m.c * t.b, xy = m.b * t.a + m.d * t.b;
        const double yx = m.a * t.c + m.c * t.d, yy = m.b * t.c + m.d * t.d;
        const double det = xx * yy - xy * yx;
        // Without area the axes do not span the page, and the offset cannot be expressed in them.
        if (!std::isfinite(det) || std::abs(det) < 1e-12) {
            return edit_failure("a selected paragraph has no area");
        }
        // Solves u * (xx, xy) + v * (yx, yy) = (dx, dy). For text turned by 0 1 -1 0 under an
        // identity CTM, det is 1 and a move of (0, 10) gives u = 10 and v = 0: up the page is
        // along the line.
        const double u = (dx * yy - dy * yx) / det;
        const double v = (xx * dy - xy * dx) / det;
        double a = 0;
        // A move purely across the line needs no kerning, so it also works at font size 0.
        if (u != 0) {
            const double k = run.state.font_size * run.state.horizontal_scale;
            if (std::abs(k) <= 1e-12) {
                return edit_failure("a selected paragraph has no horizontal advance");
            }
            // TJ numbers are thousandths of the font size, and positive ones move back. For u = 10
            // at size 10 this gives -1000; with 50 Tz, k is 5 and it gives -2000.
            a = -1000 * u / k;
        }
        const double rise = run.state.rise + v;
        // Also catches NaN and infinity from the divisions above.
        for (double value : {a, rise, u, v}) {
            if (!std::isfinite(value) || std::abs(value) > kMoveLimit) {
                return edit_failure("the paragraph move is too large");
            }
        }
        if (run.op_index >= operations.size()) {
            return edit_failure("a selected text operation is missing");
        }
        auto wrapped = wrapped_operation(operations[run.op_index], a, v, run.state.rise);
        if (!wrapped) return std::unexpected(wrapped.error());
        // Keyed by operation, so several runs from one operation leave a single wrapper, the last
        // one, and do not nest.
        replacements.insert_or_assign(run.op_index, std::move(*wrapped));
    }
    // A selected operation that no run reached has no wrapper and would stay behind while the rest
    // moved, so the whole move is refused.
    if (replacements.size() != moved.size()) {
        return edit_failure("a selected text operation cannot be moved");
    }
    auto buffers = replace_operations(parsed->joined, operations, std::move(replacements));
    if (!buffers) return std::unexpected(buffers.error());
    // Writing starts only after each selected operation has its wrapper and the splice has
    // succeeded.
    cos::Object contents = write_page_contents(document, parsed->parts, *buffers);
    return store_page_contents(document, page, std::move(contents));
}

}  // namespace ts::edit
