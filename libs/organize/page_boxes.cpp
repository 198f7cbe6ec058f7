/*
 * Works out the five boxes of pages and changes one kind of box on chosen pages. Reading goes from
 * the media box outward: the crop box is clipped to it and falls back to it, and the other three
 * are clipped to it but fall back to the crop box. A change first reads the current boxes, then
 * computes the new values from the media boxes, and only after that touches page objects, so a
 * refused value leaves the document as it was.
 */
#include "organize/page_boxes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "cos/page_tree.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

constexpr BoxRect kDefaultMediaBox{0, 0, 612, 792};
// In the order of BoxKind, whose value is the index into this table in set_page_boxes.
constexpr std::array<std::string_view, 5> kBoxKeys = {"MediaBox", "CropBox", "BleedBox",
                                                      "TrimBox", "ArtBox"};

// May invert the box when it lies outside the media box; readers keep that.
BoxRect clip(const BoxRect& box, const BoxRect& media) {
    // For example, [700 700 800 800] against a 612 by 792 media box gives [700 700 612 792], with
    // x0 greater than x1.
    return {std::max(box.x0, media.x0), std::max(box.y0, media.y0), std::min(box.x1, media.x1),
            std::min(box.y1, media.y1)};
}

std::optional<BoxRect> read_optional(const cos::Document& document, const cos::Object* value) {
    return value ? read_rectangle(document, *value) : std::nullopt;
}

PageBoxes boxes_of(const cos::Document& document, const PageRef& page) {
    std::optional<cos::Dictionary> own;
    // A direct page has no object to look up. When no dictionary is found, `own` stays empty and
    // the boxes come from inherited values and defaults.
    if (page.direct) {
        own = *page.direct;
    } else if (const cos::Dictionary* dict =
                   dictionary_of(*cos::get_object(document, page.reference.number))) {
        own = *dict;
    }
    const auto own_value = [&](std::string_view key) -> const cos::Object* {
        return own ? cos::dict_get(*own, key) : nullptr;
    };
    // An own value, readable or not, hides the inherited one.
    const auto effective = [&](std::string_view key) -> const cos::Object* {
        if (own && cos::dict_contains(*own, key)) return own_value(key);
        return page.inherited_value(key);
    };
    PageBoxes boxes;
    // An unreadable own value leads to the default, not to the parent's box: [0 0 612] on the page
    // over an inherited [0 0 100 100] gives 612 by 792.
    boxes.media = read_optional(document, effective("MediaBox")).value_or(kDefaultMediaBox);
    const auto crop = read_optional(document, effective("CropBox"));
    boxes.crop = crop ? clip(*crop, boxes.media) : boxes.media;
    // These three are looked up on the page alone. Clipping is to the media box, so a bleed box
    // may reach past the crop box.
    const auto production = [&](std::string_view key) {
        const auto box = read_optional(document, own_value(key));
        return box ? clip(*box, boxes.media) : boxes.crop;
    };
    boxes.bleed = production("BleedBox");
    boxes.trim = production("TrimBox");
    boxes.art = production("ArtBox");
    return boxes;
}

cos::Object box_array(const BoxRect& box) {
    return cos::Object(cos::Array{cos::Object::real(box.x0), cos::Object::real(box.y0),
                                  cos::Object::real(box.x1), cos::Object::real(box.y1)});
}

