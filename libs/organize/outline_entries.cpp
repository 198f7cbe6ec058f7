/*
 * Lists one window of a document's bookmarks, each with its path, title, open state and the page
 * and view it leads to. An OutlineWalker steps through the outline in reading order; the first
 * skip items are dropped, the next limit items become entries, and one further step tells whether
 * more follow. Pages are indexed and destinations resolved only after the skip, so an offset past
 * the end costs no more than the walk. Destinations reads the name tree at the first named lookup
 * and keeps it for the rest of the listing. The walk is guarded against loops by a set of visited
 * references, name resolution by a depth limit.
 */
#include "organize/outline_entries.hpp"

#include <cmath>
#include <unordered_map>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

// Both limits are inclusive: resolve() works at depths 0 to 8, and name tree nodes are read at
// depths 0 to 32.
constexpr std::uint8_t kMaxResolveDepth = 8;
constexpr std::uint64_t kMaxDestinationTreeDepth = 32;

// Depth-first over the outline; each reference is taken at most once.
class OutlineWalker {
  public:
    struct Item {
        cos::Reference reference;
        cos::SharedObject object;
        OutlinePath path;
    };

    // The root counts as visited from the start, so an item that links back to it is not listed. A
    // root that is no dictionary leaves an empty first level, and next() ends at once. The
    // document is held by reference and must outlive the walker.
    OutlineWalker(const cos::Document& document, cos::Reference root, std::uint64_t depth_limit)
        : document_(document), visited_{root}, depth_limit_(depth_limit) {
        const cos::SharedObject object = cos::get_object(document, root.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        levels_.push_back({dict ? cos::dict_get_ref(*dict, "First") : std::nullopt, 0});
    }

    // Returns the next item with parents before their children. The stack holds one level per open
    // ancestor, each with the sibling to try next and the number of items taken so far.
    std::optional<Item> next() {
        // The children of the item returned last are entered only now, so its own path was built
        // without their level and they still come before its next sibling.
        if (pending_) {
            levels_.push_back({pending_, 0});
            pending_.reset();
        }
        while (!levels_.empty()) {
            Level& top = levels_.back();
            const std::optional<cos::Reference> candidate = top.next;
            // The candidate is cleared before it is checked. If it was visited already or is no
            // dictionary, the next pass finds nothing and leaves the level, which is how a looping
            // /Next chain ends.
            top.next.reset();
            if (!candidate) {
                levels_.pop_back();
                continue;
            }
            if (visited_.contains(*candidate)) continue;
            cos::SharedObject object = cos::get_object(document_, candidate->number);
            const cos::Dictionary* dict = dictionary_of(*object);
            if (!dict) continue;
            visited_.insert(*candidate);
            top.next = cos::dict_get_ref(*dict, "Next");
            if (top.taken < std::numeric_limits<std::uint64_t>::max()) ++top.taken;
            const std::uint64_t depth = levels_.size() - 1;
            // Top-level items have depth 0, so a limit of 0 lists only them and a limit of 1 adds
            // their children.
            if (depth < depth_limit_) pending_ = cos::dict_get_ref(*dict, "First");
            Item item{*candidate, std::move(object), {}};
            item.path.reserve(levels_.size());
            // Each level on the stack has taken at least one item here, so the subtraction cannot
            // wrap. For the first child of the second top-level item the counts are 2 and 1,
            // giving the path [1, 0]. Rejected candidates are not counted.
            for (const Level& level : levels_) item.path.push_back(level.taken - 1);
            return item;
        }
        return std::nullopt;
    }

  private:
    struct Level {
        std::optional<cos::Reference> next;
        std::uint64_t taken = 0;
    };
    const cos::Document& document_;
    ReferenceSet visited_;
    std::vector<Level> levels_;
    std::optional<cos::Reference> pending_;
    std::uint64_t depth_limit_;
};

// Strings and names map to their raw bytes, so (intro) and /intro find the same destination.
std::string name_key(const cos::Object& key) {
    if (const cos::PdfString* s = key.as_string()) return s->bytes;
    if (const cos::Name* n = key.as_name()) return n->bytes;
    return {};
}

// The destinations one listing meets, read once from the /Dests name tree.
class Destinations {
  public:
    explicit Destinations(const cos::Document& document) : document_(document) {}

    // The name tree is asked first, then the /Dests dictionary of the catalog. The value comes
    // back unresolved: it may be an array, a dictionary with /D or a further reference, which
    // resolve() follows.
    std::optional<cos::Object> named(const std::string& name) {
        if (!built_) build();
        if (auto found = map_.find(name); found != map_.end()) return found->second;
        const cos::Dictionary* catalog = catalog_dict();
        const cos::Object* dests = catalog ? cos::dict_get(*catalog, "Dests") : nullptr;
        if (!dests) return std::nullopt;
        const cos::SharedObject resolved = cos::resolve_object(document_, *dests);
        const cos::Dictionary* dict = dictionary_of(*resolved);
        if (!dict) return std::nullopt;
        for (const cos::DictEntry& entry : dict->entries) {
            if (entry.key == name) return entry.value;
        }
        return std::nullopt;
    }

