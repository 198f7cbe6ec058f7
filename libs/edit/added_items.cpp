/*
 * Finds the marked content streams on document pages and turns their description dictionaries into
 * items, with a few helpers for reading numbers, strings and font names. scan_page_contents walks
 * one page's /Contents and reports through two callbacks, so the full listing and the bare count
 * apply the same test for what is an item. item_head makes that test from the box and kind; the
 * listing then reads the other fields and scales the result to the page's present user unit. A
 * description that fails the test is skipped, while an unusable optional field falls back to a
 * default.
 */
#include "edit/added_items.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"
#include "cos/resolve_in_place.hpp"
#include "cos/stored_entries.hpp"
#include "cos/stream.hpp"

namespace ts::edit {
namespace {

// Larger finite units in a description are clamped to this.
constexpr double kMaxUserUnit = 75000;

// Exactly four numbers are required. read_numbers has already dropped other elements, so [1 2 /A 3
// 4] passes as 1 2 3 4, while [1 2 /A 3] leaves three and fails.
std::optional<std::array<double, 4>> four(const std::vector<double>& numbers) {
    if (numbers.size() != 4) return std::nullopt;
    return std::array<double, 4>{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// The unit the description was written under, between 1 and kMaxUserUnit: missing, non-finite and
// smaller values count as 1, so 0.5 gives 1 and 100000 gives 75000. added_item_content divides by
// the result, so it must never be zero.
double description_user_unit(const cos::Dictionary& description) {
    const cos::Object* value = cos::dict_get(description, "UserUnit");
    const std::optional<double> unit = value ? value->as_number() : std::nullopt;
    if (!unit || !std::isfinite(*unit) || *unit < 1) return 1;
    return std::min(*unit, kMaxUserUnit);
}

// Takes a box that item_head has already accepted. The other fields are optional, so a bare
// description still gives an empty text in 12-unit Helvetica.
AddedText read_text(const cos::Document& document, const cos::Dictionary& d,
                    const std::array<double, 4>& rect) {
    AddedText text;
    text.rect = rect;
    if (const cos::Object* value = cos::dict_get(d, "Text")) {
        text.text = read_text_string(document, *value).value_or("");
    }
    const FontStyle style =
        parse_font_style(base::utf8_lossy(cos::dict_get_name(d, "Font").value_or("Helvetica")));
    text.family = style.family;
    text.bold = style.bold;
    text.italic = style.italic;
    const cos::Object* size = cos::dict_get(d, "Size");
    text.size = size && size->as_number() ? *size->as_number() : 12;
    const std::vector<double> color = read_numbers(document, cos::dict_get(d, "Color"));
    // Any other count of numbers keeps the colour AddedText starts with.
    if (color.size() == 3) text.color = {color[0], color[1], color[2]};
    const cos::Object* align = cos::dict_get(d, "Align");
    const std::optional<std::int64_t> align_value =
        align ? cos::object_to_int(*align) : std::nullopt;
    // The range is checked before the narrowing cast: 259 cast first would wrap to 3 and pass as a
    // valid alignment.
    text.align = align_value && *align_value >= 0 && *align_value <= 3
                     ? static_cast<std::uint8_t>(*align_value)
                     : 0;
    return text;
}

AddedImage read_image(const cos::Document& document, const cos::Dictionary& d,
                      const std::array<double, 4>& rect, cos::Reference image) {
    AddedImage out;
    out.rect = rect;
    out.image = image;
    if (const cos::Object* rotate = cos::dict_get(d, "Rotate")) {
        if (auto v = cos::object_to_int(*rotate)) {
            // The remainder keeps the sign of the dividend, so negative angles are shifted up: -90
            // becomes 270 and gives 3 turns, and 450 becomes 90 and gives 1. Angles between
            // quarters round down, so 100 also gives 1.
            std::int64_t turned = *v % 360;
            if (turned < 0) turned += 360;
            out.quarter_turns = static_cast<std::uint8_t>(turned / 90);
        }
    }
    // A flag is set only by a boolean true; a missing key or another type reads as false.
    auto flag = [&](std::string_view key) {
        const cos::Object* value = cos::dict_get(d, key);
        return value && value->as_bool() && *value->as_bool();
    };
    out.flip_h = flag("FlipH");
    out.flip_v = flag("FlipV");
    if (auto crop = four(read_numbers(document, cos::dict_get(d, "Crop")))) out.crop = *crop;
    return out;
}

// What decides whether a description lists at all: its box and its kind
// (a picture also needs its image).
struct ItemHead {
    // As stored, before added_item_content scales it.
    std::array<double, 4> rect{};
    std::optional<cos::Reference> image;  // set for a picture
};

// Shared by listing and counting, so a new condition here changes both alike. A picture's /Image
// must be a reference, because that reference itself is what the item carries.
std::optional<ItemHead> item_head(const cos::Document& document, const cos::Dictionary& d) {
    auto rect = four(read_numbers(document, cos::dict_get(d, "Rect")));
    if (!rect) return std::nullopt;
    const cos::Object* kind = cos::dict_get(d, "Kind");
    if (!kind) return std::nullopt;
    if (kind->is_name("Text")) return ItemHead{*rect, std::nullopt};
    if (!kind->is_name("Image")) return std::nullopt;
    const cos::Object* image = cos::dict_get(d, "Image");
    if (!image || !image->as_ref()) return std::nullopt;
    return ItemHead{*rect, *image->as_ref()};
}

// One description turned into an item, scaled to the page's user unit now.
AddedContent added_item_content(const cos::Document& document, const cos::Dictionary& d,
                                const ItemHead& head, const cos::Dictionary& page) {
    AddedContent content = head.image
                               ? AddedContent(read_image(document, d, head.rect, *head.image))
                               : AddedContent(read_text(document, d, head.rect));
    // With a description unit of 1 and a page unit of 2 the ratio is 2: a box of 10 10 60 30
    // becomes 20 20 120 60 and a text size of 12 becomes 24. Equal units give exactly 1, and the
    // stored numbers are returned untouched.
    const double ratio = cos::page_user_unit(page, document) / description_user_unit(d);
    if (ratio != 1) {
        std::visit(
            [ratio](auto& item) {
                for (double& v : item.rect) v *= ratio;
            },
            content);
        if (auto* text = std::get_if<AddedText>(&content)) text->size *= ratio;
    }
    return content;
}

// Calls `on_item(stream, description, head)` for each listed item's stream
// and `on_decoration(kind)` for each decoration layer, in /Contents order.
template <typename OnItem, typename OnDecoration>
void scan_content_stream(const cos::Document& document, const cos::Object& element,
                         const cos::Object& resolved, OnItem& on_item,
                         OnDecoration& on_decoration) {
    // `element` is the entry as /Contents holds it and `resolved` is what it leads to; both are
    // needed, since the mark is read from one and the item's identity from the other.
    const cos::Dictionary* dict = dictionary_of(resolved);
    if (!dict) return;
    const auto mark = cos::dict_get_name(*dict, "TSMark");
    if (!mark) return;
    if (auto kind = decoration_of_marker(*mark)) {
        on_decoration(*kind);
        return;
    }
    // An item is identified by its stream's reference, so a stream without one can't be listed.
    if (*mark != kAddedMark || !element.as_ref()) return;
    const cos::Object* description = cos::dict_get(*dict, "TSAdded");
    if (!description) return;
    // Declared out here so that it outlives `d`, which is still in use during the callback.
    cos::SharedObject held;
    const cos::Dictionary* d = dictionary_of(cos::resolve_in_place(document, *description, held));
    if (!d) return;
    if (auto head = item_head(document, *d)) on_item(*element.as_ref(), *d, *head);
}

// Whether `value` names an object whose stored bytes show it is no array
// and carries no /TSMark: it lists nothing, so it need not be built.
bool stored_unmarked(const cos::Document& document, const cos::Object& value) {
    // False only means "not known from the stored bytes": the caller then resolves the value and
    // tests it in full. Arrays must give false, since their elements may be marked even though the
    // array has no /TSMark.
    const cos::Reference* ref = value.as_ref();
    if (!ref) return false;
    const cos::StoredEntries stored = cos::stored_entries(document, ref->number);
    return stored.kind != cos::StoredEntries::Kind::Array && stored.lacks_key("TSMark");
}

// /Contents may be one stream or an array of them. Arrays are walked one level deep, and both
// callbacks are passed on by reference, so any state they hold lasts through the whole page.
template <typename OnItem, typename OnDecoration>
void scan_page_contents(const cos::Document& document, const cos::Dictionary& page, OnItem on_item,
                        OnDecoration on_decoration) {
    const cos::Object* contents = cos::dict_get(page, "Contents");
    if (!contents || stored_unmarked(document, *contents)) return;
    cos::SharedObject held;
    const cos::Object& value = cos::resolve_in_place(document, *contents, held);
    if (const cos::Array* array = value.as_array()) {
        for (const cos::Object& element : *array) {
            if (stored_unmarked(document, element)) continue;
            cos::SharedObject held_element;
            scan_content_stream(document, element,
                                cos::resolve_in_place(document, element, held_element), on_item,
                                on_decoration);
        }
        return;
    }
    // Passes `contents` as the element, not `value`, so that the stream's reference is still there
    // to identify the item.
    scan_content_stream(document, *contents, value, on_item, on_decoration);
}

// Appends to `out`, so calling it page by page in ascending order is what gives the listing its
// page order.
void scan_page_items(const cos::Document& document, std::uint64_t page_index,
                     const cos::Dictionary& page, AddedItems& out) {
    scan_page_contents(
        document, page,
        [&](cos::Reference stream, const cos::Dictionary& d, const ItemHead& head) {
            out.items.push_back(
                AddedItem{added_item_content(document, d, head, page), page_index, stream});
        },
        [&](DecorationKind kind) {
            // `out` is shared by all pages of a listing, so a kind found on several pages is still
            // recorded once.
            if (std::find(out.decorations.begin(), out.decorations.end(), kind) ==
                out.decorations.end()) {
                out.decorations.push_back(kind);
            }
        });
}

}  // namespace

AddedItems list_added_items(const cos::Document& document) {
    AddedItems out;
    // The shared pointer is kept in a local because `pages` and its dictionaries are used by
    // reference during the whole loop.
    const std::shared_ptr<const std::vector<cos::PageEntry>> shared = cos::shared_pages(document);
    const std::vector<cos::PageEntry>& pages = *shared;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        scan_page_items(document, i, pages[i].dict, out);
    }
    return out;
}

std::vector<AddedItem> added_items(const cos::Document& document) {
    return list_added_items(document).items;
}

// An index past the last page gives an empty list.
std::vector<AddedItem> page_added_items(const cos::Document& document, std::uint64_t page) {
    AddedItems out;
    const std::shared_ptr<const std::vector<cos::PageEntry>> shared = cos::shared_pages(document);
    const std::vector<cos::PageEntry>& pages = *shared;
    if (page < pages.size()) scan_page_items(document, page, pages[page].dict, out);
    // A member of a local is not moved implicitly on return; without std::move the vector would be
    // copied.
    return std::move(out.items);
}

// Runs the same scan and item_head test as page_added_items, so the two agree on the number, but
// builds no content.
std::size_t page_added_item_count(const cos::Document& document, std::uint64_t page) {
    const std::shared_ptr<const std::vector<cos::PageEntry>> shared = cos::shared_pages(document);
    const std::vector<cos::PageEntry>& pages = *shared;
    if (page >= pages.size()) return 0;
    std::size_t count = 0;
    scan_page_contents(
        document, pages[page].dict,
        [&](cos::Reference, const cos::Dictionary&, const ItemHead&) { ++count; },
        [](DecorationKind) {});
    return count;
}

// Accepts null, so a dict_get result can be passed straight in. Only the array itself is looked
// up; its elements are tested as they stand.
std::vector<double> read_numbers(const cos::Document& document, const cos::Object* object) {
    if (!object) return {};
    cos::SharedObject held;
    const cos::Array* array = cos::resolve_in_place(document, *object, held).as_array();
    if (!array) return {};
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        if (auto n = element.as_number()) numbers.push_back(*n);
    }
    return numbers;
}

std::optional<std::string> read_text_string(const cos::Document& document,
                                            const cos::Object& object) {
    cos::SharedObject held;
    const cos::PdfString* string = cos::resolve_in_place(document, object, held).as_string();
    if (!string) return std::nullopt;
    return cos::decode_text_string(string->bytes);
}

// Splits the decoded stream at white space and keeps the pieces that begin with the prefix:
// "/TSAr0 12 Tf" gives "TSAr0".
std::vector<std::string> added_item_font_names(const cos::Document& document,
                                               std::uint32_t stream_number) {
    const cos::SharedObject object = cos::get_object(document, stream_number);
    const cos::Stream* stream = object->as_stream();
    if (!stream) return {};
    cos::PdfResult<cos::Bytes> data = cos::decode_stream(*stream, cos::kFullDecodeLimit);
    if (!data) return {};
    std::vector<std::string> names;
    const auto is_separator = [](std::uint8_t b) {
        return b == ' ' || b == '\t' || b == '\n' || b == '\f' || b == '\r';
    };
    auto it = data->begin();
    while (it != data->end()) {
        it = std::find_if_not(it, data->end(), is_separator);
        // After trailing white space no piece is left, and the end iterator must not be
        // dereferenced below.
        if (it == data->end()) break;
        auto end = std::find_if(it, data->end(), is_separator);
        const std::string_view piece(reinterpret_cast<const char*>(&*it),
                                     static_cast<std::size_t>(end - it));
        // The slash is dropped so that the names compare equal to dictionary keys, as
        // remove_fonts_from_resources expects.
        if (piece.size() >= 5 && piece.starts_with("/TSAr")) names.emplace_back(piece.substr(1));
        it = end;
    }
    return names;
}

void remove_fonts_from_resources(const cos::Document& document, cos::Dictionary& resources,
                                 std::span<const std::string> names) {
    const cos::Object* fonts = cos::dict_get(resources, "Font");
    if (!fonts) return;
    // /Font may be a reference that other resources share. Erasing from a copy leaves that shared
    // dictionary as it is, and only this `resources` loses the names.
    std::optional<cos::Dictionary> copy = cos::resolve_dict(document, *fonts);
    if (!copy) return;
    std::erase_if(copy->entries, [&](const cos::DictEntry& entry) {
        return std::find(names.begin(), names.end(), entry.key) != names.end();
    });
    // Stored even when nothing matched or no entry is left, so /Font ends up direct and possibly
    // empty.
    cos::dict_set(resources, "Font", cos::Object(std::move(*copy)));
}

}  // namespace ts::edit
