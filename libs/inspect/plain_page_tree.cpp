#include "inspect/plain_page_tree.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "base/cancel_scope.hpp"
#include "base/id_table.hpp"
#include "cos/page_tree.hpp"

namespace ts::inspect {

namespace {

// A dictionary held directly by its object number (no chain of references).
std::optional<ObjectView> direct_dictionary(InspectSource& source, ObjectId id) {
    const SourceResult<ObjectView> object = source.object_by_id(id);
    if (!object || object->kind != ObjectKind::Dictionary) return std::nullopt;
    return *object;
}

// A value both parsers read alike, as the rendering parser reads it (a
// float): a number whose integer part fits in an int (that parser wraps a
// longer one). None for any other value.
[[gnu::always_inline]] inline std::optional<float> plain_number(fz_context* ctx,
                                                           const ObjectView& value) {
    if (value.kind == ObjectKind::Real) {
        const float real = real_value(ctx, value);
        if (std::abs(real) < 2147483648.0f) return real;
        return std::nullopt;
    }
    if (value.kind != ObjectKind::Integer) return std::nullopt;
    const std::int64_t number = integer_value(ctx, value);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<float>(number);
}

using BoxNumbers = std::array<float, 4>;

// The numbers of an array of four plain numbers; none for any other value.
std::optional<BoxNumbers> plain_box(fz_context* ctx, const ObjectView& value) {
    std::array<ObjectView, 4> elements;
    if (!array_elements(ctx, value, elements)) return std::nullopt;
    BoxNumbers numbers;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<float> number = plain_number(ctx, elements[i]);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

// The entries the walk reads from every node, looked up in one pass; a
// page's also include those of PageEntries, so that no reader looks again.
enum NodeEntry : std::size_t {
    kType,
    kParent,
    kKids,
    kCount,
    kMediaBox,
    kCropBox,
    kRotate,
    kUserUnit,
    kResources,
    kAnnots,
    kTrans,
    kDur
};
constexpr EntryKeys kNodeKeys{std::array<std::string_view, 12>{
    "Type", "Parent", "Kids", "Count", "MediaBox", "CropBox", "Rotate", "UserUnit", "Resources",
    "Annots", "Trans", "Dur"}};
using NodeEntries = std::array<std::optional<ObjectView>, kNodeKeys.size()>;

// The inheritable entries a page reads, each the value on the page or the
// nearest node above it; Null when no node has it.
struct Inherited {
    ObjectView media;
    ObjectView crop;
    ObjectView rotate;
};

// `above`, overridden by the entries a node holds itself.
Inherited inherited(const NodeEntries& own, const Inherited& above) {
    return {own[kMediaBox].value_or(above.media), own[kCropBox].value_or(above.crop),
            own[kRotate].value_or(above.rotate)};
}

// A page met by the walk: what page_entry reads besides the page's own
// entries, which go straight into the result.
struct PlainPage {
    ObjectId id;
    std::optional<ObjectView> unit;
    Inherited inherited;
};

// Nodes on the deepest path the rendering parser's lookups track.
constexpr int kLookupDepth = 8;

// An inner node met: what its kids inherit and check their /Parent against,
// and its /Count, for checking against the pages under it. Kids refer to
// their node by its index, so what they share is held once.
struct InnerNode {
    ObjectId id;
    int depth = 0;
    Inherited held;  // its own entries over those above it
    std::optional<std::int64_t> count;  // when an integer
    std::size_t pages = 0;
    int above = -1;  // the inner node listing it; none for the root
};

bool counts_match(const std::vector<InnerNode>& inner) {
    return std::ranges::all_of(inner, [](const InnerNode& node) {
        return node.count == static_cast<std::int64_t>(node.pages);
    });
}

class PlainTreeReader {
  public:
    explicit PlainTreeReader(InspectSource& source) : source_(source), ctx_(source.context()) {}

    // The pages in the order of the rendering parser's walk, with each
    // page's entries added to `page_entries`, and whether its lookups by
    // index find them as the tree stands.
    std::optional<std::vector<PlainPage>> pages(std::size_t expected,
                                                std::vector<PageEntries>& page_entries,
                                                bool& lookups_as_is);

  private:
    InspectSource& source_;
    fz_context* ctx_;
};

std::optional<std::vector<PlainPage>> PlainTreeReader::pages(
    std::size_t expected, std::vector<PageEntries>& page_entries, bool& lookups_as_is) {
    const SourceResult<ObjectView> catalog = source_.catalog();
    if (!catalog) return std::nullopt;
    const std::optional<ObjectView> root = dict_get(ctx_, *catalog, "Pages");
    if (!root || root->kind != ObjectKind::Reference) return std::nullopt;

    struct Node {
        ObjectId id;
        int listed_by = -1;  // its parent in `inner`; none for the root
    };
    // The rendering parser's bound on nodes pushed, for the same verdict.
    const std::size_t push_limit = 4 * expected + 1024;
    std::size_t pushes = 1;
    std::vector<Node> stack{{reference_id(ctx_, *root)}};
    // Every node is listed once in a plain tree: a repeat ends the walk as
    // soon as it is listed, before a long /Kids is taken in.
    // Keyed by number alone (generation 0): a number met twice is a repeat.
    base::IdSet seen;
    seen.insert(stack.front().id.number, 0);
    // `expected` is the root's claim, not yet checked against the tree.
    std::vector<PlainPage> pages;
    std::vector<InnerNode> inner;
    bool too_deep = false;
    // Every slot is filled by each node's look-up.
    NodeEntries entries;
    while (!stack.empty()) {
        const Node node = stack.back();
        stack.pop_back();
        const InnerNode* const listing_node =
            node.listed_by >= 0 ? &inner[static_cast<std::size_t>(node.listed_by)] : nullptr;
        const int depth = listing_node ? listing_node->depth + 1 : 0;
        const Inherited above = listing_node ? listing_node->held : Inherited{};
        const std::optional<ObjectView> dict = direct_dictionary(source_, node.id);
        if (!dict) return std::nullopt;
        dict_get_each(ctx_, *dict, kNodeKeys, entries);
        const std::optional<ObjectView>& type = entries[kType];
        if (!type || type->kind != ObjectKind::Name) return std::nullopt;
        // Entries are inherited up /Parent, which must retrace the walk's
        // path for the rendering parser to find the same values: then the
        // values carried down the walk are the ones up /Parent.
        const std::optional<ObjectView>& parent = entries[kParent];
        if (listing_node ? !parent || parent->kind != ObjectKind::Reference ||
                               reference_id(ctx_, *parent) != listing_node->id
                         : parent.has_value())
            return std::nullopt;
        const std::string_view type_name = name_bytes(ctx_, *type);
        const std::optional<ObjectView>& kids = entries[kKids];
        if (!kids) {
            if (type_name != "Page" || pages.size() == expected) return std::nullopt;
            pages.push_back({node.id, entries[kUserUnit], inherited(entries, above)});
            page_entries.push_back({*dict, entries[kResources], entries[kParent],
                                    entries[kAnnots], entries[kTrans], entries[kDur]});
            for (int i = node.listed_by; i >= 0; i = inner[static_cast<std::size_t>(i)].above)
                ++inner[static_cast<std::size_t>(i)].pages;
            continue;
        }
        if (type_name != "Pages" || kids->kind != ObjectKind::Array) return std::nullopt;
        const std::size_t count = array_length(ctx_, *kids);
        pushes += count;
        if (depth >= kPlainTreeDepth || pushes > push_limit) return std::nullopt;
        // A flat tree's root lists every page: its kids, as many as the
        // claim at most, size the lists once, and the stack takes them all.
        if (depth == 0) {
            pages.reserve(std::min(count, expected));
            page_entries.reserve(std::min(count, expected));
            stack.reserve(count);
        }
        const int listing = static_cast<int>(inner.size());
        const std::optional<ObjectView>& claimed = entries[kCount];
        inner.push_back({node.id, depth, inherited(entries, above),
                         claimed && claimed->kind == ObjectKind::Integer
                             ? std::optional(integer_value(ctx_, *claimed))
                             : std::nullopt,
                         0, node.listed_by});
        too_deep = too_deep || depth >= kLookupDepth;
        for (std::size_t i = count; i-- > 0;) {
            const ObjectView kid = array_element(ctx_, *kids, i);
            if (kid.kind != ObjectKind::Reference) return std::nullopt;
            const ObjectId id = reference_id(ctx_, kid);
            if (!seen.insert(id.number, 0)) return std::nullopt;
            stack.push_back({id, listing});
        }
    }
    if (pages.size() != expected) return std::nullopt;
    // The walk's own bound on the kids it visits.
    lookups_as_is = !too_deep && pushes <= cos::kPageTreeVisits && counts_match(inner);
    return pages;
}

// The rotation as the rendering parser reads it: a real rounded half up.
int rotation_value(fz_context* ctx, ObjectView value) {
    if (value.kind == ObjectKind::Integer) return static_cast<int>(integer_value(ctx, value));
    if (value.kind == ObjectKind::Real) return static_cast<int>(real_value(ctx, value) + 0.5f);
    return 0;
}

// The box as the rendering parser reads it: corners ordered. A value that
// is no box reads as four zeros.
std::array<double, 4> ordered_box(const std::optional<BoxNumbers>& box) {
    const auto [a, b, c, d] = box.value_or(BoxNumbers{0, 0, 0, 0});
    const fz_rect r{fz_min(a, c), fz_min(b, d), fz_max(a, c), fz_max(b, d)};
    return {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

std::optional<render::PageEntry> page_entry(fz_context* ctx, const PlainPage& page) {
    const auto [media, crop, rotate] = page.inherited;
    const std::optional<ObjectView>& unit = page.unit;
    const auto plain_or_absent = [](ObjectView value, bool plain) {
        return value.kind == ObjectKind::Null || plain;
    };
    const std::optional<BoxNumbers> media_box = plain_box(ctx, media);
    const std::optional<BoxNumbers> crop_box = plain_box(ctx, crop);
    const std::optional<float> unit_value = unit ? plain_number(ctx, *unit) : std::nullopt;
    if (!plain_or_absent(media, media_box.has_value()) ||
        !plain_or_absent(crop, crop_box.has_value()) ||
        !plain_or_absent(rotate, plain_number(ctx, rotate).has_value()) || (unit && !unit_value))
        return std::nullopt;
    // MuPDF holds a null value as no value, in both readers alike.
    render::PageEntry entry;
    entry.media = identity(media) ? ordered_box(media_box) : std::array<double, 4>{0, 0, 0, 0};
    entry.crop = identity(crop) ? ordered_box(crop_box) : entry.media;
    entry.user_unit = unit_value.value_or(1.0f);
    entry.rotation = cos::snap_rotation(rotation_value(ctx, rotate));
    entry.number = page.id.number;
    entry.generation = page.id.generation;
    return entry;
}

}  // namespace

std::optional<PlainTreePages> plain_tree_page_entries(InspectSource& source,
                                                      std::size_t expected_pages) {
    if (expected_pages == 0) return std::nullopt;
    PlainTreeReader reader(source);
    PlainTreePages result;
    const std::optional<std::vector<PlainPage>> pages =
        reader.pages(expected_pages, result.page_entries, result.lookups_as_is);
    if (!pages) return std::nullopt;
    std::vector<render::PageEntry>& entries = result.entries;
    entries.reserve(pages->size());
    for (const PlainPage& page : *pages) {
        if (base::cancel_requested()) return std::nullopt;
        std::optional<render::PageEntry> entry = page_entry(source.context(), page);
        if (!entry) return std::nullopt;
        entries.push_back(*entry);
    }
    return result;
}

}  // namespace ts::inspect