    // The destination array a value stands for.
    std::optional<cos::Array> resolve(const cos::Object& value, std::uint8_t depth = 0) {
        // Each name or /D followed adds one to the depth: a name that leads to a dictionary whose
        // /D is an array ends at depth 2. Names that lead to each other stop here instead of
        // recursing forever.
        if (depth > kMaxResolveDepth) return std::nullopt;
        cos::SharedObject object = std::make_shared<const cos::Object>(value);
        if (const cos::Reference* reference = value.as_ref()) {
            object = cos::get_object(document_, reference->number);
            // Only one reference is followed per step; an object that is itself a reference is
            // given up.
            if (object->as_ref()) return std::nullopt;
        }
        if (const cos::Array* array = object->as_array()) return *array;
        if (const cos::Dictionary* dict = dictionary_of(*object)) {
            const cos::Object* d = cos::dict_get(*dict, "D");
            return d ? resolve(*d, depth + 1) : std::nullopt;
        }
        if (object->as_string() || object->as_name()) {
            std::optional<cos::Object> found = named(name_key(*object));
            return found ? resolve(*found, depth + 1) : std::nullopt;
        }
        return std::nullopt;
    }

  private:
    const cos::Dictionary* catalog_dict() {
        // Without a root reference a default object is stored, so the trailer is not searched
        // again on each call. The member also keeps the returned dictionary alive.
        if (!catalog_) {
            const std::optional<cos::Reference> root = cos::trailer_root_ref(document_.trailer);
            catalog_ = root ? cos::get_object(document_, root->number)
                            : std::make_shared<const cos::Object>();
        }
        return catalog_->as_dict();
    }

    void build() {
        // Set before the early returns, so a document without a name tree is not examined again
        // for each name.
        built_ = true;
        const cos::Dictionary* catalog = catalog_dict();
        const cos::Object* names = catalog ? cos::dict_get(*catalog, "Names") : nullptr;
        if (!names) return;
        const cos::SharedObject names_object = cos::resolve_object(document_, *names);
        const cos::Dictionary* names_dict = dictionary_of(*names_object);
        const cos::Object* dests = names_dict ? cos::dict_get(*names_dict, "Dests") : nullptr;
        if (!dests) return;
        // Stops loops and repeated work for nodes given by reference. Nodes written directly in
        // their parent have no reference and are bounded by the depth alone.
        ReferenceSet visited;
        std::vector<std::pair<cos::Object, std::uint64_t>> work{{*dests, 0}};
        while (!work.empty()) {
            // The pair is moved out before pop_back() destroys the stack entry.
            auto [node, depth] = std::move(work.back());
            work.pop_back();
            if (depth > kMaxDestinationTreeDepth) continue;
            cos::SharedObject object = std::make_shared<const cos::Object>(std::move(node));
            if (const cos::Reference* reference = object->as_ref()) {
                if (!visited.insert(*reference).second) continue;
                object = cos::get_object(document_, reference->number);
            }
            const cos::Dictionary* dict = dictionary_of(*object);
            if (!dict) continue;
            if (const cos::Object* list = cos::dict_get(*dict, "Names")) {
                const cos::SharedObject pairs = cos::resolve_object(document_, *list);
                if (const cos::Array* array = pairs->as_array()) {
                    // Keys and values alternate. A last key without a value is ignored: five
                    // elements give the pairs 0, 1 and 2, 3.
                    for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                        const cos::SharedObject key = cos::resolve_object(document_, (*array)[i]);
                        if (!key->as_string() && !key->as_name()) continue;
                        // The first entry for a name wins, and later duplicates leave it alone.
                        map_.try_emplace(name_key(*key), (*array)[i + 1]);
                    }
                }
            }
            if (const cos::Object* kids = cos::dict_get(*dict, "Kids")) {
                const cos::SharedObject list = cos::resolve_object(document_, *kids);
                if (const cos::Array* array = list->as_array()) {
                    // Kids are pushed in reverse so that the stack yields them from left to right.
                    // The order matters because the first entry for a name is the one kept.
                    for (auto it = array->rbegin(); it != array->rend(); ++it) {
                        work.emplace_back(*it, depth + 1);
                    }
                }
            }
        }
    }

    const cos::Document& document_;
    cos::SharedObject catalog_;
    std::unordered_map<std::string, cos::Object> map_;
    bool built_ = false;
};

using PageIndex = std::unordered_map<cos::Reference, std::uint64_t, ReferenceHash>;

// The first element is either a page reference, which must be in the index, or a zero-based page
// number. With three pages, 0 to 2 are accepted, while 3 and -1 give no page. The sign is tested
// before the cast, which would turn -1 into a huge number.
std::optional<std::uint64_t> destination_page(const cos::Array& destination, const PageIndex& pages,
                                              std::uint64_t page_count) {
    if (destination.empty()) return std::nullopt;
    if (const cos::Reference* reference = destination[0].as_ref()) {
        if (auto found = pages.find(*reference); found != pages.end()) return found->second;
        return std::nullopt;
    }
    if (const std::int64_t* index = destination[0].as_int()) {
        if (*index >= 0 && static_cast<std::uint64_t>(*index) < page_count) {
            return static_cast<std::uint64_t>(*index);
        }
    }
    return std::nullopt;
}

