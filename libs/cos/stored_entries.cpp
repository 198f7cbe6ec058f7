// Reading an object's header and value where load_object would, without
// building the object, its stream or its cache entry.
#include "cos/stored_entries.hpp"

#include <algorithm>

#include "cos/object_dictionary.hpp"
#include "cos/parser.hpp"

namespace ts::cos {

namespace {

// Whether the stream whose "stream" keyword ends at `keyword_end` is read
// with its direct /Length, which the parser then accepts for certain.
bool direct_length_is_right(std::span<const std::uint8_t> bytes, std::size_t keyword_end,
                            const Dictionary& dict) {
    const Object* length = dict_get(dict, "Length");
    const std::int64_t* value = length ? length->as_int() : nullptr;
    return value && length_is_accepted(bytes, stream_data_start(bytes, keyword_end), *value);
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
    if (header_number(read_token(lexer)) != number) return unsure;
    skip_whitespace(lexer);
    if (!header_number(read_token(lexer))) return unsure;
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
