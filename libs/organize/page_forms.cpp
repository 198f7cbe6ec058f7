/*
 * Turns one source page into a form stream added to the target: it settles the visible box and
 * rotation, joins the page's content, copies the resources across and writes the dictionary. The
 * matrix and the returned size both come from the same box and reduced rotation, so they have to
 * change together. Everything that reads the page's content happens before the target is first
 * written to.
 */
#include "organize/page_forms.hpp"

#include <algorithm>
#include <array>

#include "cos/stream.hpp"
#include "organize/copied_form_and_layers.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/object_copy.hpp"
#include "organize/page_content.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

constexpr cos::Rect kLetter{0, 0, 612, 792};

// Reduces the angle to 0..359, so 450 becomes 90 and -90 becomes 270. A value that is missing or
// does not convert to an integer counts as 0.
std::int64_t page_rotation(const cos::Document& source, const PageRef& page) {
    const cos::Object* value = page.inherited_value("Rotate");
    if (!value) return 0;
    const std::int64_t degrees =
        cos::object_to_int(*cos::resolve_object(source, *value)).value_or(0);
    // The remainder keeps the sign of the dividend in C++, hence the correction on the next line.
    const std::int64_t reduced = degrees % 360;
    return reduced < 0 ? reduced + 360 : reduced;
}

cos::Object reals(std::initializer_list<double> values) {
    cos::Array array;
    for (const double value : values) array.push_back(cos::Object::real(value));
    return cos::Object(std::move(array));
}

// Each matrix maps the box's visible lower-left corner after rotation to the origin. For 90
// degrees and box [10 20 110 220], x' = y - 20 and y' = 110 - x, so the corner (110, 20) lands on
// (0, 0). Angles that are not a multiple of 90 are drawn unrotated.
cos::Object form_matrix(std::int64_t rotation, const cos::Rect& box) {
    switch (rotation) {
        case 90:
            return reals({0, -1, 1, 0, -box.y0, box.x1});
        case 180:
            return reals({-1, 0, 0, -1, box.x1, box.y1});
        case 270:
            return reals({0, 1, -1, 0, box.y1, -box.x0});
        default:
            return reals({1, 0, 0, 1, -box.x0, -box.y0});
    }
}

}  // namespace

std::optional<cos::Rect> box_from_attributes(
    const cos::Document& source, std::span<const std::pair<std::string, cos::Object>> attributes,
    std::string_view key) {
    const auto found = std::find_if(attributes.begin(), attributes.end(),
                                    [&](const auto& attribute) { return attribute.first == key; });
    if (found == attributes.end()) return std::nullopt;
    const cos::SharedObject value = cos::resolve_object(source, found->second);
    const cos::Array* array = value->as_array();
    if (!array) return std::nullopt;
    std::vector<double> numbers;
    // Elements that are not numbers are dropped before the count, so [0 0 /X 300 400] still gives
    // a box.
    for (const cos::Object& element : *array) {
        if (const auto number = cos::resolve_object(source, element)->as_number()) {
            numbers.push_back(*number);
        }
    }
    if (numbers.size() != 4) return std::nullopt;
    return cos::Rect{std::min(numbers[0], numbers[2]), std::min(numbers[1], numbers[3]),
                     std::max(numbers[0], numbers[2]), std::max(numbers[1], numbers[3])};
}

OrganizeResult<PageXObject> pages_as_form_xobjects(cos::Document& target,
                                                   const cos::Document& source,
                                                   std::uint64_t index) {
    auto pages = collect_page_refs(source);
    if (!pages) return std::unexpected(pages.error());
    if (index >= pages->size()) return std::unexpected(OrganizeError::page_not_found(index));
    const PageRef& page = (*pages)[index];
    // Keeps the fetched page object alive for as long as entries points into it.
    cos::SharedObject holder;
    const cos::Dictionary* entries = page.direct.get();
    if (!entries) {
        holder = cos::get_object(source, page.reference.number);
        entries = dictionary_of(*holder);
    }
    // A CropBox that is absent or malformed falls back to the MediaBox, and that in turn to 612 by
    // 792.
    const cos::Rect box =
        box_from_attributes(source, page.inherited, "CropBox")
            .value_or(box_from_attributes(source, page.inherited, "MediaBox").value_or(kLetter));
    const std::int64_t rotation = page_rotation(source, page);
    // Joining the content before anything is copied means that a decoding failure leaves the
    // target untouched.
    auto content = joined_page_content(source, entries, index, cos::kMaxDecodeLimit);
    if (!content) return std::unexpected(content.error());

    CopyContext context(source);
    cos::Object resources{cos::Dictionary{}};
    if (const cos::Object* inherited = page.inherited_value("Resources")) {
        auto copy = copy_object(context, target, *inherited);
        if (!copy) return std::unexpected(copy.error());
        resources = std::move(*copy);
    }
    // Has to follow the resource copy, because it works from the groups held in that copy's
    // context.
    if (auto merged = merge_optional_content(target, source, context.groups); !merged) {
        return std::unexpected(merged.error());
    }
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::name_object("XObject"));
    cos::dict_set(dict, "Subtype", cos::name_object("Form"));
    cos::dict_set(dict, "BBox", reals({box.x0, box.y0, box.x1, box.y1}));
    cos::dict_set(dict, "Matrix", form_matrix(rotation, box));
    cos::dict_set(dict, "Resources", std::move(resources));
    const std::uint32_t number =
        cos::add_object(target, cos::Object(cos::new_flate_stream(std::move(dict), *content)));
    const double width = box.x1 - box.x0;
    const double height = box.y1 - box.y0;
    // A quarter turn swaps the sides: a 100 by 200 box is shown 200 wide and 100 high.
    const bool turned = rotation == 90 || rotation == 270;
    return PageXObject{{number, 0}, turned ? height : width, turned ? width : height};
}

}  // namespace ts::organize
