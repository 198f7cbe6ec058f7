#include "cos/page_tree.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>

#include "base/cancel_scope.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/once_gate.hpp"

namespace ts::cos {

namespace {

constexpr Rect kDefaultMediaBox{0, 0, 612, 792};
constexpr double kMaxUserUnit = 75000;

// The inheritable attributes, in the order they are appended to a page.
constexpr std::array<std::string_view, 4> kInherited = {"Resources", "MediaBox", "CropBox",
                                                        "Rotate"};

// The values a walk reads from a node, found in one pass over its
// dictionary; each is the first of equal keys, as dict_get reads it.
struct NodeValues {
    const Object* type = nullptr;
    const Object* kids = nullptr;
    std::array<const Object*, kInherited.size()> inherited{};
};

// Where `key` is kept, if the walk reads it. Each length names at most two
// of the keys, so the length picks them before any byte is compared.
static_assert(kInherited[0].size() == 9 && kInherited[1].size() == 8 && kInherited[2].size() == 7 &&
              kInherited[3].size() == 6);
const Object** slot_for(NodeValues& values, std::string_view key) {
    switch (key.size()) {
        case 4:
            if (key == "Type") return &values.type;
            return key == "Kids" ? &values.kids : nullptr;
        case 6:
            return key == kInherited[3] ? &values.inherited[3] : nullptr;
        case 7:
            return key == kInherited[2] ? &values.inherited[2] : nullptr;
        case 8:
            return key == kInherited[1] ? &values.inherited[1] : nullptr;
        case 9:
            return key == kInherited[0] ? &values.inherited[0] : nullptr;
        default:
            return nullptr;
    }
}

NodeValues node_values(const Dictionary& dict) {
    NodeValues values;
    for (const DictEntry& entry : dict.entries) {
        const Object** slot = slot_for(values, entry.key);
        if (slot && !*slot) *slot = &entry.value;
    }
    return values;
}

// What a node's /Type names, read once for every question the walk asks.
enum class NodeType { None, Pages, Page, Other };

NodeType node_type(const NodeValues& values) {
    if (!values.type) return NodeType::None;
    const Name* name = values.type->as_name();
    if (!name) return NodeType::Other;
    // As views, so that the lengths are compared before any byte.
    const std::string_view type = name->bytes;
    if (type == std::string_view("Page")) return NodeType::Page;
    return type == std::string_view("Pages") ? NodeType::Pages : NodeType::Other;
}

bool is_inner_node(const NodeValues& values, NodeType type) {
    if (type == NodeType::Pages) return true;
    return values.kids && type != NodeType::Page;
}

// A leaf typed as something else (an action, say) is no page; an untyped
// leaf still is.
bool is_page_leaf(NodeType type) { return type == NodeType::None || type == NodeType::Page; }

// The nearest node on the path holding an attribute, and its value there.
struct Holder {
    SharedObject node;
    const Object* value = nullptr;
};
using Holders = std::array<Holder, kInherited.size()>;

Holders holders_below(const Holders& above, const SharedObject& node, const NodeValues& values) {
    Holders holders = above;
    for (std::size_t i = 0; i < kInherited.size(); ++i) {
        if (values.inherited[i]) holders[i] = Holder{node, values.inherited[i]};
    }
    return holders;
}

constexpr std::size_t kUsualTreeDepth = 8;
constexpr std::size_t kUsualSmallTreeReads = 16;

struct Frame {
    SharedObject node;             // an Array of kids, or a page-tree node
    std::span<const Object> kids;  // inside `node`; empty when it lists no kids
    std::size_t next = 0;
    Holders holders;
    std::optional<Reference> ref;  // the node's object, when it has one
};

// The kids an object named by a node's /Kids lists: the array itself, or
// (a lenient reading of a damaged tree) the /Kids array of a dictionary.
const Array* listed_kids(const Object& listed) {
    if (const Array* array = listed.as_array()) return array;
    const Dictionary* dict = dictionary_of(listed);
    const Object* kids = dict ? dict_get(*dict, "Kids") : nullptr;
    return kids ? kids->as_array() : nullptr;
}

std::span<const Object> kids_of(const Object& node) {
    const Array* array = listed_kids(node);
    return array ? std::span<const Object>(*array) : std::span<const Object>();
}

// A string, array or dictionary is shared rather than copied: with the
// page's object `owner` (which holds `node`) for the page's own values, with
// the ancestor for inherited ones. Listing pages, and copying the list, then
// copies no container, and every page of a tree showing one large
// /Resources costs no copy of it.
template <class Key>
void append_entry(Dictionary& page, Key&& key, const SharedObject& owner, const Object& value) {
    // Made in place: no object is moved in and destroyed for each entry.
    const auto share = [&]<class T>(const T& part) {
        page.entries.emplace_back(std::forward<Key>(key))
            .value.value()
            .template emplace<Held<T>>(std::shared_ptr<const T>(owner, &part));
    };
    switch (value.kind()) {
        case ObjectKind::String:
            return share(*value.as_string());
        case ObjectKind::Array:
            return share(*value.as_array());
        case ObjectKind::Dictionary:
            return share(*value.as_dict());
        default:
            page.entries.emplace_back(std::forward<Key>(key), value);
    }
}

// The page's dictionary with the inherited attributes it lacks appended;
// `values` are the page's own, `holders` those of its parent.
Dictionary completed_page(const SharedObject& owner, const Dictionary& node,
                          const NodeValues& values, const Holders& holders) {
    // The attributes to append, in their order.
    std::array<std::size_t, kInherited.size()> inherited{};
    std::size_t added = 0;
    for (std::size_t i = 0; i < kInherited.size(); ++i) {
        if (holders[i].value && !values.inherited[i]) inherited[added++] = i;
    }
    Dictionary page;
    page.entries.reserve(node.entries.size() + added);
    for (const DictEntry& entry : node.entries) append_entry(page, entry.key, owner, entry.value);
    for (std::size_t k = 0; k < added; ++k) {
        const Holder& holder = holders[inherited[k]];
        append_entry(page, std::string(kInherited[inherited[k]]), holder.node, *holder.value);
    }
    return page;
}

std::uint64_t visit_key(const Reference& ref) {
    return (static_cast<std::uint64_t>(ref.number) << 16) | ref.generation;
}

// The nodes a walk has met, and those on its path (the nodes whose kids it
// is listing). Nearly every reference has generation 0 and a number below
// the file's object count: those are two bits each, looked up without
// hashing; any other goes to a set.
class MetNodes {
  public:
    explicit MetNodes(std::pmr::memory_resource* arena)
        : bits_(arena), others_(arena), others_on_path_(arena) {}

