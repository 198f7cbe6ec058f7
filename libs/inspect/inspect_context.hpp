#pragma once
// The context of one inspection: the source, the page list and index, the
// named destinations, and the bounds every later walk keeps to. Readers
// never fail loudly: what cannot be read gives none or an empty list, and
// nothing is reported.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "inspect/inspect_source.hpp"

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
    std::uint64_t text_bytes = 268'435'456;
};

using PageIndex = std::unordered_map<ObjectId, std::size_t, ObjectIdHash>;

class InspectContext {
  public:
    InspectContext(InspectSource& source, InspectLimits limits);

    InspectSource& source() const { return *source_; }
    fz_context* fz() const { return source_->context(); }
    const InspectLimits& limits() const { return limits_; }

    // Every page object in page order.
    std::vector<ObjectId> page_ids;
    // Page object to 0-based index; the last position of a repeated id wins.
    PageIndex page_index;
    // Raw key bytes of the /Names /Dests tree to the value (unresolved); the
    // first key met wins.
    std::unordered_map<std::string, ObjectView> named_destinations;

    // Annotation to the first page whose /Annots lists it; built on first use.
    const PageIndex& widget_page_index();

    WalkBudget new_walk() const { return WalkBudget(limits_.walk_elements); }
    // Takes `bytes` of the inspection's text budget; false, taking nothing,
    // when too little is left.
    bool take_text(std::size_t bytes);

  private:
    InspectSource* source_;
    InspectLimits limits_;
    std::uint64_t text_left_;
    std::optional<PageIndex> widget_page_index_;
};

// Each id to its position; a later position overwrites an earlier one.
PageIndex index_pages(const std::vector<ObjectId>& page_ids);

InspectContext build_inspect_context(InspectSource& source, InspectLimits limits = {});

// Every page's /Annots references mapped to the first page listing them.
PageIndex build_widget_page_index(InspectContext& context);

}  // namespace ts::inspect
