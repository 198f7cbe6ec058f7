/*
 * Tells whether a document is still in a recorded state, finds where its revisions end and reads
 * its bytes again. A snapshot lists its changes in ascending number order, the order of the
 * document's map, so comparisons can walk the two side by side. Recording another document's
 * changes first compares through clones and then writes to the target. The reopening functions
 * hand the loader credentials drawn from the open document's security handler and trailer.
 */
#include "cos/snapshot.hpp"

#include <algorithm>
#include <string_view>

#include "cos/open.hpp"
#include "cos/parser.hpp"
#include "cos/saturating.hpp"

namespace ts::cos {

namespace {

constexpr std::string_view kEndOfFile = "%%EOF";

// The highest generation stays put: 65535 gives 65535, since adding one and casting would wrap to
// 0. Otherwise 0 gives 1.
std::uint16_t next_generation(std::uint16_t generation) {
    return generation == 65535 ? generation : static_cast<std::uint16_t>(generation + 1);
}

// Objects are compared as the stored handles, not by content, so an equal object stored anew
// counts as another entry.
bool same_entry(const ChangedEntry& a, const ChangedEntry& b) {
    return a.kind == b.kind && a.generation == b.generation && a.object == b.object;
}

bool same_changes(const std::vector<std::pair<std::uint32_t, ChangedEntry>>& a,
                  const std::map<std::uint32_t, ChangedEntry>& b) {
    // Passing both end iterators makes a difference in length a mismatch instead of a read past
    // the shorter range. Pairing by position works because both sides ascend by number.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && same_entry(x.second, y.second);
    });
}

bool same_identity(const DocumentSnapshot& snapshot, const Document& document) {
    // Two owners that neither order before the other share one control block. This needs no lock,
    // so it still answers after the identity has expired.
    return !snapshot.identity.owner_before(document.identity) &&
           !document.identity.owner_before(snapshot.identity);
}

// The position just past "%%EOF" and up to two line-end bytes, searching
// from `start`.
std::optional<std::uint64_t> revision_end(FileSpan file, std::uint64_t start) {
    // `start` must not lie past the end of the file, or this unsigned subtraction would wrap and
    // let the search go ahead; revision_ends clamps it first.
    if (file.size() - start < kEndOfFile.size()) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    std::size_t found = text.find(kEndOfFile, static_cast<std::size_t>(start));
    if (found == std::string_view::npos) return std::nullopt;
    std::size_t end = found + kEndOfFile.size();
    // Takes any two line-end bytes, so "\n\n" is passed over like "\r\n", while the last byte of
    // "\r\n\n" is left out.
    for (int i = 0; i < 2 && end < file.size() && (file[end] == '\r' || file[end] == '\n'); ++i) {
        ++end;
    }
    return end;
}

// A failed parse counts as no match. The generation found there is not compared, just the number.
bool header_at(const Document& document, std::uint32_t number, std::uint64_t offset) {
    const FileSpan file = document_file(document);
    if (offset > file.size()) return false;
    auto parsed =
        parse_indirect_object(file, static_cast<std::size_t>(offset), document.file_bytes, {});
    return parsed && parsed->number == number;
}

// The first /ID element's bytes when it is a direct String (empty too).
std::string first_id_bytes(const Dictionary& trailer) {
    const Object* id = dict_get(trailer, "ID");
    const Array* array = id ? id->as_array() : nullptr;
    if (!array || array->empty() || !array->front().as_string()) return {};
    return array->front().as_string()->bytes;
}

// The identifier is taken from the trailer as it stands now, so a changed /ID also changes what a
// later reopening presents.
OpenCredentials reopen_credentials(const Document& document) {
    return document.security
               ? OpenCredentials::reuse(first_id_bytes(document.trailer), document.security)
               : OpenCredentials::password();
}

}  // namespace

DocumentSnapshot snapshot_state(const Document& document) {
    return DocumentSnapshot{document.trailer,
                            document.identity,
                            {document.changed_objects.begin(), document.changed_objects.end()}};
}

// The identity test runs first, so another document is turned away before its trailer or changes
// are compared.
bool same_as_snapshot(const DocumentSnapshot& snapshot, const Document& document) {
    return same_identity(snapshot, document) &&
           dictionaries_equal(snapshot.trailer, document.trailer) &&
           same_changes(snapshot.changed_objects, document.changed_objects);
}

// Merges two ascending lists. With changes 3, 5, 9 in the snapshot and 3 (stored anew), 5, 7 in
// the document, 3 is reported as different, 5 is passed over, 7 is new and 9 is left for the last
// loop, giving 3, 7, 9.
std::optional<ChangesSince> changes_since(const DocumentSnapshot& snapshot,
                                          const Document& document) {
    if (!same_identity(snapshot, document) ||
        !dictionaries_equal(snapshot.trailer, document.trailer))
        return std::nullopt;
    ChangesSince result{{}, {document.trailer, document.identity, {}}};
    result.now.changed_objects.reserve(document.changed_objects.size());
    auto then = snapshot.changed_objects.begin();
    const auto then_end = snapshot.changed_objects.end();
    for (const auto& entry : document.changed_objects) {
        result.now.changed_objects.push_back(entry);
        // Numbers passed over here were changed at the snapshot but no longer are, which is a
        // difference too.
        for (; then != then_end && then->first < entry.first; ++then)
            result.numbers.push_back(then->first);
        if (then != then_end && then->first == entry.first) {
            if (!same_entry(then->second, entry.second)) result.numbers.push_back(entry.first);
            ++then;
        } else {
            result.numbers.push_back(entry.first);
        }
    }
    for (; then != then_end; ++then) result.numbers.push_back(then->first);
    return result;
}