    // Notes `ref`; false when it was met before.
    bool insert(const Reference& ref) {
        if (!in_table(ref)) return others_.insert(visit_key(ref)).second;
        const std::uint64_t bit = met_bit(ref.number);
        std::uint64_t& word = word_for(ref.number);
        const bool fresh = (word & bit) == 0;
        word |= bit;
        return fresh;
    }

    bool on_path(const Reference& ref) const {
        if (!in_table(ref)) return others_on_path_.contains(visit_key(ref));
        const std::size_t at = ref.number / kNumbersPerWord;
        return at < bits_.size() && (bits_[at] & path_bit(ref.number)) != 0;
    }
    // Only for a node met before, which `insert` gave a word.
    void enter_path(const Reference& ref) {
        if (!in_table(ref)) {
            others_on_path_.insert(visit_key(ref));
            return;
        }
        word_for(ref.number) |= path_bit(ref.number);
    }
    void leave_path(const Reference& ref) {
        if (!in_table(ref)) {
            others_on_path_.erase(visit_key(ref));
            return;
        }
        word_for(ref.number) &= ~path_bit(ref.number);
    }

  private:
    // A hostile number past this costs a set entry, not a larger bit table.
    static constexpr std::size_t kBitNumbers = std::size_t{1} << 23;
    // Each number's two bits side by side: met, then on the path.
    static constexpr std::size_t kNumbersPerWord = 32;

    static bool in_table(const Reference& ref) {
        return ref.generation == 0 && ref.number < kBitNumbers;
    }
    static std::uint64_t met_bit(std::uint32_t number) {
        return std::uint64_t{1} << (2 * (number % kNumbersPerWord));
    }
    static std::uint64_t path_bit(std::uint32_t number) { return met_bit(number) << 1; }
    std::uint64_t& word_for(std::uint32_t number) {
        const std::size_t at = number / kNumbersPerWord;
        if (at >= bits_.size())
            bits_.resize(
                std::min(std::max(at + 1, 2 * bits_.size()), kBitNumbers / kNumbersPerWord));
        return bits_[at];
    }

