// Reading objects: the changes first, then the cache, then the file.
#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "cos/crypt_object.hpp"
#include "cos/document.hpp"
#include "cos/filter_entries.hpp"
#include "cos/header_offset.hpp"
#include "cos/parser.hpp"
#include "cos/read_log.hpp"
#include "cos/resolve_in_place.hpp"
#include "cos/saturating.hpp"
#include "cos/stream.hpp"

namespace ts::cos {

namespace {

// Nested loads of one thread (a stream's indirect /Length loads another
// object) stop at this depth, which also ends reference cycles.
constexpr std::size_t kMaxNestedLoads = 32;

// The object numbers this thread is loading right now, outermost first, and
// the /Length values resolved during the outermost load.
thread_local std::vector<std::uint32_t> loading_stack;
thread_local std::unordered_map<std::uint32_t, std::optional<std::int64_t>> length_memo;

class LoadingFrame {
  public:
    explicit LoadingFrame(std::uint32_t number) { loading_stack.push_back(number); }
    ~LoadingFrame() {
        loading_stack.pop_back();
        if (loading_stack.empty()) length_memo.clear();
    }
    LoadingFrame(const LoadingFrame&) = delete;
    LoadingFrame& operator=(const LoadingFrame&) = delete;
};

bool is_loading(std::uint32_t number) {
    return std::find(loading_stack.begin(), loading_stack.end(), number) != loading_stack.end();
}

SharedObject null_object() { return std::make_shared<const Object>(); }

std::optional<std::int64_t> resolve_stream_length(const Document& document, std::uint32_t number) {
    if (auto it = length_memo.find(number); it != length_memo.end()) return it->second;
    std::optional<std::int64_t> length;
    if (auto loaded = load_object(document, number)) {
        if (auto value = object_to_int(**loaded)) length = value;
    }
    length_memo[number] = length;
    return length;
}

// Decrypts the object's strings and stream in place, when the file is encrypted.
void decrypt_if_needed(const Document& document, IndirectObject& parsed) {
    if (document.security && document.encrypt_object != parsed.number) {
        parsed.value =
            crypt_object(parsed.value, *document.security, parsed.number, parsed.generation, true);
    }
}

// Parses the object at `offset` (none past the end of the file) once: an
// offset that failed before (with or without a /Length resolver, which never
// turns a failure into a success) is not parsed again.
PdfResult<IndirectObject> parse_file_object(const Document& document, std::uint64_t offset,
                                            const LengthResolver& resolver) {
    ObjectHeaderIndex& headers = document.memos->header_index;
    const FileSpan file = document_file(document);
    const bool readable = offset <= file.size() && !headers.known_failure(offset);
    PdfResult<IndirectObject> parsed =
        readable
            ? parse_indirect_object(file, static_cast<std::size_t>(offset), document.file_bytes,
                                    resolver, headers.bounds_at(offset))
            : PdfResult<IndirectObject>(std::unexpected(PdfError::syntax("", offset)));
    if (readable && !parsed) headers.mark_failure(offset);
    return parsed;
}

// Objects travel up from here in one result each, built where it is returned
// rather than moved from wrapper to wrapper; every failure of a file read
// reads as the object missing.
PdfResult<IndirectObject> read_object_at(const Document& document, std::uint32_t number,
                                         std::uint64_t offset) {
    LengthResolver resolver = [&document](std::uint32_t n, std::uint16_t) {
        return resolve_stream_length(document, n);
    };
    PdfResult<IndirectObject> parsed = parse_file_object(document, offset, resolver);
    if (parsed && parsed->number != number) {
        parsed = std::unexpected(PdfError::missing_object(number));
    }
    if (parsed) decrypt_if_needed(document, *parsed);
    return parsed;
}

// The last header of the object in the file that parses; indirect /Length
// values are not resolved here.
PdfResult<IndirectObject> find_object_by_scanning(const Document& document, std::uint32_t number) {
    const FileSpan file = document_file(document);
    ObjectHeaderIndex& headers = document.memos->header_index;
    PdfResult<IndirectObject> found = std::unexpected(PdfError::missing_object(number));
    auto offsets = headers.offsets_of(file, number);
    if (offsets.empty() || headers.known_unreadable(number)) return found;
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) {
        found = parse_file_object(document, *it, {});
        if (found && found->number == number) {
            decrypt_if_needed(document, *found);
            return found;
        }
    }
    headers.mark_unreadable(number);
    return std::unexpected(PdfError::missing_object(number));
}

PdfResult<IndirectObject> read_in_use(const Document& document, std::uint32_t number,
                                      std::uint64_t offset) {
    const std::uint64_t header = document.header_offset;
    const std::uint64_t from_header = saturating_add(offset, header);
    const bool header_first = reads_from_header_first(document_file(document), offset, header);
    PdfResult<IndirectObject> object =
        read_object_at(document, number, header_first ? from_header : offset);
    if (!object && header != 0) {
        object = read_object_at(document, number, header_first ? offset : from_header);
    }
    if (object) return object;
    // MuPDF holds an object it cannot read where the table lists it as null
    // (or repairs the file): a value found at another header is ours alone.
    object = find_object_by_scanning(document, number);
    if (object) object->lenient = true;
    return object;
}

PdfResult<IndirectObject> read_compressed(const Document& document, std::uint32_t number,
                                          const XrefEntry& entry) {
    auto index = load_object_stream_index(document, entry.stream);
    if (!index) return std::unexpected(std::move(index.error()));
    const auto& entries = (*index)->entries;
    const std::pair<std::uint32_t, std::uint64_t>* found = nullptr;
    if (entry.index < entries.size() && entries[entry.index].first == number) {
        found = &entries[entry.index];
    } else if (auto position = (*index)->first_position_of(number)) {
        found = &entries[*position];
    }
    if (!found) return std::unexpected(PdfError::missing_object(number));
    const Bytes& decoded = *(*index)->decoded;
    Lexer lexer{decoded,
                static_cast<std::size_t>(std::min<std::uint64_t>(found->second, decoded.size()))};
    PdfResult<Object> value = parse_object(lexer, 0);
    if (!value) return std::unexpected(std::move(value.error()));
    return IndirectObject{number, 0, std::move(*value), lexer.lenient};
}

// The object as the cross-reference index lists it: null when it lists it
// as free or not at all.
PdfResult<IndirectObject> read_listed(const Document& document, std::uint32_t number) {
    const std::optional<XrefEntry> entry = document_xref_entry(document, number);
    if (entry && entry->kind == XrefEntry::Kind::InUse) {
        return read_in_use(document, number, entry->offset);
    }
    if (entry && entry->kind == XrefEntry::Kind::Compressed) {
        return read_compressed(document, number, *entry);
    }
    return IndirectObject{number, 0, Object(), false};
}

// /N and /First: an Integer or integral Real; anything else counts as 0.
std::int64_t count_value(const Dictionary& dict, std::string_view key) {
    const Object* value = dict_get(dict, key);
    return value ? object_to_int(*value).value_or(0) : 0;
}

PdfResult<ObjectStreamIndex> read_object_stream(const Document& document, const Stream& stream) {
    std::int64_t n = std::clamp<std::int64_t>(count_value(stream.dict, "N"), 0, 1'000'000);
    auto first =
        static_cast<std::uint64_t>(std::max<std::int64_t>(count_value(stream.dict, "First"), 0));
    auto decoded = decode_stream(stream, static_cast<std::size_t>(document.decode_limit));
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    ObjectStreamIndex index;
    index.decoded = share_bytes(std::move(*decoded));
    Lexer lexer{*index.decoded, 0};
    for (std::int64_t i = 0; i < n; ++i) {
        auto number = parse_object(lexer, 0);
        if (!number || !number->as_int()) break;
        auto offset = parse_object(lexer, 0);
        if (!offset || !offset->as_int()) break;
        auto object_number =
            static_cast<std::uint32_t>(std::max<std::int64_t>(*number->as_int(), 0));
        auto relative = static_cast<std::uint64_t>(std::max<std::int64_t>(*offset->as_int(), 0));
        index.entries.emplace_back(object_number, first + relative);
    }
    index.entries.shrink_to_fit();
    index_entries_by_number(index);
    return index;
}

}  // namespace

