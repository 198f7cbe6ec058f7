/*
 * Looks up the placed images on the page, picks the one the command names, turns the command
 * variant into one request for the edit layer, and hands that request to replace_image. Move,
 * rotate and flip become a matrix; the other commands become a crop box, a reference to a picture
 * imported into the document, or a deletion. Each step that can fail returns early with an
 * EngineError, so replace_image runs just when a request was built.
 */
#include "engine/image_edit.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/overloaded.hpp"
#include "create/images_to_pdf.hpp"
#include "edit/image_group.hpp"
#include "edit/image_operations.hpp"

namespace ts::engine {
namespace {

using Kind = EngineError::Kind;

// The box moved and scaled onto the target, per axis.
cos::Matrix box_onto(const cos::Rect& from, const Rect& to) {
    // The floor on the divisor keeps a box of zero width or height from dividing by zero. Moving
    // (20, 40, 60, 60) onto (100, 100, 180, 110) gives sx = 80 / 40 = 2 and sy = 10 / 20 = 0.5,
    // with offsets 100 - 2 * 20 = 60 and 100 - 0.5 * 40 = 80.
    const double sx = (to.x1 - to.x0) / std::max(from.x1 - from.x0, 0.000001);
    const double sy = (to.y1 - to.y0) / std::max(from.y1 - from.y0, 0.000001);
    return {sx, 0, 0, sy, to.x0 - sx * from.x0, to.y0 - sy * from.y0};
}

cos::Matrix mirrored(const cos::Rect& box, bool vertical) {
    const double sx = vertical ? 1 : -1;
    const double sy = vertical ? -1 : 1;
    const double cx = (box.x0 + box.x1) / 2;
    const double cy = (box.y0 + box.y1) / 2;
    // These offsets hold the centre still: with cx = 40 and sx = -1 the offset is 80, so x = 20
    // and x = 60 trade places and the box covers the same area.
    return {sx, 0, 0, sy, cx - sx * cx, cy - sy * cy};
}

}  // namespace

std::expected<void, EngineError> apply_image_operation(cos::Document& document,
                                                       const edits::ImageOperation& operation) {
    auto placements = edit::find_page_images(document, operation.page);
    if (!placements) return fail(Kind::Edit, placements.error().message());
    // The indexes count from zero, while the message counts page and image from one.
    if (operation.image >= placements->size()) {
        return fail(Kind::Edit, fmt::format("page {} has no image {}", operation.page + 1,
                                            operation.image + 1));
    }
    const edit::ImagePlacement& placement = (*placements)[operation.image];
    // A rotation or flip turns the part the user sees about its own centre.
    const cos::Rect shown = placement.visible_box.value_or(placement.bounds);
    std::expected<edit::ImageOperation, EngineError> request = std::visit(
        base::Overloaded{
            [&](const edits::ImageMove& move) -> std::expected<edit::ImageOperation, EngineError> {
                // Maps the full bounds, not the visible box, so the target describes the whole
                // picture even when part of it is cropped away.
                return edit::ImageTransform{box_onto(placement.bounds, move.to)};
            },
            [&](const edits::ImageRotate& rotate)
                -> std::expected<edit::ImageOperation, EngineError> {
                return edit::ImageTransform{
                    edit::image_quarter_turn_matrix(shown, rotate.quarter_turns, false, false)};
            },
            [&](const edits::ImageFlip& flip) -> std::expected<edit::ImageOperation, EngineError> {
                return edit::ImageTransform{mirrored(shown, flip.vertical)};
            },
            [&](const edits::ImageCrop& crop) -> std::expected<edit::ImageOperation, EngineError> {
                return edit::ImageCropBox{{crop.to.x0, crop.to.y0, crop.to.x1, crop.to.y1}};
            },
            [&](const edits::ImageReplace& replace)
                -> std::expected<edit::ImageOperation, EngineError> {
                // Checked ahead of the import, so refusing a form never reaches the call that
                // takes the document.
                if (placement.is_form)
                    return fail(Kind::Edit,
                                "grouped Form artwork cannot be replaced with a bitmap");
                // Null bytes are passed on as an empty buffer, and the importer reports the
                // failure.
                static const cos::Bytes kNothing;
                auto picture = create::import_image_xobject(
                    document, replace.name, replace.bytes ? *replace.bytes : kNothing);
                if (!picture) return fail(Kind::Other, picture.error().display());
                return edit::ImageReplacement{picture->reference};
            },
            [&](const edits::ImageDelete&) -> std::expected<edit::ImageOperation, EngineError> {
                return edit::ImageDeletion{};
            },
        },
        operation.operation);
    if (!request) return std::unexpected(request.error());
    auto replaced = edit::replace_image(document, operation.page, operation.image, *request);
    if (!replaced) return fail(Kind::Edit, replaced.error().message());
    return {};
}

}  // namespace ts::engine
