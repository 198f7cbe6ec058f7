// Finding the document-timestamp dictionaries of a file, and keeping the
// result while only dictionaries change.
#include <algorithm>
#include <atomic>
#include <optional>

#include "base/cancel_scope.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/snapshot.hpp"
#include "cos/stored_entries.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::sign {

namespace {

bool is_timestamp_with_range(const cos::Object& object) {
    const cos::Dictionary* dict = dictionary_of(object);
    return dict && is_document_timestamp_dict(*dict) && cos::dict_contains(*dict, "ByteRange");
}

bool listed_present(const cos::Document& document, std::uint32_t number) {
    const std::optional<cos::XrefEntry> entry = cos::document_xref_entry(document, number);
    return entry && entry->kind != cos::XrefEntry::Kind::Free;
}

// None unless every number is a plain dictionary or absent in both the saved
// and the current version.
std::optional<std::vector<cos::Reference>> rescan_timestamp_objects(
    const cos::Document& document, const std::vector<std::uint32_t>& numbers,
    std::atomic<std::uint64_t>& loads) {
    // Nothing changed finds nothing, without copying the saved version.
    if (numbers.empty()) return std::vector<cos::Reference>{};
    cos::OriginalObjectsWalk saved = cos::original_objects_walk(document, numbers);
    for (std::uint32_t n : saved.numbers) {
        loads.fetch_add(1, std::memory_order_relaxed);
        const auto object = cos::load_object_trimming_cache(saved.copy, n);
        if (!object) return std::nullopt;
        if ((*object)->as_dict()) continue;
        if (!(*object)->is_null() || listed_present(saved.copy.document, n)) return std::nullopt;
    }
    cos::DocumentCopy current = cos::clone_document(document);
    std::vector<cos::Reference> found;
    for (std::uint32_t n : numbers) {
        loads.fetch_add(1, std::memory_order_relaxed);
        const auto object = cos::load_object_trimming_cache(current, n);
        if (!object) return std::nullopt;
        if ((*object)->is_null()) continue;
        if (!(*object)->as_dict()) return std::nullopt;
        if (is_timestamp_with_range(**object)) {
            found.push_back({n, cos::object_generation(document, n)});
        }
    }
    return found;
}

struct FullSearch {
    std::vector<cos::Reference> found;
    bool complete = true;
};

FullSearch full_search(const cos::Document& document, std::atomic<std::uint64_t>& loads) {
    FullSearch search;
    // The working copy is made for the first object to be built: a file
    // whose objects were all read already, or show no /SubFilter, needs none.
    std::optional<cos::DocumentCopy> copy;
    for (std::uint32_t n : cos::object_numbers(document)) {
        // A cancelled open drops the result; an unfinished search is never kept.
        if (base::cancel_requested()) {
            search.complete = false;
            break;
        }
        // One already read is judged as it is; an unread one whose stored
        // bytes show no /SubFilter, which every timestamp dictionary has, is
        // neither built nor cached.
        cos::SharedObject object = cos::cached_unchanged(document, n);
        if (!object && cos::stored_entries(document, n).lacks_key("SubFilter")) continue;
        loads.fetch_add(1, std::memory_order_relaxed);
        if (!object) {
            if (!copy) copy = cos::clone_document(document);
            auto loaded = cos::load_object_trimming_cache(*copy, n);
            if (!loaded) {
                search.complete = false;
                continue;
            }
            object = std::move(*loaded);
        }
        if (is_timestamp_with_range(*object)) {
            search.found.push_back({n, cos::object_generation(document, n)});
        }
    }
    return search;
}

}  // namespace

bool is_document_timestamp_dict(const cos::Dictionary& dictionary) {
    // The search asks this of every object: /SubFilter first, since most
    // objects have none and then /Type need not be looked up.
    if (cos::dict_get_name(dictionary, "SubFilter") != "ETSI.RFC3161") return false;
    const auto type = cos::dict_get_name(dictionary, "Type");
    return type == "Sig" || type == "DocTimeStamp";
}

std::vector<cos::Reference> find_document_timestamps(const cos::Document& document,
                                                     SignatureValidationCache& cache) {
    std::vector<cos::Reference> result;
    with_timestamp_scan(cache, [&](std::optional<TimestampScan>& scan) {
        const std::weak_ptr<const cos::Bytes> identity = document.file_bytes;
        const std::vector<std::uint32_t> changed = cos::changed_object_numbers(document);
        const bool usable = document.warnings->empty() && !document.xref_sections->empty() &&
                            !document.security_changed && changed.size() <= kMaxScanObjects;
        const bool same_file = scan && !scan->file_identity.owner_before(identity) &&
                               !identity.owner_before(scan->file_identity);
        if (usable && same_file) {
            std::vector<std::uint32_t> merged;
            std::ranges::set_union(scan->changed_numbers, changed, std::back_inserter(merged));
            if (auto rescanned =
                    rescan_timestamp_objects(document, merged, cache.timestamp_search_loads)) {
                result = std::move(*rescanned);
                for (const cos::Reference& kept : scan->timestamp_refs) {
                    if (!std::ranges::binary_search(merged, kept.number)) result.push_back(kept);
                }
                std::ranges::sort(result, {}, &cos::Reference::number);
                scan = TimestampScan{changed, result, identity};
                return;
            }
        }
        scan.reset();
        FullSearch search = full_search(document, cache.timestamp_search_loads);
        result = std::move(search.found);
        if (usable && search.complete && result.size() <= kMaxScanObjects &&
            rescan_timestamp_objects(document, changed, cache.timestamp_search_loads)) {
            scan = TimestampScan{changed, result, identity};
        }
    });
    return result;
}

}  // namespace ts::sign