PdfResult<SharedObject> load_object(const Document& document, std::uint32_t number) {
    ObjectReadLog::note(number);
    if (auto it = document.changed_objects.find(number); it != document.changed_objects.end()) {
        if (it->second.kind == ChangedEntry::Kind::Set) return it->second.object;
        return null_object();
    }
    if (auto cached = document.object_cache->find(number)) return cached;
    if (loading_stack.size() >= kMaxNestedLoads || is_loading(number)) {
        return std::unexpected(
            PdfError::syntax(fmt::format("reference cycle while loading object {}", number), 0));
    }
    LoadingFrame frame(number);

    PdfResult<IndirectObject> object = read_listed(document, number);
    if (!object) return std::unexpected(std::move(object.error()));
    // Marked before the object is cached, where other threads may find it.
    if (object->lenient) document.memos->lenient_reads.record(number);
    Object& value = object->value;
    if (Stream* stream = value.as_stream()) resolve_filter_entries(document, *stream);
    std::uint64_t size = estimated_size(value, document.file_bytes.get());
    auto shared = std::make_shared<const Object>(std::move(value));
    document.object_cache->insert(number, shared, size);
    return shared;
}

bool read_leniently(const Document& document, std::uint32_t number) {
    return document.memos->lenient_reads.contains(number) &&
           !document.changed_objects.contains(number);
}

