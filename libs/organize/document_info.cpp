/*
 * Reads and edits the document information dictionary that the trailer names as /Info. The readers
 * look it up anew on each call and treat a missing one as having no entries. An edit checks a
 * custom name, trims the value, changes the entry through set_info_entry and then passes the same
 * trimmed text on to the XMP metadata. That order matters: a refused name or a failed entry leaves
 * the XMP untouched.
 */
#include "organize/document_info.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/quoted_text.hpp"
#include "organize/xmp.hpp"

namespace ts::organize {
namespace {

constexpr std::array<std::string_view, 9> kStandardKeys = {
    "Title",    "Author",       "Subject", "Keywords", "Creator",
    "Producer", "CreationDate", "ModDate", "Trapped"};

std::optional<cos::Dictionary> info_dictionary(const cos::Document& document) {
    const cos::Object* info = cos::dict_get(document.trailer, "Info");
    if (!info) return std::nullopt;
    return cos::resolve_dict(document, *info);
}

bool forbidden_in_name(char32_t c) {
    // Covers control characters, the space, and DEL up to 0x9F. The delimiters below would end a
    // PDF name or, like #, start an escape in it.
    if (c <= 0x20 || (c >= 0x7F && c <= 0x9F) || base::is_white_space(c)) return true;
    constexpr std::u32string_view kDelimiters = U"()<>[]{}/%#";
    return kDelimiters.find(c) != std::u32string_view::npos;
}

}  // namespace

bool is_standard_info_key(std::string_view key) {
    return std::find(kStandardKeys.begin(), kStandardKeys.end(), key) != kStandardKeys.end();
}

std::optional<std::string> document_info_text(const cos::Document& document,
                                              std::string_view key) {
    const std::optional<cos::Dictionary> info = info_dictionary(document);
    if (!info) return std::nullopt;
    const cos::Object* value = cos::dict_get(*info, key);
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::PdfString* text = resolved->as_string();
    if (!text) return std::nullopt;
    return cos::decode_text_string(text->bytes);
}

std::vector<CustomProperty> custom_properties(const cos::Document& document) {
    std::vector<CustomProperty> properties;
    const std::optional<cos::Dictionary> info = info_dictionary(document);
    if (!info) return properties;
    // The budget counts stored bytes before decoding. After a 40 MiB string 24 MiB are left, so
    // another of 40 MiB is skipped while a later one of 10 MiB is still listed.
    std::uint64_t text_left = kCustomPropertyTextBytes;
    for (const cos::DictEntry& entry : info->entries) {
        if (properties.size() >= kMaxCustomProperties) break;
        if (is_standard_info_key(entry.key)) continue;
        const cos::SharedObject resolved = cos::resolve_object(document, entry.value);
        const cos::PdfString* text = resolved->as_string();
        if (!text || text->bytes.size() > text_left) continue;
        // Charged before the blank check, because text that turns out blank has been decoded too.
        text_left -= text->bytes.size();
        const std::string decoded = cos::decode_text_string(text->bytes);
        const std::string_view trimmed = base::trim_white_space(decoded);
        if (trimmed.empty()) continue;
        properties.push_back({base::utf8_lossy(entry.key), std::string(trimmed)});
    }
    return properties;
}

OrganizeResult<void> check_custom_property_name(std::string_view name) {
    if (name.empty()) return std::unexpected(OrganizeError::invalid("a custom property needs a name"));
    if (is_standard_info_key(name)) {
        return std::unexpected(OrganizeError::invalid(
            fmt::format("{} is a standard document property, not a custom one", name)));
    }
    // Counts bytes, not characters: 63 two-byte letters fit and 64 don't.
    if (name.size() > kMaxCustomPropertyName) {
        return std::unexpected(OrganizeError::invalid(fmt::format(
            "a custom property name is at most {} bytes", kMaxCustomPropertyName)));
    }
    for (char32_t c : base::code_points(name)) {
        if (forbidden_in_name(c)) {
            return std::unexpected(OrganizeError::invalid(
                fmt::format("a custom property name can't contain {}", quoted_character(c))));
        }
    }
    return {};
}

OrganizeResult<void> set_info_entry(cos::Document& document, std::string_view key,
                                    std::optional<cos::Object> value) {
    const cos::Object* info = cos::dict_get(document.trailer, "Info");
    if (info && info->as_ref()) {
        const cos::Reference reference = *info->as_ref();
        // A reference to something that is no dictionary falls through to the code below instead
        // of failing the edit.
        if (auto object = editable_dictionary(document, reference)) {
            cos::Dictionary& dict = *dictionary_of(*object);
            if (value) {
                cos::dict_set(dict, key, std::move(*value));
            } else {
                cos::dict_remove(dict, key);
            }
            cos::set_object(document, reference.number, reference.generation, std::move(*object));
            return {};
        }
    }
    const cos::Dictionary* direct = info ? info->as_dict() : nullptr;
    // With no dictionary there is nothing to remove, and a removal must not create an empty one.
    if (!value && !direct) return {};
    cos::Dictionary dict = direct ? *direct : cos::Dictionary{};
    if (value) {
        cos::dict_set(dict, key, std::move(*value));
    } else {
        cos::dict_remove(dict, key);
    }
    // A direct dictionary moves into an object of its own here, since PDF wants /Info to be an
    // indirect reference. The trailer must then name the new number, or the edit would not be
    // found by the readers.
    const std::uint32_t number = cos::add_object(document, std::move(dict));
    cos::dict_set(document.trailer, "Info", cos::Object(cos::Reference{number, 0}));
    return {};
}

OrganizeResult<void> set_document_info_fields(cos::Document& document, std::string_view key,
                                              std::string_view value) {
    if (!is_standard_info_key(key)) {
        if (auto checked = check_custom_property_name(key); !checked) return checked;
    }
    const std::string_view trimmed = base::trim_white_space(value);
    std::optional<cos::Object> object;
    // For a blank value `object` stays empty, which set_info_entry takes as removal.
    if (!trimmed.empty()) object = cos::Object(cos::text_string_object(trimmed));
    if (auto set = set_info_entry(document, key, std::move(object)); !set) return set;
    sync_info_to_xmp(document, key, trimmed);
    return {};
}

}  // namespace ts::organize
