/*
 * Walks a PDF's structure tree and collects, by zero-based page position, the MCIDs that lie under
 * a chosen element type. tagged_content_map loads the document and gathers the tree, the role map
 * and the page list; Walk then visits the tree with its own stack, handing page and exclusion down
 * from parent to kids. Limits reached, repeated references and excluded content without a listed
 * page set incomplete, while the sets found so far are kept. The last pass drops the sets of pages
 * with form XObjects, so it has to follow the walk.
 */
#include "engine/tagged_content_map.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"

namespace ts::engine {

namespace {

constexpr std::uint64_t kMaxEntries = 100'000;
// Arrays count as levels too: the items of an element's /K array lie two levels below the element.
constexpr std::uint64_t kMaxDepth = 128;
// Ends looping role maps: /Loop1 to /Loop2 and back stops after 32 steps at /Loop1, which is no
// chosen type.
constexpr int kMaxRoleSteps = 32;
constexpr std::uint64_t kTaggedDecodeLimit = 1'073'741'824;

using PageRef = std::pair<std::uint32_t, std::uint16_t>;

// A tree item still to be visited, with what it inherits: the nearest page named above it, and
// whether an element above it was of a chosen type.
struct Entry {
    cos::Object object;
    std::optional<PageRef> page;
    bool excluded = false;
    std::uint64_t depth = 0;
};

bool is_chosen_type(std::string_view type, TaggedTypes types) {
    static constexpr std::array<std::string_view, 7> kTable = {"TD",    "TH",    "TR",   "THead",
                                                               "TBody", "TFoot", "Table"};
    if (types.tables && std::find(kTable.begin(), kTable.end(), type) != kTable.end()) return true;
    if (types.code && type == "Code") return true;
    return types.figures && type == "Figure";
}

// Follows the map until a name has no entry, maps to itself or maps to something other than a
// name, and returns the last name reached. With /MyTable mapped to /Table, the second lookup finds
// nothing and Table comes back.
std::string mapped_role(const cos::Document& document, const cos::Dictionary& role_map,
                        std::string name) {
    for (int step = 0; step < kMaxRoleSteps; ++step) {
        const cos::Object* target = cos::dict_get(role_map, name);
        if (!target) break;
        const cos::SharedObject resolved = cos::resolve_object(document, *target);
        const cos::Name* next = resolved->as_name();
        if (!next || next->bytes == name) break;
        name = next->bytes;
    }
    return name;
}

// An integer, or a real with an integral value saturated to 64 bits.
std::optional<std::int64_t> integral(const cos::Object& object) {
    if (const std::int64_t* value = object.as_int()) return *value;
    if (const double* value = object.as_real()) {
        // 9.0 passes, 9.5 does not. Finiteness needs its own test because an infinity equals its
        // own truncation.
        if (!std::isfinite(*value) || *value != std::trunc(*value)) return std::nullopt;
        return cos::object_to_int(object);
    }
    return std::nullopt;
}

// MCIDs are unique only within one content stream, so a number recorded for the page may mean
// other content inside a form. This looks at what the resources offer, not at whether the page
// draws it.
bool has_form_xobject(const cos::Document& document, const cos::Dictionary& page) {
    const cos::Object* resources_entry = cos::dict_get(page, "Resources");
    if (!resources_entry) return false;
    const std::optional<cos::Dictionary> resources = cos::resolve_dict(document, *resources_entry);
    if (!resources) return false;
    const cos::Object* xobjects_entry = cos::dict_get(*resources, "XObject");
    if (!xobjects_entry) return false;
    const std::optional<cos::Dictionary> xobjects = cos::resolve_dict(document, *xobjects_entry);
    if (!xobjects) return false;
    for (const cos::DictEntry& item : xobjects->entries) {
        const cos::SharedObject xobject = cos::resolve_object(document, item.value);
        const cos::Stream* stream = xobject->as_stream();
        if (stream && cos::dict_get_name(stream->dict, "Subtype") == "Form") return true;
    }
    return false;
}

class Walk {
  public:
    Walk(const cos::Document& document, const cos::Dictionary& role_map, TaggedTypes types,
         const std::map<PageRef, std::uint64_t>& page_index, TaggedContentMap& map)
        : document_(document),
          role_map_(role_map),
          types_(types),
          page_index_(page_index),
          map_(map) {}

    void run(const cos::Object& start) {
        stack_.push_back(Entry{start, std::nullopt, false, 0});
        while (!stack_.empty()) {
            // Tested before the pop, so 100,000 entries may be taken and one more left waiting
            // marks the map. Too great a depth ends the whole walk, not just its branch.
            if (taken_ > kMaxEntries - 1 || stack_.back().depth > kMaxDepth) {
                map_.incomplete = true;
                return;
            }
            ++taken_;
            Entry entry = std::move(stack_.back());
            stack_.pop_back();
            if (!take(std::move(entry))) return;
        }
    }

