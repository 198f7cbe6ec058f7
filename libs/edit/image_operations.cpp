/*
 * Applies one edit to one image of a page: a transform, a crop, a new picture or a removal.
 * replace_image finds the placement, checks it against a parse of the page and hands over by kind
 * of operation. Transform and crop go through locate, which parses the content again and settles
 * the range to change and the matrix in force there; the other two rewrite the "Do" itself. All of
 * them end in store, which passes on a failed rewrite before it writes anything to the document.
 */
#include "edit/image_operations.hpp"

#include <array>
#include <cmath>

#include "content/content_parser.hpp"
#include "content/operands.hpp"
#include "edit/image_content_writers.hpp"
#include "edit/image_group.hpp"
#include "edit/operand_geometry.hpp"
#include "edit/page_content_writing.hpp"

namespace ts::edit {
namespace {

constexpr double kLargest = 1e12;

// Bytes the parse passed over may read differently once the bytes around
// them change: an edit in place could make other drawings appear or vanish.
EditError damaged_content() {
    return EditError::message(
        "the page content is damaged, so its images can't be changed in place");
}

// The finite test is needed for its own sake, since the callers go on to invert, multiply and
// write these numbers.
bool within(double v) { return std::isfinite(v) && std::fabs(v) <= kLargest; }
bool within(const cos::Matrix& m) {
    return within(m.a) && within(m.b) && within(m.c) && within(m.d) && within(m.e) && within(m.f);
}

// The content as parsed for this edit, with the range that stands for the image. The indexes in
// group refer to operations, so the two belong together.
struct Located {
    PageContent joined;
    std::vector<content::Operation> operations;
    ImageGroup group;
    cos::Matrix ctm;  // in force at the range
};

// The placement's operation index must come from a parse of the same parts. The test for "Do"
// catches an index that no longer fits, but not one that now points at a different "Do".
EditResult<Located> locate(std::span<const ContentPart> parts, const ImagePlacement& placement) {
    Located out;
    out.joined = page_content_of(parts);
    content::ParsedContent parsed =
        content::parse_content(out.joined.bytes, out.joined.stream_ends);
    if (parsed.error) return edit_failure(parsed.error->message());
    if (parsed.skipped > 0) return std::unexpected(damaged_content());
    out.operations = std::move(parsed.operations);
    const std::size_t at = placement.operation_index;
    if (at >= out.operations.size() || out.operations[at].op != "Do")
        return edit_failure("the image operation could not be located");
    EditResult<ImageGroup> group = find_image_group(out.operations, at);
    if (!group) return std::unexpected(group.error());
    out.group = *group;
    // For a group this is the matrix at its "q", before any "cm" inside it, because the new
    // operations go in at the start of the range. With no usable group the range is the "Do"
    // itself, and the placement's own matrix applies.
    out.ctm = group->kind == ImageGroupKind::None ? placement.ctm : group->ctm;
    return out;
}

EditResult<void> store(cos::Document& document, std::size_t page,
                       std::span<const ContentPart> parts, const EditResult<StreamBuffers>& buffers,
                       std::optional<cos::Dictionary> resources = std::nullopt) {
    // Callers pass the result of the rewrite straight in, so its error is reported from here,
    // ahead of the first change to the document.
    if (!buffers) return std::unexpected(buffers.error());
    cos::Object contents = write_page_contents(document, parts, *buffers);
    return store_page_contents(document, page, std::move(contents), std::move(resources));
}

EditResult<void> replace_picture(cos::Document& document, const ParsedPage& parsed,
                                 std::size_t page, const ImagePlacement& placement,
                                 cos::Reference picture) {
    if (placement.is_form) {
        return edit_failure(
            "grouped Form artwork can be moved, resized, rotated, flipped or deleted; replacing "
            "it with a bitmap is not supported");
    }
    // Named after the object number, so using the same picture again on a page sets the same entry
    // instead of adding another.
    const std::string name = "TSImg" + std::to_string(picture.number);
    // Both dictionaries are copies, so adding the name does not alter the ones they were read
    // from, which other pages may share. The old picture's entry stays, as another "Do" may still
    // draw it.
    cos::Dictionary resources =
        owned_dictionary(document, cos::dict_get(parsed.entry.dict, "Resources"));
    cos::Dictionary xobjects = owned_dictionary(document, cos::dict_get(resources, "XObject"));
    cos::dict_set(xobjects, name, cos::Object(picture));
    cos::dict_set(resources, "XObject", cos::Object(std::move(xobjects)));
    EditResult<StreamBuffers> buffers =
        write_replaced_operation(parsed.joined, parsed.operations, placement.operation_index,
                                 {content::new_operation("Do", {cos::Object::name(name)})});
    return store(document, page, parsed.parts, buffers, std::move(resources));
}

}  // namespace

// Gives a copy the caller may change freely. Null, or a value that is neither a dictionary nor a
// stream, gives an empty one; a stream gives its dictionary.
cos::Dictionary owned_dictionary(const cos::Document& document, const cos::Object* value) {
    if (!value) return {};
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const cos::Dictionary* dict = resolved->as_dict()) return *dict;
    if (const cos::Stream* stream = resolved->as_stream()) return stream->dict;
    return {};
}