SharedObject get_object(const Document& document, std::uint32_t number) {
    auto loaded = load_object(document, number);
    return loaded ? *loaded : null_object();
}

SharedObject resolve_object(const Document& document, const Object& object) {
    if (const Reference* ref = object.as_ref()) return get_object(document, ref->number);
    return std::make_shared<const Object>(clone_object(object));
}

const Object& resolve_in_place(const Document& document, const Object& object, SharedObject& held) {
    const Reference* ref = object.as_ref();
    if (!ref) return object;
    held = get_object(document, ref->number);
    return *held;
}

std::optional<Dictionary> resolve_dict(const Document& document, const Object& object) {
    // A direct value is copied once, not first into a shared object.
    const SharedObject resolved = object.as_ref() ? resolve_object(document, object) : nullptr;
    const Object& value = resolved ? *resolved : object;
    if (const Dictionary* dict = value.as_dict()) return *dict;
    if (const Stream* stream = value.as_stream()) return stream->dict;
    return std::nullopt;
}

std::optional<Reference> trailer_root_ref(const Dictionary& trailer) {
    const Object* root = dict_get(trailer, "Root");
    if (root && root->as_ref()) return *root->as_ref();
    return std::nullopt;
}

std::string dict_string_bytes(const Document& document, const Dictionary& dict,
                              std::string_view key) {
    const Object* value = dict_get(dict, key);
    if (!value) return {};
    SharedObject resolved = resolve_object(document, *value);
    const PdfString* string = resolved->as_string();
    return string ? string->bytes : std::string();
}

PdfResult<SharedObjectStreamIndex> load_object_stream_index(const Document& document,
                                                            std::uint32_t stream_number) {
    if (auto cached = document.object_stream_cache->find(stream_number)) return cached;
    SharedObject found;
    if (auto loaded = load_object(document, stream_number); loaded && (*loaded)->as_stream()) {
        found = *loaded;
    } else {
        auto entry = document_xref_entry(document, stream_number);
        bool changed = document.changed_objects.contains(stream_number);
        if (!changed && !(entry && entry->kind == XrefEntry::Kind::Free)) {
            if (auto scanned = find_object_by_scanning(document, stream_number)) {
                found = std::make_shared<const Object>(std::move(scanned->value));
            }
        }
    }
    if (!found || !found->as_stream()) {
        return std::unexpected(PdfError::missing_object(stream_number));
    }
    auto index = read_object_stream(document, *found->as_stream());
    if (!index) return std::unexpected(std::move(index.error()));
    auto shared = std::make_shared<const ObjectStreamIndex>(std::move(*index));
    document.object_stream_cache->insert(stream_number, shared);
    return shared;
}

}  // namespace ts::cos
