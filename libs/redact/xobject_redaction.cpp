// "Do" under redaction marks. A drawn XObject may be shared with other
// pages, so it is never edited: the "Do" is dropped, or pointed at a new
// object made for this content under a fresh name.
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "content/operands.hpp"
#include "cos/stream.hpp"
#include "redact/content_interpreter.hpp"
#include "redact/image_redaction.hpp"
#include "redact/interpreter.hpp"
#include "redact/mark_geometry.hpp"
#include "redact/optional_content.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/resource_names.hpp"
#include "redact/resource_pruning.hpp"

namespace ts::redact::detail {
namespace {

using content::Operation;

// The XObject that one "Do" names, with its resource name and the id written in the reference.
// stream() dereferences without a test, so a Drawn may be built only around a stream object.
// find_xobject checks that before it returns one, and the shared pointer keeps the stream alive
// while callers hold references into it.
struct Drawn {
    std::string name;
    ObjectId id;
    cos::SharedObject object;
    const cos::Stream& stream() const { return *object->as_stream(); }
};

// Gives nothing for a missing or non-name operand, an unknown name, a value that is not a
// reference, and an object that is not a stream. redact_xobject then keeps the operation as it
// stands.
std::optional<Drawn> find_xobject(const Interpreter& in, const Operation& op) {
    const cos::Name* name = op.operands.empty() ? nullptr : op.operands[0].as_name();
    if (name == nullptr) return std::nullopt;
    const auto found = in.xobject_index.find(name->bytes);
    if (found == in.xobject_index.end()) return std::nullopt;
    const cos::Reference* ref = in.xobjects.entries[found->second].value.as_ref();
    if (ref == nullptr) return std::nullopt;
    // Only the number takes part in the lookup. A reference written 20 5 R reaches object 20, and
    // the id kept below still carries generation 5.
    cos::SharedObject object = cos::get_object(in.document, ref->number);
    if (object->as_stream() == nullptr) return std::nullopt;
    return Drawn{name->bytes, *ref, std::move(object)};
}

// An XObject without /OC is visible. An inline /OC has no object id of its own, so its answer is
// cached under the id of the XObject that holds it. An indirect /OC goes past this cache.
bool visible(Interpreter& in, const Drawn& drawn) {
    const cos::Object* oc = dict_get(drawn.stream().dict, "OC");
    if (oc == nullptr) return true;
    if (oc->as_ref() != nullptr) return optional_content_visible(in.context, in.document, *oc);
    const auto cached = in.context.xobject_oc_cache.find(drawn.id);
    if (cached != in.context.xobject_oc_cache.end()) return cached->second;
    const bool answer = optional_content_visible(in.context, in.document, *oc);
    in.context.xobject_oc_cache.emplace(drawn.id, answer);
    return answer;
}

// Names and ids are pushed together, once per removed "Do", so an XObject drawn twice is listed
// twice.
void record_removal(Interpreter& in, const Drawn& drawn) {
    in.result.removed_xobject_names.push_back(drawn.name);
    in.result.removed_xobjects.push_back(drawn.id);
}

// Dropping means not handing the operation to in.keep. The call to changed() is still needed, as
// nothing is emitted here that would show the content differs.
void drop(Interpreter& in, const Drawn& drawn) {
    record_removal(in, drawn);
    in.changed();
}

// The new object drawn under a fresh name instead of the old one.
void replace(Interpreter& in, const Drawn& drawn, std::uint32_t number) {
    record_removal(in, drawn);
    draw_new_xobject(in, number);
}

void redact_drawn_image(Interpreter& in, Operation op, const Drawn& drawn) {
    const std::span<const cos::Rect> marks = in.context.mark_rects;
    // An image fills the unit square, so the matrix alone gives its box: 200 0 0 100 100 100
    // yields x 100 to 300 and y 100 to 200.
    const cos::Rect box = drawn_unit_box(in.state.ctm);
    if (marks.empty() || in.context.count_only || !overlaps_any_mark(marks, box)) {
        return in.keep(std::move(op));
    }
    RedactionReport& report = in.context.report.get();
    // One mark has to contain the whole box. An image covered only by several marks together goes
    // on to redact_image.
    if (box_inside_any_mark(marks, box)) {
        report.images_removed += 1;
        return drop(in, drawn);
    }
    ImageRedaction outcome = redact_image(in.document, drawn.stream(), in.state.ctm, marks);
    if (auto* replaced = std::get_if<ImageReplaced>(&outcome)) {
        report.images_redacted += 1;
        return replace(in, drawn, store_redacted_image(in.document, std::move(*replaced)));
    }
    // A refused image stays drawn, and its name and object id go into the result so that the
    // caller can tell. An outcome that is neither replaced nor refused keeps the operation without
    // a note.
    if (std::holds_alternative<ImageRefused>(outcome)) {
        in.result.uneditable_images.push_back(fmt::format("the image {} (object {} {})", drawn.name,
                                                          drawn.id.number, drawn.id.generation));
    }
    in.keep(std::move(op));
}

// A form that cannot be looked into: removed when rewriting, counted as
// hidden when sanitizing counts.
void form_not_inspected(Interpreter& in, Operation op, const Drawn& drawn) {
    if (!in.context.count_only) {
        in.context.report.get().forms_removed += 1;
        return drop(in, drawn);
    }
    // Counting for plain marks leaves hidden_count alone; it rises only when a hidden text region
    // or hidden layers are being looked for.
    if (in.context.hidden_text_region || in.context.remove_hidden_layers)
        in.context.hidden_count += 1;
    in.keep(std::move(op));
}

// The form's bounding box in page space; none without a readable /BBox.
std::optional<cos::Rect> drawn_form_box(const Interpreter& in, const cos::Stream& form,
                                        const cos::Matrix& start) {
    const cos::Object* bbox_entry = dict_get(form.dict, "BBox");
    const std::optional<cos::Rect> bbox =
        bbox_entry ? rect_from_object(in.document, *bbox_entry) : std::nullopt;
    if (!bbox) return std::nullopt;
    return drawn_box(start, *bbox);
}

// When sanitizing, every form has to be looked into, wherever it lies. Otherwise a form without a
// readable box counts as touched, since nothing shows that it stays clear of the marks.
bool touched_by_marks(const Interpreter& in, const std::optional<cos::Rect>& box) {
    if (in.context.hidden_text_region || in.context.remove_hidden_layers) return true;
    return !box || overlaps_any_mark(in.context.mark_rects, *box);
}

// Removing a form that cannot be looked into takes what lies outside the
// marks too, unless one mark covers it all: the result names it then.
void name_unasked_removal(Interpreter& in, const Drawn& drawn, const std::optional<cos::Rect>& box,
                          std::string reason) {
    const std::span<const cos::Rect> marks = in.context.mark_rects;
    if (in.context.count_only || marks.empty()) return;
    if (box && box_inside_any_mark(marks, *box)) return;
    in.result.forms_removed_whole.push_back(
        {fmt::format("form {} (object {} {})", drawn.name, drawn.id.number, drawn.id.generation),
         std::move(reason)});
}

// Looks into a form and draws a redacted copy if anything in it had to go. The tests run from
// cheap to costly: box, self-reference, depth, decoding. A form away from the marks is therefore
// kept even if its content could not be decoded.
void redact_drawn_form(Interpreter& in, Operation op, const Drawn& drawn) {
    const cos::Stream& form = drawn.stream();
    const cos::Object* matrix_entry = dict_get(form.dict, "Matrix");
    const cos::Matrix matrix =
        matrix_entry
            ? content::read_matrix_object(in.document, *matrix_entry).value_or(cos::Matrix{})
            : cos::Matrix{};
    // The form's own matrix applies before the current one. With /Matrix [1 0 0 1 0 50] under an
    // identity matrix, text at y 50 inside the form lands at y 100 on the page.
    const cos::Matrix start = content::multiply_matrix(matrix, in.state.ctm);
    const std::optional<cos::Rect> box = drawn_form_box(in, form, start);
    if (!touched_by_marks(in, box)) return in.keep(std::move(op));
    // Objects are found by number, so a form names itself under any
    // generation. Viewers do not draw such a call, so removing it takes
    // nothing the user sees.
    std::vector<std::uint32_t>& open = in.context.forms_open;
    if (std::ranges::find(open, drawn.id.number) != open.end())
        return form_not_inspected(in, std::move(op), drawn);
    if (in.context.form_depth >= kMaxFormDepth) {
        name_unasked_removal(in, drawn, box,
                             fmt::format("it is nested more than {} forms deep", kMaxFormDepth));
        return form_not_inspected(in, std::move(op), drawn);
    }
    const cos::PdfResult<cos::Bytes> content = decode_nested(in, form);
    if (!content) {
        name_unasked_removal(in, drawn, box, "its content could not be read");
        return form_not_inspected(in, std::move(op), drawn);
    }
    const cos::Object* own = dict_get(form.dict, "Resources");
    std::optional<cos::Dictionary> own_resources =
        own ? resolved_dictionary(in.document, *own) : std::nullopt;
    // Read where they are: a form without resources of its own may be drawn
    // thousands of times under the page's.
    const cos::Dictionary& resources = own_resources ? *own_resources : in.resources;

    // The number stays on the list only while this form is being interpreted. That catches a form
    // drawing itself, directly or through others, yet lets the same form be drawn again later in
    // the content.
    open.push_back(drawn.id.number);
    RedactedContent nested = interpret_nested(in, *content, resources, start);
    open.pop_back();
    // Merged before deciding whether to keep the "Do", so that counts and findings from inside
    // reach the caller even when no copy is made. It also puts inner removals ahead of this form's
    // own.
    merge_nested(in.result, nested);
    // An empty entry means that the nested content came out unchanged. A copy may still be needed,
    // because redacted patterns alter the resources and not the operators.
    const bool stream_changed = nested.new_streams.front().has_value();
    if (in.context.count_only ||
        (!stream_changed && nested.added_xobjects.empty() && nested.removed_xobject_names.empty() &&
         nested.redacted_patterns.empty())) {
        return in.keep(std::move(op));
    }
    if (!spend_budget(in.context, in.result, kFormCopyCost)) return in.keep(std::move(op));
    std::optional<cos::Stream> copy = redacted_copy(in, form, resources, nested);
    if (!copy) return in.keep(std::move(op));
    const cos::Bytes& new_content = stream_changed ? *nested.new_streams.front() : *content;
    std::optional<MarkedContentChanges> changes =
        compare_marked_content(in.document, resources, *content, new_content);
    const std::uint32_t number = cos::add_object(in.document, cos::Object(std::move(*copy)));
    // Ties the old id to the copy, which gets generation 0 like the other objects added here.
    in.result.rewritten_forms.push_back({std::move(changes), {drawn.id, {number, 0}}});
    in.context.report.get().forms_rewritten += 1;
    replace(in, drawn, number);
}

}  // namespace

// Registers an object under a name unused in these resources and emits the "Do" for it at the
// current place in the content. The caller must not keep the old operation as well, or both would
// be drawn.
void draw_new_xobject(Interpreter& in, std::uint32_t number) {
    const std::string name = redacted_resource_name(in.context, [&](std::string_view key) {
        return in.xobject_index.contains(std::string(key));
    });
    const cos::Reference reference{number, 0};
    // Appended: the name is new, and dict_set would search every entry.
    in.xobject_index.emplace(name, in.xobjects.entries.size());
    // The index entry above took the list's size before this push, which is the position this
    // entry now gets. Swapping the two steps would leave the index pointing one past it.
    in.xobjects.entries.push_back({name, cos::Object(reference)});
    in.result.added_xobjects.emplace_back(name, reference);
    in.keep(content::new_operation("Do", {cos::Object::name(name)}));
    in.changed();
}

// The mask is added first because the image's dictionary has to refer to its object number. Takes
// the replacement by value and moves both streams into the document.
std::uint32_t store_redacted_image(cos::Document& document, ImageReplaced replaced) {
    if (replaced.mask) {
        const std::uint32_t mask =
            cos::add_object(document, cos::Object(std::move(*replaced.mask)));
        cos::dict_set(replaced.stream.dict, replaced.mask_key,
                      cos::Object(cos::Reference{mask, 0}));
    }
    return cos::add_object(document, cos::Object(std::move(replaced.stream)));
}

// Visibility is settled before the type, so hidden content is dropped whatever its subtype and
// without being decoded. It is counted both when rewriting and when only counting. An XObject that
// is neither image nor form is kept.
void redact_xobject(Interpreter& in, Operation op) {
    const std::optional<Drawn> drawn = find_xobject(in, op);
    if (!drawn) return in.keep(std::move(op));
    if (!visible(in, *drawn)) {
        in.context.hidden_count += 1;
        if (in.context.count_only) return in.keep(std::move(op));
        return drop(in, *drawn);
    }
    const cos::Object* subtype = dict_get(drawn->stream().dict, "Subtype");
    if (subtype != nullptr && subtype->is_name("Image")) {
        return redact_drawn_image(in, std::move(op), *drawn);
    }
    if (subtype != nullptr && subtype->is_name("Form")) {
        return redact_drawn_form(in, std::move(op), *drawn);
    }
    in.keep(std::move(op));
}

}  // namespace ts::redact::detail
