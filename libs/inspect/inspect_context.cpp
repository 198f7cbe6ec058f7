/*
 * Keeps what the readers of one document share: the page list with its index, the remaining text
 * allowance, and tables built on first use. build_inspect_context fills page_ids before anything
 * else, since the page index and the page entries are both made from it. The widget index in turn
 * draws on the page entries, so asking for it may trigger both steps. Text and stream lengths
 * spend the same allowance, which is never refilled.
 */
#include "inspect/inspect_context.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "inspect/name_trees.hpp"
#include "inspect/object_readers.hpp"
#include "inspect/stream_bytes.hpp"

namespace ts::inspect {

// Only a pointer to the source is kept, so the source has to outlive the context.
InspectContext::InspectContext(InspectSource& source, InspectLimits limits)
    : source_(&source), limits_(limits), text_left_(limits.text_bytes) {}

std::optional<std::string_view> InspectContext::text_bytes(ObjectView object) {
    std::string_view bytes;
    if (object.kind == ObjectKind::String) {
        bytes = string_bytes(fz(), object);
    } else if (object.kind == ObjectKind::Name) {
        bytes = name_bytes(fz(), object);
    } else {
        return std::nullopt;
    }
    // A string that does not fit is refused whole and costs nothing. With 4 MiB left, one of 10
    // MiB gets no result, while a later one of 1 MiB is still returned and leaves 3 MiB.
    if (bytes.size() > text_left_) return std::nullopt;
    text_left_ -= bytes.size();
    return bytes;
}

std::optional<std::uint64_t> InspectContext::stored_length(ObjectView stream) {
    if (stream.kind != ObjectKind::Stream) return std::nullopt;
    const ObjectId id = reference_id(fz(), stream);
    // A stream asked for again gets the first answer and spends no more of the allowance.
    if (const auto known = stored_lengths_.find(id); known != stored_lengths_.end())
        return known->second;
    const CountedLength counted = stored_stream_length(fz(), stream, text_left_);
    // The subtraction is unsigned: without the minimum, a count above what is left would wrap to a
    // huge allowance.
    text_left_ -= std::min(counted.read, text_left_);
    stored_lengths_.emplace(id, counted.length);
    return counted.length;
}

const NamedDestinations& InspectContext::named_destinations() {
    // An empty result is stored too, so a document without destinations is not searched again.
    if (!named_destinations_) named_destinations_ = collect_document_destinations(*this);
    return *named_destinations_;
}

const std::vector<PageEntries>& InspectContext::page_entries() {
    if (!page_entries_) page_entries_ = read_page_entries(source(), page_ids);
    return *page_entries_;
}

// Replaces the stored entries, so page_entries() no longer reads the source. They must be in page
// order, because build_widget_page_index uses their position as the page index; an index built
// earlier is not rebuilt.
void InspectContext::take_page_entries(std::vector<PageEntries> entries) {
    page_entries_ = std::move(entries);
}

const AnnotationPages& InspectContext::widget_page_index() {
    if (!widget_page_index_) widget_page_index_ = build_widget_page_index(*this);
    return *widget_page_index_;
}

std::size_t PageIndex::at(ObjectId id) const {
    const std::size_t* index = find(id);
    if (!index) throw std::out_of_range("no page of that id");
    return *index;
}

void PageIndex::assign(ObjectId id, std::size_t index) {
    // Most ids are new: one look-up.
    if (!table_.try_emplace(id.number, id.generation, index))
        *table_.find(id.number, id.generation) = index;
}

PageIndex index_pages(const std::vector<ObjectId>& page_ids) {
    PageIndex index;
    // A later position overwrites an earlier one: for the ids A, B, A, the index of A is 2.
    for (std::size_t i = 0; i < page_ids.size(); ++i) index.assign(page_ids[i], i);
    return index;
}

InspectContext build_inspect_context(InspectSource& source, InspectLimits limits) {
    InspectContext context(source, limits);
    context.page_ids = source.page_ids();
    context.page_index = index_pages(context.page_ids);
    return context;
}

NamedDestinations collect_document_destinations(InspectContext& context) {
    NamedDestinations destinations;
    const SourceResult<ObjectView> catalog = context.source().catalog();
    if (!catalog) return destinations;
    const std::optional<ObjectView> names = dict_entry(context, *catalog, "Names");
    const std::optional<ObjectView> names_dict =
        names ? object_dictionary(context, *names) : std::nullopt;
    if (!names_dict) return destinations;
    const std::optional<ObjectView> dests = dict_entry(context, *names_dict, "Dests");
    const std::optional<ObjectView> root =
        dests ? object_dictionary(context, *dests) : std::nullopt;
    if (!root) return destinations;
    VisitedNodes visited;
    WalkBudget budget = context.new_walk();
    collect_named_destinations(context, *root, visited, 0, destinations, budget);
    return destinations;
}

AnnotationPages build_widget_page_index(InspectContext& context) {
    fz_context* ctx = context.fz();
    AnnotationPages index;
    WalkBudget budget = context.new_walk();
    // The first page listing an annotation wins, so an /Annots array that
    // several pages share adds nothing after its first page.
    std::unordered_set<const void*> walked;
    const std::vector<PageEntries>& pages = context.page_entries();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::optional<ObjectView>& annots = pages[i].annots;
        if (!annots) continue;
        // Resolved first, so that pages referring to the same array are compared by the array
        // itself.
        const ObjectView array = resolve_or_self(context, *annots);
        if (!walked.insert(identity(array)).second) continue;
        for (std::size_t j = 0, n = array_length(ctx, array); j < n; ++j) {
            // When the budget runs out, the pages indexed so far are still returned.
            if (!budget.take()) return index;
            const ObjectView element = array_element(ctx, array, j);
            // Direct annotations have no id to be looked up by, but they still use up the budget.
            if (element.kind == ObjectKind::Reference)
                index.try_emplace(reference_id(ctx, element), i);
        }
    }
    return index;
}

}  // namespace ts::inspect