  private:
    // False ends the walk.
    bool take(Entry entry) {
        if (const cos::Reference* ref = entry.object.as_ref()) {
            // A reference is followed once in the whole walk, which breaks cycles; a second
            // mention of a shared kid is skipped too.
            if (!seen_.insert({ref->number, ref->generation}).second) {
                map_.incomplete = true;
                return true;
            }
            entry.object = *cos::get_object(document_, ref->number);
        }
        if (const auto mcid = entry.object.as_int()) {
            record(entry, *mcid);
        } else if (const cos::Array* array = entry.object.as_array()) {
            // Refuses a huge array before its items are copied: 120,000 kids on an empty stack end
            // the walk here.
            if (stack_.size() + array->size() > kMaxEntries) {
                map_.incomplete = true;
                return false;
            }
            // Pushed last to first, so that the first kid is popped first.
            for (auto item = array->rbegin(); item != array->rend(); ++item) {
                stack_.push_back(Entry{*item, entry.page, entry.excluded, entry.depth + 1});
            }
        } else if (const cos::Dictionary* dict = entry.object.as_dict()) {
            take_node(entry, *dict);
        }
        return true;
    }

    void take_node(const Entry& entry, const cos::Dictionary& dict) {
        std::optional<PageRef> page = entry.page;
        if (const std::optional<cos::Reference> pg = cos::dict_get_ref(dict, "Pg")) {
            page = PageRef{pg->number, pg->generation};
        }
        // Such an MCID counts in another stream and must not reach the page's set, hence the test
        // before MCID is read.
        if (cos::dict_contains(dict, "Stm")) {
            map_.incomplete = true;
            return;
        }
        if (const cos::Object* mcid = cos::dict_get(dict, "MCID")) {
            // A usable MCID ends the node; one such as 1.5 falls through to /K.
            if (const std::optional<std::int64_t> value = integral(*mcid)) {
                record(Entry{{}, page, entry.excluded, entry.depth}, *value);
                return;
            }
        }
        const cos::Object* kids = cos::dict_get(dict, "K");
        if (!kids) return;
        bool excluded = entry.excluded;
        // Exclusion is only ever switched on: a /P inside a /Table stays excluded, whatever its
        // own type.
        if (!excluded) {
            if (const std::optional<std::string_view> type = cos::dict_get_name(dict, "S")) {
                excluded =
                    is_chosen_type(mapped_role(document_, role_map_, std::string(*type)), types_);
            }
        }
        stack_.push_back(Entry{*kids, page, excluded, entry.depth + 1});
    }

    void record(const Entry& entry, std::int64_t mcid) {
        // Content outside the chosen types leaves first, so a missing page or a negative MCID
        // there does not make the map incomplete.
        if (!entry.excluded) return;
        const auto index = entry.page ? page_index_.find(*entry.page) : page_index_.end();
        if (index == page_index_.end()) {
            map_.incomplete = true;
            return;
        }
        if (mcid < 0 || mcid > std::numeric_limits<std::int32_t>::max()) {
            map_.incomplete = true;
            return;
        }
        map_.excluded_by_page[index->second].insert(static_cast<std::uint32_t>(mcid));
    }

    const cos::Document& document_;
    const cos::Dictionary& role_map_;
    TaggedTypes types_;
    const std::map<PageRef, std::uint64_t>& page_index_;
    TaggedContentMap& map_;
    std::vector<Entry> stack_;
    std::set<PageRef> seen_;
    std::uint64_t taken_ = 0;
};

}  // namespace

std::expected<TaggedContentMap, std::string> tagged_content_map(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password, TaggedTypes types) {
    cos::PdfResult<cos::Document> loaded =
        cos::load_document(bytes, cos::OpenCredentials::password(password), kTaggedDecodeLimit);
    if (!loaded) return std::unexpected(cos::pdf_error_text(loaded.error()));
    const cos::Document& document = *loaded;

    TaggedContentMap map;
    std::optional<cos::Dictionary> tree;
    if (const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer)) {
        if (const auto catalog =
                cos::resolve_dict(document, *cos::get_object(document, root->number))) {
            if (const cos::Object* entry = cos::dict_get(*catalog, "StructTreeRoot")) {
                // Set before the tree is resolved, so an unreadable tree still counts as named.
                map.structure_tree = true;
                tree = cos::resolve_dict(document, *entry);
            }
        }
    }
    if (!tree) {
        // With no tree to read, a request for figures alone counts as complete; one that includes
        // tables or code does not.
        map.incomplete = types.tables || types.code;
        return map;
    }
    cos::Dictionary role_map;
    if (const cos::Object* entry = cos::dict_get(*tree, "RoleMap")) {
        role_map = cos::resolve_dict(document, *entry).value_or(cos::Dictionary{});
    }
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    std::map<PageRef, std::uint64_t> page_index;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        page_index.emplace(PageRef{pages[i].number, pages[i].generation}, i);
    }
    if (const cos::Object* kids = cos::dict_get(*tree, "K")) {
        Walk(document, role_map, types, page_index, map).run(*kids);
    }
    // Only pages with a recorded set are checked, so a form on another page leaves the map
    // complete. erase returns the next element, so the loop advances in either branch.
    for (auto it = map.excluded_by_page.begin(); it != map.excluded_by_page.end();) {
        if (has_form_xobject(document, pages[it->first].dict)) {
            map.incomplete = true;
            it = map.excluded_by_page.erase(it);
        } else {
            ++it;
        }
    }
    return map;
}

}  // namespace ts::engine
