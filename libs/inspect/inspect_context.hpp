#pragma once
// The context of one inspection: the source, the page list and index, the
// named destinations, and the bounds every later walk keeps to. Readers
// never fail loudly: what cannot be read gives none or an empty list, and
// nothing is reported.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/id_table.hpp"
#include "inspect/inspect_source.hpp"
#include "inspect/page_entries.hpp"

namespace ts::inspect {

// Bounds against hostile graphs: an array shared by reference multiplies the
// records of every node or page that shares it, and one shared string may be
// read into every record.
struct InspectLimits {
    // Array elements one walk examines; then it ends as if its arrays ended.
    std::uint64_t walk_elements = 2'097'152;
    // Records one summary list grows to.
    std::size_t list_cap = 131'072;
    // Bytes of text read per inspection; past them text readers give none.
    // The engine may hold two summaries at once while it refreshes one.
    std::uint64_t text_bytes = 67'108'864;
};

// Page object to 0-based index. Readers look it up once or more per page,
// so it is an id table (a look-up reads one slot) rather than a hash map.
class PageIndex {
  public:
    const std::size_t* find(ObjectId id) const { return table_.find(id.number, id.generation); }
    // The index of a page object; std::out_of_range for any other id.
    std::size_t at(ObjectId id) const;
    // Sets the index of an id that has none; true when set.
    bool emplace(ObjectId id, std::size_t index) {
        return table_.try_emplace(id.number, id.generation, index);
    }
    // Sets the index of an id, over any it had.
    void assign(ObjectId id, std::size_t index);

  private:
    base::IdTable<std::size_t> table_;
};
// Annotation to the page listing it.
using AnnotationPages = std::unordered_map<ObjectId, std::size_t, ObjectIdHash>;
using NamedDestinations = std::unordered_map<std::string, ObjectView>;

class InspectContext {
  public:
    InspectContext(InspectSource& source, InspectLimits limits);

    InspectSource& source() const { return *source_; }
    fz_context* fz() const { return source_->context(); }
    const InspectLimits& limits() const { return limits_; }

    // Every page object in page order.
    std::vector<ObjectId> page_ids;
    // The last position of a repeated id wins.
    PageIndex page_index;
    // Raw key bytes of the /Names /Dests tree to the value (unresolved); the
    // first key met wins. Built on first use: a file whose links and
    // bookmarks name no destination never pays for a large tree.
    const NamedDestinations& named_destinations();

    // The entries of each page of page_ids, by index; read on first use, so
    // page_ids are set before.
    const std::vector<PageEntries>& page_entries();
    // Entries already read for every page of page_ids, by index, as
    // read_page_entries reads them: page_entries then reads none.
    void take_page_entries(std::vector<PageEntries> entries);

    // Annotation to the first page whose /Annots lists it; built on first use.
    const AnnotationPages& widget_page_index();

    WalkBudget new_walk() const { return WalkBudget(limits_.walk_elements); }

    // The one way readers get at the bytes of a String or Name they keep,
    // decode or look up: charged to the inspection's text budget, so one
    // long string shared by many objects is read a bounded number of times.
    // None for other kinds and once the budget cannot hold the bytes.
    std::optional<std::string_view> text_bytes(ObjectView object);
    // The length of a stream's stored bytes, counted once per stream object
    // and charged to the text budget as it is read; none when the data
    // cannot be read or the budget runs out first.
    std::optional<std::uint64_t> stored_length(ObjectView stream);

  private:
    InspectSource* source_;
    InspectLimits limits_;
    std::uint64_t text_left_;
    std::optional<NamedDestinations> named_destinations_;
    std::optional<std::vector<PageEntries>> page_entries_;
    std::optional<AnnotationPages> widget_page_index_;
    std::unordered_map<ObjectId, std::optional<std::uint64_t>, ObjectIdHash> stored_lengths_;
};

// Each id to its position; a later position overwrites an earlier one.
PageIndex index_pages(const std::vector<ObjectId>& page_ids);

InspectContext build_inspect_context(InspectSource& source, InspectLimits limits = {});

// The /Names /Dests tree as named_destinations holds it.
NamedDestinations collect_document_destinations(InspectContext& context);

// Every page's /Annots references mapped to the first page listing them.
AnnotationPages build_widget_page_index(InspectContext& context);

}  // namespace ts::inspect
