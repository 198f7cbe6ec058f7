#pragma once
// The lenient PDF lexer and object parser.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/object.hpp"

namespace ts::cos {

// Values asked for at this depth or deeper are refused ("nesting too deep").
inline constexpr std::size_t kMaxNestingDepth = 129;

enum PdfByteClass : std::uint8_t { kPdfRegular, kPdfWhite, kPdfDelimiter };

// A table, so that the byte tests inline to one load in every reader.
inline constexpr std::array<std::uint8_t, 256> kPdfByteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (unsigned char b : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20}) classes[b] = kPdfWhite;
    for (unsigned char b : std::string_view("()<>[]{}/%")) classes[b] = kPdfDelimiter;
    return classes;
}();

constexpr bool is_pdf_whitespace(std::uint8_t byte) {
    return kPdfByteClasses[byte] == kPdfWhite;
}
constexpr bool is_pdf_delimiter(std::uint8_t byte) {
    return kPdfByteClasses[byte] == kPdfDelimiter;
}
constexpr bool is_pdf_regular(std::uint8_t byte) {
    return kPdfByteClasses[byte] == kPdfRegular;
}

// Read position over borrowed bytes; every error offset is an offset into them.
struct Lexer {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    // Set once something was read that MuPDF's parser refuses or splits: a
    // stray value or delimiter dropped where a dictionary key belongs, a key
    // with no value before ">>", or a number read from a token that runs on
    // past a plain number ("270z.0", "1e5", "1.2.3").
    bool lenient = false;

    bool at_end() const { return pos >= bytes.size(); }
    std::uint8_t peek() const { return bytes[pos]; }
};

// Offset of the first byte at or after `p` that is neither white space nor
// part of a comment.
inline std::size_t skip_blanks_from(std::span<const std::uint8_t> bytes, std::size_t p) {
    const std::size_t n = bytes.size();
    while (p < n) {
        const std::uint8_t b = bytes[p];
        if (is_pdf_whitespace(b)) {
            ++p;
        } else if (b == '%') {
            while (p < n && bytes[p] != '\r' && bytes[p] != '\n') ++p;
        } else {
            break;
        }
    }
    return p;
}

inline void skip_whitespace(Lexer& lexer) {
    lexer.pos = skip_blanks_from(lexer.bytes, std::min(lexer.pos, lexer.bytes.size()));
}

std::string_view read_token(Lexer& lexer);

// Inline (forced: the compiler keeps a call where a reader checks several
// keywords), so that each caller's literal keyword is compared with its
// length known: a call costs more than these few bytes.
[[gnu::always_inline]] inline bool expect_keyword(Lexer& lexer, std::string_view keyword) {
    skip_whitespace(lexer);
    const std::size_t n = lexer.bytes.size();
    if (n - lexer.pos < keyword.size()) return false;
    const std::uint8_t* at = lexer.bytes.data() + lexer.pos;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (at[i] != static_cast<std::uint8_t>(keyword[i])) return false;
    }
    const std::size_t after = lexer.pos + keyword.size();
    if (after < n && is_pdf_regular(lexer.bytes[after])) return false;
    lexer.pos = after;
    return true;
}
PdfResult<Object> parse_object(Lexer& lexer, std::size_t depth);
// parse_object reading into `out`, for a reader that keeps objects in place;
// false where parse_object fails (then `out` holds nothing of use).
bool parse_object_into(Lexer& lexer, std::size_t depth, Object& out);
PdfResult<Dictionary> parse_dictionary(Lexer& lexer, std::size_t depth);

// Takes a dictionary's entries as the parser reads them, for a reader that
// needs only some of them: each value is read into the slot given for its
// key, which may be the slot of an earlier key.
class DictionaryEntrySink {
public:
    virtual Object& slot_for(std::string_view key) = 0;

protected:
    ~DictionaryEntrySink() = default;
};

// parse_dictionary (the lexer past the "<<") handing each entry to `sink`
// instead of building the dictionary; false where parse_dictionary fails.
bool read_dictionary_entries(Lexer& lexer, std::size_t depth, DictionaryEntrySink& sink);

struct IndirectObject {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    Object value;
    // The value was read leniently (see Lexer::lenient), or stands for a
    // body that failed before "endobj".
    bool lenient = false;
};

// Resolves an indirect /Length; answers nothing when it cannot.
using LengthResolver = std::function<std::optional<std::int64_t>(std::uint32_t, std::uint16_t)>;

// Keeps a parse in a damaged file cheap: the value is read only from the
// bytes before `value_end` (where the next object header starts), and a
// stream's end is looked up with `find_endstream` (the offset of the first
// "endstream" at or after an offset of the parsed bytes, from an index of
// them) rather than searched for in the rest of the bytes. It is given the
// bytes, so that it needs to hold no more than its index (and is made
// without an allocation for each parse).
struct ParseBounds {
    std::size_t value_end = std::numeric_limits<std::size_t>::max();
    std::function<std::optional<std::size_t>(std::span<const std::uint8_t>, std::size_t)>
        find_endstream;
    // As find_endstream, for "endobj": where a stream without its
    // "endstream" ends.
    std::function<std::optional<std::size_t>(std::span<const std::uint8_t>, std::size_t)>
        find_endobj;
};

// The parts of an indirect object's reading that a reader of stored bytes
// must repeat exactly (see stored_entries):
// a header number token as the parser takes it, within 64 bits;
std::optional<std::uint64_t> header_number(std::string_view token);
// where stream data starts after the "stream" keyword ending at `p`;
std::size_t stream_data_start(std::span<const std::uint8_t> bytes, std::size_t p);
// whether a /Length of `length` from `start` is taken as the stream's end.
bool length_is_accepted(std::span<const std::uint8_t> bytes, std::size_t start, std::int64_t length);

// Parses "n g obj value [stream ... ]" starting at `start`. With `file_buffer`
// (the shared buffer that `bytes` belongs to) stream data points into it;
// without, it is copied.
PdfResult<IndirectObject> parse_indirect_object(std::span<const std::uint8_t> bytes,
                                                std::size_t start, const SharedBytes& file_buffer,
                                                const LengthResolver& resolve_length,
                                                const ParseBounds& bounds = {});

}  // namespace ts::cos
