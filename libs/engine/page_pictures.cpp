/*
 * Finds the pictures placed on a page and hands them out as files, as clipboard pixels or as
 * positioned pictures for export. image_at_point yields an index into the page's placement list,
 * and page_image_data and image_for_clipboard take that index back. The list is built afresh on
 * each call, so an index holds only while the page stays unchanged. In these lookups the largest
 * picture inside a form stands for the form. Export goes through PagePictures, which shares
 * encoded files between placements.
 */
#include "engine/page_pictures.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <set>

#include "base/overloaded.hpp"
#include "render/picture_decoder.hpp"

namespace ts::engine {
namespace {

// A session without a document and a failed search both give an empty list, so the result alone
// doesn't tell them from a page without images.
std::vector<edit::ImagePlacement> placements_of(const Session& session, std::uint64_t page) {
    if (!session.document) return {};
    return edit::find_page_images(*session.document, page)
        .value_or(std::vector<edit::ImagePlacement>{});
}

// A whole number: an integer, or a real without a fraction.
std::optional<double> whole(const cos::Object* value) {
    if (!value) return std::nullopt;
    if (const std::int64_t* i = value->as_int()) return static_cast<double>(*i);
    if (const double* r = value->as_real()) {
        // Infinity equals its own trunc, so isfinite is what keeps it out.
        if (std::isfinite(*r) && *r == std::trunc(*r)) return *r;
    }
    return std::nullopt;
}

// Width × Height, or none for an image that cannot count.
std::optional<std::uint64_t> picture_area(const cos::Dictionary& dict) {
    const std::optional<double> width = whole(cos::dict_get(dict, "Width"));
    if (!width) return std::nullopt;
    // A missing or fractional height becomes 0 and gives area 0, which can't win the search, while
    // a missing width rules the image out at once.
    const double height = whole(cos::dict_get(dict, "Height")).value_or(0);
    if (height < 0) return std::nullopt;
    const double w = *width < 1 ? 0 : *width;
    const double area = w * height;
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::uint64_t>::max());
    // Converting a double beyond the integer's range is undefined, so huge areas are capped first.
    // As a double kMax rounds up to 2^64, which is itself out of range, hence >= and not >.
    return area >= kMax ? std::numeric_limits<std::uint64_t>::max()
                        : static_cast<std::uint64_t>(area);
}

// Walks a form's resources depth first and keeps the largest image met. visited is shared by the
// whole walk and starts with the form itself, so forms that refer to each other, or back to the
// start, end the recursion instead of looping.
struct PictureSearch {
    const cos::Document& document;
    std::set<cos::Reference> visited;
    std::optional<cos::Reference> best;
    std::uint64_t best_area = 0;

    void search(const cos::Object& resources, std::size_t depth) {
        // Depth 0 is the starting form's own resources, so forms nested 12 levels below are still
        // searched and a 13th level is not.
        if (depth > kFormPictureDepth) return;
        const std::optional<cos::Dictionary> dict = cos::resolve_dict(document, resources);
        if (!dict) return;
        const std::optional<cos::Dictionary> xobjects =
            edit::resolved_entry_dict(document, *dict, "XObject");
        if (!xobjects) return;
        for (const cos::DictEntry& entry : xobjects->entries) {
            const cos::Reference* ref = entry.value.as_ref();
            if (!ref || !visited.insert(*ref).second) continue;
            const cos::SharedObject object = cos::get_object(document, ref->number);
            // stream points into object, so object has to stay in scope through the recursive
            // call.
            const cos::Stream* stream = object->as_stream();
            if (!stream) continue;
            const auto subtype = cos::dict_get_name(stream->dict, "Subtype");
            if (subtype == "Form") {
                if (const cos::Object* inner = cos::dict_get(stream->dict, "Resources"))
                    search(*inner, depth + 1);
            } else if (subtype == "Image") {
                const std::optional<std::uint64_t> area = picture_area(stream->dict);
                // Strictly greater, so of two equally large pictures the first met is kept.
                if (area && *area > 0 && *area > best_area) {
                    best_area = *area;
                    best = *ref;
                }
            }
        }
    }
};

}  // namespace

std::optional<cos::Reference> largest_form_picture(const cos::Document& document,
                                                   cos::Reference form) {
    PictureSearch search{document, {form}, {}, 0};
    const cos::SharedObject object = cos::get_object(document, form.number);
    const cos::Stream* stream = object->as_stream();
    const cos::Dictionary* dict = stream ? &stream->dict : object->as_dict();
    if (!dict) return std::nullopt;
    const cos::Object* resources = cos::dict_get(*dict, "Resources");
    if (!resources) return std::nullopt;
    search.search(*resources, 0);
    return search.best;
}

std::optional<std::uint64_t> image_at_point(const Session& session, std::uint64_t page,
                                            edit::PathPoint point) {
    const std::vector<edit::ImagePlacement> placements = placements_of(session, page);
    // Goes from the last placement to the first, so the topmost match is returned. The comparison
    // comes before the decrement, so the pass for index 0 runs without wrapping and an empty list
    // runs none.
    for (std::size_t i = placements.size(); i-- > 0;) {
        const edit::ImagePlacement& p = placements[i];
        const cos::Rect& box = p.bounds;
        // Edges count as inside. A NaN coordinate makes the comparisons false and so misses the
        // box.
        if (!(point.x >= box.x0 && point.x <= box.x1 && point.y >= box.y0 && point.y <= box.y1))
            continue;
        if (!p.object) continue;
        // A form with no picture is looked through, so an image underneath it can still be hit.
        if (p.is_form && !largest_form_picture(*session.document, *p.object)) continue;
        return i;
    }
    return std::nullopt;
}

