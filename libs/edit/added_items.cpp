#include "edit/added_items.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"

namespace ts::edit {
namespace {

constexpr double kMaxUserUnit = 75000;

const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Stream* stream = object.as_stream()) return &stream->dict;
    return object.as_dict();
}

std::optional<std::array<double, 4>> four(const std::vector<double>& numbers) {
    if (numbers.size() != 4) return std::nullopt;
    return std::array<double, 4>{numbers[0], numbers[1], numbers[2], numbers[3]};
}

double description_user_unit(const cos::Dictionary& description) {
    const cos::Object* value = cos::dict_get(description, "UserUnit");
    const std::optional<double> unit = value ? value->as_number() : std::nullopt;
    if (!unit || !std::isfinite(*unit) || *unit < 1) return 1;
    return std::min(*unit, kMaxUserUnit);
}

std::optional<AddedText> read_text(const cos::Document& document, const cos::Dictionary& d,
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
    if (color.size() == 3) text.color = {color[0], color[1], color[2]};
    const cos::Object* align = cos::dict_get(d, "Align");
    const std::optional<std::int64_t> align_value =
        align ? cos::object_to_int(*align) : std::nullopt;
    text.align = align_value && *align_value >= 0 && *align_value <= 3
                     ? static_cast<std::uint8_t>(*align_value)
                     : 0;
    return text;
}

std::optional<AddedImage> read_image(const cos::Document& document, const cos::Dictionary& d,
                                     const std::array<double, 4>& rect) {
    const cos::Object* image = cos::dict_get(d, "Image");
    if (!image || !image->as_ref()) return std::nullopt;
    AddedImage out;
    out.rect = rect;
    out.image = *image->as_ref();
    if (const cos::Object* rotate = cos::dict_get(d, "Rotate")) {
        if (auto v = cos::object_to_int(*rotate)) {
            std::int64_t turned = *v % 360;
            if (turned < 0) turned += 360;
            out.quarter_turns = static_cast<std::uint8_t>(turned / 90);
        }
    }
    auto flag = [&](std::string_view key) {
        const cos::Object* value = cos::dict_get(d, key);
        return value && value->as_bool() && *value->as_bool();
    };
    out.flip_h = flag("FlipH");
    out.flip_v = flag("FlipV");
    if (auto crop = four(read_numbers(document, cos::dict_get(d, "Crop")))) out.crop = *crop;
    return out;
}

// One description turned into an item, scaled to the page's user unit now.
std::optional<AddedContent> added_item_content(const cos::Document& document,
                                               const cos::Object& description,
                                               const cos::Dictionary& page) {
    const cos::Dictionary* d = dictionary_of(description);
    if (!d) return std::nullopt;
    auto rect = four(read_numbers(document, cos::dict_get(*d, "Rect")));
    if (!rect) return std::nullopt;
    const cos::Object* kind = cos::dict_get(*d, "Kind");
    if (!kind || !kind->as_name()) return std::nullopt;
    std::optional<AddedContent> content;
    if (kind->is_name("Text")) {
        content = read_text(document, *d, *rect);
    } else if (kind->is_name("Image")) {
        content = read_image(document, *d, *rect);
    }
    if (!content) return std::nullopt;
    const double ratio = cos::page_user_unit(page, document) / description_user_unit(*d);
    if (ratio != 1) {
        std::visit(
            [ratio](auto& item) {
                for (double& v : item.rect) v *= ratio;
            },
            *content);
        if (auto* text = std::get_if<AddedText>(&*content)) text->size *= ratio;
    }
    return content;
}

void scan_content_stream(const cos::Document& document, std::uint64_t page_index,
                         const cos::Dictionary& page, const cos::Object& element,
                         const cos::Object& resolved, AddedItems& out) {
    const cos::Dictionary* dict = dictionary_of(resolved);
    if (!dict) return;
    const auto mark = cos::dict_get_name(*dict, "TSMark");
    if (!mark) return;
    if (auto kind = decoration_of_marker(*mark)) {
        if (std::find(out.decorations.begin(), out.decorations.end(), *kind) ==
            out.decorations.end()) {
            out.decorations.push_back(*kind);
        }
        return;
    }
    if (*mark != kAddedMark || !element.as_ref()) return;
    const cos::Object* description = cos::dict_get(*dict, "TSAdded");
    if (!description) return;
    const cos::SharedObject resolved_description = cos::resolve_object(document, *description);
    if (auto content = added_item_content(document, *resolved_description, page)) {
        out.items.push_back(AddedItem{std::move(*content), page_index, *element.as_ref()});
    }
}

void scan_page_contents(const cos::Document& document, std::uint64_t page_index,
                        const cos::Dictionary& page, AddedItems& out) {
    const cos::Object* contents = cos::dict_get(page, "Contents");
    if (!contents) return;
    const cos::SharedObject value = cos::resolve_object(document, *contents);
    if (const cos::Array* array = value->as_array()) {
        for (const cos::Object& element : *array) {
            const cos::SharedObject resolved = cos::resolve_object(document, element);
            scan_content_stream(document, page_index, page, element, *resolved, out);
        }
        return;
    }
    scan_content_stream(document, page_index, page, *contents, *value, out);
}

}  // namespace

AddedItems list_added_items(const cos::Document& document) {
    AddedItems out;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        scan_page_contents(document, i, pages[i].dict, out);
    }
    return out;
}

std::vector<AddedItem> added_items(const cos::Document& document) {
    return list_added_items(document).items;
}

std::vector<AddedItem> page_added_items(const cos::Document& document, std::uint64_t page) {
    AddedItems out;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    if (page < pages.size()) scan_page_contents(document, page, pages[page].dict, out);
    return std::move(out.items);
}

std::vector<double> read_numbers(const cos::Document& document, const cos::Object* object) {
    if (!object) return {};
    const cos::SharedObject resolved = cos::resolve_object(document, *object);
    const cos::Array* array = resolved->as_array();
    if (!array) return {};
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        if (auto n = element.as_number()) numbers.push_back(*n);
    }
    return numbers;
}

std::optional<std::string> read_text_string(const cos::Document& document,
                                            const cos::Object& object) {
    const cos::SharedObject resolved = cos::resolve_object(document, object);
    const cos::PdfString* string = resolved->as_string();
    if (!string) return std::nullopt;
    return cos::decode_text_string(string->bytes);
}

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
        if (it == data->end()) break;
        auto end = std::find_if(it, data->end(), is_separator);
        const std::string_view piece(reinterpret_cast<const char*>(&*it),
                                     static_cast<std::size_t>(end - it));
        if (piece.size() >= 5 && piece.starts_with("/TSAr")) names.emplace_back(piece.substr(1));
        it = end;
    }
    return names;
}

void remove_fonts_from_resources(const cos::Document& document, cos::Dictionary& resources,
                                 std::span<const std::string> names) {
    const cos::Object* fonts = cos::dict_get(resources, "Font");
    if (!fonts) return;
    std::optional<cos::Dictionary> copy = cos::resolve_dict(document, *fonts);
    if (!copy) return;
    std::erase_if(copy->entries, [&](const cos::DictEntry& entry) {
        return std::find(names.begin(), names.end(), entry.key) != names.end();
    });
    cos::dict_set(resources, "Font", cos::Object(std::move(*copy)));
}

}  // namespace ts::edit
