/*
 * Translates filter names to FilterType values and back, and builds the texts that error messages
 * show. A name is looked up in one constant table where an abbreviation and its full name share a
 * type, so reading Fl and writing it back gives FlateDecode. A name outside the table travels as
 * text inside FilterKind, which is why filter_kind_name has to check for Other before it asks
 * canonical_name.
 */
#include "filters/types.hpp"

#include <array>
#include <utility>

#include "base/utf8.hpp"

namespace ts::filters {

namespace {

// The view points at a string literal, so the table owns no memory and can be constexpr.
struct NameEntry {
    std::string_view name;
    FilterType type;
};

// Full names and their abbreviations.
constexpr std::array kNames{
    NameEntry{"FlateDecode", FilterType::FlateDecode},
    NameEntry{"Fl", FilterType::FlateDecode},
    NameEntry{"LZWDecode", FilterType::LZWDecode},
    NameEntry{"LZW", FilterType::LZWDecode},
    NameEntry{"ASCIIHexDecode", FilterType::ASCIIHexDecode},
    NameEntry{"AHx", FilterType::ASCIIHexDecode},
    NameEntry{"ASCII85Decode", FilterType::ASCII85Decode},
    NameEntry{"A85", FilterType::ASCII85Decode},
    NameEntry{"RunLengthDecode", FilterType::RunLengthDecode},
    NameEntry{"RL", FilterType::RunLengthDecode},
    NameEntry{"DCTDecode", FilterType::DCTDecode},
    NameEntry{"DCT", FilterType::DCTDecode},
    NameEntry{"JPXDecode", FilterType::JPXDecode},
    NameEntry{"JBIG2Decode", FilterType::JBIG2Decode},
    NameEntry{"CCITTFaxDecode", FilterType::CCITTFaxDecode},
    NameEntry{"CCF", FilterType::CCITTFaxDecode},
    NameEntry{"Crypt", FilterType::Crypt},
};

}  // namespace

FilterKind filter_kind_from_name(std::string_view name) {
    if (name.starts_with('/')) name.remove_prefix(1);
    for (const auto& entry : kNames) {
        if (entry.name == name) return {entry.type, {}};
    }
    // The slash is already gone here, so /Foo is kept as Foo.
    return {FilterType::Other, base::utf8_lossy(name)};
}

bool is_image_filter(FilterType type) {
    return type == FilterType::DCTDecode || type == FilterType::JPXDecode ||
           type == FilterType::JBIG2Decode || type == FilterType::CCITTFaxDecode;
}

std::string_view canonical_name(FilterType type) {
    // There is no default case: an enumerator added without its own case would run into
    // std::unreachable, which is undefined behaviour.
    switch (type) {
        case FilterType::FlateDecode:
            return "FlateDecode";
        case FilterType::LZWDecode:
            return "LZWDecode";
        case FilterType::ASCIIHexDecode:
            return "ASCIIHexDecode";
        case FilterType::ASCII85Decode:
            return "ASCII85Decode";
        case FilterType::RunLengthDecode:
            return "RunLengthDecode";
        case FilterType::DCTDecode:
            return "DCTDecode";
        case FilterType::JPXDecode:
            return "JPXDecode";
        case FilterType::JBIG2Decode:
            return "JBIG2Decode";
        case FilterType::CCITTFaxDecode:
            return "CCITTFaxDecode";
        case FilterType::Crypt:
            return "Crypt";
        case FilterType::Other:
            return {};
    }
    std::unreachable();
}

std::string filter_kind_name(const FilterKind& kind) {
    if (kind.type == FilterType::Other) return kind.other;
    return std::string(canonical_name(kind.type));
}

std::string FilterError::message() const {
    // Each kind reads only the fields its factory function fills; the others are empty or zero.
    switch (kind) {
        case Kind::Corrupt:
            return filter + ": corrupt data: " + detail;
        case Kind::LimitExceeded:
            return "decoded output exceeds the limit of " + std::to_string(limit) + " bytes";
        case Kind::Unsupported:
            return "unsupported filter: " + name;
    }
    std::unreachable();
}

std::string hex_byte(std::uint8_t byte) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    // The high four bits come first: 0xAF gives digits 10 and 15, hence 0xaf.
    return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

}  // namespace ts::filters
