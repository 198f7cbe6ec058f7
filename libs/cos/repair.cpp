#include "cos/repair.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "cos/header_scan.hpp"
#include "cos/parser.hpp"
#include "cos/xref_table.hpp"

namespace ts::cos {

namespace {

bool is_ascii_digit(std::uint8_t b) { return b >= '0' && b <= '9'; }

bool is_digit_run(std::string_view token) {
    return !token.empty() &&
           std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool starts_header(FileSpan file, std::size_t p) {
    if (!is_ascii_digit(file[p])) return false;
    if (p == 0) return true;
    std::uint8_t before = file[p - 1];
    return before == 0 || before == '\t' || before == '\n' || before == '\f' || before == '\r' ||
           before == ' ' || before == '>';
}

struct ScannedHeader {
    std::uint32_t number;
    std::uint16_t generation;
    std::uint64_t offset;
};

// Every object header of the file in file order.
std::vector<ScannedHeader> scan_headers(FileSpan file) {
    std::vector<ScannedHeader> headers;
    HeaderScanner scanner(file);
    std::size_t p = 0;
    while (p < file.size()) {
        if (!starts_header(file, p)) {
            ++p;
            continue;
        }
        auto match = scanner.match_at(p);
        if (!match || !is_digit_run(match->number) || !is_digit_run(match->generation)) {
            ++p;
            continue;
        }
        auto number = parse_unsigned_decimal(match->number, 4294967295u);
        // Object 0 heads the free list and is never an object; an edit
        // written into one found here would break the saved file's table.
        if (number && *number != 0) {
            auto generation = parse_unsigned_decimal(match->generation, 65535).value_or(0);
            headers.push_back(
                {static_cast<std::uint32_t>(*number), static_cast<std::uint16_t>(generation), p});
        }
        p = match->end;
    }
    return headers;
}

// The last header of each number wins.
std::vector<XrefMap::Item> index_headers(const std::vector<ScannedHeader>& headers) {
    std::vector<XrefMap::Item> items;
    items.reserve(headers.size());
    for (const ScannedHeader& h : headers) {
        items.push_back(XrefMap::Item::of(h.number, XrefEntry::in_use(h.offset, h.generation)));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    std::vector<XrefMap::Item> last;
    last.reserve(items.size());
    for (const XrefMap::Item& item : items) {
        if (!last.empty() && last.back().number == item.number) {
            last.back() = item;
        } else {
            last.push_back(item);
        }
    }
    return last;
}

void install(Document& document, std::vector<XrefMap::Item> items) {
    document.xref_index = std::make_shared<const XrefIndex>(XrefMap(std::move(items)));
    document.xref_rows = std::make_shared<XrefRows>();
    document.object_cache->clear();
    document.stored_entries_memo = std::make_shared<StoredEntriesMemo>();
}

bool is_stream_of_type(const Object& object, std::string_view type) {
    const Stream* stream = object.as_stream();
    return stream && !stream->dict.empty() && dict_get_name(stream->dict, "Type") == type;
}

// The streams among the objects found, in file order.
struct SpecialStreams {
    std::vector<std::uint32_t> object_streams;
    std::vector<std::uint32_t> xref_streams;
};

SpecialStreams classify_objects(const Document& document,
                                const std::vector<ScannedHeader>& headers) {
    SpecialStreams streams;
    std::unordered_set<std::uint32_t> visited;
    for (const ScannedHeader& header : headers) {
        // A repeated number loads the same object again.
        if (!visited.insert(header.number).second) continue;
        auto object = load_object(document, header.number);
        if (!object) continue;
        if (is_stream_of_type(**object, "ObjStm")) streams.object_streams.push_back(header.number);
        if (is_stream_of_type(**object, "XRef")) streams.xref_streams.push_back(header.number);
    }
    return streams;
}

// Adds Compressed entries for objects that object streams list and the scan
// did not find; the first stream (in file order) to list a number wins.
std::vector<XrefMap::Item> add_compressed_objects(const Document& document,
                                                  const std::vector<std::uint32_t>& object_streams,
                                                  std::vector<XrefMap::Item> items) {
    std::unordered_set<std::uint32_t> present;
    present.reserve(items.size());
    for (const XrefMap::Item& item : items) present.insert(item.number);
    for (std::uint32_t stream : object_streams) {
        auto index = load_object_stream_index(document, stream);
        if (!index) continue;
        const auto& entries = (*index)->entries;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            std::uint32_t number = entries[k].first;
            if (number == 0 || !present.insert(number).second) continue;
            items.push_back(XrefMap::Item::of(
                number, XrefEntry::compressed(stream, static_cast<std::uint32_t>(k))));
        }
    }
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.number < b.number; });
    return items;
}

bool root_loads_as_dictionary(const Document& document, const Dictionary& trailer) {
    auto root = trailer_root_ref(trailer);
    if (!root) return false;
    auto object = load_object(document, root->number);
    return object && (*object)->as_dict();
}

// A trailer whose /Encrypt leads to a dictionary.
bool names_encryption(const Document& document, const Dictionary& trailer) {
    const Object* encrypt = dict_get(trailer, "Encrypt");
    if (!encrypt) return false;
    SharedObject value = resolve_object(document, *encrypt);
    return value->as_dict() || value->as_stream();
}

using TrailerTest = bool (*)(const Document&, const Dictionary&);

// The last "trailer" dictionary in the file that passes `test`. The
// occurrences are tried from the end, and the work spent parsing them is
// bounded by the file size, so a file made of nested "trailer" strings
// cannot make this quadratic.
std::optional<Dictionary> find_trailer(const Document& document, TrailerTest test) {
    constexpr std::string_view kTrailer = "trailer";
    const FileSpan file = document_file(document);
    if (file.size() < kTrailer.size()) return std::nullopt;
    std::uint64_t budget = 8 * static_cast<std::uint64_t>(file.size()) + 1048576;
    for (std::size_t p = file.size() - kTrailer.size() + 1; p-- > 0;) {
        if (file[p] != 't' || !std::equal(kTrailer.begin(), kTrailer.end(), file.begin() + p)) {
            continue;
        }
        std::size_t start = p + kTrailer.size();
        Lexer lexer{file, start};
        auto value = parse_object(lexer, 0);
        if (value && value->as_dict() && test(document, *value->as_dict())) {
            return std::move(*value->as_dict());
        }
        std::uint64_t spent = lexer.pos - start + 1;
        if (spent >= budget) break;
        budget -= spent;
    }
    return std::nullopt;
}

// A file whose cross-reference streams are damaged has no "trailer"; the
// dictionary of its last cross-reference stream that passes `test` still
// holds /Root, /Info, /ID and /Encrypt. It is read as the file has it, never
// decrypted.
std::optional<Dictionary> xref_stream_trailer(const Document& document,
                                              const std::vector<std::uint32_t>& xref_streams,
                                              TrailerTest test) {
    for (auto it = xref_streams.rbegin(); it != xref_streams.rend(); ++it) {
        auto entry = document_xref_entry(document, *it);
        if (!entry || entry->kind != XrefEntry::Kind::InUse) continue;
        auto parsed =
            parse_indirect_object(document_file(document), entry->offset, document.file_bytes, {});
        if (!parsed || !parsed->value.as_stream()) continue;
        Dictionary trailer = std::move(parsed->value.as_stream()->dict);
        for (std::string_view key : {"Type", "W", "Index", "Filter", "DecodeParms", "Length"}) {
            dict_remove(trailer, key);
        }
        if (test(document, trailer)) return trailer;
    }
    return std::nullopt;
}

std::optional<Dictionary> choose_trailer(const Document& document,
                                         const std::vector<std::uint32_t>& xref_streams,
                                         TrailerTest test) {
    if (auto trailer = find_trailer(document, test)) return trailer;
    return xref_stream_trailer(document, xref_streams, test);
}

PdfResult<Dictionary> trailer_for_first_catalog(const Document& document) {
    for (std::uint32_t n : xref_object_numbers(*document.xref_index, document_file(document))) {
        auto object = load_object(document, n);
        if (!object || !(*object)->as_dict()) continue;
        if (dict_get_name(*(*object)->as_dict(), "Type") != "Catalog") continue;
        Dictionary trailer;
        dict_set(trailer, "Root", Object(Reference{n, object_generation(document, n)}));
        return trailer;
    }
    return std::unexpected(PdfError::syntax("no document catalog found", 0));
}

}  // namespace