    std::pmr::vector<std::uint64_t> bits_;
    std::pmr::unordered_set<std::uint64_t> others_;
    std::pmr::unordered_set<std::uint64_t> others_on_path_;
};

template <class Read>
std::optional<Reference> pages_root(const Document& document, Read&& read) {
    const Object* root = dict_get(document.trailer, "Root");
    if (!root) return std::nullopt;
    // Some writers put the catalog directly into the trailer.
    const Reference* ref = root->as_ref();
    SharedObject catalog = ref ? read(ref->number) : resolve_object(document, *root);
    const Dictionary* dict = dictionary_of(*catalog);
    if (!dict) return std::nullopt;
    return dict_get_ref(*dict, "Pages");
}

std::optional<Reference> pages_root(const Document& document) {
    return pages_root(document, [&](std::uint32_t number) { return get_object(document, number); });
}

}  // namespace

// Outside the anonymous namespace: the document's page walk holds these.
// One object a walk read, as the document's changes held it: none (read
// from the file), set to `change`, or deleted.
struct PageWalkRead {
    std::uint32_t number = 0;
    SharedObject change;
    bool deleted = false;

    friend bool operator==(const PageWalkRead&, const PageWalkRead&) = default;
};

namespace {

// The walk itself; every object it reads comes through `read`.
template <class Read>
std::vector<PageEntry> walk_page_tree(const Document& document, Read&& read) {
    std::vector<PageEntry> pages;
    auto root = pages_root(document, read);
    if (!root) return pages;

    std::vector<Frame> stack;
    // Room for the depth of most trees, so a small one's walk grows it never.
    stack.reserve(kUsualTreeDepth);
    // The root alone lists no direct page, so its list needs no owner.
    const Object top_kid(*root);
    stack.push_back(Frame{nullptr, std::span(&top_kid, 1), 0, {}, {}});
    // The sets and the bit table live only as long as the walk, so they come
    // from one arena freed with it rather than one allocation each (a table
    // outgrown stays there until then: at most its last size again); a small
    // tree's fit in the walk's own buffer.
    std::array<std::byte, 4096> buffer;
    std::pmr::monotonic_buffer_resource arena(buffer.data(), buffer.size());
    MetNodes met(&arena);
    std::size_t visits = 0;
    std::size_t repeats = 0;
    while (!stack.empty()) {
        // An index, not a reference: pushing a frame may move the stack.
        const std::size_t top = stack.size() - 1;
        const std::span<const Object> kids = stack[top].kids;
        if (stack[top].next >= kids.size()) {
            if (stack[top].ref) met.leave_path(*stack[top].ref);
            stack.pop_back();
            continue;
        }
        const Object& kid = kids[stack[top].next++];
        const Reference* ref = kid.as_ref();
        if (!ref) {
            // A page written straight into /Kids has no object number (0).
            const Dictionary* direct = kid.as_dict();
            if (!direct) continue;
            const NodeValues values = node_values(*direct);
            if (node_type(values) == NodeType::Page) {
                pages.push_back(PageEntry{
                    completed_page(stack[top].node, *direct, values, stack[top].holders), 0, 0});
            }
            continue;
        }
        // A cancelled walk ends as a page-count limit does.
        if (++visits > kPageTreeVisits || base::cancel_requested()) break;
        // A node that is its own ancestor would loop for ever.
        if (met.on_path(*ref)) continue;
        if (!met.insert(*ref) && ++repeats > kRepeatedPageTreeNodes) continue;

        SharedObject node = read(ref->number);
        const Dictionary* dict = dictionary_of(*node);
        if (!dict) continue;
        const NodeValues values = node_values(*dict);
        const NodeType type = node_type(values);
        if (!is_inner_node(values, type)) {
            if (is_page_leaf(type)) {
                pages.push_back(PageEntry{completed_page(node, *dict, values, stack[top].holders),
                                          ref->number, ref->generation});
            }
            continue;
        }
        Holders holders = holders_below(stack[top].holders, node, values);
        if (values.kids && values.kids->as_array()) {
            const Array& own_kids = *values.kids->as_array();
            // A flat tree's root lists every page: its kids size the list
            // once. The array is in memory already, so the room is bounded
            // by what the file holds.
            if (top == 0) pages.reserve(std::min(own_kids.size(), kPageTreeVisits));
            stack.push_back(Frame{std::move(node), own_kids, 0, std::move(holders), *ref});
        } else if (values.kids && values.kids->as_ref()) {
            SharedObject listed = read(values.kids->as_ref()->number);
            const std::span<const Object> listed_kids = kids_of(*listed);
            stack.push_back(Frame{std::move(listed), listed_kids, 0, std::move(holders), *ref});
        } else {
            continue;
        }
        met.enter_path(*ref);
    }
    return pages;
}

PageWalkRead read_as_changed(const Document& document, std::uint32_t number) {
    const auto it = document.changed_objects.find(number);
    if (it == document.changed_objects.end()) return {number, nullptr, false};
    if (it->second.kind == ChangedEntry::Kind::Deleted) return {number, nullptr, true};
    return {number, it->second.object, false};
}

template <class T>
bool same_owner(const std::weak_ptr<T>& kept, const std::shared_ptr<T>& now) {
    return !kept.owner_before(now) && !now.owner_before(kept);
}

// The object streams the objects of `reads` are read through, ascending.
std::vector<std::uint32_t> object_streams(const Document& document,
                                          std::span<const PageWalkRead> reads) {
    std::vector<std::uint32_t> streams;
    for (const PageWalkRead& read : reads) {
        if (const std::optional<XrefEntry> entry = document_xref_entry(document, read.number);
            entry && entry->kind == XrefEntry::Kind::Compressed)
            streams.push_back(entry->stream);
    }
    std::sort(streams.begin(), streams.end());
    streams.erase(std::unique(streams.begin(), streams.end()), streams.end());
    return streams;
}

}  // namespace

// What the pages were read from: objects not among the changes read alike
// from the same bytes, index, decryption and decode limit.
struct PageWalk {
    std::vector<PageEntry> pages;
    Reference root;
    std::weak_ptr<const Bytes> bytes;
    std::size_t file_length = 0;
    std::weak_ptr<const XrefIndex> index;
    std::weak_ptr<const crypt::SecurityHandler> security;
    std::uint64_t decode_limit = 0;
    std::vector<PageWalkRead> reads;  // ascending numbers, each once
    bool read_changes = false;        // some read met a changed object
    // An object in an object stream is read through that stream. A walk
    // that met changes lists those streams among its reads; one that met
    // none (an open) met them unchanged, and they are only looked up in the
    // same index when a check meets changes.
    bool streams_among_reads = false;
    mutable OnceGate streams_found;
    mutable std::vector<std::uint32_t> unchanged_streams;

