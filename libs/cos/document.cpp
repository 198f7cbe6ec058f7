/*
 * Keeps the objects of an open document: it lays the changes made since the open over what the
 * file's index lists, hands out numbers for new objects and makes copies for long walks. Lookups
 * try changed_objects before the index or the cache, so a changed or deleted number hides what the
 * file holds under it. Additions pass through allocate_object_number, and streams that are stored
 * are first cut free of larger buffers. Copies share their immutable parts and replace a shared
 * pointer instead of writing through it.
 */
#include "cos/document.hpp"

#include <algorithm>

#include "cos/dangling_references.hpp"

namespace ts::cos {

namespace {

constexpr std::uint32_t kLastUsableNumber = 4294967294u;

// Stays at 4294967295 instead of wrapping to 0; allocate_object_number takes that value as the
// sign to search from 1 again.
std::uint32_t next_after(std::uint32_t n) { return n == 4294967295u ? n : n + 1; }

bool number_in_use(const Document& document, std::uint32_t n) {
    // A deletion is a change too, so a deleted number counts as in use and is not given to a new
    // object.
    return document.changed_objects.contains(n) || document_xref_entry(document, n).has_value();
}

SharedObject share(Object object) { return std::make_shared<const Object>(std::move(object)); }

// A stream whose data is part of a larger buffer other than the file.
bool is_slice(const Document& document, const Stream& stream) {
    if (!stream.data || stream.data == document.file_bytes) return false;
    // A range whose end lies before its start counts as empty, which makes it a slice of any
    // buffer that is not empty.
    const std::size_t range = stream.end >= stream.start ? stream.end - stream.start : 0;
    return range < stream.data->size();
}

}  // namespace

std::optional<XrefEntry> document_xref_entry(const Document& document, std::uint32_t number) {
    return document.xref_rows->entry(document.xref_index, document_file(document), number);
}

std::uint16_t object_generation(const Document& document, std::uint32_t number) {
    if (auto it = document.changed_objects.find(number); it != document.changed_objects.end()) {
        return it->second.generation;
    }
    auto entry = document_xref_entry(document, number);
    // Objects in object streams have generation 0 by the PDF standard, so a compressed entry falls
    // through to the last return.
    if (entry && entry->kind != XrefEntry::Kind::Compressed) return entry->generation;
    return 0;
}

// Merges two ascending lists, the index and the changes, in one pass. With 1, 2 and 4 listed, 3
// set and 4 deleted, the result is 1, 2, 3.
std::vector<std::uint32_t> object_numbers(const Document& document) {
    std::vector<std::uint32_t> listed =
        document.xref_rows->object_numbers(document.xref_index, document_file(document));
    std::vector<std::uint32_t> numbers;
    numbers.reserve(listed.size() + document.changed_objects.size());
    auto change = document.changed_objects.begin();
    const auto changes_end = document.changed_objects.end();
    for (std::uint32_t n : listed) {
        for (; change != changes_end && change->first < n; ++change) {
            if (change->second.kind == ChangedEntry::Kind::Set) numbers.push_back(change->first);
        }
        // The number is both listed and changed: the change decides, and it is stepped over so
        // that the number cannot appear twice.
        if (change != changes_end && change->first == n) {
            if (change->second.kind == ChangedEntry::Kind::Set) numbers.push_back(n);
            ++change;
        } else {
            numbers.push_back(n);
        }
    }
    // Changes above the last listed number are still to come, such as objects added since the
    // open.
    for (; change != changes_end; ++change) {
        if (change->second.kind == ChangedEntry::Kind::Set) numbers.push_back(change->first);
    }
    return numbers;
}

std::vector<std::uint32_t> changed_object_numbers(const Document& document) {
    std::vector<std::uint32_t> numbers;
    numbers.reserve(document.changed_objects.size());
    for (const auto& [number, entry] : document.changed_objects) numbers.push_back(number);
    return numbers;
}

// Searches upward from the hint next_number, going round to 1 after kLastUsableNumber. Nothing is
// reserved: until the caller stores an object under the number, a search that starts from 1 can
// return it again.
std::uint32_t allocate_object_number(Document& document) {
    if (!document.dangling_references) {
        document.dangling_references = document.memos->dangling.numbers_for(document);
    }
    const std::vector<std::uint32_t>& dangling = *document.dangling_references;
    auto taken = [&](std::uint32_t n) {
        return number_in_use(document, n) ||
               std::binary_search(dangling.begin(), dangling.end(), n);
    };
    std::uint32_t n = document.next_number;
    if (n == 0 || n == 4294967295u) n = 1;
    while (taken(n)) n = n == kLastUsableNumber ? 1 : n + 1;
    // The hint never moves back. Once it stands at 4294967295 it stays there, and each later
    // allocation looks for the lowest free number from 1.
    document.next_number = std::max(document.next_number, next_after(n));
    return n;
}

std::uint32_t add_object(Document& document, Object value) {
    std::uint32_t n = allocate_object_number(document);
    Object compact = compact_stream_data(document, std::move(value));
    document.changed_objects[n] = ChangedEntry::set(0, share(std::move(compact)));
    return n;
}

std::uint32_t add_object(Document& document, SharedObject value) {
    // The shared object is immutable, so a slice is cloned before its data is replaced; other
    // holders keep the stream they had.
    if (const Stream* stream = value->as_stream(); stream && is_slice(document, *stream)) {
        value = share(compact_stream_data(document, clone_object(*value)));
    }
    std::uint32_t n = allocate_object_number(document);
    document.changed_objects[n] = ChangedEntry::set(0, std::move(value));
    return n;
}

std::uint32_t add_object(Document& document, Dictionary value) {
    return add_object(document, Object(std::move(value)));
}

void set_object(Document& document, std::uint32_t number, std::uint16_t generation, Object value) {
    Object compact = compact_stream_data(document, std::move(value));
    document.changed_objects[number] = ChangedEntry::set(generation, share(std::move(compact)));
    // Keeps the hint above every number set here; a number below it leaves the hint alone.
    if (number >= document.next_number) document.next_number = next_after(number);
}

void set_object(Document& document, std::uint32_t number, std::uint16_t generation,
                Dictionary value) {
    set_object(document, number, generation, Object(std::move(value)));
}

// Keeps a small stream from holding a large buffer in memory. Bytes 10 to 20 of a 100-byte buffer
// become bytes 0 to 10 of a new 10-byte one.
Object compact_stream_data(const Document& document, Object object) {
    Stream* stream = object.as_stream();
    if (!stream || !is_slice(document, *stream)) return object;
    auto raw = stream->raw_bytes();
    stream->data = share_bytes(Bytes(raw.begin(), raw.end()));
    stream->start = 0;
    stream->end = raw.size();
    return object;
}

void push_warning(Document& document, std::string text) {
    // Copies of the document may share the list, so a longer one is built and swapped in.
    auto warnings = std::make_shared<std::vector<std::string>>(*document.warnings);
    warnings->push_back(std::move(text));
    document.warnings = std::move(warnings);
}

Document copy_document(const Document& document) { return document; }

DocumentCopy clone_document(const Document& document) {
    // The third member keeps the cache of the source document; the next lines give the copy empty
    // ones, so the walk cannot fill or trim the source's.
    DocumentCopy copy{copy_document(document), 0, document.object_cache};
    copy.document.object_cache = std::make_shared<ObjectCache>();
    copy.document.object_stream_cache = std::make_shared<ObjectStreamCache>();
    return copy;
}

SharedObject cached_unchanged(const Document& document, std::uint32_t number) {
    // The cache may still hold what the file had under a number that was changed later, so changes
    // are ruled out first.
    if (document.changed_objects.contains(number)) return nullptr;
    return document.object_cache->find(number);
}

namespace {

// The unchanged object as the copied document had already read it, if it had.
SharedObject cached_in_original(const DocumentCopy& copy, std::uint32_t number) {
    if (!copy.original_cache || copy.document.changed_objects.contains(number)) return nullptr;
    return copy.original_cache->find(number);
}

}  // namespace

PdfResult<SharedObject> load_object_trimming_cache(DocumentCopy& copy, std::uint32_t number) {
    // A hit here returns before any trimming, as the copy's own caches have not grown.
    if (SharedObject cached = cached_in_original(copy, number)) return cached;
    auto result = load_object(copy.document, number);
    std::optional<std::uint32_t> keep;
    // For an object inside an object stream, the trim is told which stream it came from.
    if (auto entry = document_xref_entry(copy.document, number);
        entry && entry->kind == XrefEntry::Kind::Compressed) {
        keep = entry->stream;
    }
    copy.document.object_stream_cache->trim_for_walk(copy.stream_cache_seen, keep);
    // The result shares ownership of its object, so it stays valid even if the trim drops the
    // cache's entry.
    copy.document.object_cache->trim_for_walk();
    return result;
}

SharedObject get_object_trimming_cache(DocumentCopy& copy, std::uint32_t number) {
    auto result = load_object_trimming_cache(copy, number);
    return result ? *result : share(Object());
}

}  // namespace ts::cos