std::expected<create::ImageFile, std::string> page_image_data(const Session& session,
                                                              std::uint64_t page,
                                                              std::uint64_t image) {
    // Tested before placements_of, whose empty list would turn this case into "has no image".
    if (!session.document) return std::unexpected("the document can't be read");
    const std::vector<edit::ImagePlacement> placements = placements_of(session, page);
    // Both numbers are zero-based here and one-based in the text: page 0, image 2 reads "page 1
    // has no image 3".
    if (image >= placements.size())
        return std::unexpected(fmt::format("page {} has no image {}", page + 1, image + 1));
    const edit::ImagePlacement& placement = placements[image];
    if (!placement.object) return std::unexpected("the image has no object");
    cos::Reference picture = *placement.object;
    if (placement.is_form) {
        const std::optional<cos::Reference> found =
            largest_form_picture(*session.document, picture);
        if (!found) return std::unexpected("this artwork holds no picture");
        picture = *found;
    }
    return create::export_image_xobject(*session.document, picture.number);
}

std::expected<ClipboardImage, std::string> decode_clipboard_picture(
    std::span<const std::uint8_t> file) {
    render::PictureDecode decoded =
        render::decode_picture(file, kMaxClipboardPixels, kClipboardDecodeHeap);
    // decoded is not const, so the handlers can move the pixels or the error text out instead of
    // copying them.
    return std::visit(
        base::Overloaded{
            [](render::DecodedPicture& picture) -> std::expected<ClipboardImage, std::string> {
                return ClipboardImage{picture.width, picture.height, std::move(picture.rgba)};
            },
            [](const render::PictureTooLarge& large) -> std::expected<ClipboardImage, std::string> {
                return std::unexpected(fmt::format(
                    "the image is too large to copy ({} \u00d7 {} pixels); use Save Image As",
                    large.width, large.height));
            },
            [](const render::PictureEmpty&) -> std::expected<ClipboardImage, std::string> {
                return std::unexpected("the image is empty");
            },
            [](render::PictureUnreadable& failed) -> std::expected<ClipboardImage, std::string> {
                return std::unexpected(std::move(failed.text));
            },
        },
        decoded);
}

std::expected<ClipboardImage, std::string> image_for_clipboard(const Session& session,
                                                               std::uint64_t page,
                                                               std::uint64_t image) {
    auto file = page_image_data(session, page, image);
    if (!file) return std::unexpected(file.error());
    // bytes is a shared pointer and may be null even in a successful result, so it is tested
    // before the dereference.
    if (!file->bytes) return std::unexpected("the image is empty");
    return decode_clipboard_picture(*file->bytes);
}

// document and exported are kept by reference and must outlive this object; the placements and
// page geometry are its own.
PagePictures::PagePictures(std::vector<edit::ImagePlacement> placements,
                           const cos::Document& document, const PageGeometry& page, double scale,
                           ExportedPictures& exported)
    : placements_(std::move(placements)),
      document_(document),
      page_(page),
      scale_(scale),
      exported_(exported) {}

std::optional<PagePicture> PagePictures::next() {
    while (at_ < placements_.size()) {
        // at_ moves on before the checks below, so a skipped placement isn't met again and the
        // next call resumes after the one returned.
        const edit::ImagePlacement& p = placements_[at_++];
        if (!p.object) continue;
        // try_emplace inserts none for a new object number, and a failed export leaves it there,
        // so that object isn't tried again on later pages. The key is the number alone, so one map
        // must serve a single document.
        auto [known, added] = exported_.try_emplace(p.object->number);
        if (added) {
            auto file = create::export_image_xobject(document_, p.object->number);
            if (file && file->bytes && !file->bytes->empty()) known->second = std::move(*file);
        }
        const std::optional<create::ImageFile>& exported = known->second;
        if (!exported) continue;
        const cos::Rect& b = p.bounds;
        const std::optional<DisplayRect> shown =
            page_rect_to_display(page_, {{{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}}});
        if (!shown) continue;
        PagePicture picture;
        picture.bytes = exported->bytes;
        picture.extension = exported->extension == "jpg" ? "jpg" : "png";
        picture.x0 = shown->x0;
        picture.y0 = shown->y0;
        picture.x1 = shown->x1;
        picture.y1 = shown->y1;
        const cos::Matrix& m = p.matrix;
        // Width and height are the lengths of the matrix's axes, not of the bounding box, so they
        // survive rotation: (0, 200, -100, 0) gives 200 x 100 at scale 1, though its box is 100
        // wide and 200 high.
        picture.width = std::hypot(m.a, m.b) * scale_;
        picture.height = std::hypot(m.c, m.d) * scale_;
        // The factor is 180 / pi. The result isn't wrapped: an upright image on a page with
        // rotation 270 gives -270, not 90.
        picture.angle = std::atan2(m.b, m.a) * 57.29577951308232 - page_.rotation;
        picture.mcid = p.mcid;
        return picture;
    }
    return std::nullopt;
}

// Passing the same map for the next page is what lets an image repeated there reuse its encoded
// file.
PagePictures page_pictures_for_export(std::vector<edit::ImagePlacement> placements,
                                      const cos::Document& document, const PageGeometry& page,
                                      double scale, ExportedPictures& exported) {
    return PagePictures(std::move(placements), document, page, scale, exported);
}

}  // namespace ts::engine