std::string title_text(const cos::Document& document, const cos::Dictionary& item) {
    const cos::Object* title = cos::dict_get(item, "Title");
    if (!title) return {};
    const cos::SharedObject value = cos::resolve_object(document, *title);
    std::string text;
    if (const cos::PdfString* s = value->as_string()) text = cos::decode_text_string(s->bytes);
    if (const cos::Name* n = value->as_name()) text = base::utf8_lossy(n->bytes);
    // NUL characters are cut from both ends before white space is trimmed, since they would shield
    // the spaces inside them. A title that is empty or all NULs returns early, before its end is
    // computed.
    const std::size_t begin = text.find_first_not_of('\0');
    if (begin == std::string::npos) return {};
    const std::size_t end = text.find_last_not_of('\0');
    return std::string(
        base::trim_white_space(std::string_view(text).substr(begin, end - begin + 1)));
}

void fill_destination(const cos::Document& document, const cos::Dictionary& item,
                      Destinations& destinations, const PageIndex& pages, std::uint64_t page_count,
                      OutlineEntry& entry) {
    std::optional<cos::Array> destination;
    if (const cos::Object* dest = cos::dict_get(item, "Dest")) {
        destination = destinations.resolve(*dest);
        // A /Dest that leads to no known page is dropped, so that the action in /A still gets its
        // chance.
        if (destination && !destination_page(*destination, pages, page_count)) destination.reset();
    }
    if (!destination) {
        if (const cos::Object* action = cos::dict_get(item, "A")) {
            const cos::SharedObject resolved = cos::resolve_object(document, *action);
            const cos::Dictionary* dict = dictionary_of(*resolved);
            const cos::Object* d = dict ? cos::dict_get(*dict, "D") : nullptr;
            if (d) destination = destinations.resolve(*d);
        }
    }
    if (!destination) return;
    entry.page = destination_page(*destination, pages, page_count);
    // Without a page the fit and view stay unset too. A destination with only a page is complete
    // at this point.
    if (!entry.page || destination->size() < 2) return;
    const cos::SharedObject fit = cos::resolve_object(document, (*destination)[1]);
    const cos::Name* name = fit->as_name();
    if (!name) return;
    entry.fit = name->bytes;
    // At most four operands are kept. One that is not a finite number leaves an empty value, so
    // the rest keep their positions: [page /XYZ 72 null 0] gives the view 72, empty, 0.
    for (std::size_t i = 2; i < destination->size() && entry.view.size() < 4; ++i) {
        const cos::SharedObject value = cos::resolve_object(document, (*destination)[i]);
        const std::optional<double> number = value->as_number();
        entry.view.push_back(number && std::isfinite(*number) ? number : std::nullopt);
    }
}

}  // namespace

OutlineListing read_outline_entries(const cos::Document& document, std::uint64_t depth_limit,
                                    std::uint64_t skip, std::uint64_t limit) {
    OutlineListing listing;
    const std::optional<cos::Reference> root = outline_root(document);
    if (!root) return listing;
    OutlineWalker walker(document, *root, depth_limit);
    // Skipped items are walked, not jumped over, so the paths of the entries that follow are the
    // same as in a listing from the start.
    for (std::uint64_t i = 0; i < skip; ++i) {
        if (!walker.next()) return listing;
    }
    PageIndex pages;
    std::uint64_t page_count = 0;
    // If the pages cannot be collected, the index stays empty and the count 0. Bookmarks are then
    // still listed, but none gets a page.
    if (auto list = collect_page_refs(document)) {
        page_count = list->size();
        // A page that appears twice in the list keeps its first index.
        for (std::uint64_t i = 0; i < list->size(); ++i) pages.try_emplace((*list)[i].reference, i);
    }
    Destinations destinations(document);
    while (listing.entries.size() < limit) {
        std::optional<OutlineWalker::Item> item = walker.next();
        if (!item) return listing;
        // The walker returns only items whose object gave a dictionary, so the pointer is not
        // null. The item holds the object, which keeps dict valid until the end of this pass.
        const cos::Dictionary& dict = *dictionary_of(*item->object);
        OutlineEntry entry;
        entry.path = std::move(item->path);
        entry.title = title_text(document, dict);
        entry.open = count_is_open(cos::dict_get(dict, "Count"));
        entry.item = item->reference;
        fill_destination(document, dict, destinations, pages, page_count, entry);
        listing.entries.push_back(std::move(entry));
    }
    // Reached only with exactly limit entries collected. The extra item is discarded; a later call
    // finds it again by skipping up to next_offset.
    if (walker.next()) {
        listing.has_more = true;
        // The test is written as a subtraction because skip + limit could wrap. A skip of 20 and a
        // limit of 10 give 30; a sum that does not fit becomes the largest value.
        listing.next_offset = skip > std::numeric_limits<std::uint64_t>::max() - limit
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : skip + limit;
    }
    return listing;
}

}  // namespace ts::organize
