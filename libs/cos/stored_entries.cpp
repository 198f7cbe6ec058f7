// Reading an object's header and value where load_object would, without
// building the object, its stream or its cache entry.
#include "cos/stored_entries.hpp"

#include <algorithm>
#include <charconv>

#include "cos/object_dictionary.hpp"
#include "cos/parser.hpp"

namespace ts::cos {

namespace {

// A header token the loader reads as `expected`: plain digits short enough
// never to be clamped or to overflow (anything else is left to the loader).
bool header_token_is(std::string_view token, std::uint64_t expected) {
    if (token.empty() || token.size() > 18) return false;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    return ec == std::errc() && end == token.data() + token.size() && value == expected;
}

bool is_header_token(std::string_view token) {
    return !token.empty() && token.size() <= 18 &&
           std::ranges::all_of(token, [](char c) { return c >= '0' && c <= '9'; });
}

// Where stream data starts after the "stream" keyword ending at `p`, as the
// parser takes it: spaces and tabs, then CR LF, CR or LF.
std::size_t stream_data_start(std::span<const std::uint8_t> bytes, std::size_t p) {
    const std::size_t n = bytes.size();
    std::size_t q = p;
    while (q < n && (bytes[q] == ' ' || bytes[q] == '\t')) ++q;
    if (q < n && bytes[q] == '\r') return q + 1 < n && bytes[q + 1] == '\n' ? q + 2 : q + 1;
    if (q < n && bytes[q] == '\n') return q + 1;
    return p;
}

// Whether the stream whose "stream" keyword ends at `keyword_end` is read
// with its direct /Length, which the parser then accepts for certain.
bool direct_length_is_right(std::span<const std::uint8_t> bytes, std::size_t keyword_end,
                            const Dictionary& dict) {
    const Object* length = dict_get(dict, "Length");
    const std::int64_t* value = length ? length->as_int() : nullptr;
    if (!value || *value < 0) return false;
    const std::size_t start = stream_data_start(bytes, keyword_end);
    if (static_cast<std::uint64_t>(*value) > bytes.size() - start) return false;
    Lexer after{bytes, start + static_cast<std::size_t>(*value)};
    return expect_keyword(after, "endstream");
}

// The first read of `number`'s stored bytes.
StoredEntries read_stored_entries(const Document& document, std::uint32_t number) {
    const StoredEntries unsure;
    const std::optional<XrefEntry> entry = document_xref_entry(document, number);
    if (!entry || entry->kind != XrefEntry::Kind::InUse) return unsure;
    const FileSpan file = document_file(document);
    ObjectHeaderIndex& headers = *document.header_index;
    if (entry->offset > file.size() || headers.known_failure(entry->offset)) return unsure;

    // The header and value as the parser reads them at this offset.
    Lexer lexer{file, static_cast<std::size_t>(entry->offset)};
    skip_whitespace(lexer);
    if (!header_token_is(read_token(lexer), number)) return unsure;
    skip_whitespace(lexer);
    if (!is_header_token(read_token(lexer))) return unsure;
    if (!expect_keyword(lexer, "obj")) return unsure;
    // "n g obj endobj" is null.
    if (expect_keyword(lexer, "endobj")) return {StoredEntries::Kind::Other};
    const std::size_t value_end = headers.value_end_at(entry->offset);
    Lexer value_lexer{file.first(std::max(lexer.pos, std::min(value_end, file.size()))), lexer.pos};
    const PdfResult<Object> value = parse_object(value_lexer, 0);
    // A lenient read is recorded by the load, so it is left to the load.
    if (!value || value_lexer.lenient) return unsure;
    if (value->as_array()) return {StoredEntries::Kind::Array};
    const Dictionary* dict = value->as_dict();
    if (!dict) return {StoredEntries::Kind::Other};
    StoredEntries found{StoredEntries::Kind::Dictionary};
    for (const DictEntry& entry_of_dict : dict->entries) {
        found.key_bits |= StoredEntries::key_bit(entry_of_dict.key);
    }
    lexer.pos = value_lexer.pos;
    skip_whitespace(lexer);
    if (!expect_keyword(lexer, "stream")) return found;
    return direct_length_is_right(file, lexer.pos, *dict) ? found : unsure;
}

}  // namespace

StoredEntries stored_entries(const Document& document, std::uint32_t number) {
    if (document.changed_objects.contains(number)) return {};
    StoredEntriesMemo& memo = *document.stored_entries_memo;
    if (const std::optional<StoredEntries> known = memo.find(number)) return *known;
    const StoredEntries found = read_stored_entries(document, number);
    memo.record(number, found);
    return found;
}

}  // namespace ts::cos