EditResult<void> transform_image(cos::Document& document, std::size_t page,
                                 std::span<const ContentPart> parts,
                                 const ImagePlacement& placement, const cos::Matrix& transform) {
    if (!within(transform))
        return edit_failure("the image transform must be finite and no larger than 1e12");
    EditResult<Located> located = locate(parts, placement);
    if (!located) return std::unexpected(located.error());
    const cos::Matrix& c = located->ctm;
    const std::optional<cos::Matrix> inverse = invert_matrix(c);
    if (!inverse) return edit_failure("the image has no area");
    // The transform is meant in page coordinates but is written ahead of the matrix in force, so
    // it is carried into that space: local times c equals c times transform. With c at 100 0 0 50
    // 20 30, a shift by 10, 0 on the page becomes 0.1, 0.
    const cos::Matrix local =
        content::multiply_matrix(content::multiply_matrix(c, transform), *inverse);
    if (!within(local)) return edit_failure("the image transform is too large");
    const ImageGroup& group = located->group;
    const std::size_t start = group.start;
    const std::size_t end = group.end;
    // A "cm" already wrapped around the range is updated in place, so repeated transforms do not
    // nest deeper. c already includes that "cm", so local goes in front of its matrix.
    if (auto wrapper = find_wrapper_cm(located->operations, start, end)) {
        const cos::Matrix combined = content::multiply_matrix(local, wrapper->matrix);
        if (!within(combined)) return edit_failure("the image transform is too large");
        return store(
            document, page, parts,
            write_replaced_cm(located->joined, located->operations, wrapper->index, combined));
    }
    return store(document, page, parts,
                 write_image_wrapper(located->joined, located->operations, start, end, local));
}

EditResult<void> crop_image(cos::Document& document, std::size_t page,
                            std::span<const ContentPart> parts, const ImagePlacement& placement,
                            const cos::Rect& box) {
    if (!within(box.x0) || !within(box.y0) || !within(box.x1) || !within(box.y1))
        return edit_failure("the crop box must be finite and no larger than 1e12");
    // Accepts the corners in either order. The limits are tested first because min and max give no
    // useful answer for a NaN.
    const cos::Rect r{std::min(box.x0, box.x1), std::min(box.y0, box.y1), std::max(box.x0, box.x1),
                      std::max(box.y0, box.y1)};
    if (r.x1 - r.x0 < 1e-6 || r.y1 - r.y0 < 1e-6) return edit_failure("the crop box has no area");
    EditResult<Located> located = locate(parts, placement);
    if (!located) return std::unexpected(located.error());
    const std::optional<cos::Matrix> inverse = invert_matrix(located->ctm);
    if (!inverse) return edit_failure("the image has no area");
    // Listed in order around the box, since the path below joins them one after another; another
    // order would cross over itself.
    const std::array<PointOperands, 4> corners{
        {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}}};
    // The clip is written in the space at the start of the range. With the matrix 100 0 0 50 20
    // 30, the crop box 20 30 70 80 becomes 0 0 to 0.5 1. Under a rotation or skew the result is no
    // upright rectangle, hence a path of lines rather than a "re".
    const Quad mapped = transform_quad(corners, *inverse);
    std::vector<content::Operation> clip;
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        if (!within(mapped[i].x) || !within(mapped[i].y))
            return edit_failure("the crop box is too large for the image's placement");
        clip.push_back(content::new_operation(
            i == 0 ? "m" : "l", {cos::Object::real(mapped[i].x), cos::Object::real(mapped[i].y)}));
    }
    // "h" closes the outline, "W" marks it as a clip, and "n" ends the path without painting, at
    // which point the clip takes hold.
    for (std::string_view op : {"h", "W", "n"}) clip.push_back(content::new_operation(op, {}));
    return store(
        document, page, parts,
        write_image_crop(located->joined, located->operations, located->group, std::move(clip)));
}

EditResult<void> replace_image(cos::Document& document, std::size_t page, std::size_t image,
                               const ImageOperation& operation) {
    EditResult<std::vector<ImagePlacement>> placements = find_page_images(document, page);
    if (!placements) return std::unexpected(placements.error());
    // image counts from zero while the message counts from one: index 0 on an empty first page
    // reads "page 1 has no image 1".
    if (image >= placements->size())
        return edit_failure("page " + std::to_string(page + 1) + " has no image " +
                            std::to_string(image + 1));
    const ImagePlacement& placement = (*placements)[image];
    EditResult<ParsedPage> parsed = parse_page(document, page);
    if (!parsed) return std::unexpected(parsed.error());
    // Replacing and removing do not pass through locate, so damaged content has to be turned away
    // here too.
    if (parsed->skipped > 0) return std::unexpected(damaged_content());
    const std::size_t at = placement.operation_index;
    if (at >= parsed->operations.size() || parsed->operations[at].op != "Do")
        return edit_failure("the image operation is missing");
    if (const auto* t = std::get_if<ImageTransform>(&operation))
        return transform_image(document, page, parsed->parts, placement, t->matrix);
    if (const auto* c = std::get_if<ImageCropBox>(&operation))
        return crop_image(document, page, parsed->parts, placement, c->box);
    if (const auto* r = std::get_if<ImageReplacement>(&operation))
        return replace_picture(document, *parsed, page, placement, r->picture);
    // Whatever operation is left counts as a removal: the "Do" is replaced by nothing, and the
    // resources are not touched.
    return store(document, page, parsed->parts,
                 write_replaced_operation(parsed->joined, parsed->operations, at, {}));
}

}  // namespace ts::edit
