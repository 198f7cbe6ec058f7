/*
 * Drops entries from page /XObject dictionaries when their names turn up in no scanned stream. A
 * walk from the trailer first counts the references to each object; the counts show which resource
 * dictionaries belong to one page alone, and those supply the candidate names. The decoded streams
 * are then searched for these names. Owners are edited last, so a scan that gives up or is
 * cancelled leaves the document as it was. The names found are pooled for the whole document: a
 * name mentioned for one page is kept on the others too.
 */
#include "optimize/unused_xobjects.hpp"

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/hex.hpp"
#include "cos/parser.hpp"
#include "cos/stream.hpp"
#include "optimize/object_lookup.hpp"
#include "organize/dictionary_like.hpp"

namespace ts::optimize {
namespace {

// How a value reached in the walk may be read: 0 only as an image (or other
// non-content data), otherwise possibly as content.
struct WalkItem {
    // Borrowed: points into the trailer or into an object that `holders` in count_references keeps
    // alive.
    const cos::Object* object;
    std::uint8_t flag;
};

// Flag of a dictionary value, from the flag of its dictionary and its key. 1 marks an /XObject
// dictionary, whose entries then get 0 whatever they are called: with /XObject << /Im1 10 0 R >>
// under flag 2, the inner dictionary gets 1 and object 10 gets 0. The parent is tested first
// because the keys in such a dictionary are resource names and carry no meaning of their own.
std::uint8_t value_flag(std::uint8_t parent, std::string_view key) {
    if (parent == 1) return 0;
    if (key == "XObject") return 1;
    if (key == "Mask" || key == "Image" || key == "Thumb" || key == "SMask") return 0;
    return 2;
}

void push_parts(std::vector<WalkItem>& stack, const cos::Object& object, std::uint8_t flag) {
    if (const cos::Array* array = object.as_array()) {
        // Elements keep the flag of their array, so the streams in a /Contents array still count
        // as content.
        for (const cos::Object& element : *array) stack.push_back({&element, flag});
    } else if (const cos::Dictionary* dict = dictionary_of(object)) {
        for (const cos::DictEntry& entry : dict->entries) {
            stack.push_back({&entry.value, value_flag(flag, entry.key)});
        }
    }
}

struct Reachability {
    // References met in the walk, by object number with the generation left out; a missing number
    // was not reached.
    std::unordered_map<std::uint32_t, std::uint64_t> counts;
    // Numbers that at least one reference reached with a nonzero flag. judge_stream does not pass
    // over an image codec stream listed here.
    std::unordered_set<std::uint32_t> content_positions;

