// Inline images under redaction marks. One inside a mark goes whole; one
// that a mark covers in part is drawn instead as an image XObject with the
// covered pixels blanked, since an inline image has no object of its own
// to point at. Its dictionary is spelled out as an image XObject's, and a
// colour space it names is taken from the content's resources.
#include <array>
#include <string_view>
#include <utility>

#include "cos/stream.hpp"
#include "redact/image_redaction.hpp"
#include "redact/interpreter.hpp"
#include "redact/mark_geometry.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact::detail {
namespace {

using content::Operation;

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kKeys = {{
    {"W", "Width"},
    {"H", "Height"},
    {"BPC", "BitsPerComponent"},
    {"CS", "ColorSpace"},
    {"D", "Decode"},
    {"DP", "DecodeParms"},
    {"F", "Filter"},
    {"IM", "ImageMask"},
    {"I", "Interpolate"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kSpaces = {{
    {"G", "DeviceGray"},
    {"RGB", "DeviceRGB"},
    {"CMYK", "DeviceCMYK"},
    {"I", "Indexed"},
}};

std::string_view full_name(std::string_view key,
                           std::span<const std::pair<std::string_view, std::string_view>> names) {
    for (const auto& [abbreviation, full] : names) {
        if (key == abbreviation) return full;
    }
    return key;
}

cos::Object spelled_space_name(const cos::Name& name) {
    return cos::Object::name(full_name(name.bytes, kSpaces));
}

// A colour space as an image XObject gives it: abbreviations spelled out, a
// resource name replaced by the space it names.
std::optional<cos::Object> spelled_space(const cos::Document& document, const cos::Object& space,
                                         const cos::Dictionary& resources) {
    if (const cos::Name* name = space.as_name()) {
        const std::string_view full = full_name(name->bytes, kSpaces);
        if (full != name->bytes || full.starts_with("Device") || full == "Pattern")
            return spelled_space_name(*name);
        const cos::Dictionary named = resolve_subdictionary(document, resources, "ColorSpace");
        const cos::Object* value = cos::dict_get(named, name->bytes);
        if (value == nullptr) return std::nullopt;
        return *value;
    }
    const cos::Array* items = space.as_array();
    if (items == nullptr) return space;
    cos::Array spelled = *items;
    // [/I base hival lookup]: the family and the base may be abbreviated.
    for (std::size_t i = 0; i < spelled.size() && i < 2; ++i) {
        if (const cos::Name* name = spelled[i].as_name()) spelled[i] = spelled_space_name(*name);
    }
    return cos::Object(std::move(spelled));
}

std::optional<cos::Stream> as_image_xobject(const cos::Document& document,
                                            const content::InlineImage& image,
                                            const cos::Dictionary& resources) {
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("XObject"));
    cos::dict_set(dict, "Subtype", cos::Object::name("Image"));
    for (const cos::DictEntry& entry : image.dictionary.entries) {
        const std::string_view key = full_name(entry.key, kKeys);
        if (key == "L" || key == "Length" || cos::dict_contains(dict, key)) continue;
        if (key == "ColorSpace") {
            std::optional<cos::Object> space = spelled_space(document, entry.value, resources);
            if (!space) return std::nullopt;
            cos::dict_set(dict, key, std::move(*space));
        } else {
            cos::dict_set(dict, key, entry.value);
        }
    }
    return cos::new_stream(std::move(dict), image.data);
}

}  // namespace

void redact_inline_image(Interpreter& in, Operation operation) {
    const std::span<const cos::Rect> marks = in.context.mark_rects;
    const cos::Rect box = drawn_unit_box(in.state.ctm);
    if (marks.empty() || !overlaps_any_mark(marks, box)) return in.keep(std::move(operation));
    if (in.context.count_only) {
        in.result.found_count += 1;
        return in.keep(std::move(operation));
    }
    RedactionReport& report = in.context.report.get();
    if (box_inside_any_mark(marks, box) || !operation.inline_image) {
        report.images_removed += 1;
        return in.changed();
    }
    const std::optional<cos::Stream> image =
        as_image_xobject(in.document, *operation.inline_image, in.resources);
    ImageRedaction outcome = image ? redact_image(in.document, *image, in.state.ctm, marks)
                                   : ImageRedaction{ImageRefused{}};
    if (auto* replaced = std::get_if<ImageReplaced>(&outcome)) {
        report.images_redacted += 1;
        return draw_new_xobject(in, store_redacted_image(in.document, std::move(*replaced)));
    }
    if (std::holds_alternative<ImageRefused>(outcome))
        in.result.uneditable_images.emplace_back("an inline image");
    in.keep(std::move(operation));
}

}  // namespace ts::redact::detail
