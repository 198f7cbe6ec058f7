// Reading an object's header and value where load_object would, without
// building the object, its stream or its cache entry.
#include "cos/stored_entries.hpp"

#include <algorithm>

#include "cos/parser.hpp"

namespace ts::cos {

namespace {

// A dictionary's key bits and its /Length as the load would find them,
// without building it.
class KeysAndLength final : public DictionaryEntrySink {
public:
    Object& slot_for(std::string_view key) override {
        key_bits |= StoredEntries::key_bit(key);
        // A repeated key's last value is the one kept, as in the loader.
        return keys_equal(key, "Length") ? length : dropped_;
    }

    std::uint64_t key_bits = 0;
    Object length;

private:
    Object dropped_;
};

// Whether the stream whose "stream" keyword ends at `keyword_end` is read
// with its direct /Length, which the parser then accepts for certain.
bool direct_length_is_right(std::span<const std::uint8_t> bytes, std::size_t keyword_end,
                            const Object& length) {
    const std::int64_t* value = length.as_int();
    return value && length_is_accepted(bytes, stream_data_start(bytes, keyword_end), *value);
}

// What a value other than a dictionary or stream is, read as the loader reads it.
StoredEntries other_value_entries(Lexer& value_lexer) {
    const PdfResult<Object> value = parse_object(value_lexer, 0);
    // A lenient read is recorded by the load, so it is left to the load.
    if (!value || value_lexer.lenient) return {};
    if (value->as_array()) return {StoredEntries::Kind::Array};
    return {StoredEntries::Kind::Other};
}

bool at_dictionary_start(Lexer& lexer) {
    skip_whitespace(lexer);
    return lexer.bytes.size() - lexer.pos >= 2 && lexer.bytes[lexer.pos] == '<' &&
           lexer.bytes[lexer.pos + 1] == '<';
}

// The first read of `number`'s stored bytes.
StoredEntries read_stored_entries(const Document& document, std::uint32_t number) {
    const StoredEntries unsure;
    const std::optional<XrefEntry> entry = document_xref_entry(document, number);
    if (!entry || entry->kind != XrefEntry::Kind::InUse) return unsure;
    const FileSpan file = document_file(document);
    ObjectHeaderIndex& headers = document.memos->header_index;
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
    if (!at_dictionary_start(value_lexer)) return other_value_entries(value_lexer);
    value_lexer.pos += 2;
    KeysAndLength keys;
    // A lenient read is recorded by the load, so it is left to the load.
    if (!read_dictionary_entries(value_lexer, 0, keys) || value_lexer.lenient) return unsure;
    const StoredEntries found{StoredEntries::Kind::Dictionary, keys.key_bits};
    lexer.pos = value_lexer.pos;
    skip_whitespace(lexer);
    if (!expect_keyword(lexer, "stream")) return found;
    return direct_length_is_right(file, lexer.pos, keys.length) ? found : unsure;
}

}  // namespace

StoredEntries stored_entries(const Document& document, std::uint32_t number) {
    if (document.changed_objects.contains(number)) return {};
    const std::size_t held =
        document.xref_rows->held_numbers(document.xref_index, document_file(document));
    return document.stored_entries_memo->find_or_read(
        number, held, [&] { return read_stored_entries(document, number); });
}

}  // namespace ts::cos