    std::uint64_t count(std::uint32_t number) const {
        const auto it = counts.find(number);
        return it == counts.end() ? 0 : it->second;
    }
};

// Every object is loaded once, on its first reference; `holders` keeps the
// loaded objects alive while their parts wait on the stack.
Reachability count_references(const cos::Document& document) {
    Reachability reach;
    std::vector<cos::SharedObject> holders;
    std::vector<WalkItem> stack;
    // The walk starts with flag 2, so whatever hangs off the trailer counts as possible content
    // until a key says otherwise.
    for (const cos::DictEntry& entry : document.trailer.entries) stack.push_back({&entry.value, 2});
    while (!stack.empty()) {
        const WalkItem item = stack.back();
        stack.pop_back();
        const cos::Reference* ref = item.object->as_ref();
        if (!ref) {
            push_parts(stack, *item.object, item.flag);
            continue;
        }
        // Must come before the early exit below: an image met first under /XObject and later as
        // /Contents is still marked on the second visit.
        if (item.flag != 0) reach.content_positions.insert(ref->number);
        // A repeated reference is counted, but the object is not walked again. This also ends
        // cycles such as /Parent leading back up the page tree.
        if (reach.counts[ref->number]++ != 0) continue;
        holders.push_back(cos::get_object(document, ref->number));
        push_parts(stack, *holders.back(), item.flag);
    }
    return reach;
}

// Which object has to be rewritten to edit the names: the /XObject dictionary itself, a resources
// object holding it directly, or a page holding both directly.
enum class Mode : std::uint8_t { XObjectObject = 0, ResourcesObject = 1, PageObject = 2 };

struct OwnerRecord {
    Mode mode;
    cos::Reference owner;
    // Candidate names without duplicates; unused ones among them are removed.
    std::vector<std::string> names;
};

// The dictionary of an object referenced exactly once; `holder` keeps it.
const cos::Dictionary* owned_alone(const cos::Document& document, const Reachability& reach,
                                   const cos::Reference& ref, cos::SharedObject& holder) {
    // The count covers the whole document. If pages 3 and 4 both name object 7 as /Resources, its
    // count is 2 and it is refused, since an edit for one page would change the other.
    if (reach.count(ref.number) != 1) return nullptr;
    holder = cos::get_object(document, ref.number);
    return dictionary_of(*holder);
}

std::vector<std::string> candidate_names(const cos::Document& document,
                                         const cos::Dictionary& xobjects) {
    std::vector<std::string> names;
    // The views borrow the keys of `xobjects`, which outlives this set.
    std::unordered_set<std::string_view> listed;
    for (const cos::DictEntry& entry : xobjects.entries) {
        const cos::SharedObject value = cos::resolve_object(document, entry.value);
        const cos::Stream* stream = value->as_stream();
        // Entries that are not image or form streams do not become candidates and therefore stay
        // in the dictionary.
        if (!stream) continue;
        if (!first_name_is(stream->dict, "Subtype", "Image") &&
            !first_name_is(stream->dict, "Subtype", "Form")) {
            continue;
        }
        if (listed.insert(entry.key).second) names.push_back(entry.key);
    }
    return names;
}

std::optional<OwnerRecord> owner_record(const cos::Document& document, const Reachability& reach,
                                        cos::Reference page_id) {
    const cos::SharedObject page = cos::get_object(document, page_id.number);
    const cos::Dictionary* page_dict = dictionary_of(*page);
    // Only a leaf of the page tree qualifies; a node with /Kids could pass its resources down to
    // several pages.
    if (!page_dict || page_dict->empty() || !first_name_is(*page_dict, "Type", "Page") ||
        cos::dict_contains(*page_dict, "Kids")) {
        return std::nullopt;
    }
    const cos::Object* resources_value = cos::dict_get(*page_dict, "Resources");
    // Inherited resources are not looked up, so a page without its own /Resources yields no
    // record.
    if (!resources_value) return std::nullopt;
    OwnerRecord record{Mode::PageObject, page_id, {}};
    cos::SharedObject resources_holder;
    const cos::Dictionary* resources = nullptr;
    if (const cos::Reference* ref = resources_value->as_ref()) {
        resources = owned_alone(document, reach, *ref, resources_holder);
        // The record follows the innermost reference. With /Resources 7 0 R on the page and
        // /XObject 8 0 R in object 7, it names object 7 here and object 8 further down. Both must
        // be referenced once, otherwise no record results.
        record = {Mode::ResourcesObject, id_of(document, ref->number), {}};
    } else {
        resources = resources_value->as_dict();
    }
    if (!resources) return std::nullopt;
    const cos::Object* xobjects_value = cos::dict_get(*resources, "XObject");
    if (!xobjects_value) return std::nullopt;
    cos::SharedObject xobjects_holder;
    const cos::Dictionary* xobjects = xobjects_value->as_dict();
    if (const cos::Reference* ref = xobjects_value->as_ref()) {
        xobjects = owned_alone(document, reach, *ref, xobjects_holder);
        record = {Mode::XObjectObject, id_of(document, ref->number), {}};
    }
    if (!xobjects) return std::nullopt;
    record.names = candidate_names(document, *xobjects);
    return record;
}

std::vector<OwnerRecord> owner_records(const cos::Document& document, const Reachability& reach,
                                       std::span<const cos::Reference> pages) {
    std::vector<OwnerRecord> records;
    std::set<std::tuple<Mode, cos::Reference>> seen;
    for (const cos::Reference& page : pages) {
        auto record = owner_record(document, reach, page);
        // A page listed twice in `pages` gives the same mode and owner again; the second record is
        // dropped so that its entries are not counted as removed twice.
        if (!record || !seen.emplace(record->mode, record->owner).second) continue;
        if (!record->names.empty()) records.push_back(std::move(*record));
    }
    return records;
}

bool is_image_codec(std::string_view name) {
    return name == "DCT" || name == "CCF" || name == "DCTDecode" || name == "JPXDecode" ||
           name == "JBIG2Decode" || name == "CCITTFaxDecode";
}

// Accepts null, or a dictionary whose values are direct integers; an empty dictionary passes too.
// A reference or a name as a value fails.
bool integer_parameters(const cos::Object& parameters) {
    if (parameters.is_null()) return true;
    const cos::Dictionary* dict = parameters.as_dict();
    if (!dict) return false;
    return std::all_of(dict->entries.begin(), dict->entries.end(),
                       [](const cos::DictEntry& entry) { return entry.value.as_int(); });
}

// Checks that the parameters match the number of filters. One filter takes a bare dictionary, null
// or an array of one. Two filters need an array of two, such as [null << /Predictor 12 >>].
// Parameters without a filter do not fit.
bool parameters_fit(const cos::Object& parameters, std::size_t filters) {
    if (filters == 0) return false;
    if (filters == 1 && integer_parameters(parameters)) return true;
    const cos::Array* array = parameters.as_array();
    return array && array->size() == filters &&
           std::all_of(array->begin(), array->end(), integer_parameters);
}

// The stream's filter names; none when /Filter is neither a name nor an
// array of names.
std::optional<std::vector<std::string_view>> filter_names(const cos::Dictionary& dict) {
    const cos::Object* filter = cos::dict_get(dict, "Filter");
    std::vector<std::string_view> names;
    // No /Filter gives an empty list, meaning plain data, which differs from the nullopt returned
    // for a malformed one.
    if (!filter) return names;
    if (const cos::Name* name = filter->as_name()) {
        names.push_back(name->bytes);
        return names;
    }
    const cos::Array* array = filter->as_array();
    if (!array) return std::nullopt;
    for (const cos::Object& element : *array) {
        const cos::Name* name = element.as_name();
        if (!name) return std::nullopt;
        names.push_back(name->bytes);
    }
    return names;
}

// PassOver skips one stream and goes on. GiveUp ends the whole pass, because an unread stream
// might mention a candidate.
enum class StreamVerdict { Scan, PassOver, GiveUp };

struct ScanContext {
    const Reachability& reach;
    bool encrypted = false;
    bool metadata_clear = false;
};

// Decides from the dictionary alone, before any decoding. The order matters: /Crypt anywhere in
// the filter list gives up before an image codec in the same list can lead to PassOver.
StreamVerdict judge_stream(const ScanContext& context, std::uint32_t number,
                           const cos::Stream& stream) {
    const cos::Dictionary& dict = stream.dict;
    if (context.encrypted && first_name_is(dict, "Type", "XRef")) return StreamVerdict::GiveUp;
    if (context.metadata_clear && first_name_is(dict, "Type", "Metadata")) {
        return StreamVerdict::GiveUp;
    }
    if (cos::dict_contains(dict, "F") || cos::dict_contains(dict, "DP")) {
        return StreamVerdict::GiveUp;
    }
    const cos::Object* filter = cos::dict_get(dict, "Filter");
    const cos::Object* parameters = cos::dict_get(dict, "DecodeParms");
    if ((filter && filter->as_ref()) || (parameters && parameters->as_ref())) {
        return StreamVerdict::GiveUp;
    }
    const auto names = filter_names(dict);
    if (!names) return StreamVerdict::GiveUp;
    for (std::string_view name : *names) {
        if (name == "Crypt") return StreamVerdict::GiveUp;
    }
    for (std::string_view name : *names) {
        if (!is_image_codec(name)) continue;
        // An image codec is passed over only if the stream says it is an image and no route
        // reached it as possible content. An image reached solely through an /XObject entry
        // qualifies; the same stream used as /Contents does not.
        const bool image_only = first_name_is(dict, "Subtype", "Image") &&
                                !context.reach.content_positions.contains(number);
        return image_only ? StreamVerdict::PassOver : StreamVerdict::GiveUp;
    }
    if (parameters && !parameters_fit(*parameters, names->size())) return StreamVerdict::GiveUp;
    return StreamVerdict::Scan;
}

ScanContext scan_context(const cos::Document& document, const Reachability& reach) {
    // Holds a reference to `reach`, which must outlive the context.
    ScanContext context{reach};
    const cos::Object* encrypt = cos::dict_get(document.trailer, "Encrypt");
    if (!encrypt) return context;
    context.encrypted = true;
    const cos::SharedObject dict_object = cos::resolve_object(document, *encrypt);
    if (const cos::Dictionary* dict = dictionary_of(*dict_object)) {
        const cos::Object* flag = cos::dict_get(*dict, "EncryptMetadata");
        // Set only by an explicit false; a missing or non-boolean /EncryptMetadata leaves it
        // unset.
        context.metadata_clear = flag && flag->as_bool() && !*flag->as_bool();
    }
    return context;
}

enum class ScanOutcome { Done, GaveUp };

OptimizeResult<ScanOutcome> scan_reachable_streams(
    const cos::Document& document, const Reachability& reach,
    const std::unordered_set<std::string>& candidates, std::size_t longest,
    const OptimizeProgressFn& progress, std::unordered_set<std::string>& used) {
    const ScanContext context = scan_context(document, reach);
    std::vector<std::uint32_t> numbers;
    numbers.reserve(reach.counts.size());
    for (const auto& [number, count] : reach.counts) numbers.push_back(number);
    // The map has no fixed order, and the early exit below makes the result depend on which
    // streams come first. Sorting makes it repeatable.
    std::sort(numbers.begin(), numbers.end());
    std::uint64_t total = 0;
    std::uint64_t next_mark = kXObjectScanReportStep;
    for (std::uint32_t number : numbers) {
        // `used` holds nothing but candidates, so equal sizes mean that each one was found.
        // Without candidates this is true at once and no stream is decoded.
        if (used.size() == candidates.size()) return ScanOutcome::Done;
        const cos::SharedObject object = cos::get_object(document, number);
        const cos::Stream* stream = object->as_stream();
        if (!stream) continue;
        const StreamVerdict verdict = judge_stream(context, number, *stream);
        if (verdict == StreamVerdict::GiveUp) return ScanOutcome::GaveUp;
        if (verdict == StreamVerdict::PassOver) continue;
        const auto decoded = cos::decode_stream_strict(*stream);
        if (!decoded) return ScanOutcome::GaveUp;
        total += decoded->size();
        // The limit applies to the decoded sizes added up, and a total of exactly the limit still
        // passes.
        if (total > kXObjectScanLimit) return ScanOutcome::GaveUp;
        if (total >= next_mark) {
            if (!progress(CleaningUpProgress{})) {
                return std::unexpected(OptimizeError::Cancelled{});
            }
            // Counts from the current total, not from the old mark, so one large stream causes a
            // single report: after 65 MiB the next mark is 129 MiB, not 128.
            next_mark = total + kXObjectScanReportStep;
        }
        scan_names(*decoded, candidates, longest, used);
    }
    return ScanOutcome::Done;
}

void remove_names(cos::Dictionary* dict, const std::vector<std::string>& names) {
    if (!dict) return;
    for (const std::string& name : names) cos::dict_remove(*dict, name);
}

// Null when the key is missing or its value is not a direct dictionary; remove_names accepts that
// null.
cos::Dictionary* direct_dict(cos::Dictionary& dict, std::string_view key) {
    cos::Object* value = cos::dict_get_mut(dict, key);
    return value ? value->as_dict() : nullptr;
}

OptimizeResult<std::uint64_t> remove_from_owner(cos::Document& document, const OwnerRecord& record,
                                                const std::unordered_set<std::string>& used) {
    std::vector<std::string> unused;
    for (const std::string& name : record.names) {
        if (!used.contains(name)) unused.push_back(name);
    }
    // Returning before the copy keeps an owner with nothing to remove out of the document's
    // changed objects.
    if (unused.empty()) return 0;
    // The edit is made on a clone, which then replaces the object under its own number and
    // generation.
    cos::Object copy = cos::clone_object(*cos::get_object(document, record.owner.number));
    cos::Dictionary* dict = dictionary_of(copy);
    if (!dict) return std::unexpected(OptimizeError(cos::PdfError::not_dictionary(record.owner)));
    switch (record.mode) {
        case Mode::XObjectObject:
            remove_names(dict, unused);
            break;
        case Mode::ResourcesObject:
            remove_names(direct_dict(*dict, "XObject"), unused);
            break;
        case Mode::PageObject:
            if (cos::Dictionary* resources = direct_dict(*dict, "Resources")) {
                remove_names(direct_dict(*resources, "XObject"), unused);
            }
            break;
    }
    cos::set_object(document, record.owner.number, record.owner.generation, std::move(copy));
    return unused.size();
}

}  // namespace

void scan_names(std::span<const std::uint8_t> data,
                const std::unordered_set<std::string>& candidates, std::size_t longest,
                std::unordered_set<std::string>& used) {
    const std::uint8_t* const begin = data.data();
    const std::size_t size = data.size();
    std::string name;
    std::size_t i = 0;
    while (i < size) {
        // Any slash counts, even inside a string or binary data. A chance match can only keep an
        // entry, not remove one.
        const void* slash = std::memchr(begin + i, '/', size - i);
        if (!slash) return;
        i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(slash) - begin) + 1;
        name.clear();
        bool too_long = false;
        while (i < size && cos::is_pdf_regular(begin[i])) {
            std::uint8_t byte = begin[i];
            // Both digits must lie inside the data. "#31" gives 3 * 16 + 1 = 49, the byte "1";
            // otherwise "#" stands for itself and the bytes after it are read singly.
            const int high = byte == '#' && i + 2 < size ? base::hex_value(begin[i + 1]) : -1;
            const int low = high >= 0 ? base::hex_value(begin[i + 2]) : -1;
            if (low >= 0) {
                byte = static_cast<std::uint8_t>(high * 16 + low);
                i += 3;
            } else {
                ++i;
            }
            // The rest of an overlong name is still consumed up to its delimiter, but no longer
            // stored. With `longest` 3, "Im10" is dropped at the "0" and is not mistaken for
            // "Im1".
            if (too_long) continue;
            if (name.size() == longest) {
                too_long = true;
            } else {
                name.push_back(static_cast<char>(byte));
            }
        }
        if (!too_long && candidates.contains(name)) used.insert(name);
    }
}

OptimizeResult<std::uint64_t> remove_unused_xobjects(cos::Document& document,
                                                     std::span<const cos::Reference> pages,
                                                     const OptimizeProgressFn& progress) {
    const Reachability reach = count_references(document);
    const std::vector<OwnerRecord> records = owner_records(document, reach, pages);
    std::unordered_set<std::string> candidates;
    std::size_t longest = 0;
    for (const OwnerRecord& record : records) {
        for (const std::string& name : record.names) {
            candidates.insert(name);
            // Bounds the names that scan_names stores; a smaller value would make it miss the
            // longest candidates, and their entries would then be removed.
            longest = std::max(longest, name.size());
        }
    }
    std::unordered_set<std::string> used;
    auto scanned = scan_reachable_streams(document, reach, candidates, longest, progress, used);
    if (!scanned) return std::unexpected(scanned.error());
    // Giving up is reported as zero removals, not as an error.
    if (*scanned == ScanOutcome::GaveUp) return 0;
    std::uint64_t removed = 0;
    for (const OwnerRecord& record : records) {
        auto count = remove_from_owner(document, record, used);
        if (!count) return std::unexpected(count.error());
        removed += *count;
    }
    return removed;
}

}  // namespace ts::optimize