std::vector<std::uint64_t> revision_ends(const Document& document) {
    const FileSpan file = document_file(document);
    std::vector<std::uint64_t> ends;
    for (const XrefSectionInfo& section : *document.xref_sections) {
        // A negative offset becomes 0; cast directly, -1 would turn into a huge position.
        const auto offset = static_cast<std::uint64_t>(std::max<std::int64_t>(section.offset, 0));
        const std::uint64_t header = section.read_relative_to_header ? document.header_offset : 0;
        // The sum saturates instead of wrapping back into the file, and the clamp meets
        // revision_end's precondition. An offset past the end becomes the file size, where no
        // marker fits.
        const std::uint64_t start =
            std::min<std::uint64_t>(saturating_add(offset, header), file.size());
        auto end = revision_end(file, start);
        // Keeps the list strictly ascending: candidates 400, 900, 700, 900 leave 400, 900.
        if (end && (ends.empty() || ends.back() < *end)) ends.push_back(*end);
    }
    return ends;
}

// With objects 1, 2, 3 here and 1, an altered 3 and a new 4 in `other`, 3 and 4 are set and 2 is
// deleted. Both number lists must be ascending for the binary search.
PdfResult<void> record_changes_from(Document& document, const Document& other) {
    const std::vector<std::uint32_t> mine = object_numbers(document);
    const std::vector<std::uint32_t> theirs = object_numbers(other);
    auto listed = [](const std::vector<std::uint32_t>& numbers, std::uint32_t n) {
        return std::binary_search(numbers.begin(), numbers.end(), n);
    };

    DocumentCopy mine_copy = clone_document(document);
    DocumentCopy theirs_copy = clone_document(other);
    std::vector<std::uint32_t> changed;
    for (std::uint32_t n : theirs) {
        // A new number or another generation settles the matter without loading either object.
        bool differs =
            !listed(mine, n) || object_generation(document, n) != object_generation(other, n);
        if (!differs) {
            auto a = load_object_trimming_cache(mine_copy, n);
            if (!a) return std::unexpected(a.error());
            auto b = load_object_trimming_cache(theirs_copy, n);
            if (!b) return std::unexpected(b.error());
            differs = !objects_equal(**a, **b);
        }
        if (differs) changed.push_back(n);
    }

    for (std::uint32_t n : mine) {
        if (listed(theirs, n)) continue;
        document.changed_objects[n] =
            ChangedEntry::deleted(next_generation(object_generation(document, n)));
    }
    DocumentCopy fresh = clone_document(other);
    for (std::uint32_t n : changed) {
        auto object = load_object_trimming_cache(fresh, n);
        if (!object) return std::unexpected(object.error());
        // Setting with other's generation also records an object whose value is equal and whose
        // generation alone differs.
        set_object(document, n, object_generation(other, n), clone_object(**object));
    }
    document.trailer = other.trailer;
    return {};
}

OriginalObjectsWalk original_objects_walk(const Document& document,
                                          std::vector<std::uint32_t> numbers) {
    DocumentCopy copy = clone_document(document);
    // Clearing the clone's changes makes its lookups go to the file's index, while `document`
    // keeps its own.
    copy.document.changed_objects.clear();
    return OriginalObjectsWalk{std::move(copy), std::move(numbers)};
}

PdfResult<Document> reopen_with_bytes(const Document& document, SharedBytes bytes) {
    return load_document(std::move(bytes), reopen_credentials(document), document.decode_limit);
}

PdfResult<Document> reopen_file_prefix(const Document& document, std::size_t length) {
    // The limit is the span this document covers, not all of its shared bytes, so a document
    // opened from a prefix can't reach past that prefix.
    return reopen_shared_prefix(document, document.file_bytes,
                                std::min(length, document_file(document).size()));
}

PdfResult<Document> reopen_shared_prefix(const Document& document, SharedBytes bytes,
                                         std::size_t length) {
    // Read before the call, because arguments are evaluated in no fixed order and `bytes` may
    // already have been moved from.
    const std::size_t size = bytes->size();
    return load_document_prefix(std::move(bytes), std::min(length, size),
                                reopen_credentials(document), document.decode_limit);
}

bool object_header_matches(const Document& document, std::uint32_t number) {
    auto entry = document_xref_entry(document, number);
    if (!entry || entry->kind == XrefEntry::Kind::Free) return true;
    if (entry->kind == XrefEntry::Kind::InUse) {
        if (header_at(document, number, entry->offset)) return true;
        // Some files count offsets from their header. With the header at 300, an entry of 15 is
        // tried at 15 and then at 315.
        return document.header_offset != 0 &&
               header_at(document, number, saturating_add(entry->offset, document.header_offset));
    }
    auto index = load_object_stream_index(document, entry->stream);
    if (!index) return false;
    const auto& entries = (*index)->entries;
    // The index comes from the file, so it is checked against the stream's list before use; the
    // number at that position must then be the one asked for.
    return entry->index < entries.size() && entries[entry->index].first == number;
}

}  // namespace ts::cos