    bool still_holds(const Document& document, const Reference& now_root) const {
        if (now_root != root || document.file_length != file_length ||
            document.decode_limit != decode_limit || !same_owner(bytes, document.file_bytes) ||
            !same_owner(index, document.xref_index) || !same_owner(security, document.security))
            return false;
        if (!read_changes && document.changed_objects.empty()) return true;
        const bool reads_hold =
            std::all_of(reads.begin(), reads.end(), [&](const PageWalkRead& read) {
                return read_as_changed(document, read.number) == read;
            });
        if (!reads_hold || streams_among_reads) return reads_hold;
        streams_found.run([&] { unchanged_streams = object_streams(document, reads); });
        return std::none_of(unchanged_streams.begin(), unchanged_streams.end(),
                            [&](std::uint32_t n) { return document.changed_objects.contains(n); });
    }
};

std::shared_ptr<const PageWalk> PageWalkMemo::last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void PageWalkMemo::keep(std::shared_ptr<const PageWalk> walk) {
    std::lock_guard lock(mutex_);
    last_ = std::move(walk);
}

namespace {

std::shared_ptr<const PageWalk> walk_and_note(const Document& document, const Reference& root) {
    auto walk = std::make_shared<PageWalk>();
    walk->root = root;
    walk->bytes = document.file_bytes;
    walk->file_length = document.file_length;
    walk->index = document.xref_index;
    walk->security = document.security;
    walk->decode_limit = document.decode_limit;
    std::vector<std::uint32_t> numbers;
    // A small file's catalog, tree and pages fit without growing the list.
    numbers.reserve(kUsualSmallTreeReads);
    walk->pages = walk_page_tree(document, [&](std::uint32_t number) {
        numbers.push_back(number);
        return get_object(document, number);
    });
    // A tree written in order is read in order: nothing to sort then.
    if (!std::is_sorted(numbers.begin(), numbers.end())) std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    walk->reads.reserve(numbers.size());
    for (std::uint32_t number : numbers) walk->reads.push_back(read_as_changed(document, number));
    if (!document.changed_objects.empty()) {
        for (std::uint32_t stream : object_streams(document, walk->reads))
            walk->reads.push_back(read_as_changed(document, stream));
        std::sort(walk->reads.begin(), walk->reads.end(),
                  [](const PageWalkRead& a, const PageWalkRead& b) { return a.number < b.number; });
        walk->reads.erase(std::unique(walk->reads.begin(), walk->reads.end()), walk->reads.end());
        walk->streams_among_reads = true;
    }
    walk->read_changes =
        std::any_of(walk->reads.begin(), walk->reads.end(),
                    [](const PageWalkRead& read) { return read.change || read.deleted; });
    return walk;
}

// The pages of the last walk when they still hold; else a new walk, kept
// for the next one unless it was cut short.
std::shared_ptr<const PageWalk> walked_pages(const Document& document) {
    const Object* root_entry = dict_get(document.trailer, "Root");
    const Reference* root = root_entry ? root_entry->as_ref() : nullptr;
    if (!root) {
        auto walk = std::make_shared<PageWalk>();
        walk->pages = walk_page_tree(
            document, [&](std::uint32_t number) { return get_object(document, number); });
        return walk;
    }
    if (std::shared_ptr<const PageWalk> last = document.memos->page_walk.last();
        last && last->still_holds(document, *root))
        return last;
    std::shared_ptr<const PageWalk> walk = walk_and_note(document, *root);
    if (!base::cancel_requested()) document.memos->page_walk.keep(walk);
    return walk;
}

}  // namespace

std::vector<PageEntry> collect_pages(const Document& document) { return *shared_pages(document); }

std::shared_ptr<const std::vector<PageEntry>> shared_pages(const Document& document) {
    std::shared_ptr<const PageWalk> walk = walked_pages(document);
    return {walk, &walk->pages};
}

namespace {

bool is_direct_page(const Object& kid) {
    const Dictionary* dict = kid.as_dict();
    return dict && dict_get_name(*dict, "Type") == "Page";
}

// Replaces the direct pages of `kids` by references to new objects.
std::size_t lift_kids(Document& document, Array& kids, Reference parent) {
    std::size_t lifted = 0;
    for (Object& kid : kids) {
        if (!is_direct_page(kid)) continue;
        Dictionary page = *kid.as_dict();
        dict_set(page, "Parent", Object(parent));
        kid = Object(Reference{add_object(document, std::move(page)), 0});
        ++lifted;
    }
    return lifted;
}

}  // namespace

std::size_t give_direct_pages_objects(Document& document) {
    const std::optional<Reference> root = pages_root(document);
    if (!root) return 0;
    std::size_t lifted = 0;
    std::vector<Reference> pending{*root};
    std::unordered_set<std::uint64_t> seen;
    std::size_t visits = 0;
    while (!pending.empty() && visits++ < kPageTreeVisits) {
        const Reference node_ref = pending.back();
        pending.pop_back();
        if (!seen.insert(visit_key(node_ref)).second) continue;
        const SharedObject node = get_object(document, node_ref.number);
        const Dictionary* dict = dictionary_of(*node);
        const Object* kids = dict ? dict_get(*dict, "Kids") : nullptr;
        if (!kids) continue;
        // The kids are the node's own array or an object it names, read as
        // the page walk reads them.
        const Reference* listed_ref = kids->as_ref();
        const SharedObject listed_object =
            listed_ref ? get_object(document, listed_ref->number) : nullptr;
        const Array* listed = listed_ref ? listed_kids(*listed_object) : kids->as_array();
        if (!listed) continue;
        for (auto kid = listed->rbegin(); kid != listed->rend(); ++kid) {
            if (const Reference* ref = kid->as_ref()) pending.push_back(*ref);
        }
        if (std::none_of(listed->begin(), listed->end(), is_direct_page)) continue;
        Array array = *listed;
        lifted += lift_kids(document, array, node_ref);
        if (listed_ref && listed_object->as_array()) {
            set_object(document, listed_ref->number, listed_ref->generation,
                       Object(std::move(array)));
            continue;
        }
        // The array sits in a dictionary's /Kids: the node's own, or that of
        // the dictionary its /Kids names.
        const Reference holder = listed_ref ? *listed_ref : node_ref;
        Object copy = clone_object(listed_ref ? *listed_object : *node);
        Dictionary* copy_dict = copy.as_stream() ? &copy.as_stream()->dict : copy.as_dict();
        dict_set(*copy_dict, "Kids", Object(std::move(array)));
        set_object(document, holder.number, holder.generation, std::move(copy));
    }
    return lifted;
}

std::vector<PageEntry> pages_with_objects(Document& document,
                                          std::span<const std::uint64_t> chosen) {
    std::vector<PageEntry> pages = collect_pages(document);
    const bool direct = std::any_of(chosen.begin(), chosen.end(), [&](std::uint64_t index) {
        return index < pages.size() && pages[index].number == 0;
    });
    if (!direct || give_direct_pages_objects(document) == 0) return pages;
    return collect_pages(document);
}

std::optional<Rect> read_rect(const Document& document, const Object* value) {
    if (!value) return std::nullopt;
    SharedObject resolved = resolve_object(document, *value);
    const Array* array = resolved->as_array();
    if (!array) return std::nullopt;
    std::vector<double> numbers;
    for (const Object& element : *array) {
        SharedObject item = resolve_object(document, element);
        if (auto number = item->as_number()) numbers.push_back(*number);
    }
    if (numbers.size() != 4) return std::nullopt;
    if (!std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); })) {
        return std::nullopt;
    }
    return Rect{std::min(numbers[0], numbers[2]), std::min(numbers[1], numbers[3]),
                std::max(numbers[0], numbers[2]), std::max(numbers[1], numbers[3])};
}

