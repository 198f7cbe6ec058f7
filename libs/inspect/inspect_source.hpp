#pragma once
// The one interface the inspector reads PDF objects through, over either of
// two readers: LayerSource (the object layer's document, converted into
// MuPDF objects on first use) and ReaderSource (MuPDF's own object layer).
// Everything handed out is borrowed from the source and lives as long as it.
// A source serves one thread at a time.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "inspect/object_id.hpp"
#include "inspect/object_view.hpp"
#include "inspect/source_error.hpp"
#include "inspect/walk_budget.hpp"

namespace ts::inspect {

template <class T>
using SourceResult = std::expected<T, SourceError>;

// The result of following references: the id of the last reference followed
// (none when the argument was no Reference) and the final object.
struct Dereferenced {
    std::optional<ObjectId> id;
    ObjectView object;
};

// Font resource name (raw name bytes) to font dictionary.
using FontMap = std::map<std::string, ObjectView>;

// At most this many references are followed in one chain; the 128th fails.
inline constexpr int kReferenceHops = 127;
// The page-tree walk pushes at most this many entries: an honest tree pushes
// once per node, but /Kids shared by many nodes would push quadratically.
inline constexpr std::uint64_t kPageTreePushes = 16'777'216;

class InspectSource {
  public:
    virtual ~InspectSource() = default;

    // The MuPDF context every view of this source is read with.
    virtual fz_context* context() const = 0;

    virtual ObjectView trailer() = 0;
    virtual SourceResult<ObjectView> object_by_id(ObjectId id) = 0;
    virtual bool is_encrypted() = 0;
    virtual SourceResult<Dereferenced> dereference(ObjectView object) = 0;
    virtual SourceResult<ObjectView> dictionary_by_id(ObjectId id) = 0;
    SourceResult<ObjectView> catalog();
    // Every page object in page order; empty when nothing can be read.
    std::vector<ObjectId> page_ids();
    // The page's fonts, its own /Resources and those inherited along /Parent;
    // a name defined nearer the page wins. With a budget, each font entry
    // examined takes one unit, and the fonts end when it is spent.
    SourceResult<FontMap> page_font_dictionaries(ObjectId page, WalkBudget* budget = nullptr);

    // The three steps of page_font_dictionaries: the resource dictionaries
    // from the page up its /Parent chain (nearest first), their /Font
    // dictionaries, and the map of those fonts. The first two fill a list
    // they clear first, so that a walk over every page reuses one.
    SourceResult<void> page_resources(ObjectId page, std::vector<ObjectView>& resources);
    // The same from the page's /Resources and /Parent entries, read already.
    // With `chain`, the walk above a page whose /Parent names the node the
    // chain starts at is taken from it when it does not pass the page, and
    // each walk read in full is kept in it: pages mostly share a parent.
    struct ParentChain {
        std::optional<ObjectId> top;
        std::vector<ObjectView> resources;
        std::vector<std::uint64_t> nodes;
    };
    SourceResult<void> page_resources(ObjectId page, const std::optional<ObjectView>& own,
                                      const std::optional<ObjectView>& parent,
                                      std::vector<ObjectView>& resources,
                                      ParentChain* chain = nullptr);
    void font_dictionaries(const std::vector<ObjectView>& resources,
                           std::vector<ObjectView>& fonts);
    FontMap font_map(const std::vector<ObjectView>& font_dictionaries, WalkBudget* budget);

    // The dictionary of a Stream view (a Dictionary is given as it is);
    // none for other kinds or when the stream's object cannot be read.
    virtual std::optional<ObjectView> stream_dictionary(ObjectView stream) = 0;
};

}  // namespace ts::inspect
