/*
 * Turns the appearance of a picture stamp and reads back which picture a stamp holds and how far
 * it is rotated. orient_stamp edits the appearance stream and refuses comments that don't fit. The
 * two readers share element_at, change nothing, and answer with no picture or 0 when the entries
 * they need are missing, so that only a failed lookup is an error.
 */
#include "annot/picture_stamps.hpp"

#include <array>

#include "annot/comment_builders.hpp"
#include "annot/comment_model.hpp"

namespace ts::annot {
namespace {

// The element at the address, fetched; null when the address has none.
AnnotResult<cos::SharedObject> element_at(const cos::Document& document, std::size_t page,
                                          std::size_t index) {
    auto ids = page_object_ids(document);
    if (!ids) return std::unexpected(ids.error());
    if (page >= ids->size()) return std::unexpected(AnnotError{AnnotError::NoSuchPage{page}});
    const auto pages = page_entries(document);
    const PageAnnots annots = page_annots(document, (**pages)[page].dict);
    if (index >= annots.size()) {
        return std::unexpected(AnnotError{AnnotError::NoSuchComment{page, index}});
    }
    return cos::resolve_object(document, annots[index]);
}

}  // namespace

// All checks come before the single write at the end, so a refusal leaves the document unchanged.
AnnotResult<void> orient_stamp(cos::Document& document, std::size_t page, std::size_t index,
                               unsigned rotation) {
    // In a PDF matrix the first two numbers are where the x axis goes: here (1,0) becomes (0,1), a
    // quarter turn counterclockwise. No offsets are needed, since a viewer fits the turned box
    // into /Rect.
    static constexpr std::array<double, 6> k90{0, 1, -1, 0, 0, 0};
    static constexpr std::array<double, 6> k180{-1, 0, 0, -1, 0, 0};
    static constexpr std::array<double, 6> k270{0, -1, 1, 0, 0, 0};
    const std::array<double, 6>* matrix = rotation == 90    ? &k90
                                          : rotation == 180 ? &k180
                                          : rotation == 270 ? &k270
                                                            : nullptr;
    // Any other value, 0 included, succeeds before the address is looked up, and a /Matrix already
    // there stays.
    if (!matrix) return {};
    auto ids = locate_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    const cos::SharedObject object = cos::get_object(document, ids->annot.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (!dict || cos::dict_get_name(*dict, "Subtype") != "Stamp" ||
        !cos::dict_contains(*dict, "TSPicture")) {
        return std::unexpected(refused("only a picture stamp can be oriented"));
    }
    const cos::Object* ap = cos::dict_get(*dict, "AP");
    // /AP may be a dictionary or a reference to one. /N has to be a reference, because the stream
    // is stored again by its object number.
    const cos::SharedObject appearances = ap ? cos::resolve_object(document, *ap) : nullptr;
    const cos::Dictionary* ap_dict = appearances ? dictionary_of(*appearances) : nullptr;
    const auto normal = ap_dict ? cos::dict_get_ref(*ap_dict, "N") : std::nullopt;
    if (!normal) return std::unexpected(refused("the stamp has no normal appearance"));
    // Stored objects are shared, so the change is made to a clone.
    cos::Object stream = cos::clone_object(*cos::get_object(document, normal->number));
    if (!stream.as_stream()) {
        return std::unexpected(refused("the stamp's normal appearance is not a stream"));
    }
    // Replaces the old matrix instead of multiplying with it: asking for 90 twice still gives 90.
    cos::dict_set(stream.as_stream()->dict, "Matrix", cos::Object(real_array(*matrix)));
    // The same number and generation keep the stamp's /N valid, so the comment itself needs no
    // rewrite.
    cos::set_object(document, normal->number, normal->generation, std::move(stream));
    return {};
}

// An empty result means that the comment holds no such picture. It must be a stamp with one of the
// two names below and a true /TSPictureImage; a missing or non-boolean flag counts as false.
AnnotResult<std::optional<cos::Reference>> read_picture_stamp(const cos::Document& document,
                                                              std::size_t page, std::size_t index) {
    auto element = element_at(document, page, index);
    if (!element) return std::unexpected(element.error());
    const cos::Dictionary* dict = dictionary_of(**element);
    if (!dict || cos::dict_get_name(*dict, "Subtype") != "Stamp") return std::nullopt;
    const auto name = cos::dict_get_name(*dict, "Name");
    if (name != "TSCustomInitials" && name != "TSCustomSignature") return std::nullopt;
    const cos::Object* image = cos::dict_get(*dict, "TSPictureImage");
    if (!image || !image->as_bool() || !*image->as_bool()) return std::nullopt;
    return cos::dict_get_ref(*dict, "TSPicture");
}

// Gives 0, 90, 180 or 270. The subtype isn't checked, and a missing or unreadable entry counts as
// 0.
AnnotResult<int> read_picture_rotation(const cos::Document& document, std::size_t page,
                                       std::size_t index) {
    auto element = element_at(document, page, index);
    if (!element) return std::unexpected(element.error());
    const cos::Dictionary* dict = dictionary_of(**element);
    const cos::Object* entry = dict ? cos::dict_get(*dict, "TSPictureRotate") : nullptr;
    const auto value = entry ? cos::object_to_int(*entry) : std::nullopt;
    if (!value) return 0;
    std::int64_t turn = *value % 360;
    // The remainder keeps the sign of the value: -90 stays -90 and becomes 270 here, while 450 is
    // already 90.
    if (turn < 0) turn += 360;
    // Integer division rounds down to a quarter turn, so 100 gives 90 and 350 gives 270.
    return static_cast<int>(turn / 90 * 90);
}

}  // namespace ts::annot