Rect page_crop_box(const Dictionary& page, const Document& document) {
    Rect media = read_rect(document, dict_get(page, "MediaBox")).value_or(kDefaultMediaBox);
    auto crop = read_rect(document, dict_get(page, "CropBox"));
    if (!crop) return media;
    Rect cut{std::max(media.x0, crop->x0), std::max(media.y0, crop->y0),
             std::min(media.x1, crop->x1), std::min(media.y1, crop->y1)};
    return cut.x1 > cut.x0 && cut.y1 > cut.y0 ? cut : media;
}

int snap_rotation(std::int64_t degrees) {
    std::int64_t turn = degrees % 360;
    if (turn < 0) turn += 360;
    return static_cast<int>(90 * ((turn + 45) / 90) % 360);
}

int page_rotation(const Dictionary& page, const Document& document) {
    const Object* value = dict_get(page, "Rotate");
    if (!value) return 0;
    const auto degrees = resolve_object(document, *value)->as_number();
    if (!degrees || !std::isfinite(*degrees)) return 0;
    // Whole turns do not change the result, so a huge value is first brought
    // into range, where the conversion to an integer is defined.
    return snap_rotation(static_cast<std::int64_t>(std::fmod(std::trunc(*degrees), 360.0)));
}

double page_user_unit(const Dictionary& page, const Document& document) {
    const Object* value = dict_get(page, "UserUnit");
    if (!value) return 1;
    auto unit = resolve_object(document, *value)->as_number();
    if (!unit || std::isnan(*unit)) return 1;
    return std::clamp(*unit, 1.0, kMaxUserUnit);
}

std::pair<double, double> page_display_size(const Dictionary& page, const Document& document) {
    Rect box = page_crop_box(page, document);
    double unit = page_user_unit(page, document);
    double width = (box.x1 - box.x0) * unit;
    double height = (box.y1 - box.y0) * unit;
    int rotation = page_rotation(page, document);
    if (rotation == 90 || rotation == 270) return {height, width};
    return {width, height};
}

Matrix page_display_matrix(const Dictionary& page, const Document& document) {
    Rect box = page_crop_box(page, document);
    Matrix m;
    switch (page_rotation(page, document)) {
        case 90:
            m = {0, 1, -1, 0, box.x1, box.y0};
            break;
        case 180:
            m = {-1, 0, 0, -1, box.x1, box.y1};
            break;
        case 270:
            m = {0, -1, 1, 0, box.x0, box.y1};
            break;
        default:
            m = {1, 0, 0, 1, box.x0, box.y0};
            break;
    }
    double unit = page_user_unit(page, document);
    if (unit != 1) {
        m.a /= unit;
        m.b /= unit;
        m.c /= unit;
        m.d /= unit;
    }
    return m;
}

}  // namespace ts::cos
