#pragma once
// The document information dictionary (the trailer's /Info): its standard
// entries, its custom properties, and the edit that changes one entry and
// keeps the XMP copy in step.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

struct CustomProperty {
    std::string name;
    std::string value;

    friend bool operator==(const CustomProperty&, const CustomProperty&) = default;
};

inline constexpr std::size_t kMaxCustomProperties = 256;
inline constexpr std::size_t kMaxCustomPropertyName = 127;
// The string bytes one listing reads at most: 256 entries naming one huge
// string must not be decoded 256 times. A value past what is left is skipped.
inline constexpr std::uint64_t kCustomPropertyTextBytes = 64 * 1024 * 1024;

// Title, Author, Subject, Keywords, Creator, Producer, CreationDate, ModDate
// and Trapped, compared byte for byte.
bool is_standard_info_key(std::string_view key);

// The untrimmed text of one entry; none unless it is a string.
std::optional<std::string> document_info_text(const cos::Document& document, std::string_view key);

// Non-standard entries with non-blank text values, trimmed, in entry order.
std::vector<CustomProperty> custom_properties(const cos::Document& document);

OrganizeResult<void> check_custom_property_name(std::string_view name);

// Sets (or, without a value, removes) one entry, creating the dictionary as
// an object of its own when needed.
OrganizeResult<void> set_info_entry(cos::Document& document, std::string_view key,
                                    std::optional<cos::Object> value);

// The edit of one entry: a blank value removes it.
OrganizeResult<void> set_document_info_fields(cos::Document& document, std::string_view key,
                                              std::string_view value);

}  // namespace ts::organize