PdfResult<void> rebuild_cross_reference(Document& document, std::vector<std::string>& warnings,
                                        const EncryptionOpener& open_encryption) {
    const std::vector<ScannedHeader> headers = scan_headers(document_file(document));
    if (headers.empty()) return std::unexpected(PdfError::syntax("no objects found", 0));
    std::vector<std::uint64_t> offsets;
    offsets.reserve(headers.size());
    for (const ScannedHeader& header : headers) offsets.push_back(header.offset);
    // Each object's parse then ends where the next header starts, so damaged
    // objects cannot each read to the end of the file.
    document.memos->header_index.set_repaired_headers(std::move(offsets));
    std::vector<XrefMap::Item> items = index_headers(headers);
    install(document, items);
    const SpecialStreams streams = classify_objects(document, headers);
    if (!document.security && open_encryption) {
        // Encrypted object streams can only be read once the handler is open.
        auto trailer = choose_trailer(document, streams.xref_streams, names_encryption);
        if (trailer) {
            // The handler reads the file identifier from the trailer.
            document.trailer = std::move(*trailer);
            Object encrypt = *dict_get(document.trailer, "Encrypt");
            auto opened = open_encryption(document, encrypt);
            if (!opened) return std::unexpected(std::move(opened.error()));
        }
    }
    items = add_compressed_objects(document, streams.object_streams, std::move(items));
    const std::size_t count = items.size();
    install(document, std::move(items));

    std::optional<Dictionary> trailer =
        choose_trailer(document, streams.xref_streams, root_loads_as_dictionary);
    if (!trailer) {
        auto made = trailer_for_first_catalog(document);
        if (!made) return std::unexpected(std::move(made.error()));
        trailer = std::move(*made);
    }
    dict_remove(*trailer, "Prev");
    dict_remove(*trailer, "XRefStm");
    document.trailer = std::move(*trailer);
    document.xref_sections = std::make_shared<const std::vector<XrefSectionInfo>>();
    warnings.push_back(fmt::format("rebuilt cross-reference index from {} object headers", count));
    return {};
}

}  // namespace ts::cos
