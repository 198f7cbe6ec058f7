/*
 * Reads an inline image from content bytes and writes one back. The reader collects key and value
 * pairs until "ID", then looks for the end of the data: first at the length computed from the
 * dictionary, if an "EI" confirms it, then by searching for "EI", and last at the end of the
 * content. The computed length is tried first because a search would stop at an "EI" inside the
 * data. A dictionary that cannot be read gives a position to go on from instead of an image.
 */
#include "content/inline_image.hpp"

#include <array>
#include <cstring>

#include "content/operand_reader.hpp"
#include "cos/parser.hpp"
#include "cos/writer.hpp"

namespace ts::content {

namespace {

using cos::Dictionary;
using cos::Object;

// The end of the content counts as a boundary, so an "EI" in the last two bytes is accepted, while
// "EIx" is not.
bool is_boundary(std::span<const std::uint8_t> bytes, std::size_t pos) {
    return pos >= bytes.size() || !cos::is_pdf_regular(bytes[pos]);
}

bool is_ei_at(std::span<const std::uint8_t> bytes, std::size_t pos) {
    return pos + 1 < bytes.size() && bytes[pos] == 'E' && bytes[pos + 1] == 'I' &&
           is_boundary(bytes, pos + 2);
}

// The full key first, then its abbreviation.
const Object* entry(const Dictionary& dict, std::string_view full, std::string_view abbreviation) {
    if (const Object* value = cos::dict_get(dict, full)) return value;
    return cos::dict_get(dict, abbreviation);
}

// A missing value, null and an empty array all mean that no filter is applied, so the data length
// can still be computed.
bool is_null_or_empty_array(const Object* value) {
    if (!value || value->is_null()) return true;
    const cos::Array* array = value->as_array();
    return array && array->empty();
}

// Components and the largest bits per component of a color space whose data
// length can be computed.
struct ColorLayout {
    std::uint64_t components = 0;
    std::int64_t max_bits = 0;
};

// Knows only the device spaces by name and four-element indexed arrays. Any other name, such as
// /CS0, gives no layout, which leaves the data's end to the search.
std::optional<ColorLayout> color_layout(const Object* space) {
    if (!space) return std::nullopt;
    if (const cos::Name* name = space->as_name()) {
        const std::string& n = name->bytes;
        if (n == "G" || n == "DeviceGray") return ColorLayout{1, 16};
        if (n == "RGB" || n == "DeviceRGB") return ColorLayout{3, 16};
        if (n == "CMYK" || n == "DeviceCMYK") return ColorLayout{4, 16};
        return std::nullopt;
    }
    const cos::Array* array = space->as_array();
    if (array && array->size() == 4 &&
        ((*array)[0].is_name("I") || (*array)[0].is_name("Indexed"))) {
        // An indexed sample is a single index whatever the base space is, so the base is not
        // looked at.
        return ColorLayout{1, 8};
    }
    return std::nullopt;
}

// For 8, 8 & 7 is 0 and it passes; for 3, 3 & 2 is 2 and it fails. The lower bound keeps out zero,
// which would pass the bit test.
bool is_power_of_two_up_to(std::int64_t bits, std::int64_t max) {
    return bits >= 1 && bits <= max && (bits & (bits - 1)) == 0;
}

std::optional<std::uint64_t> checked_multiply(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
    return product;
}

// The data length the dictionary fixes, when it fixes one.
std::optional<std::uint64_t> computed_length(const Dictionary& dict) {
    // Both spellings are tested directly and not through entry(), which would let a null "Filter"
    // hide a real filter under "F".
    if (!is_null_or_empty_array(cos::dict_get(dict, "Filter")) ||
        !is_null_or_empty_array(cos::dict_get(dict, "F"))) {
        return std::nullopt;
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kPairs = {{
        {"Width", "W"},
        {"Height", "H"},
        {"ColorSpace", "CS"},
        {"BitsPerComponent", "BPC"},
        {"ImageMask", "IM"},
    }};
    for (const auto& [full, abbreviation] : kPairs) {
        const Object* a = cos::dict_get(dict, full);
        const Object* b = cos::dict_get(dict, abbreviation);
        // When both spellings are present and differ, as in /W 10 /Width 12, neither is preferred
        // and no length is computed. Equal values do no harm.
        if (a && b && !cos::objects_equal(*a, *b)) return std::nullopt;
    }
    // Accepts a whole real such as 7.0 but not 7.5. Refusing zero and negatives also makes the
    // later casts to unsigned keep the value.
    auto positive = [](const Object* value) -> std::optional<std::int64_t> {
        if (!value) return std::nullopt;
        const auto n = cos::object_to_int(*value);
        if (!n || *n <= 0) return std::nullopt;
        return n;
    };
    const auto width = positive(entry(dict, "Width", "W"));
    const auto height = positive(entry(dict, "Height", "H"));
    if (!width || !height) return std::nullopt;

    const Object* mask = entry(dict, "ImageMask", "IM");
    if (mask && !mask->is_null() && !mask->as_bool()) return std::nullopt;
    const Object* bpc_value = entry(dict, "BitsPerComponent", "BPC");
    std::optional<std::int64_t> bpc;
    if (bpc_value && !bpc_value->is_null()) {
        bpc = cos::object_to_int(*bpc_value);
        if (!bpc) return std::nullopt;
    }

    std::uint64_t components = 1;
    std::uint64_t bits = 1;
    // A mask has one component of one bit, so its color space is not consulted, and a bit depth
    // may be absent but not differ from 1.
    if (mask && mask->as_bool() && *mask->as_bool()) {
        if (bpc && *bpc != 1) return std::nullopt;
    } else {
        const auto layout = color_layout(entry(dict, "ColorSpace", "CS"));
        if (!layout || !bpc || !is_power_of_two_up_to(*bpc, layout->max_bits)) return std::nullopt;
        components = layout->components;
        bits = static_cast<std::uint64_t>(*bpc);
    }
    auto row_bits = checked_multiply(static_cast<std::uint64_t>(*width), components);
    if (row_bits) row_bits = checked_multiply(*row_bits, bits);
    if (!row_bits) return std::nullopt;
    // Each row is padded to a whole byte. With /W 10, one component and 1 bit, 10 bits take 2
    // bytes, and /H 2 makes 4. Testing the remainder instead of adding 7 first avoids an overflow
    // near the maximum.
    const std::uint64_t row_bytes = *row_bits / 8 + (*row_bits % 8 != 0 ? 1 : 0);
    return checked_multiply(row_bytes, static_cast<std::uint64_t>(*height));
}

// Where the image ends when the computed length is confirmed by an "EI".
std::optional<InlineImageEnd> end_by_length(std::span<const std::uint8_t> content,
                                            std::size_t data_start, std::uint64_t length) {
    // Needs data_start <= content.size(), or the subtraction wraps. Equality is refused too,
    // because a byte must follow the data for the test below; the cast is then within range.
    if (length >= content.size() - data_start) return std::nullopt;
    const std::size_t data_end = data_start + static_cast<std::size_t>(length);
    if (!cos::is_pdf_whitespace(content[data_end])) return std::nullopt;
    // Any run of white space may stand between the data and "EI". It belongs to neither, so
    // "abc\r\n EI" gives "abc".
    std::size_t p = data_end;
    while (p < content.size() && cos::is_pdf_whitespace(content[p])) ++p;
    if (!is_ei_at(content, p)) return std::nullopt;
    return InlineImageEnd{data_end, p + 2};
}

// Takes the first end that is found: by length, by search, or the end of the content when there is
// no "EI". The dictionary is moved into the result only after computed_length has read it.
InlineImageRead read_data(std::span<const std::uint8_t> content, std::size_t data_start,
                          Dictionary dict) {
    std::optional<InlineImageEnd> end;
    if (const auto length = computed_length(dict))
        end = end_by_length(content, data_start, *length);
    if (!end) end = find_inline_image_end(content, data_start);
    if (!end) end = InlineImageEnd{content.size(), content.size()};
    InlineImageRead read;
    read.image.dictionary = std::move(dict);
    read.image.data.assign(content.begin() + static_cast<std::ptrdiff_t>(data_start),
                           content.begin() + static_cast<std::ptrdiff_t>(end->data_end));
    read.end = end->after_ei;
    return read;
}

}  // namespace

std::variant<InlineImageRead, InlineImageFailure> parse_inline_image(
    std::span<const std::uint8_t> content, std::size_t pos) {
    OperandReader reader(content);
    return parse_inline_image(reader, content, pos);
}

std::variant<InlineImageRead, InlineImageFailure> parse_inline_image(
    OperandReader& reader, std::span<const std::uint8_t> content, std::size_t pos) {
    Dictionary dict;
    for (;;) {
        // A position past the content is brought back to its end, where the loop finds no key and
        // finishes.
        cos::Lexer lexer{content, std::min(pos, content.size())};
        cos::skip_whitespace(lexer);
        const std::size_t key_start = lexer.pos;
        if (cos::expect_keyword(lexer, "ID")) {
            // Skips exactly one separator byte after "ID"; more white space would be data. The
            // clamp covers content that stops right after "ID".
            return read_data(content, std::min(lexer.pos + 1, content.size()), std::move(dict));
        }
        OperandRead key = reader.read(key_start);
        OperandRead value;
        const bool key_is_name = key.object && key.object->as_name();
        // A value is read only after a name. Anything else in key position makes the dictionary
        // unreadable.
        if (key_is_name) value = reader.read(key.end);
        if (!key_is_name || !value.object) {
            if (key_start >= content.size()) {
                // The content ended where a key was expected.
                InlineImageRead read;
                read.image.dictionary = std::move(dict);
                read.end = content.size();
                return read;
            }
            // Resumes after the image's "EI" if one can be found, so that its data is not parsed
            // as operators; otherwise nothing more is parsed. Content cut off after a key, such as
            // "BI /W", also comes here.
            const auto end = find_inline_image_end(content, key_start);
            return InlineImageFailure{end ? end->after_ei : content.size()};
        }
        // A repeated key takes the later value but keeps its first place.
        cos::dict_set(dict, key.object->as_name()->bytes, std::move(*value.object));
        pos = value.end;
    }
}

std::optional<InlineImageEnd> find_inline_image_end(std::span<const std::uint8_t> content,
                                                    std::size_t data_start) {
    if (data_start > content.size() || content.size() - data_start < 2) return std::nullopt;
    // An "EI" right at the start means empty data. It needs no white space of its own, since the
    // separator after "ID" stands before data_start.
    if (is_ei_at(content, data_start)) return InlineImageEnd{data_start, data_start + 2};
    const auto* base = content.data();
    for (std::size_t k = data_start + 1; k + 1 < content.size();) {
        // The last byte is left out of the scan because an "E" there has no room for its "I".
        // Starting one past data_start keeps content[k - 1] inside the data.
        const void* found = std::memchr(base + k, 'E', content.size() - 1 - k);
        if (!found) break;
        k = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - base);
        if (is_ei_at(content, k) && cos::is_pdf_whitespace(content[k - 1])) {
            // Drops just the one white-space byte before "EI"; any before it stays in the data.
            return InlineImageEnd{k - 1, k + 2};
        }
        ++k;
    }
    return std::nullopt;
}

ContentResult<void> write_inline_image(const InlineImage& image, cos::Bytes& out) {
    const std::size_t size = out.size();
    out.push_back('B');
    out.push_back('I');
    for (const auto& entry : image.dictionary.entries) {
        out.push_back(' ');
        cos::write_name(entry.key, out);
        out.push_back(' ');
        if (!cos::write_object(entry.value, out)) {
            // Cuts off the "BI" and the entries already written, leaving the caller's earlier
            // bytes as they were.
            out.resize(size);
            return std::unexpected(ContentError::stream_operand());
        }
    }
    // The trailing space is the single separator that the reader skips, so data beginning with
    // white space keeps it.
    static constexpr std::string_view kId = " ID ";
    out.insert(out.end(), kId.begin(), kId.end());
    out.insert(out.end(), image.data.begin(), image.data.end());
    static constexpr std::string_view kEnd = "\nEI\n";
    out.insert(out.end(), kEnd.begin(), kEnd.end());
    return {};
}

}  // namespace ts::content