bool all_finite(const std::array<double, 4>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The new box of one page, or the message that refuses the change.
OrganizeResult<BoxRect> new_box(BoxKind kind, const BoxChange& change, const BoxRect& media,
                                std::uint64_t index) {
    const auto& v = change.values;
    BoxRect box;
    if (change.kind == BoxChange::Kind::Rectangle) {
        if (!all_finite(v)) {
            return std::unexpected(OrganizeError::invalid_box("the rectangle is not a number"));
        }
        box = {std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
               std::max(v[1], v[3])};
        // A new media box replaces the bounds themselves and so may grow past the old ones.
        if (kind != BoxKind::MediaBox) box = clip(box, media);
    } else {
        // The finite test is needed beside the sign test, since NaN < 0 is false. Minus zero
        // passes both.
        if (!all_finite(v) || std::any_of(v.begin(), v.end(), [](double m) { return m < 0; })) {
            return std::unexpected(OrganizeError::invalid_box("margins must be zero or more"));
        }
        // Margins count from the media box for every kind: 36 on each side of 612 by 792 gives [36
        // 36 576 756].
        box = {media.x0 + v[0], media.y0 + v[1], media.x1 - v[2], media.y1 - v[3]};
    }
    // Also catches boxes inverted by clipping: a crop from x 700 to 800 ends at 612, a width of
    // -88. The negated form refuses a NaN difference too.
    if (!(box.x1 - box.x0 >= 1) || !(box.y1 - box.y0 >= 1)) {
        return std::unexpected(OrganizeError::invalid_box(
            fmt::format("page {} would be smaller than a point", index + 1)));
    }
    return box;
}

}  // namespace

std::optional<BoxRect> read_rectangle(const cos::Document& document, const cos::Object& value) {
    return cos::read_rect(document, &value);
}

OrganizeResult<std::vector<PageBoxes>> read_page_boxes(const cos::Document& document) {
    auto pages = collect_page_refs(document);
    if (!pages) return std::unexpected(pages.error());
    std::vector<PageBoxes> boxes;
    boxes.reserve(pages->size());
    for (const PageRef& page : *pages) boxes.push_back(boxes_of(document, page));
    return boxes;
}

OrganizeResult<void> set_page_boxes(cos::Document& document, std::span<const std::uint64_t> pages,
                                    BoxKind kind, const BoxChange& change) {
    auto list = collect_page_refs(document);
    if (!list) return std::unexpected(list.error());
    if (auto checked = check_page_indices(pages, list->size()); !checked) return checked;
    std::vector<PageBoxes> current;
    current.reserve(list->size());
    for (const PageRef& page : *list) current.push_back(boxes_of(document, page));
    // Follows the index check, so a missing page is reported first, but applies even when `pages`
    // is empty.
    if (kind == BoxKind::MediaBox && change.kind == BoxChange::Kind::Remove) {
        return std::unexpected(OrganizeError::invalid_box("the media box can't be removed"));
    }

    const std::string_view key = kBoxKeys[static_cast<std::size_t>(kind)];
    // Every box is worked out before the first page is written.
    std::vector<cos::Object> values;
    values.reserve(pages.size());
    for (std::uint64_t index : pages) {
        const BoxRect& media = current[index].media;
        if (change.kind == BoxChange::Kind::Remove) {
            // With a crop box inherited from above, dropping the page's key would only let that
            // one show, so a crop equal to the media box is written instead. Null marks a key to
            // be removed.
            const bool set_above = (*list)[index].inherited_value(key) != nullptr;
            values.push_back(kind == BoxKind::CropBox && set_above ? box_array(media)
                                                                   : cos::Object::null());
            continue;
        }
        auto box = new_box(kind, change, media, index);
        if (!box) return std::unexpected(box.error());
        values.push_back(box_array(*box));
    }

    // Comes after every box has been accepted, and must succeed before the loop writes through the
    // pages' references.
    if (auto owned = own_page_objects(document, *list, pages); !owned) return owned;
    // `values` follows the order of `pages`, not of the document: for {1, 0}, values[0] belongs to
    // the second page.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const cos::Reference reference = (*list)[pages[i]].reference;
        auto page = editable_dictionary(document, reference);
        if (!page) return std::unexpected(page.error());
        cos::Dictionary& dict = *dictionary_of(*page);
        if (values[i].is_null()) {
            cos::dict_remove(dict, key);
        } else {
            cos::dict_set(dict, key, std::move(values[i]));
        }
        cos::set_object(document, reference.number, reference.generation, std::move(*page));
    }
    return {};
}

}  // namespace ts::organize
